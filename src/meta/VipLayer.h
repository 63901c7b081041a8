#pragma once
#include "core/PopupLayer.h"

namespace eng {
class Button;
class SkeletonNode;
} // namespace eng

// The VIP gift of the map: once per network date (the Java half's, not the
// device clock) 45 coins, 30 minutes of unlimited lives and one wheel ticket.
// The map makes it and then hands it the network date with initData, which
// builds the view.
class VipLayer : public PopupLayer {
public:
    static constexpr int kCoins = 45;
    static constexpr int kUnlimitedMinutes = 30;

    static VipLayer* create();
    bool init() override;

    // Judges the gift by `networkDate` and builds the view.
    void initData(long networkDate);
    void initVip2();
    // Takes the gift: stored at once, granted through the goods popup on the map.
    void getReward();

    eng::Button* giftButton = nullptr;
    // The gift of this network date was already taken.
    bool claimedToday = true;
    int networkDate = 0;
    eng::SkeletonNode* vipAnim = nullptr;

protected:
    // Its buttons remove it at once.
    void popOut(std::function<void()> done) override { done(); }
};
