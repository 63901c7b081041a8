#pragma once
#include "core/PopupLayer.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include <array>
#include <functional>
#include <vector>

namespace eng {
class Button;
class ColorLayer;
class Layout;
class SkeletonNode;
class Touch;
class TouchListener;
} // namespace eng

// The dig mini-game: a panel with a 5 x 5 grid of closed chests, an arc of seven
// diamond slots and a big chest at the top. A pending dig chance ("newworld_dig",
// granted by the win screen) opens exactly one chest per opening; every chest
// always holds the same prize (goods, one of the seven diamonds, or nothing).
// With all seven diamonds the big chest unlocks and gives five goods. All
// progress is in the store, so the grid looks the same on every opening.
//
// Opened from the win screen's offer (on the level layer, z 500) or from the
// map's dig icon (on the map layer, z 500, tag 10003). Built in code; the
// driver finds "chest_C_R" (column, row from the bottom left), "slot_1" ..
// "slot_7", "bigChest", "bigChestArea", "digClose" and the big chest's "claim".
class NewWorldLayer : public PopupLayer {
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 5;
    static constexpr int kDiamonds = 7;
    // Prize ids: 1 to 10 goods (GoodsType), 11 to 17 the diamonds, 0 nothing.
    static constexpr int kFirstDiamond = 11;
    // "newworld_zuan" once every diamond is found.
    static constexpr int kAllDiamonds = 1111111;
    static constexpr int kExitZ = 500;

    // The prize of chest (c, r) at index c x 5 + r, and its count.
    static const std::array<int, kColumns * kRows> digPrizeIds;
    static const std::array<int, kColumns * kRows> digPrizeCounts;
    // The picture number of diamond id d ("box/box%d.png") at d - 11.
    static const std::array<int, kDiamonds> diamondPictures;
    // The big chest's goods, in the order they are shown.
    static const std::array<int, 5> bigChestIds;
    static const std::array<int, 5> bigChestCounts;

    static NewWorldLayer* create();
    bool init() override;

    // Stores one dig: the chance is spent, the chest is dug, a diamond found,
    // and whether any chest is left; then the store is written to disk.
    void saveProgess(int column, int row, int prizeId);
    // The prize of chest (column, row): stored first, then shown.
    void getRewardUi(int column, int row);
    // Grants one goods entry at once.
    static void getReward(int type, int count);
    // Opens the big chest and grants its goods.
    void openBigReward();
    // The big chest's touch area.
    void addBigBtn();
    // Every chest back to its plain animation.
    void resetXiang();
    // The close button's action: with a chance pending the exit popup asks
    // first; else the game pops out and the music goes back.
    void closePressed();
    // The music of the place the game was opened over: the map's, else the level's.
    static void restoreMusic();

    // Where the game's things stand on the panel (its centre at the origin).
    static eng::Vec2 chestPosition(int column, int row);
    static eng::Vec2 slotPosition(int slot);

    std::array<std::array<eng::SkeletonNode*, kRows>, kColumns> chestNodes{};
    eng::SkeletonNode* panelNode = nullptr;
    std::array<eng::SkeletonNode*, kDiamonds> diamondSlots{};
    eng::SkeletonNode* bigChestNode = nullptr;
    // Set when a dig starts and kept for the rest of the opening: one dig per opening.
    bool isDigging = false;
    // Decoded from "newworld_reward_1" .. "newworld_reward_5": not 0 once dug.
    int openedChests[kColumns][kRows] = {};
    // Decoded from "newworld_zuan": not 0 once found.
    int foundDiamonds[kDiamonds] = {};
    bool hasDigChance = false;
    eng::Button* closeButton = nullptr;
    eng::Layout* bigChestArea = nullptr;

protected:
    // The backdrop fades and the panel shrinks out.
    void popOut(std::function<void()> done) override;

private:
    void initData();
    void initUi();
    void initXiang();
    void initZuan();
    void initListener();
    // The first visible chest under the world point, column by column, is dug.
    // False when no dig starts there.
    bool digAt(const eng::Vec2& world);
    void dig(int column, int row);
    // Chests take touches exactly while a dig can start.
    void setChestsListening(bool on);
    // The prize pictures: goods and diamonds on their turning light.
    eng::Node* prizePicture(const std::string& image, int zOrder);
    void landDiamond(int prizeId, eng::ColorLayer* dim);
    void unlockBigChest();
    // Every diamond slot shows its diamond.
    void fillSlots(bool loop);
    void claimBigReward();

    std::array<eng::Node*, 5> bigCards_{};
    eng::SkeletonNode* bigShow_ = nullptr;
    eng::ColorLayer* bigDim_ = nullptr;
    eng::Button* claim_ = nullptr;
    std::vector<eng::RefPtr<eng::TouchListener>> chestListeners_;
};
