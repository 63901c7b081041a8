// The automatic test's player on a running level scene: what it counts for a
// win, a loss and a stuck run, how the test steps through its runs, and what
// the player leaves alone.
#include "EngineTest.h"
#include "board/BoardCodes.h"
#include "board/GameKernel.h"
#include "core/PropSystem.h"
#include "engine/Format.h"
#include "engine/Store.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include "modes/test/AutomaticGame.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Path of a map in the autotest folder; start() hands it to the board in place of the level's own
// file.
std::string fixture(const char* name) { return std::string(ZK_TEST_FIXTURES) + "/autotest/" + name; }

// Plays whole test runs on the real level scene and judges them by the outcomes reported to the
// listener, the counters in the store and the state of the board. SetUp turns automatic mode on
// with a single run, start() builds the scene from a chosen map, and waitForOutcomes() lets game
// time pass until enough runs have ended. A further run gets a new board, so a board pointer is
// good for its own run only. Mode, counts and listener are statics and go back in TearDown.
class Automatic : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameScene::g_sceneType = GameScene::kNormal;
        GameScene::g_automaticMode = true;
        GameScene::keepSeed = true;
        AutomaticGame::g_autoMode = 1;
        AutomaticGame::g_autoTestNums = 1;
        LevelScene::curLevel = 1;
        // Both callbacks hold a pointer to this fixture, so TearDown clears the listener first,
        // before the scene comes down and the fixture is destroyed.
        AutomaticGame::listener.outcome = [this](const AutomaticGame::Outcome& o) { outcomes.push_back(o); };
        AutomaticGame::listener.testOver = [this] { ++testsOver; };
    }
    void TearDown() override {
        AutomaticGame::listener = {};
        GameScene::g_automaticMode = false;
        GameScene::keepSeed = false;
        AutomaticGame::g_autoMode = 0;
        AutomaticGame::g_autoTestNums = 10;
        AutomaticGame::g_autoStartLv = 1;
        AutomaticGame::g_autoEndLv = 10;
        // A path left here would make later boards load this test's map in place of their own.
        GameKernel::levelFile.clear();
        EngineTest::TearDown();
    }
    // The level scene of the test's level, running; its board, or null.
    AutomaticGame* start(const char* map) {
        // The map has to be named before the scene is created, because the board is built along
        // with it.
        GameKernel::levelFile = fixture(map);
        stage().replaceScene(GameScene::createScene());
        frames(1);
        // Null when no board was built, and also when the board is not the test player.
        return dynamic_cast<AutomaticGame*>(GameKernel::myGameKernel);
    }
    // `n` counts the outcomes since the test began, so the second run is awaited with 2. The usual
    // limit of 700 s lies above the ten minutes a run may last, so even a run that ends by its
    // time limit is reported before the wait gives up.
    bool waitForOutcomes(size_t n, double limit = 700) {
        return runUntil([&] { return outcomes.size() >= n; }, limit);
    }
    // A counter that was not written reads as 0, so an expected 0 also covers a key that does not
    // exist.
    static int count(const char* name, int level = 1) {
        return eng::Store::instance().getInt(AutomaticGame::levelKey(name, level), 0);
    }

    std::vector<AutomaticGame::Outcome> outcomes;
    int testsOver = 0;
};

} // namespace

// The upper bounds belong to their bucket: 5 still falls into 0-5 and 10 into 5-10, while 6 and 11
// open the next one. Wins are sorted by the moves left over, losses by what the goals still lack.
TEST(AutomaticKeys, OutcomesFallIntoTheirBuckets) {
    struct Case {
        int n;
        const char* win;
        const char* fail;
    };
    const Case cases[] = {
        {0, "win-setp-0-5", "fail-target-0-5"},      {5, "win-setp-0-5", "fail-target-0-5"},
        {6, "win-setp-5-10", "fail-target-5-10"},    {10, "win-setp-5-10", "fail-target-5-10"},
        {11, "win-setp-10jia", "fail-target-10jia"}, {40, "win-setp-10jia", "fail-target-10jia"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutomaticGame::winBucket(c.n), c.win) << c.n;
        EXPECT_EQ(AutomaticGame::failBucket(c.n), c.fail) << c.n;
    }
    EXPECT_EQ(AutomaticGame::levelKey("play-number", 12), "play-number-12");
}

