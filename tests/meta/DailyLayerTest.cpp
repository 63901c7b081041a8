// The daily reward: the seven-day chain on the wall clock, the automatic claim
// on its timer, the once-a-day repeat by video, the day animations, and what
// follows its close.
#include "MapPopupFixture.h"
#include "bridge/SDKUtil.h"
#include "core/GoodsType.h"
#include "core/TimeRecorder.h"
#include "engine/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "meta/DailyLayer.h"

using namespace eng;

namespace {

class Daily : public test::MapPopupTest {
protected:
    void SetUp() override {
        MapPopupTest::SetUp();
        cacheSkeletons();
    }
    // Puts the layer on the host and runs one frame, so that callers find it entered. A failed
    // creation is recorded as a test failure and null is returned, which callers that go on to use
    // the layer have to check.
    DailyLayer* open(LevelScene* host) {
        auto* d = DailyLayer::create();
        EXPECT_NE(d, nullptr);
        if (d) host->addChild(d, 500, 10001);
        frames(1);
        return d;
    }
    // Claims the award popup over the daily reward and waits until it has gone.
    void claimAward(DailyLayer* d) {
        // A failed ASSERT leaves this helper, not the test that called it. The wait for the popup
        // to go matters, because the layer raises its serialDay and offers the video button at
        // that point, not at the tap.
        RewardLayer* r = award(d);
        ASSERT_NE(r, nullptr);
        seconds(1.5);
        tap(r->claimButton);
        ASSERT_TRUE(runUntil([&] { return award(d) == nullptr; }));
    }
    // The default of -100 lies outside the stored days used here, even the broken -3, so a missing
    // key cannot be mistaken for a value.
    int serial() { return store().getInt("Daily_Reward_Serial_Day", -100); }
};

// Dates are stored as the year times 1000 plus the day of the year. 10 March 2026 is day 31 + 28 +
// 10 = 69, so 2026068 is yesterday and 2026067 is two days ago. The New Year case shows that
// yesterday cannot be found by subtracting 1 from the code: 2025365 is followed by 2026001.
TEST_F(Daily, TheChainGoesOnOnlyFromOneDayToTheNext) {
    using G = GoodsType;
    struct Case {
        const char* what;
        int storedDay;     // "Daily_Reward_Serial_Day", or -100 for none
        int lastDate;      // "Daily_Reward_Last_Date", or 0 for none
        int y, m, d;       // today
        int claimsDay;     // 0: nothing is claimed
        std::map<int, int> goods;
    } cases[] = {
        {"first opening ever", -100, 0, 2026, 3, 10, 1, {{G::Coin, 5}}},
        {"yesterday day 3", 3, 2026068, 2026, 3, 10, 4, {{G::OutTool1, 1}, {G::Tool1, 1}}},
        {"two days ago", 3, 2026067, 2026, 3, 10, 1, {{G::Coin, 5}}},
        {"yesterday day 7", 7, 2026068, 2026, 3, 10, 1, {{G::Coin, 5}}},
        {"yesterday day 6", 6, 2026068, 2026, 3, 10, 7, {{G::Tool1, 1}, {G::Tool2, 1}, {G::Tool3, 1}}},
        {"31 December to 1 January", 2, 2025365, 2026, 1, 1, 3, {{G::Tool1, 1}}},
        {"same day", 4, 2026069, 2026, 3, 10, 0, {}},
        {"a stored day above 7", 9, 2026068, 2026, 3, 10, 1, {{G::Coin, 5}}},
        {"a stored day below 0", -3, 2026068, 2026, 3, 10, 1, {{G::Coin, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty store; otherwise the day and date claimed in the case
        // before would decide this one.
        store().openMemory();
        if (c.storedDay != -100) store().setInt("Daily_Reward_Serial_Day", c.storedDay);
        if (c.lastDate) store().setInt("Daily_Reward_Last_Date", c.lastDate);
        setWallClock(c.y, c.m, c.d, 9);
        clearLog();
        DailyLayer* d = open(map());
        ASSERT_NE(d, nullptr);
        // Long enough for the automatic claim, which comes between 1.0 and 2.2 s after opening. In
        // the same-day case the wait shows that no claim comes.
        seconds(2.2);
        EXPECT_EQ(goodsOf(d), c.goods);
        if (c.claimsDay) {
            EXPECT_EQ(serial(), c.claimsDay);
            EXPECT_EQ(store().getInt("Daily_Reward_Last_Date"), TimeRecorder::getCurrentDateCode());
        } else {
            // Without a claim neither key may be rewritten, so both still hold what the case
            // stored.
            EXPECT_EQ(serial(), c.storedDay);
            EXPECT_EQ(store().getInt("Daily_Reward_Last_Date"), c.lastDate);
        }
        // The message belongs to a stored day outside 0 to 7, not to each return to day 1. So 9
        // and -3 log it, while 7 wraps to day 1 silently and so does a missed day. With nothing
        // stored, the first condition keeps the -100 marker from counting as negative.
        EXPECT_EQ(logged("the chain starts again"), c.storedDay < -99 ? false : (c.storedDay < 0 || c.storedDay > 7));
    }
}

TEST_F(Daily, TheAutomaticClaimRunsOnItsTimerWithTheCloseButtonOff) {
    store().setInt("Daily_Reward_Serial_Day", 1);
    store().setInt("Daily_Reward_Last_Date", 2026068);
    DailyLayer* d = open(map());
    auto* close = named<Widget>(d, "Button_2");
    ASSERT_NE(close, nullptr);
    // The animations are indexed from 0, so day 2 is at index 1. Stored day 1 with yesterday's
    // date makes day 2 the one to claim.
    SkeletonNode* today = d->dayAnims[1];
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->getLocalZOrder(), 15);
    EXPECT_FALSE(close->isTouchEnabled());
    EXPECT_EQ(today->getCurrentAnimation(), "day2_1");
    seconds(1.0);
    EXPECT_EQ(today->getCurrentAnimation(), "day2_get");
    // The get animation is already playing after one second, but the goods come later. Closing
    // stays disabled in between, so the layer cannot be left by its button before the claim.
    EXPECT_EQ(award(d), nullptr);
    EXPECT_FALSE(d->claimedToday);
    seconds(1.2);
    EXPECT_TRUE(d->claimedToday);
    EXPECT_NE(award(d), nullptr);
    EXPECT_TRUE(close->isTouchEnabled());
    // Day 1 was claimed before, day 2 now: both carry a check mark; day 3 has none yet.
    for (int day : {1, 2}) {
        auto* mark = named(d, "day" + std::to_string(day) + "_get");
        EXPECT_TRUE(mark->isVisible() && !mark->getChildren().empty()) << day;
    }
    EXPECT_FALSE(named(d, "day3_get")->isVisible());
    // The stored day and this member move at different times: the store is written with the claim,
    // the member when the award popup has gone.
    EXPECT_EQ(d->serialDay, 1) << "raised only when the award goes away";
    claimAward(d);
    EXPECT_EQ(d->serialDay, 2);
}

TEST_F(Daily, WithoutItsSkeletonTheClaimStillComes) {
    // Undoes the caching done in SetUp, so the layer finds no skeleton data. The claim must hang
    // on the timer and not on an animation's end, or the day would never be paid here.
    SpinAnimation::getInstance()->destroy();
    DailyLayer* d = open(map());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(logged("no skeleton daily_exp"));
    for (auto* a : d->dayAnims) EXPECT_EQ(a, nullptr);
    seconds(2.2);
    EXPECT_EQ(goodsOf(d), (std::map<int, int>{{GoodsType::Coin, 5}}));
    EXPECT_EQ(serial(), 1);
}

TEST_F(Daily, OneRepeatADayByVideo) {
    auto* sdk = SDKUtil::getInstance();
    // Claimed yesterday as day 2: today's claim comes, then the video offers day 3 again.
    store().setInt("Daily_Reward_Serial_Day", 2);
    store().setInt("Daily_Reward_Last_Date", 2026068);
    DailyLayer* d = open(map());
    seconds(2.2);
    EXPECT_EQ(d->videoButton, nullptr) << "offered once the award has gone";
    claimAward(d);
    ASSERT_NE(d->videoButton, nullptr);
    EXPECT_TRUE(named(d, "day3_get")->getChildren().empty()) << "the button stands in place of the mark";

    // A video of another screen grants nothing here.
    tap(d->videoButton);
    EXPECT_FALSE(d->videoButton->isVisible());
    EXPECT_EQ(sdk->videoType, DailyLayer::kVideo);
    // The answer carries no sender, so the layer has to compare videoType with its own kVideo. A
    // type of 8 stands for a request made elsewhere, and a successful result must then pass by
    // without an award.
    sdk->videoType = 8;
    sdk->getVideoResult(1);
    frames(1);
    EXPECT_EQ(award(d), nullptr);

    tap(d->videoButton);  // hidden: nothing happens
    // The first tap hid the button and its answer was not for this layer. Showing it by hand
    // allows a second request, which sets videoType back to kVideo.
    d->videoButton->setVisible(true);
    tap(d->videoButton);
    sdk->getVideoResult(1);
    frames(1);
    EXPECT_EQ(goodsOf(d), (std::map<int, int>{{GoodsType::Tool1, 1}}));
    // The count is 3 on a new day, as checked at the end of this test, and 2 after one repeat. At
    // 2 the button is no longer offered, although the count has not reached 0.
    EXPECT_EQ(store().getInt("Daily_Video_Num"), 2);
    EXPECT_EQ(serial(), 3) << "the repeat does not move the chain";
    d->removeFromParent();
    frames(1);

    // Again the same day: claimed, no video left.
    d = open(LevelScene::myLevelScene);
    seconds(2.2);
    EXPECT_EQ(award(d), nullptr);
    EXPECT_EQ(d->videoButton, nullptr);
    // Day 3 now has its mark too, since the button that stood in its place is not created.
    for (int day = 1; day <= 3; ++day) EXPECT_FALSE(named(d, "day" + std::to_string(day) + "_get")->getChildren().empty());
    d->removeFromParent();
    frames(1);

    // The next day the allowance is back (and the day-4 claim comes first).
    setWallClock(2026, 3, 11, 8);
    d = open(LevelScene::myLevelScene);
    seconds(2.2);
    // The claim above stored 2026069, so on 11 March the chain goes on to day 4 and the count is
    // set back to 3 before the award is closed.
    EXPECT_EQ(store().getInt("Daily_Video_Num"), 3);
    claimAward(d);
    EXPECT_NE(d->videoButton, nullptr);
}

TEST_F(Daily, ADayAtRestOpensOnATap) {
    store().setInt("Daily_Reward_Serial_Day", 2);
    store().setInt("Daily_Reward_Last_Date", 2026069);  // claimed today
    DailyLayer* d = open(map());
    seconds(1);
    SkeletonNode* day5 = d->dayAnims[4];
    ASSERT_NE(day5, nullptr);
    tap(day5);
    EXPECT_EQ(day5->getCurrentAnimation(), "day5_open");
    EXPECT_EQ(day5->getLocalZOrder(), 15);
    seconds(0.7);
    // Opening raises the day from 10 to 15 so that it draws over its neighbours, and it drops back
    // within 0.7 s.
    EXPECT_EQ(day5->getLocalZOrder(), 10);
    // Today's day, raised by the claim, stays raised and does not open.
    SkeletonNode* day2 = d->dayAnims[1];
    ASSERT_NE(day2, nullptr);
    // Day 2 was claimed before this opening, so its animation is hidden.
    EXPECT_FALSE(day2->isVisible());
}

TEST_F(Daily, ClosingFollowsAnAutomaticOpeningWithThePreLevelScreen) {
    struct Case {
        const char* what;
        bool popLayer;
        bool rewarding;
        // The stored level becomes curLevel when the pre-level screen opens, held to the number of
        // levels: 9 gives 8 here. With no level stored it is 1. The 2 in the last two rows is the
        // value set beforehand, left unchanged.
        int maxLevel;
        bool opensPlay;
        int curLevel;
    } cases[] = {
        {"opened by the map", true, false, 5, true, 5},
        {"every level won", true, false, 9, true, 8},
        {"no level stored", true, false, -100, true, 1},
        {"opened from its icon", false, false, 5, false, 2},
        {"a reward of the pre-level screen runs", true, true, 5, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().openMemory();
        // Today counts as claimed, so no automatic claim runs and the close button answers after
        // half a second.
        store().setInt("Daily_Reward_Last_Date", 2026069);
        store().setInt("Daily_Reward_Serial_Day", 1);
        if (c.maxLevel != -100) store().setInt("maxlevel", c.maxLevel);
        LevelScene* m = map();
        // The class-wide values are set after the map is made, because making it clears popLayer.
        LevelScene::curLevel = 2;
        LevelScene::popLayer = c.popLayer;
        LevelScene::rewarding = c.rewarding;
        // The reference keeps the layer alive after it leaves the map, so that its parent can
        // still be read.
        RefPtr<DailyLayer> d = open(m);
        seconds(0.5);
        tap(named(d.get(), "Button_2"));
        seconds(1);
        EXPECT_EQ(d->getParent() == nullptr, !c.rewarding);
        Node* play = m->getChildByTag(10000);
        EXPECT_EQ(play != nullptr, c.opensPlay);
        if (play) {
            EXPECT_EQ(play->getName(), "PlayLayer");
        }
        EXPECT_EQ(LevelScene::curLevel, c.curLevel);
        // Opening the pre-level screen uses the flag up. While a reward runs the layer stays and
        // the flag stays set, so a later close can still follow on.
        EXPECT_EQ(LevelScene::popLayer, c.popLayer && !c.opensPlay);
        // This flag is class-wide and would otherwise outlive the test.
        LevelScene::rewarding = false;
    }
}

} // namespace
