// The timed mode's entry popup on the engine clock: the day's reset of the
// stage keys, the fee by plays, the stage locks, the video entry, the start
// and its hold on every button, and the countdown to midnight.
#include "meta/MetaFixture.h"
#include "core/TimeRecorder.h"
#include "engine/ui/Text.h"
#include "level/JumpScene.h"
#include "meta/ShopLayer.h"
#include "modes/timed/CastingMainLayer.h"

using namespace eng;

namespace {

// 10 March 2026, the fixture's day, and the day before.
constexpr int kToday = 2026069;
// A day code is the year times 1000 plus the day of the year: 9 March 2026 is day 31 + 28 + 9 =
// 68, which gives 2026068.
constexpr int kYesterday = 2026068;

// Tests write the day's counts with played(), build the popup with open(), then tap its buttons
// and read the result from the store, the coins and the popup's own fields. Counts must be stored
// before open(), as the popup takes them up when it is built.
class TimedEntry : public test::MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        // A start sets this static to kTimed, and it outlives a test. Without the reset, started()
        // and the checks for kNormal could see the value an earlier test left.
        GameScene::g_sceneType = GameScene::kNormal;
        // With today's code stored, opening the popup does not trigger the daily reset, which
        // would otherwise wipe the counts a test has just written with played().
        store().setInt("Casting_Last_Date", kToday);
    }

    // The popup on a map, as the map's icon adds it, once it has popped in.
    CastingMainLayer* open() {
        auto* popup = CastingMainLayer::create();
        EXPECT_NE(popup, nullptr);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Callers therefore check the returned pointer themselves.
        if (!popup) return nullptr;
        map()->addChild(popup, CastingMainLayer::kZ, CastingMainLayer::kTag);
        seconds(0.5);
        return popup;
    }
    // Today's counts of stage s (1 to 3).
    void played(int s, int plays, int videos = 0, bool pending = false) {
        // Stages count from 1 in the store keys but from 0 in the popup's arrays: stage 3 is
        // "Casting-lv-3" and startButtons[2].
        store().setInt("Casting-lv-" + std::to_string(s), plays);
        store().setInt("Casting-video-" + std::to_string(s), videos);
        store().setBool("Casting-use-video-" + std::to_string(s), pending);
    }
    static bool takes(Widget* w) { return w && w->isTouchEnabled() && w->isVisibleInTree(); }
    // A missing node also counts as not shown, so a false result does not prove that the node
    // exists.
    static bool shown(CastingMainLayer* p, const std::string& name) {
        Node* n = eng::LayoutLoader::seekByName(p, name);
        return n && n->isVisibleInTree();
    }
    // A granted start leaves three marks: the timed scene type, the stage number and the stage's
    // pending flag. The flag is set for free and paid starts as well as for video entries.
    bool started(int s) {
        return GameScene::g_sceneType == GameScene::kTimed && store().getInt("casting-level", 0) == s &&
               store().getBool("Casting-use-video-" + std::to_string(s), false);
    }
};

TEST_F(TimedEntry, ANewDayClearsTheNineKeysAndEveryStageStartsFree) {
    store().setInt("Casting_Last_Date", kYesterday);
    // 150 opens all three stages, so the third one can be tapped at the end.
    store().setInt("maxlevel", 150);
    for (int s = 1; s <= 3; ++s) played(s, 3, 1, true);
    stock()->coin = 0;
    CastingMainLayer* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(store().getInt("Casting_Last_Date", 0), kToday);
    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        // The fallbacks here (-1, -1 and true) differ from the expected values, so a key that was
        // erased and not written back as 0 or false fails the check.
        EXPECT_EQ(store().getInt("Casting-lv-" + std::to_string(s), -1), 0);
        EXPECT_EQ(store().getInt("Casting-video-" + std::to_string(s), -1), 0);
        EXPECT_FALSE(store().getBool("Casting-use-video-" + std::to_string(s), true));
        EXPECT_EQ(p->watchButtons[s - 1], nullptr) << "no video is offered for a free start";
        EXPECT_EQ(p->startButtons[s - 1]->getNormalImage(), "casting/main/btn_free.png");
    }
    tap(p->startButtons[2]);
    EXPECT_TRUE(started(3));
    EXPECT_EQ(stock()->coin, 0);
}

