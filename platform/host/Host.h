#pragma once

namespace host {

// The stand-in for the app's Java half (ads, videos, analytics, cloud copy, social login).
class Host {
public:
    static Host& instance();
};

} // namespace host