// advance() moves to the next level and tells whether there is another run. For 3 to 5 with two
// passes it goes 4, 5, back to 3 with one pass used, then 4, 5, and ends with none left. In mode 1
// the level stays and each run uses up one of the count, so 3 at level 7 means three runs.
TEST(AutomaticStepping, ARangeRestartsFromItsFirstLevelUntilThePassesAreUsed) {
    struct Case {
        int mode, nums, first, last;
        std::vector<int> levels;  // the level of every run, the first included
    };
    const Case cases[] = {
        {2, 2, 3, 5, {3, 4, 5, 3, 4, 5}},
        {2, 2, 5, 3, {5, 5}},  // the end below the start: the first level is a pass
        {2, 1, 4, 4, {4}},
        {1, 3, 7, 7, {7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.first << ".." << c.last);
        AutomaticGame::g_autoMode = c.mode;
        AutomaticGame::g_autoTestNums = c.nums;
        AutomaticGame::g_autoStartLv = c.first;
        AutomaticGame::g_autoEndLv = c.last;
        LevelScene::curLevel = c.first;
        // The first run is the current level and is not announced by advance(), so it is entered
        // by hand.
        std::vector<int> played{LevelScene::curLevel};
        while (AutomaticGame::advance()) played.push_back(LevelScene::curLevel);
        EXPECT_EQ(played, c.levels);
        EXPECT_EQ(AutomaticGame::g_autoTestNums, 0);
    }
    // This test has no fixture to tidy up after it, so it restores the statics itself.
    AutomaticGame::g_autoMode = 0;
    AutomaticGame::g_autoTestNums = 10;
    AutomaticGame::g_autoStartLv = 1;
    AutomaticGame::g_autoEndLv = 10;
}

TEST_F(Automatic, TheLevelSceneBuildsThePlayer) {
    AutomaticGame* board = start("easy.tmx");
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->automaticTest);
    EXPECT_EQ(board->getParent(), GameScene::myGameScene);
    EXPECT_EQ(board->getLocalZOrder(), GameScene::kBoardZ);
}

TEST_F(Automatic, AWinIsCountedWithoutBonusTimeAndTheNextRunStarts) {
    // Two runs, so that the first shows the restart and the second the end of the test.
    AutomaticGame::g_autoTestNums = 2;
    AutomaticGame* first = start("easy.tmx");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitForOutcomes(1));
    // The reference points into a vector that grows with the next outcome and may move its
    // records, so it is used only before the second wait.
    const AutomaticGame::Outcome& won = outcomes[0];
    EXPECT_EQ(won.result, AutomaticGame::Result::Win);
    EXPECT_EQ(won.missing, 0);
    EXPECT_GT(won.movesPlayed, 0);
    // The map grants 10 moves. A win after 3 of them, for example, leaves 7 and counts in
    // "win-setp-5-10".
    EXPECT_EQ(won.movesLeft, 10 - won.movesPlayed);
    EXPECT_TRUE(logged(eng::format("test lv: 1 , left move: %d", won.movesLeft)));
    EXPECT_TRUE(logged("======================================"));
    EXPECT_EQ(count("play-number"), 1);
    EXPECT_EQ(count("win-number"), 1);
    EXPECT_EQ(count(AutomaticGame::winBucket(won.movesLeft).c_str()), 1);
    // The run is already taken off the count when its outcome is reported.
    EXPECT_EQ(AutomaticGame::g_autoTestNums, 1);
    // no bonus time, no win screen: the iris closes and the level starts again
    seconds(0.3);
    EXPECT_FALSE(first->harvesting);
    EXPECT_EQ(first->getChildByName("WinLayer"), nullptr);
    // The board pointer may be null between two scenes, so it is tested before the comparison.
    // `first` serves only as an address here, since its board may be gone.
    ASSERT_TRUE(runUntil([&] { return GameKernel::myGameKernel && GameKernel::myGameKernel != first; }, 2));
    EXPECT_NE(dynamic_cast<AutomaticGame*>(GameKernel::myGameKernel), nullptr);
    EXPECT_EQ(testsOver, 0);

    // the last run: nothing left, the statistics' turn
    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_EQ(testsOver, 1);
    EXPECT_EQ(count("play-number"), 2);
    // over the board, at z 500, the statistics of the level
    eng::Node* data = GameKernel::myGameKernel->getChildByName("AutomaticData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getLocalZOrder(), AutomaticGame::kStatisticsZ);
    auto* plays = eng::LayoutLoader::seek<eng::Text>(data, "Text_2");
    ASSERT_NE(plays, nullptr);
    EXPECT_EQ(plays->getString(), "2");
    // the store was written at once
    EXPECT_EQ(AutomaticGame::g_autoTestNums, 0);
}

