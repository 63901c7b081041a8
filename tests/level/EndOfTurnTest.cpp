// The end-of-turn decision, the bonus time on the engine clock, and which
// result screen a won level opens, where.
#include "LevelFlowFixture.h"
#include "core/TargetUtils.h"
#include "engine/Scene.h"
#include "engine/SkeletonNode.h"
#include "engine/Store.h"
#include "level/MasterReward.h"
#include "level/RateLayer.h"
#include "level/WinLayer.h"
#include <filesystem>
#include <fstream>
#include <vector>

using test::LevelFlowTest;

namespace {

// Finds layers by depth. During the bonus time depth 100 holds the dimming layer and after it the
// win screen, so callers that care which one it is cast the result. Null means nothing lies at
// that depth.
eng::Node* childAtZ(eng::Node* parent, int z) {
    for (eng::Node* c : parent->getChildren())
        if (c->getLocalZOrder() == z) return c;
    return nullptr;
}

// An empty cell counts as 0, so boards with holes are fine.
int specials(GameKernel* k) {
    int n = 0;
    for (int c = 0; c < k->cols; ++c)
        for (int r = 0; r < k->rows; ++r) n += k->boxes[c][r] && k->boxes[c][r]->special > 0;
    return n;
}

} // namespace

// The tests set goals, moves and mode on the board by hand and call the decision directly, so each
// case needs no play to reach it.
class EndOfTurn : public LevelFlowTest {};

