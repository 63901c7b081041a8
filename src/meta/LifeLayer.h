#pragma once
#include "core/PopupLayer.h"

namespace eng {
class SkeletonNode;
} // namespace eng

// The lives screen: five lives for 27 coins, or one life for a rewarded video,
// at most three videos a day. Closed with its close button inside a level with
// no lives left, it may hand over to the event invitation.
class LifeLayer : public PopupLayer {
public:
    static constexpr int kRefillCost = 27;
    static constexpr int kVideosPerDay = 3;
    static constexpr VideoType kVideoType = 2;

    static LifeLayer* create();
    bool init() override;

    // The day's video allowance, reset to 3 on a new day.
    void initData();
    void initUi();
    // 1: the video button is offered; 0: it is hidden and the coin button centred.
    void hasVideo(int available);
    // A video was watched: one life.
    void videoResult();

    // Videos left today.
    int videoNum = kVideosPerDay;
    // The close button closed the screen (only then may the invitation follow).
    bool closedByButton = false;
    eng::SkeletonNode* liveAnim = nullptr;

protected:
    void videoWatched(VideoType) override { videoResult(); }
    // The hand-over to the event invitation.
    void closed() override;

private:
    void buyLives();
    void award(int lives);
};