TEST_F(Automatic, ALossIsCountedWhenTheMovesRunOutAndNoContinueIsOffered) {
    AutomaticGame* board = start("short.tmx");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(waitForOutcomes(1));
    const AutomaticGame::Outcome& lost = outcomes[0];
    EXPECT_EQ(lost.result, AutomaticGame::Result::Loss);
    EXPECT_EQ(lost.movesLeft, 0);
    EXPECT_EQ(lost.movesPlayed, 6);
    EXPECT_GT(lost.missing, 0);
    EXPECT_EQ(lost.missing, board->targetLeft[0]);
    EXPECT_EQ(count("play-number"), 1);
    EXPECT_EQ(count("win-number"), 0);
    EXPECT_EQ(count(AutomaticGame::failBucket(lost.missing).c_str()), 1);
    // A player out of moves would be offered a way to go on; a test run must end without either of
    // these layers, or it would wait for an answer nobody gives.
    EXPECT_EQ(board->getChildByName("fuhuo_layer"), nullptr);
    EXPECT_EQ(board->getChildByName("out_of_layer"), nullptr);
    EXPECT_EQ(testsOver, 1);
}

// In test mode only one combination counts: no moves left and the argument 1. With three moves
// left both arguments do nothing, and so does 0 without moves. No time passes between the calls,
// so the loss is reported within the call itself, and a second call must not count it again.
TEST_F(Automatic, InTestModeTheVideoOfferDoesNothingButCountTheLoss) {
    AutomaticGame* board = start("short.tmx");
    ASSERT_NE(board, nullptr);
    board->moves = 3;
    board->hasVideo(1);
    board->hasVideo(0);
    EXPECT_EQ(board->getChildByName("video_free"), nullptr);
    EXPECT_TRUE(outcomes.empty());
    board->moves = 0;
    board->hasVideo(0);
    EXPECT_TRUE(outcomes.empty());
    board->hasVideo(1);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].result, AutomaticGame::Result::Loss);
    board->hasVideo(1);  // counted once
    EXPECT_EQ(count("play-number"), 1);

    // outside a test the board's own offer runs
    AutomaticGame::g_autoMode = 0;
    // The same state that did nothing above now brings up the offer, so the mode alone makes the
    // difference.
    board->moves = 3;
    board->hasVideo(1);
    EXPECT_NE(board->getChildByName("video_free"), nullptr);
}

TEST_F(Automatic, ARunIsStuckWhenNoSwapClearsAnything) {
    // eight colours on nine cells: nothing to play from the start
    AutomaticGame* board = start("dead.tmx");
    ASSERT_NE(board, nullptr);
    // The wait of 10 s is far shorter than the ten-minute limit, so this outcome can only come
    // from finding no move.
    ASSERT_TRUE(waitForOutcomes(1, 10));
    EXPECT_EQ(outcomes[0].result, AutomaticGame::Result::Stuck);
    EXPECT_EQ(outcomes[0].movesPlayed, 0);
    EXPECT_EQ(outcomes[0].missing, 10);
    EXPECT_TRUE(logged("test lv: 1 , stuck"));
    EXPECT_EQ(count("play-number"), 1);
    // A stuck run is stored as a failed one: ten pieces missing fall into the 5-10 bucket, whose
    // upper bound is included.
    EXPECT_EQ(count("fail-target-5-10"), 1);
    EXPECT_TRUE(board->gameOver);
    EXPECT_FALSE(board->canTouch);
}

TEST_F(Automatic, ARunIsStuckWhenTheBoardTakesInputTwoSecondsAfterAMove) {
    AutomaticGame* board = start("short.tmx");
    ASSERT_NE(board, nullptr);
    // a tutorial step that lets no swap through: the move is refused and input comes back
    board->gradeShowing = true;
    ASSERT_TRUE(runUntil([&] { return board->movesPlayed == 1; }, 10));
    // The refused move is counted as played, but input is open again at once, unlike after an
    // accepted swap.
    EXPECT_TRUE(board->canTouch);
    // The two waits make 1.9 s and 2.1 s, one on each side of the two-second rule.
    seconds(1.9);
    EXPECT_TRUE(outcomes.empty());
    seconds(0.2);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].result, AutomaticGame::Result::Stuck);
    EXPECT_EQ(outcomes[0].movesPlayed, 1);
    EXPECT_TRUE(logged("test lv: 1 , stuck"));
    EXPECT_EQ(count("play-number"), 1);
}