TEST_F(EndOfTurn, TheDecisionPlaysOnEndsTheMovesOrStartsTheBonusTime) {
    enum Follows { Play, Continue, Bonus, Harvest, Win, Nothing };
    struct Case {
        const char* what;
        int mode;
        int moves;
        std::vector<int> left;
        bool gameOver;
        bool special;
        Follows follows;
    };
    // A goal at or below 0 counts as met, so {-1} on the last move starts the bonus time. At 0
    // moves met goals start the bonus time; at -1 it is already over, and a special still on the
    // board decides between firing it and winning. In mode 2 the decision lets play go on whatever
    // is left.
    const Case cases[] = {
        {"a goal left and a move", 1, 1, {5}, false, false, Play},
        {"a goal left and no move", 1, 0, {5}, false, false, Continue},
        {"the second goal left and no move", 1, 0, {0, 2}, false, false, Continue},
        {"every goal met with moves left", 1, 3, {0, 0}, false, false, Bonus},
        {"met on the last move, one over by a double count", 1, 0, {-1}, false, false, Bonus},
        {"no goals at all", 1, 2, {}, false, false, Bonus},
        {"a level not of moves, out of moves", 2, 0, {5}, false, false, Play},
        {"a level not of moves, goals met", 2, 0, {0}, false, false, Play},
        {"the bonus time's last move, a special left", 1, -1, {0}, false, true, Harvest},
        {"the bonus time's last move, no special left", 1, -1, {0}, false, false, Win},
        {"the level has ended", 1, 0, {5}, true, false, Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameKernel* k = play("swap.tmx");
        ASSERT_NE(k, nullptr);
        if (auto* rec = eng::Audio::instance().recorder()) rec->clear();
        clearLog();
        k->mode = c.mode;
        k->moves = c.moves;
        goalsLeft(k, c.left);
        k->gameOver = c.gameOver;
        // With no special on the board at the start, the one set below is all that separates
        // Harvest from Win.
        ASSERT_EQ(specials(k), 0);
        BaseBox* special = nullptr;
        if (c.special) {
            special = k->boxes[2][2];
            special->setSpecial(1);
        }
        k->canTouch = false;
        bool tookOver = k->checkGame();
        // An ended level also counts as taken over, so the caller doesn't give input back there.
        EXPECT_EQ(tookOver, c.follows != Play);
        EXPECT_EQ(logged("----- you are Lose ! -------"), c.follows == Continue);
        EXPECT_EQ(musicPlayed("music/pk_win_2.mp3"), c.follows == Bonus ? 1 : 0);
        EXPECT_EQ(k->harvesting, c.follows == Harvest);
        // Read before any time passes: a win sets gameOver with the decision itself, a second
        // before its screen appears.
        EXPECT_EQ(k->gameOver, c.follows == Win || c.follows == Nothing);

        // 0.45 and 0.55 lie on both sides of the 0.5 second delay, and 0.95 and 1.05 further down
        // do the same for the win screen.
        seconds(0.45);
        EXPECT_EQ(outScreen(k), nullptr);
        seconds(0.1);
        // the continue screen comes 0.5 s after the decision, after the lose music
        EXPECT_EQ(outScreen(k) != nullptr, c.follows == Continue);
        EXPECT_EQ(musicPlayed("music/voice_fail.mp3"), c.follows == Continue ? 1 : 0);
        seconds(0.4);  // 0.95 s
        EXPECT_EQ(childOf<WinLayer>(k), nullptr);
        seconds(0.1);
        // the win screen 1 s after the decision that ends the bonus time
        if (c.follows != Harvest) {
            EXPECT_EQ(childOf<WinLayer>(k) != nullptr, c.follows == Win);
        }
        if (c.follows == Win) {
            EXPECT_EQ(childOf<WinLayer>(k)->getLocalZOrder(), 100);
        }
        // Now 1.65 seconds in. The bonus time sets harvesting 1.5 seconds after it starts, so that
        // row has caught up with the Harvest row, which had it from the decision.
        seconds(0.6);
        EXPECT_EQ(k->harvesting, c.follows == Bonus || c.follows == Harvest);
        if (c.follows == Win) {
            EXPECT_NE(childAtZ(k, 10000000), nullptr) << "fireworks";
        }
        if (c.follows == Harvest) {
            // Only the address is compared, because the piece itself may be gone by now.
            EXPECT_NE(k->boxes[2][2], special) << "the special went off";
        }
        if (c.follows == Play) {
            EXPECT_FALSE(k->canTouch) << "the caller gives input back";
        }
        layer->removeFromParent();
        frames(1);
    }
}

TEST_F(EndOfTurn, TheBonusTimeKeepsItsTimesWithOrWithoutTheBannerSkeleton) {
    // The pass without the skeleton comes first, before anything is put in the cache. Both passes
    // must keep the same times, so no step may wait for the banner.
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "banner cached" : "no banner in the cache");
        if (cached) cacheSkeletons({"bonustime", "exp_combine"});
        GameKernel* k = play("swap.tmx");
        ASSERT_NE(k, nullptr);
        if (auto* rec = eng::Audio::instance().recorder()) rec->clear();
        goalsLeft(k, {0});
        k->moves = 3;
        int score = k->score;
        k->canTouch = false;
        ASSERT_TRUE(k->checkGame());
        EXPECT_FALSE(k->canTouch);
        EXPECT_EQ(musicPlayed("music/pk_win_2.mp3"), 1);
        ASSERT_NE(dynamic_cast<eng::ColorLayer*>(childAtZ(k, 100)), nullptr) << "the dimming layer";
        // The banner shows only when its skeleton is cached; the dimming above is there either
        // way.
        EXPECT_EQ(dynamic_cast<eng::SkeletonNode*>(childAtZ(k, 110)) != nullptr, cached);

        seconds(1.45);
        EXPECT_FALSE(k->harvesting);
        seconds(0.1);  // 1.55
        EXPECT_TRUE(k->harvesting);
        seconds(2.9);  // 4.45
        EXPECT_NE(dynamic_cast<eng::ColorLayer*>(childAtZ(k, 100)), nullptr);
        EXPECT_EQ(k->moves, 3);
        // Each conversion takes one move, adds 1000 points and leaves one special, 0.15 seconds
        // apart: 3 moves become 2, 1 and 0 by 4.85, with 3000 points and three specials.
        seconds(0.1);  // 4.55: the first conversion
        EXPECT_EQ(dynamic_cast<eng::ColorLayer*>(childAtZ(k, 100)), nullptr);
        EXPECT_EQ(musicPlayed("music/game_bg.mp3"), 1);
        EXPECT_EQ(k->moves, 2);
        EXPECT_EQ(k->score, score + 1000);
        EXPECT_EQ(k->movesLabel->getString(), "2");
        seconds(0.15);  // 4.7
        EXPECT_EQ(k->moves, 1);
        seconds(0.15);  // 4.85
        EXPECT_EQ(k->moves, 0);
        EXPECT_EQ(k->score, score + 3000);
        EXPECT_EQ(specials(k), 3);
        seconds(0.65);  // 5.5
        EXPECT_EQ(k->moves, 0);
        // The firing step takes the moves from 0 to -1, the value by which checkGame knows that
        // the bonus time is over. The label still shows 0, so the player never sees the negative
        // count.
        seconds(0.1);  // 5.6: the firing step
        EXPECT_EQ(k->moves, -1);
        EXPECT_EQ(k->movesLabel->getString(), "0");
        // the specials fire, three a pass, and the level is won
        ASSERT_TRUE(runUntil([&] { return k->gameOver; }, 30));
        EXPECT_EQ(specials(k), 0);
        EXPECT_TRUE(k->harvesting);
        ASSERT_TRUE(runUntil([&] { return childOf<WinLayer>(k) != nullptr; }, 1.1));
        EXPECT_EQ(musicPlayed("music/voice_win.mp3"), 1);
        // Still one: the decisions made while the specials fired did not start a second bonus
        // time.
        EXPECT_EQ(musicPlayed("music/pk_win_2.mp3"), 1);
        layer->removeFromParent();
        frames(1);
    }
}

