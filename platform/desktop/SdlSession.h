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

    bool start(bool dummyVideo, std::string& error);
    bool started() const { return video_; }

private:
    bool video_ = false, fonts_ = false, images_ = false;
};

} // namespace desktop
