// The automatic test's console and statistics screen: what the fields read,
// where the buttons lead, the values shown and the swipe through the levels.
// The levels are the eight board fixtures (tests/fixtures/levels), so level 9
// has no level file.
#include "EngineTest.h"
#include "core/TargetUtils.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "meta/GameWiring.h"
#include "meta/LevelScene.h"
#include "modes/test/AutomaticData.h"
#include "modes/test/AutomaticGame.h"
#include "modes/test/AutomaticLayer.h"
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using eng::LayoutLoader;
using eng::Node;

namespace {

// Drives the console as a player would: its tests type into the fields, press the buttons, and
// then read the statics of AutomaticGame, GameScene and LevelScene and the nodes on the running
// scene. Those statics outlive a test, so SetUp starts from known values and TearDown puts the
// test mode, run count and range back. The touch helpers run a frame after each touch event, so an
// expectation sees a state the engine has already worked through. Statistics go the other way
// round: stats() writes the stored counters and shown() reads them back from the labels.
class Console : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The fixture folder stands first in the search order and is set before initXml(), because
        // the level count checked afterwards has to be that of the fixtures, 8.
        eng::Files::instance().setSearchPaths({std::string(ZK_TEST_FIXTURES) + "/levels", ZK_TEST_RES});
        TargetUtils::getInstance()->initXml();
        // The refusals of level 9 rest on this count. A fatal failure in SetUp keeps the test body
        // from running, so a wrong set of levels shows here and not as a row of odd results.
        ASSERT_EQ(TargetUtils::Max_Levels, 8);
        GameScene::g_sceneType = GameScene::kNormal;
        LevelScene::curLevel = 1;
    }
    // The statics go back before the base class tears down. A mode, range or automatic flag left
    // behind would decide what the next test's level scene builds and which levels it steps
    // through.
    void TearDown() override {
        GameScene::g_automaticMode = false;
        GameScene::myGameScene = nullptr;
        AutomaticGame::g_autoMode = 0;
        AutomaticGame::g_autoTestNums = 10;
        AutomaticGame::g_autoStartLv = 1;
        AutomaticGame::g_autoEndLv = 10;
        AutomaticGame::listener = {};
        LevelScene::showAutomaticLayer = nullptr;
        TargetUtils::debug = 0;
        EngineTest::TearDown();
    }

    // A console on the running scene (or on `host`).
    AutomaticLayer* console(Node* host = nullptr) {
        AutomaticLayer* c = AutomaticLayer::openOn(host ? host : scene());
        frames(1);
        return c;
    }
    static eng::TextField* field(Node* popup, int n) {
        return LayoutLoader::seek<eng::TextField>(popup, "TextField_" + std::to_string(n));
    }
    static Node* named(Node* in, const std::string& name) { return LayoutLoader::seekByName(in, name); }
    // Searches from whatever scene runs now, so after a scene change it looks in the new one,
    // where a kept node pointer would still refer to the old.
    Node* inScene(const std::string& name) { return named(stage().getRunningScene(), name); }

    // A node's position is given in its parent's space, hence the conversion through the parent.
    // Press and release fall in separate frames. The assertion on null leaves only this helper,
    // not the calling test, which goes on with its next line.
    void tap(Node* n) {
        ASSERT_NE(n, nullptr);
        eng::Vec2 at = n->getParent()->convertToWorldSpace(n->getPosition());
        eng::Input::instance().touchBegan(at.x, at.y);
        frames(1);
        eng::Input::instance().touchEnded(at.x, at.y);
        frames(1);
    }
    // Types `text` into field `n` as a player would: a tap, the keys, Enter.
    void type(Node* popup, int n, const std::string& text) {
        eng::TextField* f = field(popup, n);
        ASSERT_NE(f, nullptr) << "TextField_" << n;
        tap(f);
        ASSERT_TRUE(f->isAttached()) << "TextField_" << n << " takes no typing";
        // Empty text sends no keys, only Enter. The last check then expects an empty field, so
        // such a case needs a field nobody typed into before.
        if (!text.empty()) eng::Input::instance().textInput(text);
        eng::Input::instance().keyReleased(eng::KeyCode::Enter);
        frames(1);
        // The field keeps the raw text: "12abc" stays "12abc" here, and the 12 is taken from it
        // only when the number is needed.
        EXPECT_EQ(f->getString(), text);
    }
    void press(Node* popup, const std::string& button) { tap(named(popup, button)); }

    // Stores `values` in the order of `keys` for one level. A shorter list leaves the remaining
    // counters alone: {5, 5} sets only the plays and the wins. At most nine values fit, one for
    // each key.
    static void stats(int level, std::vector<int> values) {
        // These are the names under which the counters are stored, so they must match the spelling
        // used by AutomaticGame letter for letter.
        const char* keys[] = {"play-number",   "win-number",      "win-setp-0-5",     "win-setp-5-10",
                              "win-setp-10jia", "fail-target-0-5", "fail-target-5-10", "fail-target-10jia",
                              "use-add3step"};
        for (size_t i = 0; i < values.size(); ++i)
            eng::Store::instance().setInt(AutomaticGame::levelKey(keys[i], level), values[i]);
    }
    // Label Text_1 lands at index 0, so shown(data)[0] is the level and shown(data)[1] the number
    // of plays. A missing label becomes "(none)" and keeps its place, so the labels after it do
    // not shift.
    static std::vector<std::string> shown(Node* data) {
        std::vector<std::string> out;
        for (int i = 1; i <= AutomaticData::kLabels; ++i) {
            auto* t = LayoutLoader::seek<eng::Text>(data, "Text_" + std::to_string(i));
            out.push_back(t ? t->getString() : "(none)");
        }
        return out;
    }

    // A touch down on the screen, its moves (design points) and its end.
    void swipe(const std::vector<float>& xs, float y = 640) {
        // `xs` needs at least one point: the first is where the finger goes down and the rest are
        // moves. Each move gets its own frame, because the screen judges a swipe by single moves
        // and not by the whole distance.
        auto& in = eng::Input::instance();
        in.touchBegan(xs.front(), y);
        frames(1);
        for (size_t i = 1; i < xs.size(); ++i) {
            in.touchMoved(xs[i], y);
            frames(1);
        }
        in.touchEnded(xs.back(), y);
        frames(1);
    }
};

} // namespace

