#pragma once
#include "board/GameKernel.h"

namespace eng {
class Label;
class Layout;
} // namespace eng

// The board controller of a timed stage: the stage's own level file, a clock
// in place of the moves counter that starts with the first accepted swap and
// ticks each second, goal counters that count upward, and when the time is up
// on an idle board the time-up panel: the pieces collected and their coins
// (one for every five), 30 s more for 20 coins (any number of times) or 15 s
// for a rewarded video (once per level), or collect, which opens the result
// screen. The level layer builds it while the scene type is 2.
class CastingGame : public GameKernel {
public:
    // What the +30 s continue costs and gives, and what the video gives.
    static constexpr int kMoreTimeCost = 20;
    static constexpr int kMoreTimeSeconds = 30;
    static constexpr int kVideoSeconds = 15;
    // The +15 s video.
    static constexpr int kVideoType = 18;
    // Pieces collected per coin.
    static constexpr int kPiecesPerCoin = 5;
    // The time-up panel and its backdrop on the controller.
    static constexpr int kPanelZ = 121;
    static constexpr int kMaskZ = 22;
    static inline const char* kPanelName = "timelayer";

    static CastingGame* create();
    ~CastingGame() override;
    bool init() override;

    // ---- the hooks of the board controller
    // Loads the stage's map ("casting/map/map%d.tmx") and counts the play.
    void initData() override;
    // The clock panel, then the goal panel and the start at once.
    void initUi() override;
    // The time-up panel.
    void showWin() override;
    // A collected piece counts its goal up and flies to its icon.
    void boxCollect(int goal, int col, int row, int code, eng::Node* node, float delay) override;
    // True (and the time-up panel) once the clock is at zero, once per run of the clock.
    bool checkGame() override;
    // The stage's goal card.
    void showTarget(float dt) override;
    // Starts the clock with the first accepted swap (again after a continue).
    void beginCountDown() override;

    // The clock's one-second tick.
    void updateCountDown(float dt);
    // The "VideoCallback" handler: the +15 s video.
    void videoAdd15s(void* payload);

    // Seconds left on the clock.
    int timeLeft = 0;
    // The clock, "%01d:%02d" of minutes and seconds.
    eng::Label* timeLabel = nullptr;
    // The countdown was started and not yet reset by a continue.
    bool countdownRunning = false;
    // The time-up panel was opened for the current run of the clock.
    bool roundOver = false;
    // The coins the open time-up panel pays.
    int coinsEarned = 0;
    // The backdrop behind the time-up panel that keeps touches off the board.
    eng::Layout* timeMask = nullptr;

    // The clock's text for a number of seconds.
    static std::string clockText(int seconds);

private:
    // "Button_2": the result screen.
    void collect();
    // "Button_1": 30 s more for coins, or the coin shop.
    void buyTime();
    // The board back after a continue, with `seconds` on the clock.
    void giveTime(int seconds);
    void showMask(bool shown);
    void flightLanded(int goal);
    eng::Node* panel() { return getChildByName(kPanelName); }
};