// Opens one popup a minute before midnight and a second one half a minute after it, with counts
// written in between.
TEST_F(TimedEntry, OpeningAfterMidnightResetsTheDayBefore) {
    setWallClock(2026, 3, 9, 23, 59, 0);
    CastingMainLayer* first = open();
    ASSERT_NE(first, nullptr);
    // SetUp stored the 10th while the clock now says the 9th. The stored code is later than the
    // clock's and is still replaced, so a differing day is enough for a reset, not just an older
    // one.
    EXPECT_EQ(store().getInt("Casting_Last_Date", 0), kYesterday);
    // Written after the first opening, so that opening's own reset cannot have cleared them. The
    // zeros read below come from the second one.
    played(1, 2, 1);
    setWallClock(2026, 3, 10, 0, 0, 30);
    CastingMainLayer* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->plays[0], 0);
    EXPECT_EQ(second->videoEntries[0], 0);
    EXPECT_EQ(store().getInt("Casting_Last_Date", 0), kToday);
}

// The first play is free, the second costs 35, and each one after that 10 more up to 65. The row
// with 7 plays shows the cap: 35 + 6 * 10 would be 95.
TEST_F(TimedEntry, TheFeeGrowsWithThePlaysOfTheDay) {
    struct Case {
        int plays, fee;
        const char* face;
    };
    const Case cases[] = {{0, 0, "casting/main/btn_free.png"}, {1, 35, "casting/main/btn_35.png"},
                          {2, 45, "casting/main/btn_45.png"},  {3, 55, "casting/main/btn_55.png"},
                          {4, 65, "casting/main/btn_65.png"},  {7, 65, "casting/main/btn_65.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plays);
        played(1, c.plays, 1);
        CastingMainLayer* p = open();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(CastingMainLayer::feeFor(c.plays), c.fee);
        EXPECT_EQ(p->startButtons[0]->getNormalImage(), c.face);
        EXPECT_EQ(p->startButtons[0]->getPressedImage(), c.face);
        EXPECT_EQ(p->watchButtons[0], nullptr) << "the video entry was used today";
        // The counts are taken up as a popup is built, so each case needs a new one, and the old
        // one has to leave the map first.
        p->removeFromParent();
    }
}

// Tests the boundary of the price check: 65 coins against a fee of 65 is enough and leaves 0.
TEST_F(TimedEntry, CoinsEqualToTheFeeStartTheStageAndLeaveNothing) {
    played(1, 4, 1);  // the fifth play
    stock()->coin = 65;
    CastingMainLayer* p = open();
    ASSERT_NE(p, nullptr);
    tap(p->startButtons[0]);
    EXPECT_EQ(stock()->coin, 0);
    // The fallback of -1 tells a saved 0 from a balance that was never written.
    EXPECT_EQ(store().getInt("coin", -1), 0);
    EXPECT_TRUE(started(1));
    EXPECT_TRUE(p->entryPending[0]);
    EXPECT_EQ(store().getInt("Casting-lv-1", 0), 4) << "the level counts the play when it loads";
    EXPECT_TRUE(runUntil([] { return Stage::instance().getRunningScene()->getName() == "GameScene"; }, 2));
}

// One coin short of the 35 for a second play. The shop opens on the popup itself, and no scene
// change begins.
TEST_F(TimedEntry, TooFewCoinsOpenTheShopAndChangeNothing) {
    played(1, 1, 1);
    stock()->coin = 34;
    CastingMainLayer* p = open();
    ASSERT_NE(p, nullptr);
    tap(p->startButtons[0]);
    EXPECT_EQ(stock()->coin, 34);
    auto shops = childrenOf<ShopLayer>(p);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->getLocalZOrder(), 100);
    EXPECT_EQ(GameScene::g_sceneType, GameScene::kNormal);
    EXPECT_FALSE(store().getBool("Casting-use-video-1", false));
    EXPECT_FALSE(JumpScene::isClosing());
}