TEST_F(EndOfTurn, FewerPlainGemsThanMovesRepeatTheBonusTimeUntilTheMovesAreSpent) {
    GameKernel* k = play("swap.tmx");
    ASSERT_NE(k, nullptr);
    if (auto* rec = eng::Audio::instance().recorder()) rec->clear();
    goalsLeft(k, {0});
    k->moves = 3;
    k->canTouch = false;
    ASSERT_TRUE(k->checkGame());
    // Just before the first conversion at about 4.5 seconds, so the gems marked next are out of
    // reach when picking begins. Only the one at column 0, row 0 stays free.
    seconds(4.4);
    // Only one gem is left plain (the others are held by an effect).
    for (int c = 0; c < k->cols; ++c)
        for (int r = 0; r < k->rows; ++r)
            if ((c || r) && k->boxes[c][r]) k->boxes[c][r]->setLocalZOrder(BoardDepth::Chosen);
    seconds(1.3);  // past the firing step
    // The one free gem takes the moves from 3 to 2, and the firing step to 1. That is not -1, so
    // the next decision sees met goals with a move left.
    EXPECT_EQ(k->moves, 1);  // one conversion, one firing step
    ASSERT_TRUE(runUntil([&] { return k->gameOver; }, 60));
    // The remaining move starts the bonus time a second time: its conversion brings the count to 0
    // and its firing step to -1, which lets the level end.
    EXPECT_EQ(musicPlayed("music/pk_win_2.mp3"), 2);
    EXPECT_EQ(k->moves, -1);
    EXPECT_TRUE(runUntil([&] { return childOf<WinLayer>(k) != nullptr; }, 1.1));
}

namespace {
// A level configuration with these hard levels, found before the shipped one.
void hardLevels(const std::string& list) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(eng::Files::instance().getWritablePath()) / "config";
    fs::create_directories(dir);
    std::ofstream(dir / "target.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                         "<key>0</key><dict><key>maxlevel</key><string>60</string><key>debug</key>"
                                         "<string>0</string><key>hard</key><string>"
                                      << list << "</string></dict></dict></plist>\n";
    // The written directory is searched first, so its target.xml hides the shipped one while
    // everything else still comes from the test resources. The file is then read again through
    // initXml so that the new list counts.
    eng::Files::instance().setSearchPaths({dir.string(), ZK_TEST_RES});
    TargetUtils::getInstance()->initXml();
}
} // namespace

