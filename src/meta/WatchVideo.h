#pragma once
#include "core/PopupLayer.h"

namespace eng {
class Button;
} // namespace eng

// The free-coins popup the map opens after the coin shop closed with few coins
// left: 5 coins for a rewarded video. It shares the day's reset of the map's
// free-coins count but never lowers it.
class WatchVideo : public PopupLayer {
public:
    static constexpr VideoType kVideoType = 0;
    static constexpr int kCoins = 5;

    static WatchVideo* create();
    bool init() override;
    // The day's reset of "Map_Video_Num", read into videoNum.
    void initData();
    void initUi();
    // A video was watched: the popup goes at once and the coins are awarded.
    void videoResult();

    // "Map_Video_Num" after the day's reset; nothing else uses it.
    int videoNum = 5;
    // "Button_1", which plays the video.
    eng::Button* videoButton = nullptr;

protected:
    void videoWatched(VideoType) override { videoResult(); }
};
