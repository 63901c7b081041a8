#pragma once
#include "bridge/SDKUtil.h"
#include <functional>
#include <set>

namespace eng {
class Node;
} // namespace eng

// A screen's side of the rewarded-video protocol: it asks for videos of its
// own types and hears "VideoCallback", passing on only the answers for a type
// it watches and only while its node is in the running tree. Screens and
// popups hold one (PopupLayer, ScreenLayer).
class VideoWatch {
public:
    using Watched = std::function<void(VideoType)>;

    // `owner` is the screen the videos are for; `watched` runs for each answer it takes.
    VideoWatch(eng::Node* owner, Watched watched);
    ~VideoWatch();
    VideoWatch(const VideoWatch&) = delete;
    VideoWatch& operator=(const VideoWatch&) = delete;

    // Takes the answers for `type` from now on (several types may be watched).
    void watch(VideoType type);
    bool watches(VideoType type) const { return types_.count(type) > 0; }
    // Asks for a video of `type` on the owner's behalf (SDKUtil::playVideo).
    void play(VideoType type);

private:
    void heard();

    eng::Node* owner_;
    Watched watched_;
    std::set<VideoType> types_;
    bool listening_ = false;
};