// The default of 7 occurs in none of the texts, so a 7 in the result can only be the default.
TEST(AutomaticFields, NumbersAreReadAsAtoiReadsThemAndBelowOneTakeTheDefault) {
    struct Case {
        const char* text;
        int number;
    };
    // Reading stops at the first character that is no digit, so "12abc" gives 12, while leading
    // blanks and a plus sign are accepted. "-3" and "0" are read but lie below 1 and give way to
    // the default. A number too large for an int is held at INT_MAX.
    const Case cases[] = {
        {"", 7}, {"12abc", 12}, {"abc", 7}, {"-3", 7}, {"0", 7}, {" 4", 4}, {"+5", 5}, {"99999999999", INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(AutomaticLayer::fieldNumber(c.text, 7), c.number) << "'" << c.text << "'";
}

TEST_F(Console, RepeatTakesTheFieldsOrTheirDefaultsAndRefusesALevelWithoutAFile) {
    struct Case {
        const char* level;
        const char* runs;
        int playsLevel;  // 0: refused
        // The expected run count right after the button; a refused row does not look at it.
        int runsLeft;
    };
    const Case cases[] = {
        {"", "", 1, 10},
        {"3", "12abc", 3, 12},
        {"abc", "2", 1, 2},
        {"-3", "-3", 1, 10},
        {"9", "1", 0, 0},  // no level file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level '" << c.level << "', runs '" << c.runs << "'");
        // Each row begins on a fresh scene. The console and the closing iris of the row before
        // would otherwise still be there, and the last row expects no iris at all.
        stage().replaceScene(eng::Scene::create());
        frames(1);
        GameScene::g_automaticMode = false;
        AutomaticGame::g_autoMode = 0;
        AutomaticGame::g_autoTestNums = 10;
        // No row plays level 5, so this value shows both that a start sets the level and that a
        // refusal leaves it alone.
        LevelScene::curLevel = 5;
        clearLog();
        AutomaticLayer* c0 = console();
        type(c0, 1, c.level);
        type(c0, 2, c.runs);
        press(c0, "Button_1");
        // A refusal has to leave everything as it was: no automatic mode, no test mode, no iris
        // and the old level, with the console still open for another try.
        if (c.playsLevel == 0) {
            EXPECT_TRUE(logged("test: level 9 has no level file"));
            EXPECT_FALSE(JumpScene::isClosing());
            EXPECT_FALSE(GameScene::g_automaticMode);
            EXPECT_EQ(AutomaticGame::g_autoMode, 0);
            EXPECT_EQ(LevelScene::curLevel, 5);
            EXPECT_NE(inScene("AutomaticLayer"), nullptr) << "the console stays open";
            continue;
        }
        EXPECT_TRUE(GameScene::g_automaticMode);
        EXPECT_EQ(AutomaticGame::g_autoMode, 1);
        EXPECT_EQ(AutomaticGame::g_autoTestNums, c.runsLeft);
        EXPECT_EQ(LevelScene::curLevel, c.playsLevel);
        // The button sets the statics at once, but the level itself comes only after the iris has
        // closed, so no board can be expected at this point.
        EXPECT_TRUE(JumpScene::isClosing()) << "the iris closes toward the level";
    }
}

// The count and the missing file end in the same log line. The lowered Max_Levels is not put back
// in TearDown; the next SetUp runs initXml() and checks for 8 again.
TEST_F(Console, ALevelAboveTheLevelCountIsRefused) {
    // Even with a file for it: the level set ends at its count.
    TargetUtils::Max_Levels = 5;
    AutomaticLayer* c = console();
    type(c, 1, "6");
    press(c, "Button_1");
    EXPECT_TRUE(logged("test: level 6 has no level file"));
    EXPECT_FALSE(GameScene::g_automaticMode);
    EXPECT_FALSE(JumpScene::isClosing());
}

TEST_F(Console, RepeatStartsTheLevelSceneWithTheTestPlayer) {
    AutomaticLayer* c = console();
    type(c, 1, "2");
    type(c, 2, "4");
    press(c, "Button_1");
    ASSERT_TRUE(runUntil([] { return GameKernel::myGameKernel != nullptr; }, 2));
    // A plain board would satisfy the wait as well, so only the cast shows that the test player
    // was built.
    auto* player = dynamic_cast<AutomaticGame*>(GameKernel::myGameKernel);
    ASSERT_NE(player, nullptr) << "the level scene builds the test player";
    EXPECT_EQ(player->level, 2);
    // The board can exist before its scene has become the running one, hence one more frame before
    // the name is read.
    frames(1);
    EXPECT_EQ(stage().getRunningScene()->getName(), "GameScene");
}

// Fields 3, 4 and 5 hold the first level, the last level and the passes. "4abc" ends the range at
// 4, by the same reading as in the repeat fields. Mode 2 marks a range, where the repeat button
// sets mode 1.
TEST_F(Console, RunARangeTakesItsFieldsAndStartsAtTheFirstLevel) {
    AutomaticLayer* c = console();
    type(c, 3, "2");
    type(c, 4, "4abc");
    type(c, 5, "3");
    press(c, "Button_2");
    EXPECT_TRUE(GameScene::g_automaticMode);
    EXPECT_EQ(AutomaticGame::g_autoMode, 2);
    EXPECT_EQ(AutomaticGame::g_autoTestNums, 3);
    EXPECT_EQ(AutomaticGame::g_autoStartLv, 2);
    EXPECT_EQ(AutomaticGame::g_autoEndLv, 4);
    EXPECT_EQ(LevelScene::curLevel, 2);
    ASSERT_TRUE(runUntil([] { return GameKernel::myGameKernel != nullptr; }, 2));
    auto* player = dynamic_cast<AutomaticGame*>(GameKernel::myGameKernel);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->level, 2);
}

// A range is refused for a level it would reach, not for its end field as such: 6 to 9 fails at 9
// although 6 exists, while 5 to 3 plays only level 5 and starts. Field 5 stays empty in every row,
// which shows that passes default to 1, where repeats default to 10.
TEST_F(Console, ARangeIsCheckedOverTheLevelsItWouldPlay) {
    struct Case {
        const char* first;
        const char* last;
        const char* refusedLog;  // null: it starts
        int passes;
    };
    const Case cases[] = {
        // All empty: 1 to 10, and the fixtures end at 8.
        {"", "", "test: level 9 has no level file", 0},
        {"6", "9", "test: level 9 has no level file", 0},
        // The end below the start plays the first level only (once a pass).
        {"5", "3", nullptr, 1},
        {"-3", "8", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " .. " << c.last);
        stage().replaceScene(eng::Scene::create());
        frames(1);
        GameScene::g_automaticMode = false;
        clearLog();
        AutomaticLayer* c0 = console();
        type(c0, 3, c.first);
        type(c0, 4, c.last);
        press(c0, "Button_2");
        if (c.refusedLog) {
            EXPECT_TRUE(logged(c.refusedLog));
            EXPECT_FALSE(GameScene::g_automaticMode);
            EXPECT_NE(inScene("AutomaticLayer"), nullptr);
            continue;
        }
        EXPECT_TRUE(GameScene::g_automaticMode);
        EXPECT_EQ(AutomaticGame::g_autoTestNums, c.passes);
        EXPECT_EQ(LevelScene::curLevel, AutomaticGame::g_autoStartLv);
    }
    // These two lines look at what the last row left behind: "-3" became 1 and "8" stayed 8. A row
    // added at the end of the table would change what they have to expect.
    EXPECT_EQ(AutomaticGame::g_autoStartLv, 1);
    EXPECT_EQ(AutomaticGame::g_autoEndLv, 8);
}

TEST_F(Console, CloseOnTheMapOnlyCloses) {
    LevelScene* map = LevelScene::create();
    scene()->addChild(map);
    eng::Scene* running = stage().getRunningScene();
    AutomaticLayer* c = console(map);
    // Closing takes the console off the map, which may drop the last reference to it. The extra
    // one keeps the object alive so that its parent can still be read.
    eng::RefPtr<AutomaticLayer> keep(c);
    press(c, "Button_close");
    EXPECT_EQ(c->getParent(), nullptr);
    // A scene change asked for by the button would show only in a later frame, so the running
    // scene is compared after two of them.
    frames(2);
    EXPECT_EQ(stage().getRunningScene(), running);
    EXPECT_FALSE(JumpScene::isClosing());
}

TEST_F(Console, CloseOnALevelGoesToANewMapAtOnce) {
    GameScene* level = GameScene::create();
    ASSERT_NE(level, nullptr);
    scene()->addChild(level);
    // The level registers itself here on creation; the end of the test expects the entry to be
    // empty again once the map has replaced the level.
    ASSERT_EQ(GameScene::myGameScene, level);
    AutomaticLayer* c = console();
    press(c, "Button_close");
    frames(1);
    eng::Scene* running = stage().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(named(running, "LevelScene"), nullptr) << "the map replaced the level";
    EXPECT_EQ(named(running, "AutomaticLayer"), nullptr);
    EXPECT_EQ(named(running, JumpScene::kCloseName), nullptr) << "without the closing iris";
    EXPECT_EQ(GameScene::myGameScene, nullptr);
}

TEST_F(Console, StatisticsShowTheFieldsLevelOnTheRunningScene) {
    // Eight values for nine keys: "use-add3step" stays unset for level 4.
    stats(4, {3, 1, 1, 0, 0, 1, 0, 1});
    AutomaticLayer* c = console();
    type(c, 6, "4");
    press(c, "Button_3");
    EXPECT_EQ(LevelScene::curLevel, 4);
    EXPECT_EQ(inScene("AutomaticLayer"), nullptr) << "the console went";
    Node* data = scene()->getChildByName("AutomaticData");
    ASSERT_NE(data, nullptr);
    // Console and statistics use the same z order and tag, as each takes the other's place on the
    // scene.
    EXPECT_EQ(data->getLocalZOrder(), 500);
    EXPECT_EQ(data->getTag(), 10003);
    // Three plays and one win make two losses, and 2 / 3 gives 66.67%. The last six labels are the
    // buckets in the order of stats(): wins 1, 0, 0 and then losses 1, 0, 1.
    std::vector<std::string> want = {"4", "3", "1", "2", "66.67%", "0", "1", "0", "0", "1", "0", "1"};
    EXPECT_EQ(shown(data), want);

    // an empty field: level 1, never tested
    press(data, "Button_close");
    Node* again = scene()->getChildByName("AutomaticLayer");
    ASSERT_NE(again, nullptr) << "the close button brings the console back";
    EXPECT_EQ(again->getLocalZOrder(), 500);
    EXPECT_EQ(again->getTag(), 10003);
    press(again, "Button_3");
    data = scene()->getChildByName("AutomaticData");
    ASSERT_NE(data, nullptr);
    want = {"1", "0", "0", "0", "0.00%", "0", "0", "0", "0", "0", "0", "0"};
    EXPECT_EQ(shown(data), want);
}

// The arguments are plays, then wins: 7 plays with 6 wins leave 1 / 7, which is 14.29%. No plays
// at all must give 0.00% and not a division by zero.
TEST_F(Console, TheLossRateIsInSinglePrecision) {
    EXPECT_EQ(AutomaticData::lossRate(0, 0), "0.00%");
    EXPECT_EQ(AutomaticData::lossRate(3, 1), "66.67%");
    EXPECT_EQ(AutomaticData::lossRate(3, 0), "100.00%");
    EXPECT_EQ(AutomaticData::lossRate(7, 6), "14.29%");
}

// Creating the screen already fills it, so the first pulse needs no call to updata(). At 0.1 s the
// scale is at its peak of 1.2 and the labels are nearly transparent; by 0.25 s they rest at scale
// 1 and full opacity. The first and the last label are watched, standing for the twelve.
TEST_F(Console, EveryRefillPulsesTheValues) {
    AutomaticData* data = AutomaticData::create();
    scene()->addChild(data, 500);
    auto* level = LayoutLoader::seek<eng::Text>(data, "Text_1");
    auto* rate = LayoutLoader::seek<eng::Text>(data, "Text_12");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(rate, nullptr);
    seconds(0.1);
    EXPECT_NEAR(level->getScale(), 1.2f, 0.01f);
    EXPECT_LE(rate->getOpacity(), 5);
    seconds(0.15);
    EXPECT_FLOAT_EQ(level->getScale(), 1);
    EXPECT_EQ(rate->getOpacity(), 255);
    // the next refill pulses again
    data->updata();
    seconds(0.1);
    EXPECT_NEAR(rate->getScale(), 1.2f, 0.01f);
}

TEST_F(Console, ASwipeStepsThroughTheLevelsOncePerTouch) {
    // Only level 2 has counters, so a "5" among the labels proves that they were filled again
    // after the step.
    stats(2, {5, 5});
    LevelScene::curLevel = 1;
    AutomaticData* data = AutomaticData::create();
    scene()->addChild(data, 500);
    frames(1);

    swipe({300, 340});  // right at level 1: nothing
    EXPECT_EQ(LevelScene::curLevel, 1);
    swipe({400, 300, 200, 100});  // left: one level on, however far
    EXPECT_EQ(LevelScene::curLevel, 2);
    EXPECT_EQ(shown(data)[1], "5") << "refilled for level 2";
    swipe({300, 340, 380});  // right: one back
    EXPECT_EQ(LevelScene::curLevel, 1);
    // right at level 1 does not use up the touch: the same touch may go on
    swipe({300, 340, 300, 250});
    // Traced: the 40 points to the right do nothing at level 1, the next 40 to the left step to
    // level 2, and the last 50 to the left come too late, since this touch has had its step.
    EXPECT_EQ(LevelScene::curLevel, 2);

    // a slow drag: steps of 15 points change nothing
    std::vector<float> slow;
    // The finger travels from 600 to 150, 450 points in all, yet no single move is longer than 15.
    for (int i = 0; i <= 30; ++i) slow.push_back(600.f - 15.f * i);
    swipe(slow);
    EXPECT_EQ(LevelScene::curLevel, 2);

    // no upper limit
    LevelScene::curLevel = 320;
    // A single move of 20 points is enough for a step, so the threshold lies above 15 and no
    // higher than 20. The level shown may go past the eight fixtures, as statistics need no level
    // file.
    swipe({400, 380});
    EXPECT_EQ(LevelScene::curLevel, 321);
    EXPECT_EQ(shown(data)[0], "321");
}

// TearDown clears LevelScene::showAutomaticLayer, so this test installs the wiring itself. Both
// the wiring and the debug flag are set before the map is created. The console is then looked for
// on the map node, not on the scene.
TEST_F(Console, TheMapsTestIconOpensTheConsole) {
    GameWiring::install();
    TargetUtils::debug = 1;
    LevelScene* map = LevelScene::create();
    scene()->addChild(map);
    seconds(1.5);
    ASSERT_NE(map->testButton, nullptr);
    tap(map->testButton);
    Node* c = map->getChildByName("AutomaticLayer");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getLocalZOrder(), 500);
    EXPECT_EQ(c->getTag(), 10003);
}

