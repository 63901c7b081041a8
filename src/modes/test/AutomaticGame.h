#pragma once
#include "board/AutoPlayRules.h"
#include "board/GameKernel.h"
#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>

// The automatic level test: a board controller that plays its level by itself.
// At every idle point it weighs every swap of two free neighbours
// (AutoPlayRules) and plays the heaviest as a player's swap; a win or a loss is
// counted per level in the store and the test steps on to its next run.
//
// The run's settings (the four statics) are written by the test console and by
// the headless autotest; LevelScene::curLevel is the level played.
class AutomaticGame : public GameKernel {
public:
    // 0 off, 1 repeat one level, 2 run a range of levels.
    static int g_autoMode;
    // Runs left: plays of the level (mode 1) or passes over the range (mode 2).
    static int g_autoTestNums;
    // First and last level of the range (mode 2).
    static int g_autoStartLv;
    static int g_autoEndLv;

    static AutomaticGame* create();

    bool init() override;
    // A win in test mode is counted and the test steps on: no bonus time, no win screen.
    void levelComplete() override;
    // With no moves left (given 1) a loss is counted and the test steps on;
    // every other call does nothing in test mode.
    bool hasVideo(int available) override;
    // An idle point: the next move.
    void auto_start() override;

    // ---- the search (the rules are AutoPlayRules)
    using Key = AutoPlayRules::Key;
    // One entry per swap that would clear something: (scanned cell, neighbour
    // cell), codes row x 10 + column -> weight; the first entry put in stays.
    std::map<Key, int> candidates;
    // The trial swap's clear marks, [column][row].
    int marks[kMaxCols][kMaxRows] = {};

    // Tries every free piece with its free right and upper neighbours, plays
    // the heaviest candidate and empties the candidates.
    void auto_check_map();
    // Tries the piece of a cell with its right and then its upper neighbour.
    void auto_check_swap(int col, int row);
    // The trial swap of the scanned piece a with its neighbour b.
    void auto_check_swap(BaseBox* a, BaseBox* b);
    // The weight of the marks as they stand.
    int auto_clear();
    bool matchAutomatic(int col, int row);
    bool matchAutomaticSquare(int col, int row);
    void auto_match_obstacle(int col, int row);
    int auto_match_specail(int col, int row);

    // ---- a run and its outcome
    enum class Result { Win, Loss, Stuck, NotLoaded };
    struct Outcome {
        Result result = Result::Win;
        int level = 0;
        int movesLeft = 0;
        // The sum of what the goals still lack.
        int missing = 0;
        int movesPlayed = 0;
        int score = 0;
        double gameSeconds = 0;
    };
    static const char* resultName(Result r);
    // The statistics keys of a level: "play-number-%d", "win-number-%d", the
    // win buckets by moves left and the loss buckets by what is missing
    // (5 or fewer, 6 to 10, more than 10), without the level ("win-setp-0-5").
    static std::string winBucket(int movesLeft);
    static std::string failBucket(int missing);
    static std::string levelKey(const std::string& name, int level);

    // The test moves on to its next run: the next level or the next pass
    // (mode 2), one run fewer (mode 1). False when no run is left.
    static bool advance();
    // advance(), then the next run through the iris, or the statistics over `host`.
    static void step(eng::Node* host);
    // No run is left: the statistics screen (AutomaticData) goes over `host` (the board) at z 500.
    static void noRunLeft(eng::Node* host);
    // A run's level scene is about to build the board (the listener may seed the run).
    static void runStarting();
    // The level scene could not load the test's level: logged, and the test
    // steps on from `levelLayer` once it runs.
    static void levelNotLoaded(eng::Node* levelLayer);

    // Who listens to the test (the headless autotest); every hook may be empty.
    struct Listener {
        // A run's level scene is being built; the board is not made yet.
        std::function<void()> runStarting;
        // A run ended (or its level could not be loaded).
        std::function<void(const Outcome&)> outcome;
        // No run is left.
        std::function<void()> testOver;
    };
    static Listener listener;

    // A run is stuck after this much game time ...
    static constexpr double kRunLimit = 600;
    // ... or when the board takes input this long after a move without a new idle point.
    static constexpr double kIdleLimit = 2;
    static constexpr int kStatisticsZ = 500;

    // Moves the player made in this run.
    int movesPlayed = 0;
    // Game time since the board was built.
    double runSeconds = 0;
    // The run's outcome is counted; nothing more is played or counted.
    bool outcomeCounted = false;

    // A move was played and the board has not come back to an idle point since.
    bool moveUnsettled() const { return moveOut && !outcomeCounted; }

    // Whether the test counts outcomes (a test mode is set).
    static bool testing() { return g_autoMode != 0; }

private:
    // The level's goal codes, as the weight reads them.
    struct Goals {
        int codes[4] = {};
        int count = 0;
        std::span<const int> span() const { return {codes, size_t(count)}; }
    };
    Goals goals() const;
    // The sum of what the goals still lack.
    int missing() const;
    // Counts the outcome in the store, tells the listener and steps on.
    void finish(Result r);
    // The watch of the stuck rule, every frame.
    void watch(float dt);
    // A move was played and no idle point has followed it yet.
    bool moveOut = false;
    // How long the board has taken input since that move.
    double idleFor = 0;
    // An idle point came while the board took no input: the move is played
    // once it does.
    bool startWaiting = false;
};

// Higher weight first.
bool cmp(const std::pair<AutomaticGame::Key, int>& a, const std::pair<AutomaticGame::Key, int>& b);
