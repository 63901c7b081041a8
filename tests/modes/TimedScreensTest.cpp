// The timed mode's other screens on the engine clock: the result screen (its
// count-up, when it can be closed, the coins credited once, the way back to
// the map), the unlock notice, and the timed pre-level screen no flow opens.
#include "meta/MetaFixture.h"
#include "core/TargetUtils.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "level/PlayLayer.h"
#include "modes/timed/CastingGame.h"
#include "modes/timed/CastingUnlock.h"
#include "modes/timed/CastingWinLayer.h"
#include "modes/timed/PlayLayerCasting.h"

using namespace eng;

namespace {

// Plays three timed-mode screens through simulated seconds and touches, then checks what they
// leave in the scene, the stock and the store. Each fixture has a helper that builds one screen
// and adds it to its host; the two used over the map also let half a second pass before handing it
// back. Stored values are staged before a screen is opened. A test that watches a screen close
// holds a RefPtr to it, so its fields and parent can still be read after it leaves the scene.
class TimedResult : public test::MetaTest {
protected:
    // The skeleton data is registered under its name before any result screen is made, after the
    // base has set up; the first test then expects the screen to hold an animation.
    void SetUp() override {
        MetaTest::SetUp();
        SpinAnimation::getInstance()->addSkeletonData("exp_casting_win", "casting/exp_casting_win/skeleton.atlas",
                                                      "casting/exp_casting_win/skeleton.json");
    }
    // The result screen over a level layer, as the time-up panel shows it.
    CastingWinLayer* result(int coins) {
        // The scene type is global, so it is set before level() makes the layer.
        GameScene::g_sceneType = 99;  // a level layer without a board is enough here
        host_ = level();
        auto* r = CastingWinLayer::create();
        // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded here and the null is left for the caller's own ASSERT_NE to stop on.
        EXPECT_NE(r, nullptr);
        if (!r) return nullptr;
        // The amount is set before the screen joins the scene, so no frame runs without it.
        r->setCoin(coins);
        host_->addChild(r, CastingWinLayer::kZ);
        return r;
    }
    std::string shownCoins(CastingWinLayer* r) { return r->coinLabel->getString(); }
    // Counts only direct children of the running scene, which is where the flying bars are put; a
    // bar nested deeper would be missed.
    int bars() {
        int n = 0;
        for (Node* c : scene()->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(c);
            // The cast gives null for nodes that are not sprites, and the && then stops before the
            // image name is read.
            n += s && s->getImageName() == "daoju/jintiao.png";
        }
        return n;
    }
    // Touches a point rather than a widget, so a press on the bare screen can be tried. Press and
    // release fall in separate frames.
    void tapAt(float x, float y) {
        Input::instance().touchBegan(x, y);
        frames(1);
        Input::instance().touchEnded(x, y);
        frames(1);
    }
    GameScene* host_ = nullptr;
};

TEST_F(TimedResult, TheCoinsCountUpFromTwoSeconds) {
    CastingWinLayer* r = result(30);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(host_->gameState, GameScene::kWon);
    EXPECT_NE(r->animation, nullptr);
    // The label stays empty just short of two seconds. At about 2.25 s the count is under way,
    // somewhere from 6 to 29, and by about 2.75 s it has reached 30.
    seconds(1.95);
    EXPECT_EQ(shownCoins(r), "");
    seconds(0.3);
    int partial = std::stoi(shownCoins(r));
    EXPECT_GT(partial, 5);
    EXPECT_LT(partial, 30);
    seconds(0.5);
    EXPECT_EQ(shownCoins(r), "30");
}

TEST_F(TimedResult, NothingToPayStillShowsZero) {
    CastingWinLayer* r = result(0);
    ASSERT_NE(r, nullptr);
    // Just past the start of the count, the label must already read "0" instead of staying empty.
    seconds(2.1);
    EXPECT_EQ(shownCoins(r), "0");
}

TEST_F(TimedResult, TapsBeforeItIsClosableDoNothingAndTheCoinsComeOnce) {
    stock()->coin = 7;
    CastingWinLayer* r = result(12);
    ASSERT_NE(r, nullptr);
    RefPtr<CastingWinLayer> keep = r;
    // The early taps fall at about 1 s and 3.1 s, both short of the 3.3 s at which the screen can
    // be closed.
    seconds(1);
    tapAt(360, 300);
    seconds(2.1);
    tapAt(360, 300);
    EXPECT_FALSE(r->isClosing());
    EXPECT_FALSE(r->closeButton->isVisible());
    EXPECT_FALSE(named(r, "Text_1")->isVisible());

    seconds(0.3);  // past 3.3 s
    EXPECT_TRUE(r->closeButton->isVisible());
    EXPECT_TRUE(named(r, "Text_1")->isVisible());
    tapAt(360, 300);
    EXPECT_TRUE(r->isClosing());
    // The bars exist as soon as the closing tap has had its frames.
    EXPECT_EQ(bars(), CastingWinLayer::kBars);
    // Two more presses, one on the screen and one on the button, while it is closing. A second
    // payment would make the total 7 + 12 + 12 = 31 instead of 19.
    tapAt(360, 300);
    tap(r->closeButton);
    seconds(1.2);
    EXPECT_EQ(stock()->coin, 7) << "the first bar has not landed yet";
    seconds(0.3);
    // The 12 coins reach the stock and the store together, 7 + 12 = 19.
    EXPECT_EQ(stock()->coin, 19);
    EXPECT_EQ(store().getInt("coin", 0), 19);
    EXPECT_FALSE(r->coinLabel->isVisible());
    EXPECT_TRUE(runUntil([] { return Stage::instance().getRunningScene()->getName() == "LevelScene"; }, 3));
    // One more second on the map would reveal a late second payment.
    seconds(1);
    EXPECT_EQ(stock()->coin, 19) << "credited once";
}

TEST_F(TimedResult, ItsButtonClosesItToo) {
    CastingWinLayer* r = result(3);
    ASSERT_NE(r, nullptr);
    RefPtr<CastingWinLayer> keep = r;
    seconds(3.4);
    tap(r->closeButton);
    EXPECT_TRUE(r->isClosing());
    EXPECT_TRUE(r->locked);
}

class TimedUnlock : public test::MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        // The level count, as the loading screen reads it: the pre-level screen keeps within it.
        TargetUtils::getInstance()->initXml();
    }
    CastingUnlock* open(LevelScene* m) {
        auto* u = CastingUnlock::create();
        EXPECT_NE(u, nullptr);
        if (u) m->addChild(u, CastingUnlock::kZ, CastingUnlock::kTag);
        // Gives the notice time to settle before its buttons are tapped.
        seconds(0.5);
        return u;
    }
};