// Three plays would cost 55, but the pending entry takes precedence over the fee. With 0 coins,
// the start can only be the free one.
TEST_F(TimedEntry, APendingEntryStartsFreeWithTheLayoutFace) {
    played(2, 3, 0, true);
    store().setInt("maxlevel", 80);
    stock()->coin = 0;
    CastingMainLayer* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->startButtons[1]->getNormalImage(), "casting/main/btn_free.png");
    EXPECT_EQ(p->watchButtons[1], nullptr);
    tap(p->startButtons[1]);
    EXPECT_TRUE(started(2));
    EXPECT_TRUE(childrenOf<ShopLayer>(p).empty());
}

// The second stage opens at 80 and the third at 150. Each threshold is tried one below and exactly
// on it, and the lock picture must show just when its stage's button does not.
TEST_F(TimedEntry, MaxLevelOpensTheSecondAndThirdStage) {
    struct Case {
        int maxLevel;
        bool two, three, lock1, lock2;
    };
    for (Case c : {Case{79, false, false, true, true}, Case{80, true, false, false, true},
                   Case{149, true, false, false, true}, Case{150, true, true, false, false}}) {
        SCOPED_TRACE(c.maxLevel);
        store().setInt("maxlevel", c.maxLevel);
        CastingMainLayer* p = open();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(shown(p, "Button_1"));
        EXPECT_EQ(shown(p, "Button_2"), c.two);
        EXPECT_EQ(shown(p, "Button_3"), c.three);
        EXPECT_EQ(shown(p, "lock1_8"), c.lock1);
        EXPECT_EQ(shown(p, "lock2_9"), c.lock2);
        p->removeFromParent();
    }
}

// One play makes the next one cost 35, and no video has been used today, so both ways in are
// offered. The 100 coins must stay whole.
TEST_F(TimedEntry, AVideoEntryIsFreeAndCounted) {
    played(1, 1, 0);
    stock()->coin = 100;
    CastingMainLayer* p = open();
    ASSERT_NE(p, nullptr);
    Button* start = p->startButtons[0];
    Button* watch = p->watchButtons[0];
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->getName(), "watch_1");
    EXPECT_EQ(start->getNormalImage(), "casting/main/btn_35.png");
    // With a video offered, the start button sits at -220 and the video button below it at -320.
    // Alone, the start button sits at -260.
    EXPECT_FLOAT_EQ(start->getPositionY(), -220);
    EXPECT_EQ(watch->getParent(), start->getParent());
    EXPECT_EQ(watch->getPosition(), Vec2(start->getPositionX(), -320));
    EXPECT_TRUE(takes(watch));

    tap(watch);
    // The tap withdraws the offer at once, before the video has answered, and the start button
    // moves to its place for standing alone.
    EXPECT_FALSE(watch->isVisible());
    EXPECT_FLOAT_EQ(start->getPositionY(), -260);
    EXPECT_EQ(sdk()->videoType, CastingMainLayer::kVideoType);
    ASSERT_TRUE(runUntil([&] { return started(1); }, 3));
    EXPECT_EQ(stock()->coin, 100);
    EXPECT_EQ(store().getInt("Casting-video-1", 0), 1);
    EXPECT_TRUE(sent("bonus", "video_casting"));
    EXPECT_FLOAT_EQ(start->getPositionX(), CastingMainLayer::kStartXOnStart);
}

TEST_F(TimedEntry, AVideoThatFailsGrantsNothing) {
    // The changed settings reach the host through install(), so it has to run before the popup is
    // opened.
    settings.videoAnswer = host::HostSettings::VideoAnswer::Failure;
    install();
    played(1, 1, 0);
    CastingMainLayer* p = open();
    ASSERT_NE(p, nullptr);
    tap(p->watchButtons[0]);
    // Longer than the 3 seconds allowed for a granted video above, so a late start would still be
    // caught.
    seconds(5);
    EXPECT_EQ(GameScene::g_sceneType, GameScene::kNormal);
    EXPECT_EQ(store().getInt("Casting-video-1", 0), 0);
    // The offer does not come back after the failure: the start button keeps its lone position and
    // its price of 35.
    EXPECT_FLOAT_EQ(p->startButtons[0]->getPositionY(), -260);
    EXPECT_EQ(p->startButtons[0]->getNormalImage(), "casting/main/btn_35.png");
}

