#pragma once
#include "core/PopupLayer.h"
#include <string>

namespace eng {
class Button;
class ImageView;
class Label;
class ProgressTimer;
class Text;
} // namespace eng

// The level-won screen of a normal level. On a first clear it moves the stored
// progress on and pays 3 coins, which a rewarded video doubles; it shows the
// way to the next card chest, may hand out a dig chance, and a tap then leads
// on: straight into the next level, to its pre-level screen over the finished
// board, or to the map. Its maker plays the win music, creates it and calls
// setData at once.
class WinLayer : public PopupLayer {
public:
    // The video that doubles the coins.
    static constexpr VideoType kDoubleVideo = 12;
    static constexpr int kFirstClearCoins = 3;
    // The lowest progress that offers the double.
    static constexpr int kVideoFromProgress = 6;
    // A first clear from this progress on hands out a dig chance.
    static constexpr int kDigFromProgress = 41;
    // The interstitial after every second win, from progress 21 on.
    static constexpr int kInterstitial = 2;
    static constexpr int kInterstitialAbove = 20;
    // Where the screen leads when tapped.
    enum class Route { NextLevel, PreLevel, Map };

    static WinLayer* create();
    bool init() override;

    // Starts the display: the first-clear step and the timeline. Both values
    // are ignored; call it once, right after create().
    void setData(int, int);
    // 1 offers the double-coins video, 0 leaves it out.
    void hasVideo(int offered);
    // One step of the coin count-up.
    void updataCoin(float dt);
    // Installs the tap that leaves the screen.
    void addListener();
    // The chest's progress ring and its label; refreshed after a card flip.
    void initCardBar();
    void setCardData();
    // The dig-chance popup over the screen.
    void getDigChance();
    // The double was watched: 3 coins more, counted on to 6.
    void videoResult();

    // Where a win of `level` leads, by the route table (the last level first).
    static Route routeFor(int level, int maxLevel, bool dailyUnclaimed, bool firstSpin);
    // The progress ring of chest `index` at progress `progress`: before this
    // win and after it, in percent, at most 100 (below 0 shows as empty).
    struct Ring {
        int start = 0, target = 0;
    };
    static Ring ringFor(int index, int progress);
    // The level of chest `index`: it opens once the progress is above it.
    static int chestLevel(int index) { return 10 * index + 5; }
    // Opens the dig game over the level.
    static void openDigGame();

    eng::Node* winSkeleton = nullptr;  // "exp_win", or a plain node when it is not cached
    eng::Button* videoButton = nullptr;  // Button_1
    eng::Button* mapButton = nullptr;    // Button_2
    eng::Text* tapText = nullptr;        // Text_1
    eng::Node* glow = nullptr;           // winbgguang_1
    eng::Label* coinLabel = nullptr;     // "win_coin"
    int coinTarget = 0;
    int coinShown = 0;
    // "maxlevel" when the screen was made, the new progress after a first clear.
    int progressLevel = 1;
    // Taps and buttons are ignored while it is on.
    bool inputLock = true;
    // This win handed out a dig chance.
    bool digChance = false;
    // The card bar.
    eng::ImageView* chestImage = nullptr;   // "card_chest"
    eng::ProgressTimer* ring = nullptr;
    eng::Node* chestSkeleton = nullptr;     // "win_card", or a plain node
    eng::Label* chestLabel = nullptr;       // "card_label"
    int startPercent = 0;
    int targetPercent = 0;
    // The route the tap took (set once it is taken).
    bool routeTaken = false;
    Route route = Route::Map;

protected:
    void videoWatched(VideoType type) override;

private:
    void initUi();
    void ready();
    void onTap();
    void chestTapped();
    void videoPressed();
    void mapPressed();
    void leaveByFade(Route r);
    void showCoins(int value);

    bool dataSet_ = false;
    bool doubled_ = false;
    bool dailyUnclaimed_ = false;
    bool firstSpin_ = true;
};
