#pragma once
#include "core/PopupLayer.h"
#include <array>
#include <utility>
#include <vector>

namespace eng {
class Button;
class SkeletonNode;
class Widget;
} // namespace eng
class RewardLayer;

// The map's seven-day login reward. Opened on a day whose reward is not taken
// yet, it claims the next day of the chain by itself; the chain goes on only
// from one day to the next and starts again after day 7 or a missed day. Once
// the day is claimed, one video a day gives the same day's reward again.
class DailyLayer : public PopupLayer {
public:
    static constexpr int kDays = 7;
    static constexpr VideoType kVideo = 10;
    // Videos a day allows; the repeat is offered only while all are left.
    static constexpr int kVideosPerDay = 3;

    using Goods = std::vector<std::pair<int, int>>;  // GoodsType id, amount
    // The reward of chain day `day` (1 to 7); empty for any other day.
    static const Goods& rewardOf(int day);

    static DailyLayer* create();
    bool init() override;

    // Settles the chain and today's video allowance from the store.
    void initData();
    // The seven days; starts the automatic claim when today is not claimed.
    void initUi();
    // A tap on a day at rest plays its opening.
    void addListen();
    // Today's claim.
    void getReward();
    // Offers the repeat by video when `available` is 1.
    void hasVideo(int available);
    // The repeat, once its video was watched.
    void videoResult();

    // Today's reward has been claimed, before or during this opening.
    bool claimedToday = false;
    // Days of the chain claimed: 0 to 6 before today's claim, 1 to 7 after it.
    int serialDay = 0;
    // Today's day widget "di%d" and the widget "day%d_get" that holds its check mark.
    eng::Widget* todayCell = nullptr;
    eng::Widget* todayMark = nullptr;
    // "daily_bang_1", the parent of every day widget.
    eng::Node* panel = nullptr;
    int videoLeft = kVideosPerDay;
    // One animation per day, index 0 for day 1; null without the skeleton.
    std::array<eng::SkeletonNode*, kDays> dayAnims{};
    eng::Widget* closeButton = nullptr;
    // The repeat's button, once offered.
    eng::Button* videoButton = nullptr;

protected:
    void videoWatched(VideoType type) override;
    // After an automatic opening the pre-level screen follows.
    void closed() override;

private:
    void markToday();
    RewardLayer* award(int day);
};
