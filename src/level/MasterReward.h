#pragma once
#include "core/PopupLayer.h"

namespace eng {
class Button;
} // namespace eng

// The first-clear reward of a hard level, shown before the win screen: coins
// to claim, or, when a rewarded video is ready, fewer coins to claim and a
// bigger reward for the video. It goes once its award popup has been claimed
// and hands over to the win screen on the level.
class MasterReward : public PopupLayer {
public:
    // The video of the bigger reward.
    static constexpr VideoType kVideo = 0;
    static constexpr int kCoinsWithoutVideo = 8;
    static constexpr int kCoinsBesideVideo = 5;
    static constexpr int kVideoCoins = 10;
    static constexpr int kVideoLifeMinutes = 20;

    static MasterReward* create();
    bool init() override;

    // The claim of the layout without and with the video.
    void getReward1();
    void getReward2();
    // The video was watched: its reward.
    void videoResult();

    // The layout offers the video ("ui/freegold_2.csb").
    bool withVideo = false;
    eng::Button* claimButton = nullptr;  // Button_1
    eng::Button* videoButton = nullptr;  // Button_3, in the video layout

protected:
    void videoWatched(VideoType type) override;
    // The win screen comes next, just before this screen goes.
    void closed() override;

private:
    // An award popup of `goods` (id, amount pairs) that closes this screen when claimed.
    void award(std::initializer_list<std::pair<int, int>> goods);

    bool awarding_ = false;
};