// The typed search fails for a widget of another class as well as for a missing one, so a layout
// change that would leave a button or field unusable shows here. The nodes have no parent, which
// is why references are held on them.
TEST_F(Console, TheLayoutsHoldTheirWidgets) {
    Node* consoleLayout = LayoutLoader::createNode("automatic/automatic_scene.csb");
    ASSERT_NE(consoleLayout, nullptr);
    eng::RefPtr<Node> keepConsole(consoleLayout);
    for (const char* b : {"Button_close", "Button_1", "Button_2", "Button_3"})
        EXPECT_NE(LayoutLoader::seek<eng::Button>(consoleLayout, b), nullptr) << b;
    for (int i = 1; i <= 6; ++i) EXPECT_NE(field(consoleLayout, i), nullptr) << "TextField_" << i;

    Node* dataLayout = LayoutLoader::createNode("automatic/data_statistics_lv.csb");
    ASSERT_NE(dataLayout, nullptr);
    eng::RefPtr<Node> keepData(dataLayout);
    EXPECT_NE(LayoutLoader::seek<eng::Button>(dataLayout, "Button_close"), nullptr);
    for (int i = 1; i <= 12; ++i)
        EXPECT_NE(LayoutLoader::seek<eng::Text>(dataLayout, "Text_" + std::to_string(i)), nullptr) << "Text_" << i;
}

// Only the width shrinks, from 720 to 540, while the height stays at 1280, so a scale of 0.75 must
// come from the width. The sizes are set before the panels are created.
TEST_F(Console, OnANarrowWindowThePanelsAreScaledToTheWidth) {
    stage().setFrameSize(540, 1280);
    stage().setDesignSize(540, 1280);
    AutomaticLayer* c = console();
    ASSERT_NE(c->root, nullptr);
    EXPECT_FLOAT_EQ(c->root->getScale(), 540.f / 720.f);
    AutomaticData* d = AutomaticData::create();
    scene()->addChild(d, 500);
    EXPECT_FLOAT_EQ(d->root->getScale(), 540.f / 720.f);
}
