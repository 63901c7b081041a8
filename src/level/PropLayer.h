#pragma once
#include "core/CoinChase.h"
#include "core/PopupLayer.h"
#include <functional>

namespace eng {
class Button;
class Label;
class SkeletonNode;
} // namespace eng

// The booster shop. Made empty, then filled as one of two offers: an in-level
// tool for coins (the board opens it when a tool runs out), or a pre-level
// booster, one or three at a time (the pre-level screen opens it and hears of
// the purchase through its callback). Short of coins, a buy button opens the
// coin shop over it. Its own coin bar at the top right opens the coin shop too.
class PropLayer : public PopupLayer {
public:
    // The tag of the pre-level offer on its host.
    static constexpr int kPreLevelTag = 10002;
    // The coin shop over it: z and tag.
    static constexpr int kShopZ = 501;
    static constexpr int kShopTag = 10001;
    // A video for 5 coins that no screen asks for.
    static constexpr VideoType kCoinsVideo = 13;

    // What a buy button sells.
    struct Offer {
        int price;
        int amount;
        const char* item;  // the item name of the spend report
    };
    // In-level tools 0 to 2: one for 25, 35 or 50 coins.
    static Offer toolOffer(int tool);
    // Pre-level boosters 0 to 2: one ("Button_1") or three ("Button_3").
    static Offer boosterOffer(int booster, bool three);
    // The in-level counter's chase: down by 5 a tick, up in steps by the gap.
    static const CoinChase& coinChase();

    static PropLayer* create();
    bool init() override;

    // The in-level tool offer for tool 0, 1 or 2.
    void setTools(int tool);
    // The pre-level booster offer for booster 0, 1 or 2; `bought` hears the
    // booster index after a purchase.
    void setTools(int booster, std::function<void(int)> bought);

    // The coin bar; updataCoin is its tick (in-level offer only).
    void initTop();
    void updataCoin(float dt);

    // -1 while empty, else the tool or booster index.
    int index = -1;
    // Which offer fills it.
    bool preLevel = false;
    std::function<void(int)> callback;
    eng::SkeletonNode* offerSkeleton = nullptr;
    eng::Button* coinBar = nullptr;
    int shownCoin = 0;
    eng::Label* coinLabel = nullptr;

protected:
    void videoWatched(VideoType type) override;

private:
    // Sets the offer's skeleton and the buy buttons' pictures.
    void dressOffer(const char* skeleton, int animation);
    void buyTool();
    void buyBoosters(bool three);
    // The coin shop over this popup, on the level layer, else the map.
    static void openCoinShop();
    bool filled_ = false;
};