TEST_F(TimedUnlock, CloseTakesTheNoticeAwayAtOnce) {
    LevelScene* m = map();
    CastingUnlock* u = open(m);
    ASSERT_NE(u, nullptr);
    RefPtr<CastingUnlock> keep = u;
    tap(u->closeButton);
    // No extra wait here: the notice must be gone within the frames of the tap itself.
    EXPECT_EQ(u->getParent(), nullptr);
    EXPECT_TRUE(childrenOf<PlayLayer>(m).empty());
}

TEST_F(TimedUnlock, GoOpensThePreLevelScreenOfTheHighestLevel) {
    // With 0 nothing is written, so the store has no highest level and the screen must fall back
    // to level 1; with 49 it must open level 49.
    for (int maxLevel : {0, 49}) {
        SCOPED_TRACE(maxLevel);
        if (maxLevel > 0) store().setInt("maxlevel", maxLevel);
        LevelScene* m = map();
        CastingUnlock* u = open(m);
        ASSERT_NE(u, nullptr);
        RefPtr<CastingUnlock> keep = u;
        tap(u->goButton);
        EXPECT_EQ(u->getParent(), nullptr);
        EXPECT_EQ(LevelScene::curLevel, maxLevel > 0 ? maxLevel : 1);
        auto plays = childrenOf<PlayLayer>(m);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0]->getLocalZOrder(), 500);
        EXPECT_EQ(plays[0]->getTag(), PlayLayer::kTag);
        // Takes the map away so the next pass starts with a new one.
        m->removeFromParent();
    }
}