TEST_F(EndOfTurn, TheWinDecisionOpensTheRateScreenTheFirstClearRewardOrTheWinScreen) {
    hardLevels("7,30");
    enum Screen { Win, Rate, Reward };
    struct Case {
        const char* what;
        int level;
        bool rateShown;  // LevelScene::g_gameRate before
        bool rated;      // "has_aready_rate"
        int reached;     // "maxlevel"
        Screen shown;
    };
    // The rate screen is tried first, so level 30 gets it even though a reward is due. Once the
    // rate screen has been shown in this run, the same level falls to the reward. The reward needs
    // a hard level that equals the stored progress: 7 with progress 7 is a first clear, 7 with
    // progress 8 is a repeat.
    const Case cases[] = {
        {"a plain level", 5, false, false, 6, Win},
        {"level 20", 20, false, false, 21, Rate},
        {"a hard level 30 cleared first: the rate screen takes it", 30, false, false, 30, Rate},
        {"the rate screen was offered in this run", 30, true, false, 30, Reward},
        {"the player has rated", 40, false, true, 41, Win},
        {"level 25", 25, false, false, 26, Win},
        {"level 10", 10, false, false, 11, Win},
        {"a hard level cleared first", 7, false, false, 7, Reward},
        {"a hard level cleared again", 7, false, false, 8, Win},
        {"a plain level cleared first", 8, false, false, 8, Win},
    };
    GameKernel* k = play("swap.tmx");
    ASSERT_NE(k, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (auto* rec = eng::Audio::instance().recorder()) rec->clear();
        // Both the static level number and the board's own are set, so they agree as they would in
        // a level that was really played.
        LevelScene::curLevel = k->level = c.level;
        LevelScene::g_gameRate = c.rateShown;
        eng::Store::instance().setBool("has_aready_rate", c.rated);
        eng::Store::instance().setInt("maxlevel", c.reached);
        k->showWin();
        // Each screen has its own parent: the rate screen hangs on the scene, the reward on the
        // level layer and the win screen on the board.
        auto* rate = childOf<RateLayer>(scene());
        auto* reward = childOf<MasterReward>(layer);
        auto* win = childOf<WinLayer>(k);
        EXPECT_EQ(rate != nullptr, c.shown == Rate);
        EXPECT_EQ(reward != nullptr, c.shown == Reward);
        EXPECT_EQ(win != nullptr, c.shown == Win);
        if (rate) {
            EXPECT_EQ(rate->getLocalZOrder(), 100);
        }
        if (reward) {
            EXPECT_EQ(reward->getLocalZOrder(), 200);
        }
        if (win) {
            EXPECT_EQ(win->getLocalZOrder(), 100);
        }
        // Showing the rate screen sets the flag and nothing here clears it, so it is offered once
        // in a run.
        EXPECT_EQ(LevelScene::g_gameRate, c.rateShown || c.shown == Rate);
        // the win music comes with the win screen; the other two hand over to it later
        EXPECT_EQ(musicPlayed("music/voice_win.mp3"), c.shown == Win ? 1 : 0);
        for (eng::Node* n : {static_cast<eng::Node*>(rate), static_cast<eng::Node*>(reward), static_cast<eng::Node*>(win)})
            if (n) n->removeFromParent();
    }
}

TEST_F(EndOfTurn, ARateScreenOrRewardThatCannotBeShownFallsThroughToTheWinScreen) {
    hardLevels("7");
    GameKernel* k = play("swap.tmx");
    ASSERT_NE(k, nullptr);
    // Holds the board while the stage is reset, since the scene and layer that kept it alive go
    // away.
    eng::RefPtr<GameKernel> keep(k);
    eng::Store::instance().setInt("maxlevel", 7);
    // Nothing left to hold them: no scene runs and no level layer is up.
    stage().reset();
    ASSERT_EQ(GameScene::myGameScene, nullptr);
    // Level 20 would get the rate screen and level 7 the reward, so each of the two fallbacks is
    // taken once.
    for (int level : {20, 7}) {
        SCOPED_TRACE(level);
        clearLog();
        // The win screen of the round before raised the progress; level 7 is its first clear again.
        eng::Store::instance().setInt("maxlevel", 7);
        LevelScene::curLevel = k->level = level;
        LevelScene::g_gameRate = false;
        k->showWin();
        WinLayer* win = childOf<WinLayer>(k);
        // The win screen can still open because its parent is the board, which needs neither a
        // scene nor a level layer.
        ASSERT_NE(win, nullptr);
        EXPECT_TRUE(logged("could not be made; the win screen follows"));
        win->removeFromParent();
    }
}
