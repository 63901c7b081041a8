#pragma once
#include <string>

namespace desktop {

// SDL's video, fonts and images for as long as it lives. With `dummyVideo`
// SDL draws without any display (the headless screenshot and the tests).
class SdlSession {
public:
    SdlSession() = default;
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    // Starts what is not yet running; what was running before is left alone.
    bool start(bool dummyVideo, std::string& error);

private:
    bool video_ = false, fonts_ = false, images_ = false;
};

} // namespace desktop