TEST_F(Automatic, ARunThatNeverEndsIsStuckAfterTenMinutes) {
    // not a level of moves: its play never begins, so it never ends
    AutomaticGame* board = start("endless.tmx");
    ASSERT_NE(board, nullptr);
    // One second short of the limit nothing may have been reported. The wait that follows allows 2
    // s, enough to cross it.
    seconds(599);
    EXPECT_TRUE(outcomes.empty());
    ASSERT_TRUE(waitForOutcomes(1, 2));
    EXPECT_EQ(outcomes[0].result, AutomaticGame::Result::Stuck);
    EXPECT_NEAR(outcomes[0].gameSeconds, AutomaticGame::kRunLimit, 0.05);
    EXPECT_EQ(outcomes[0].movesPlayed, 0);
    EXPECT_EQ(count("play-number"), 1);
}

// An unreadable level uses up its runs like any other, or the test would try it forever: two runs
// give two NotLoaded outcomes and then the end. Nothing counts as played, so the statistics of the
// level are not spoilt.
TEST_F(Automatic, ALevelThatCannotBeLoadedIsSteppedOver) {
    AutomaticGame::g_autoTestNums = 2;
    EXPECT_EQ(start("no_such_level.tmx"), nullptr);
    EXPECT_TRUE(logged("level 1 could not be loaded; the test steps on"));
    ASSERT_TRUE(runUntil([&] { return testsOver == 1; }, 5));
    ASSERT_EQ(outcomes.size(), 2u);
    for (auto& o : outcomes) EXPECT_EQ(o.result, AutomaticGame::Result::NotLoaded);
    EXPECT_EQ(count("play-number"), 0);
    ASSERT_NE(GameScene::myGameScene, nullptr);
}

TEST_F(Automatic, TheTestBringsNoBoostersAndMovesPlayAsAPlayersSwaps) {
    auto* stock = PropSystem::getInstance();
    // Everything a player could bring along is offered: one of each booster in stock, all the
    // choices ticked and a free one. The checks at the end expect that the run has spent none of
    // it.
    stock->outTool1 = stock->outTool2 = stock->outTool3 = 1;
    for (bool& b : LevelScene::g_bringBoots) b = true;
    LevelScene::freeBoots = 1;
    AutomaticGame* board = start("short.tmx");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(runUntil([&] { return board->movesPlayed == 1; }, 10));
    EXPECT_FALSE(board->canTouch);  // as after a player's drag
    EXPECT_TRUE(board->candidates.empty());
    // A swap counts as played when it is made, but the board takes the move off a little later,
    // from 6 to 5.
    ASSERT_TRUE(runUntil([&] { return board->moves == 5; }, 2));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(stock->outTool1, 1);
    EXPECT_EQ(stock->outTool2, 1);
    EXPECT_EQ(stock->outTool3, 1);
    EXPECT_EQ(LevelScene::freeBoots, 1);
    for (bool& b : LevelScene::g_bringBoots) b = false;
    LevelScene::freeBoots = 0;
}

TEST_F(Automatic, NoMoveIsPlayedWhileACarsBoxesFly) {
    // A charged car throws at the end of a turn, just before the idle point; a
    // swap under the flying boxes would refill cells the landing then empties.
    AutomaticGame* board = start("car.tmx");
    ASSERT_NE(board, nullptr);
    // Flying boxes are recognised by their depth among the children of boardClip, so the test
    // needs no access to the car itself.
    auto flying = [&] {
        for (eng::Node* n : board->boardClip->getChildren())
            if (n->getLocalZOrder() == BoardDepth::Thrown) return true;
        return false;
    };
    int throws = 0, movesUnderFlight = 0, movesAfterLanding = 0;
    int played = 0;
    bool wasFlying = false;
    ASSERT_TRUE(runUntil(
        [&] {
            // The condition also does the bookkeeping. A throw is counted when flying begins, not
            // as long as it lasts, and a change in movesPlayed is sorted by whether boxes are in
            // the air at that moment. Moves before the first throw are left out, as they say
            // nothing about the rule.
            bool now = flying();
            if (now && !wasFlying) ++throws;
            if (board->movesPlayed != played) {
                played = board->movesPlayed;
                if (now) ++movesUnderFlight;
                else if (throws > 0) ++movesAfterLanding;
            }
            wasFlying = now;
            return !outcomes.empty();
        },
        300));
    // Without a throw the check for moves under flight would pass with nothing to look at. The
    // count of later moves does the same for a player that simply stops.
    EXPECT_GT(throws, 0) << "no car threw: the fixture does not test the case";
    EXPECT_EQ(movesUnderFlight, 0);
    EXPECT_GT(movesAfterLanding, 0) << "the player never moved again after a throw";
    EXPECT_EQ(outcomes[0].result, AutomaticGame::Result::Loss);
    EXPECT_EQ(outcomes[0].movesPlayed, 30);
}
