#pragma once
#include "core/PopupLayer.h"
#include "engine/Geometry.h"
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace eng {
class Button;
class SkeletonNode;
class Sprite;
} // namespace eng

// The goods-award popup, through which every reward of the game is handed out.
// Fill it with addGoods (a GoodsType id and an amount), call initReward, maybe
// setCallBack, then add it at z 500 to the running map, level or event layer, or
// to the popup that grants the goods. A gift box opens, one slot per entry pops
// in and grants its entry; coins are granted once the player has claimed, when
// the first flying coin reaches the top bar, which the popup lifts above itself
// while it is up. Its widgets are built in code: the claim button is named "claimButton".
class RewardLayer : public PopupLayer {
public:
    static RewardLayer* create();
    bool init() override;
    void onExit() override;

    // Adds an entry; an id already present keeps its first amount, and an id
    // that names no goods is left out.
    void addGoods(int id, int amount);
    // Shows the entries; call after every addGoods.
    void initReward();
    // Runs just before the popup removes itself after the claim.
    void setCallBack(std::function<void()> fn) { onClose = std::move(fn); }
    // Grants one entry (any id but coins, which arrive with the coin flight).
    // The position is not used.
    static void getReward(int id, int amount, const eng::Vec2& pos);
    // close() (the popup base's) is the closing sequence, run by the claim button.
    // Where slot `index` of `count` entries stands.
    eng::Vec2 getPosByIndex(int index, int count) const;
    void setType(int t) { type = t; }
    // Plays the gift box's closing animation again.
    void claim();

    // Entries by ascending id.
    std::map<int, int> goods;
    // One per entry, in id order.
    std::vector<eng::Sprite*> slots;
    // Where the coins slot stands; (0, 0) while there is none.
    eng::Vec2 coinStart;
    int coinAmount = 0;
    eng::SkeletonNode* gift = nullptr;
    eng::Button* claimButton = nullptr;
    std::function<void()> onClose;
    int type = 0;

    // The z a lifted top bar stands at.
    static constexpr int kLiftedZ = 1000;

protected:
    // The slots go, the coins fly, the gift box closes.
    void popOut(std::function<void()> done) override;
    // The bar goes back and the on-close callback runs.
    void closed() override;

private:
    // Coins once claimed: credited exactly once, by the first coin that lands or
    // when the popup goes away first.
    struct CoinPromise {
        int amount = 0;
        bool credited = false;
        void credit();
    };

    void liftTopBar();
    void restoreTopBar();
    void flyCoins(float wait);
    void grantSlot(int id, int amount, eng::Vec2 pos);

    eng::Node* liftedBar_ = nullptr;
    std::shared_ptr<CoinPromise> promise_;
    bool shown_ = false;
};
