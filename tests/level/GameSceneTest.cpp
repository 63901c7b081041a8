// The level scene: its start sequence, the board controller each kind of level
// builds, the coin bar and the coin counter's tick.
#include "EngineTest.h"
#include "board/GameKernel.h"
#include "bridge/SDKUtil.h"
#include "core/PropSystem.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/ClippingNode.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/WallClock.h"
#include "engine/ui/Button.h"
#include "host/JavaHalf.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include <gtest/gtest.h>

using namespace eng;

namespace {

// Starts each test from a normal, non-automatic level 1 with the random seed kept. Those settings
// are statics that outlive a scene, so SetUp writes them before a test and TearDown puts back the
// ones that could change how a later test builds its level.
class Level : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameScene::g_sceneType = GameScene::kNormal;
        GameScene::g_automaticMode = false;
        GameScene::keepSeed = true;
        LevelScene::curLevel = 1;
    }
    void TearDown() override {
        GameScene::g_automaticMode = false;
        GameScene::keepSeed = false;
        // A path left here would make later levels load that file in place of their own map, as
        // the failing map row of the board table does.
        GameKernel::levelFile.clear();
        EngineTest::TearDown();
    }
    // A level scene made the way the game makes one, running.
    GameScene* start() {
        // The replaced scene comes on with the next frame, so the layer is looked up after one
        // frame. The level layer is a child of the scene and is found by name; the cast gives null
        // when it is absent, which the callers assert against.
        stage().replaceScene(GameScene::createScene());
        frames(1);
        return dynamic_cast<GameScene*>(stage().getRunningScene()->getChildByName("GameScene"));
    }
    // Gives the first argument of each recorded call as text, in call order: a string as it is, a
    // number in decimal, and an empty string for a call without arguments. An integer 3 therefore
    // compares equal to "3".
    static std::vector<std::string> calls(const std::string& method) {
        std::vector<std::string> out;
        for (auto& c : host::JavaHalf::instance().callsTo(method))
            out.push_back(c.args.empty() ? "" : c.args[0].type() == host::JavaValue::Type::String
                                                     ? c.args[0].asString()
                                                     : std::to_string(c.args[0].asInt()));
        return out;
    }
    // An opening iris is told from other clipping nodes by its z of 1000; a closing one stands at
    // 100 on the scene. It removes itself about 0.6 s after the scene comes on, so ask soon after
    // start().
    static bool hasIris(Node* layer) {
        for (Node* c : layer->getChildren())
            if (dynamic_cast<ClippingNode*>(c) && c->getLocalZOrder() == 1000) return true;
        return false;
    }
};