class TimedPreLevel : public test::MetaTest {
protected:
    PlayLayerCasting* open(Node* host) {
        auto* p = PlayLayerCasting::create();
        EXPECT_NE(p, nullptr);
        if (p) host->addChild(p, 500, 10000);
        seconds(0.5);
        return p;
    }
};

TEST_F(TimedPreLevel, PlayStartsATimedLevelWithoutLookingAtTheLives) {
    // With no lives left the start must still go through.
    store().setInt("life", 0);
    PlayLayerCasting* p = open(map());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(sent("bonus", "play_casting_show"));
    tap(p->playButton);
    EXPECT_TRUE(sent("bonus", "play_casting"));
    EXPECT_EQ(GameScene::g_sceneType, GameScene::kTimed);
    // The first press turns the button off, so a second tap cannot start the level again.
    EXPECT_FALSE(p->playButton->isTouchEnabled());
    ASSERT_TRUE(runUntil([] { return GameKernel::myGameKernel != nullptr; }, 2));
    EXPECT_NE(dynamic_cast<CastingGame*>(GameKernel::myGameKernel), nullptr);
}

TEST_F(TimedPreLevel, TheFirstBoosterGiftComesAtEighteen) {
    store().setInt("maxlevel", 17);
    PlayLayerCasting* low = open(map());
    ASSERT_NE(low, nullptr);
    EXPECT_FALSE(low->busy);
    EXPECT_FALSE(store().getBool("out_tool_grade_1", false));
    low->removeFromParent();

    store().setInt("maxlevel", 18);
    // Read after the level 17 screen has gone, so the difference of 3 comes from the level 18 gift
    // alone.
    int before = stock()->outTool1;
    PlayLayerCasting* p = open(map());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->busy);
    EXPECT_EQ(stock()->outTool1, before + 3);
    EXPECT_TRUE(store().getBool("out_tool_grade_1", false));
    EXPECT_FALSE(p->playButton->isTouchEnabled());
    EXPECT_FALSE(p->videoButton->isVisible()) << "no video offer while a gift is shown";
    // About 2.3 s after opening, the gift is over and the boosters can be touched.
    seconds(1.8);
    EXPECT_TRUE(p->toolButtons[0]->isTouchEnabled());
}

TEST_F(TimedPreLevel, TheFreeBoostersVideoOwesOneBoosterSetToTheLevel) {
    store().setInt("maxlevel", 12);
    store().setInt("life", 1);
    // Marks the three gifts as already given, since a gift on show would hide the video button.
    for (int i = 1; i <= 3; ++i) store().setBool("out_tool_grade_" + std::to_string(i), true);
    // A static count that outlives a test, so it is cleared before the wait for it to change.
    LevelScene::freeBoots = 0;
    PlayLayerCasting* p = open(map());
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->videoButton->isVisible());
    tap(p->videoButton);
    EXPECT_EQ(sdk()->videoType, PlayLayerCasting::kVideoType);
    ASSERT_TRUE(runUntil([] { return LevelScene::freeBoots != 0; }, 3));
    EXPECT_EQ(LevelScene::freeBoots, 1);
    EXPECT_TRUE(sent("bonus", "play_boots_video"));
}

TEST_F(TimedPreLevel, CloseOnTheMapTakesItAway) {
    PlayLayerCasting* p = open(map());
    ASSERT_NE(p, nullptr);
    RefPtr<PlayLayerCasting> keep = p;
    tap(p->closeButton);
    // Unlike the unlock notice, this screen may take up to a second to leave.
    EXPECT_TRUE(runUntil([&] { return p->getParent() == nullptr; }, 1));
}

} // namespace
