#pragma once
#include "host/DesktopSdk.h"
#include "host/HostSettings.h"
#include "host/SocialPlugin.h"
#include <string>

namespace host {

// The desktop's Java half: puts the SDK and social plugin stand-ins into the
// call layer (JavaHalf) with one set of settings and one data folder.
class Host {
public:
    static Host& instance();

    // Defines every method of both Java classes. Installing again starts over
    // with the new settings (pending answers are dropped).
    void install(const HostSettings& settings, const std::string& dataDir);
    // Removes them: every call is then a missing method.
    void uninstall();
    bool installed() const { return installed_; }

    const HostSettings& settings() const { return settings_; }
    DesktopSdk& sdk() { return sdk_; }
    SocialPlugin& social() { return social_; }

private:
    Host() = default;
    HostSettings settings_;
    DesktopSdk sdk_;
    SocialPlugin social_;
    bool installed_ = false;
};

} // namespace host
