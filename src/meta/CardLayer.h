#pragma once
#include "core/PopupLayer.h"
#include "engine/ui/Button.h"
#include <array>
#include <rapidjson/document.h>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Node;
class SkeletonNode;
class Sprite;
} // namespace eng

// The card chest: three face-down cards, each hiding one reward of the current
// set of "card.data". One card flips for free (a touch on it, or "Button_3" for
// the card the hand points at); after its reward the others can be opened for
// 35 coins ("Button_1") or one of them by a rewarded video ("Button_4").
// Closing ("Button_2") after any flip moves "card-reward-index" on to the next
// set and runs the opener's refresh step. Chest i opens at level 10 i + 5.
class CardLayer : public PopupLayer {
public:
    static constexpr int kCards = 3;
    static constexpr int kOpenAllPrice = 35;
    static constexpr int kVideoType = 14;
    // What a card holds when the file gives it nothing.
    static constexpr int kDefaultType = 7;
    static constexpr int kDefaultCount = 30;
    // The coin shop that "Button_1" opens without enough coins.
    static constexpr int kShopZ = 501;
    static constexpr int kShopTag = 10001;

    struct Reward {
        int type = kDefaultType;
        int count = kDefaultCount;
        bool operator==(const Reward&) const = default;
    };
    using Rewards = std::array<Reward, kCards>;

    static CardLayer* create();
    bool init() override;

    // The opener's refresh step, run when the chest is closed after a flip.
    void setCallBack(std::function<void()> fn) { callback = std::move(fn); }

    // The three rewards of set "card-reward-index" of "card.data".
    void initData();
    // The rewards of set `index` of "card.data"; an unreadable file leaves every card at 30 coins.
    static Rewards readRewards(int index);
    // The rewards of set `index` of a card file's document (an array of sets,
    // each an array of {"type", "num"}, read in order); anything missing or
    // broken leaves the cards it would fill at 30 coins, with a log line.
    static Rewards selectRewards(const rapidjson::Value& sets, int index);
    // The chest index as read ("card-reward-index", a negative one reads as 0).
    static int chestIndex();
    void initUi();
    // Turns card `index` (0 to 2) over; its reward comes when the turn ends.
    void flipCard(int index);
    // Turns every face-down card over, in ascending order.
    void flipAll();
    // Grants one reward and saves it.
    static void getReward(int type, int count);
    // After the first reward: the coins button, and the video button when `available` is 1.
    void hasVideo(int available);
    // A video of the card screen was watched: one more card, at random.
    void videoResult();
    // The text, font and place of a reward's label on its panel.
    struct RewardLabel {
        std::string text, font;
        float x = 0, y = 0;
    };
    static RewardLabel labelFor(int type, int count);

    Rewards rewards;
    // Cards still face down, ascending.
    std::vector<int> faceDown = {0, 1, 2};
    // A card has been turned; the cards take no more touches and closing moves the chest on.
    bool flipped = false;
    int handStep = 0;
    eng::Sprite* hand = nullptr;
    std::function<void()> callback;
    std::array<eng::Node*, kCards> images{};
    std::array<eng::SkeletonNode*, kCards> cards{};
    eng::SkeletonNode* top = nullptr;
    eng::Button* openAllButton = nullptr;  // Button_1
    eng::Button* closeButton = nullptr;    // Button_2
    eng::Button* freeButton = nullptr;     // Button_3
    eng::Button* videoButton = nullptr;    // Button_4

protected:
    void videoWatched(VideoType type) override;
    // The chest goes at once, without a pop-out.
    void popOut(std::function<void()> done) override { done(); }

private:
    enum class Card { Down, Turning, Granted };

    void onTouch(const eng::Vec2& world);
    void pressFree();
    void pressOpenAll();
    void pressClose();
    // The end of a card's turn: its reward, panel and burst, then the next options.
    void showReward(int index);
    void grant(int index);

    std::array<Card, kCards> state_{Card::Down, Card::Down, Card::Down};
    bool videoUsed_ = false;
};