TEST_F(TimedEntry, NoVideoOfferWithoutAVideo) {
    settings.videoAvailable = false;
    install();
    // These counts would bring up a video offer, as in the test of the video entry, so the missing
    // button is due to the host having no video.
    played(1, 1, 0);
    CastingMainLayer* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->watchButtons[0], nullptr);
    EXPECT_FLOAT_EQ(p->startButtons[0]->getPositionY(), -260);
}

TEST_F(TimedEntry, AGrantedStartHoldsEveryButtonThroughTheIris) {
    store().setInt("maxlevel", 150);
    // One play and no video used gives each stage both a price and a video button, so there are
    // six buttons to hold besides the close button.
    for (int s = 1; s <= 3; ++s) played(s, 1, 0);
    stock()->coin = 200;
    CastingMainLayer* p = open();
    ASSERT_NE(p, nullptr);
    // The start leads to another scene, which can release the popup. The reference keeps its
    // fields readable until the end of the test.
    RefPtr<CastingMainLayer> keep = p;
    tap(p->startButtons[0]);
    EXPECT_EQ(stock()->coin, 165);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(p->startButtons[i]->isTouchEnabled());
        ASSERT_NE(p->watchButtons[i], nullptr);
        EXPECT_FALSE(p->watchButtons[i]->isTouchEnabled());
    }
    EXPECT_FALSE(named<Button>(p, "Button_4")->isTouchEnabled());
    tap(p->startButtons[1]);
    tap(p->watchButtons[2]);
    // 200 - 35 = 165 after the first start. A second one would have left 130.
    EXPECT_EQ(stock()->coin, 165) << "no second stage is charged";
    EXPECT_EQ(store().getInt("casting-level", 0), 1);
    EXPECT_FALSE(sdk()->videoPending());
    EXPECT_NE(p->getParent(), nullptr) << "a start does not close the popup";
}

TEST_F(TimedEntry, TheCountdownRunsToMidnightAndStopsShowingAtZero) {
    CastingMainLayer* noon = open();
    ASSERT_NE(noon, nullptr);
    // The fixture's clock stands at noon, twelve hours before midnight. The half second spent in
    // open() is too short for a tick.
    EXPECT_EQ(noon->countdownLabel->getString(), "12:00:00");
    noon->removeFromParent();

    setWallClock(2026, 3, 10, 23, 59, 58);
    // Built by hand and not with open(), whose half second would use up part of the two seconds
    // left before the label is read.
    auto* p = CastingMainLayer::create();
    ASSERT_NE(p, nullptr);
    map()->addChild(p, CastingMainLayer::kZ, CastingMainLayer::kTag);
    EXPECT_EQ(p->countdownLabel->getString(), "00:00:02");
    // Slightly over a second, so that the first tick has surely fallen.
    seconds(1.02);
    EXPECT_EQ(p->countdownLabel->getString(), "00:00:01");
    seconds(3);
    // About four seconds have passed with two left at the start, so the counter is below zero
    // while the label stays at 00:00:00.
    EXPECT_LT(p->secondsLeft, 0) << "it keeps counting past midnight";
    EXPECT_EQ(p->countdownLabel->getString(), "00:00:00");
    EXPECT_EQ(p->plays[0], 0) << "the popup does not reset itself while open";
}

TEST_F(TimedEntry, CloseTakesThePopupAway) {
    CastingMainLayer* p = open();
    ASSERT_NE(p, nullptr);
    // Removal from the map may drop the last reference. Holding one here lets the condition below
    // still ask the popup for its parent.
    RefPtr<CastingMainLayer> keep = p;
    tap(p, "Button_4");
    EXPECT_TRUE(runUntil([&] { return p->getParent() == nullptr; }, 1));
    EXPECT_EQ(GameScene::g_sceneType, GameScene::kNormal);
}

} // namespace