TEST_F(Level, StartingALevelRunsItsSequence) {
    Store::instance().setInt("maxlevel", 6);  // interstitials load from level 6 on
    stage().replaceScene(LevelScene::createScene());  // from the map
    frames(1);
    ASSERT_NE(LevelScene::myLevelScene, nullptr);
    // The counter belongs to a singleton that earlier tests may have raised, so the check is on
    // the difference and not on a fixed number.
    int before = SDKUtil::getInstance()->gameCount;
    GameScene* level = start();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(GameScene::myGameScene, level);
    // The map was asserted to be present before the start, so a null here shows that leaving it
    // cleared its static pointer.
    EXPECT_EQ(LevelScene::myLevelScene, nullptr);
    EXPECT_EQ(level->gameState, GameScene::kPlaying);
    EXPECT_EQ(SDKUtil::getInstance()->gameCount, before + 1);
    // The whole list is compared, so both the number of loads and their order, 3 before 2, are
    // fixed.
    EXPECT_EQ(calls("loadInters"), (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(calls("UMStartLevel"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Audio::instance().recorder()->currentMusic(), "music/game_bg.mp3");

    auto* board = dynamic_cast<GameKernel*>(level->getChildByName("GameKernel"));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getLocalZOrder(), GameScene::kBoardZ);
    EXPECT_FALSE(board->automaticTest);
    EXPECT_EQ(board->level, 1);
    EXPECT_TRUE(hasIris(level));
}

TEST_F(Level, EachKindOfLevelBuildsItsBoardOrSaysWhy) {
    // One row is a scene type, the test mode flag and a level file, with whether a board is
    // expected. A null log means that no message is checked for that row.
    struct Case {
        int type;
        bool automatic;
        const char* levelFile;
        bool board;
        const char* log;
    };
    const Case cases[] = {
        {GameScene::kNormal, false, "", true, nullptr},
        {GameScene::kEvent, false, "", true, nullptr},
        {GameScene::kTimed, false, "", true, nullptr},
        // the test mode's board, whatever the scene type (it loads only the normal levels' maps)
        {GameScene::kNormal, true, "", true, nullptr},
        {GameScene::kTimed, true, "", false, "AutomaticGame: level 1 could not be loaded"},
        {7, false, "", false, "scene type 7 builds no board"},
        // a level that cannot be loaded: no board, but the iris opens all the same
        {GameScene::kNormal, false, "map/no_such_map.tmx", false, "could not be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.automatic ? " automatic" : "") << " "
                                        << c.levelFile);
        // The log and the recorded calls pile up over the rows. Without clearing them, an earlier
        // row's message could satisfy a later one and the count of one UMStartLevel would fail
        // from the second row on.
        clearLog();
        host::JavaHalf::instance().clearCalls();
        GameScene::g_sceneType = c.type;
        GameScene::g_automaticMode = c.automatic;
        GameKernel::levelFile = c.levelFile;
        GameScene* level = start();
        ASSERT_NE(level, nullptr);
        bool board = false;
        // Searches by type and not by name, so a controller derived from GameKernel counts as a
        // board too.
        for (eng::Node* child : level->getChildren()) board = board || dynamic_cast<GameKernel*>(child);
        EXPECT_EQ(board, c.board);
        if (c.log) {
            EXPECT_TRUE(logged(c.log));
        }
        EXPECT_TRUE(hasIris(level));
        // The start is reported and the coin bar is built even when no board could be made.
        EXPECT_EQ(calls("UMStartLevel").size(), 1u);
        EXPECT_NE(level->coinBar, nullptr);
    }
}

TEST_F(Level, TheCoinBarShowsTheStockAndOpensTheShopOnceTouchable) {
    PropSystem::getInstance()->coin = 0;
    GameScene* level = start();
    ASSERT_NE(level, nullptr);
    Button* bar = level->coinBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getName(), "coinBar");
    EXPECT_EQ(bar->getParent(), level);
    EXPECT_EQ(bar->getLocalZOrder(), 0);
    // The bar stands 170 in from the right and 60 down from the top of a 720 x 1280 screen, at
    // (550, 1220).
    EXPECT_EQ(bar->getPosition(), Vec2(720 - 170, 1280 - 60));
    EXPECT_FALSE(bar->isTouchEnabled());
    ASSERT_NE(level->coinLabel, nullptr);
    EXPECT_EQ(level->coinLabel->getParent(), bar);
    EXPECT_EQ(level->coinLabel->getString(), "0");
    EXPECT_EQ(level->coinBarNode(), bar);

    // Untouchable, a tap on it does nothing; an offer that makes it touchable lets it open the shop.
    Vec2 at = bar->getPosition();
    // Touch down and touch up each get a frame of their own, so the button sees a press and then a
    // release. The bar's position in the layer serves directly as the screen point.
    auto tap = [&] {
        Input::instance().touchBegan(at.x, at.y);
        frames(1);
        Input::instance().touchEnded(at.x, at.y);
        frames(1);
    };
    tap();
    EXPECT_EQ(level->getChildByTag(GameScene::kShopTag), nullptr);
    level->reorderChild(bar, 200);
    bar->setTouchEnabled(true);
    tap();
    Node* shop = level->getChildByTag(GameScene::kShopTag);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getName(), "ShopLayer");
    EXPECT_EQ(shop->getLocalZOrder(), GameScene::kShopZ);
}

TEST_F(Level, TheCoinCounterRollsUpInStepsAndDropsAtOnce) {
    PropSystem::getInstance()->coin = 0;
    GameScene* level = start();
    ASSERT_NE(level, nullptr);
    auto* coins = PropSystem::getInstance();
    auto tick = [&] {
        // Runs the clock for one step of the counter, then reads what the label shows.
        seconds(GameScene::kCoinTick);
        return level->coinLabel->getString();
    };
    struct Case {
        int stock;
        std::vector<const char*> shown;  // tick by tick
    };
    // The rows form one run, each starting from the number the last one left. From 110 toward 1720
    // the gap is 1610, so 500 is added, and again at 1110; gaps of 610 and 510 add 100 each, and
    // the gap of 410 adds 20, giving 1330. Reordering the rows changes the expected numbers.
    const Case cases[] = {
        {60, {"10", "60", "60"}},                     // 51 to 100: 10 a tick, 50 or less at once
        {110, {"110"}},                               // a gap of 50
        {1720, {"610", "1110", "1210", "1310", "1330"}},  // gaps above 1000, 500 and 100
        {1300, {"1300"}},                             // spending drops it at once
        {1301, {"1301"}},
    };
    for (const Case& c : cases) {
        coins->coin = c.stock;
        for (const char* expected : c.shown) EXPECT_EQ(tick(), expected) << "toward " << c.stock;
    }
    EXPECT_EQ(level->shownCoin, 1301);
}

TEST_F(Level, ALevelReseedsFromTheClockUnlessTheRunHasItsSeed) {
    GameScene::g_sceneType = 7;  // no board: nothing else draws a number
    // SetUp left keepSeed on, so the seed planted here has to survive the start.
    Random::instance().seed(99);
    start();
    EXPECT_EQ(Random::instance().seedValue(), 99u);

    GameScene::keepSeed = false;
    start();
    // Holds as long as the clock still reads the value it had when the level was started.
    EXPECT_EQ(Random::instance().seedValue(), uint64_t(WallClock::instance().now()));
}

} // namespace
