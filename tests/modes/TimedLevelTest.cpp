// A timed stage on the engine clock: its own level file and the play it
// counts, the clock that only an accepted swap starts, the time-up decision on
// a settled board, the upward goal counters, and the time-up panel's three
// ways on (coins, a video once, collect).
#include "TimedFixture.h"
#include "core/MyUtils.h"
#include "engine/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "meta/ShopLayer.h"
#include "modes/timed/CastingWinLayer.h"

using test::TimedTest;

namespace {

// Tests reach the time-up panel by two roads: playing the clock down with real swaps, or setting
// the end state by hand through timeUp(), which skips the wait and fixes the number of collected
// pieces.
class TimedLevel : public TimedTest {
protected:
    // The clock at zero on a settled board: the decision opens the panel.
    eng::Node* timeUp(CastingGame* k, int collected = -1) {
        // A negative count leaves the goal counter as it is. All the state has to be set before
        // checkGame(), which decides from it: no seconds left and a board that is not taking
        // moves.
        if (collected >= 0) k->targetLeft[0] = collected;
        k->timeLeft = 0;
        k->canTouch = false;
        // checkGame() returns true when it takes the time-up decision, so a stage whose decision
        // was already taken fails here.
        EXPECT_TRUE(k->checkGame());
        frames(1);
        return panel(k);
    }
    std::string text(CastingGame* k, const char* name) {
        auto* t = inPanel<eng::Text>(k, name);
        return t ? t->getString() : "(none)";
    }
};

TEST_F(TimedLevel, TheStageLoadsItsOwnFileCountsThePlayAndShowsAClock) {
    store().setInt("Casting-lv-1", 2);
    store().setBool("Casting-use-video-1", true);
    CastingGame* k = stage(1);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->getName(), "CastingGame");
    EXPECT_EQ(k->getLocalZOrder(), GameScene::kBoardZ);
    EXPECT_EQ(k->level, 1);
    EXPECT_EQ(k->cols, 5);
    EXPECT_EQ(k->mode, 2);
    EXPECT_EQ(store().getInt("Casting-lv-1", 0), 3) << "the play counts as the stage loads";
    // The fallback is true, so the flag must really have been stored as false. A key that is
    // merely missing fails.
    EXPECT_FALSE(store().getBool("Casting-use-video-1", true)) << "the pending entry is used up";
    EXPECT_EQ(clock(k), "0:05");
    EXPECT_EQ(k->timeLeft, 5);
    ASSERT_NE(k->movesLabel, nullptr);
    EXPECT_FALSE(k->movesLabel->isVisible()) << "the moves label is there for the board, hidden";
    EXPECT_TRUE(k->timeLabel->isVisibleInTree());
    EXPECT_EQ(musicPlayed("music/cast_bg.mp3"), 1);
}

TEST_F(TimedLevel, TheThreeStagesOfTheGameAreTimedWithOneGoalEach) {
    // Drops the fixture folder from the search path. Otherwise stage 1 would load the 5 by 5 test
    // board in place of the game's own file.
    eng::Files::instance().setSearchPaths({ZK_TEST_RES});
    const char* clocks[3] = {"1:00", "1:15", "1:30"};
    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        CastingGame* k = stage(s);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->mode, 2);
        EXPECT_EQ(clock(k), clocks[s - 1]);
        ASSERT_EQ(k->targetCount, 1);
        // The tens digit of a goal code gives its kind, so a code from 10 to 19 is a colour goal:
        // 13 / 10 is 1.
        EXPECT_EQ(k->targets[0].code / 10, 1) << "a colour goal";
        EXPECT_EQ(k->targets[0].num, 1) << "a goal takes pieces only from 1 up";
        for (int c = 0; c < k->cols; ++c)
            for (int r = 0; r < k->rows; ++r) EXPECT_EQ(k->doubleBgs[c][r], 0) << "no tile may count down twice";
        // Every pass builds a new level layer in the same scene, so the last one is taken out
        // before the next stage loads.
        layer->removeFromParent();
    }
}

TEST_F(TimedLevel, TheGoalCardLeavesAndTheGoalPanelComesIn) {
    CastingGame* k = stage();
    ASSERT_NE(k, nullptr);
    ASSERT_NE(k->goalBoxes[0], nullptr);
    EXPECT_FLOAT_EQ(k->goalBoxes[0]->getScale(), 1);
    EXPECT_TRUE(k->goalIcons[0]->isVisibleInTree());
    EXPECT_EQ(k->goalLabels[0]->getString(), "6") << "the count starts at the file's number";
}

TEST_F(TimedLevel, NoSwapKeepsTheClockAndASwapBackDoesNotStartIt) {
    CastingGame* k = stage();
    ASSERT_NE(k, nullptr);
    // Four times the length of the clock: if loading the stage had started it, it would have run
    // out by now.
    seconds(20);
    EXPECT_EQ(clock(k), "0:05");
    EXPECT_FALSE(k->countdownRunning);

    // This swap makes no match. The board is idle again when the helper returns, so the three
    // seconds that follow would show a clock started by mistake.
    ASSERT_TRUE(swap(k, 0, 4, 1, 0));
    EXPECT_EQ(k->moves, 5) << "the swap moved back";
    seconds(3);
    EXPECT_FALSE(k->countdownRunning);
    EXPECT_EQ(clock(k), "0:05");

    ASSERT_TRUE(swap(k, 2, 0, 1, 0));
    EXPECT_TRUE(k->countdownRunning);
    // The clock may already have ticked while the cascade settled, so the test compares against
    // the value read now and not against a fixed time.
    std::string before = clock(k);
    seconds(1);
    EXPECT_NE(clock(k), before) << "one tick a second";
}

// Plays the whole way to the panel with nothing set by hand: one matching swap starts the five
// seconds, and the board lies idle when they end.
TEST_F(TimedLevel, TheClockRunsDownAndTheIdleBoardEndsTheStage) {
    CastingGame* k = stage();
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(swap(k, 2, 0, 1, 0));
    // The clock has 5 seconds, so 8 leave room for the tick at zero and for the panel to be built.
    ASSERT_TRUE(runUntil([&] { return panel(k) != nullptr; }, 8));
    EXPECT_EQ(clock(k), "0:00");
    EXPECT_TRUE(k->roundOver);
    EXPECT_FALSE(k->canTouch);
    EXPECT_TRUE(k->flowTookOver);
    EXPECT_EQ(panel(k)->getLocalZOrder(), CastingGame::kPanelZ);
    ASSERT_NE(k->timeMask, nullptr);
    EXPECT_TRUE(k->timeMask->isVisible());
    EXPECT_EQ(layer->coinBar->getLocalZOrder(), 200);
    EXPECT_TRUE(layer->coinBar->isTouchEnabled());
    // Gives a second decision time to show itself: a tick or a board check after the first one
    // would add another panel, which the count below would find.
    seconds(2);
    int panels = 0;
    // The comparison adds 1 for each child that carries the panel's name.
    for (eng::Node* c : k->getChildren()) panels += c->getName() == CastingGame::kPanelName;
    EXPECT_EQ(panels, 1);
}

TEST_F(TimedLevel, TimeUpDuringACascadeOpensThePanelOnceTheBoardHasSettled) {
    CastingGame* k = stage();
    ASSERT_NE(k, nullptr);
    // The clock is started and set to zero by hand, so that its tick at zero falls while the board
    // is certain to be busy.
    k->beginCountDown();
    k->timeLeft = 0;
    armMove(k);  // a cascade is running
    // Long enough for one tick. It finds zero seconds but a busy board, so the decision is put off
    // and the schedule keeps running.
    seconds(1.1);
    EXPECT_EQ(panel(k), nullptr) << "the tick at zero leaves a busy board alone";
    EXPECT_TRUE(k->countdownRunning);
    // Settling the board takes up the decision that the tick left open, and the panel comes
    // without waiting for a further tick.
    k->settleBoard();
    frames(1);
    EXPECT_NE(panel(k), nullptr);
    EXPECT_TRUE(k->flowTookOver);
    EXPECT_FALSE(k->canTouch);
}

// The reverse order of the test above: the board check finds zero first and opens the panel while
// the tick is still to come.
TEST_F(TimedLevel, ASettledBoardAtZeroOpensThePanelBeforeTheLastTick) {
    CastingGame* k = stage();
    ASSERT_NE(k, nullptr);
    k->beginCountDown();
    EXPECT_NE(timeUp(k), nullptr);
    EXPECT_FALSE(k->checkGame()) << "once per run of the clock";
    seconds(1.5);  // the last tick only stops the schedule
    int panels = 0;
    for (eng::Node* c : k->getChildren()) panels += c->getName() == CastingGame::kPanelName;
    EXPECT_EQ(panels, 1);

    // A new stage has its full 5 seconds. canTouch is false as in timeUp(), so the time left is
    // what keeps the decision from being taken.
    CastingGame* fresh = stage();
    ASSERT_NE(fresh, nullptr);
    fresh->canTouch = false;
    EXPECT_FALSE(fresh->checkGame()) << "seconds left";
}

TEST_F(TimedLevel, CollectedPiecesCountUpAndPayOneCoinInFive) {
    CastingGame* k = stage();
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(swap(k, 2, 0, 1, 0));
    // At least 9, not exactly 9: the goal starts at 6, the swap clears three pieces, and pieces
    // that fall in may clear more.
    EXPECT_GE(k->targetLeft[0], 9) << "the start's 6 and three cleared pieces";
    // The number on the card runs behind the real count, so it gets time to catch up before the
    // two are compared.
    seconds(2);
    EXPECT_EQ(k->targetShown[0], k->targetLeft[0]);
    EXPECT_EQ(k->goalLabels[0]->getString(), std::to_string(k->targetLeft[0]));

    struct Case {
        int collected, coins;
    };
    // Coins are the pieces divided by 5 with the rest dropped: 4 gives 0, 5 and 9 give 1, and 10
    // gives 2.
    for (Case c : {Case{1, 0}, Case{4, 0}, Case{5, 1}, Case{9, 1}, Case{10, 2}}) {
        SCOPED_TRACE(c.collected);
        ASSERT_NE(timeUp(k, c.collected), nullptr);
        EXPECT_EQ(text(k, "Text_1"), std::to_string(c.collected));
        EXPECT_EQ(text(k, "Text_1_0"), std::to_string(c.coins));
        EXPECT_EQ(k->coinsEarned, c.coins);
        panel(k)->removeFromParent();
        // The decision is taken once per run of the clock, and roundOver records that. Unless it
        // is cleared, checkGame() would refuse the next case.
        k->roundOver = false;
    }
}

TEST_F(TimedLevel, ThirtySecondsForTwentyCoinsAsOftenAsThePlayerPays) {
    CastingGame* k = stage();
    ASSERT_NE(k, nullptr);
    // Exactly the price, the lowest balance that can still buy: 20 - 20 leaves 0.
    PropSystem::getInstance()->coin = 20;
    ASSERT_NE(timeUp(k), nullptr);
    seconds(0.5);
    tap(inPanel(k, "Button_1"));
    EXPECT_EQ(PropSystem::getInstance()->coin, 0) << "coins equal to the price leave 0";
    EXPECT_EQ(store().getInt("coin", -1), 0);
    EXPECT_EQ(panel(k), nullptr);
    EXPECT_EQ(clock(k), "0:30");
    EXPECT_FALSE(k->timeMask->isVisible());
    // The time-up panel had raised the coin bar to 200 and made it tappable. Going on with the
    // stage has to undo both.
    EXPECT_EQ(layer->coinBar->getLocalZOrder(), 0);
    EXPECT_FALSE(layer->coinBar->isTouchEnabled());
    EXPECT_TRUE(k->canTouch);
    EXPECT_FALSE(k->roundOver);
    seconds(3);
    EXPECT_EQ(clock(k), "0:30") << "the clock waits for the next accepted swap";
    ASSERT_TRUE(swap(k, 2, 0, 1, 0));
    EXPECT_TRUE(k->countdownRunning);

    // A second purchase in the same level works, unlike the video: 45 - 20 = 25, and the clock is
    // set to 30 again.
    PropSystem::getInstance()->coin = 45;
    ASSERT_NE(timeUp(k), nullptr);
    seconds(0.5);
    tap(inPanel(k, "Button_1"));
    EXPECT_EQ(PropSystem::getInstance()->coin, 25);
    EXPECT_EQ(k->timeLeft, 30);

    // One coin short. The shop is added to the level layer and not to the board, at z 500, and
    // neither the coins nor the panel change.
    PropSystem::getInstance()->coin = 19;
    ASSERT_NE(timeUp(k), nullptr);
    seconds(0.5);
    tap(inPanel(k, "Button_1"));
    EXPECT_EQ(PropSystem::getInstance()->coin, 19);
    EXPECT_NE(panel(k), nullptr) << "the panel stays under the coin shop";
    ShopLayer* shop = childOf<ShopLayer>(layer);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 500);
}

TEST_F(TimedLevel, FifteenSecondsForAVideoOncePerLevel) {
    CastingGame* k = stage();
    ASSERT_NE(k, nullptr);
    ASSERT_NE(timeUp(k), nullptr);
    auto* video = inPanel<eng::Button>(k, "Button_3");
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->isVisible());
    // With the video on offer, the coin button stands to the left at -140. Without it, the button
    // moves to the middle at 0.
    EXPECT_FLOAT_EQ(inPanel(k, "Button_1")->getPositionX(), -140);
    seconds(0.5);
    tap(video);
    EXPECT_EQ(SDKUtil::getInstance()->videoType, CastingGame::kVideoType);
    EXPECT_TRUE(runUntil([&] { return panel(k) == nullptr; }, 5));
    // The clock is set to 15 seconds but does not run: as after a purchase, it waits for a swap
    // that makes a match.
    EXPECT_EQ(clock(k), "0:15");
    EXPECT_TRUE(k->canTouch);
    EXPECT_FALSE(k->countdownRunning);
    EXPECT_TRUE(SDKUtil::getInstance()->videoFuhuoUsed);
    bool sent = false;
    // Other analytics calls may have gone out as well, so one matching pair among them is enough.
    for (auto& c : host::JavaHalf::instance().callsTo("UMUserAgent"))
        sent |= c.args[0].asString() == "bonus" && c.args[1].asString() == "video_casting_15s";
    EXPECT_TRUE(sent);

    ASSERT_NE(timeUp(k), nullptr);
    EXPECT_FALSE(inPanel(k, "Button_3")->isVisible()) << "used once in this level";
    EXPECT_FLOAT_EQ(inPanel(k, "Button_1")->getPositionX(), 0);
}

TEST_F(TimedLevel, WithoutAVideoThePanelOffersOnlyCoinsAndCollect) {
    settings.videoAvailable = false;
    // The host takes up the changed setting on install, which has to come before the stage is
    // built and its panel decides what to offer.
    host::Host::instance().install(settings, eng::Files::instance().getWritablePath());
    CastingGame* k = stage();
    ASSERT_NE(k, nullptr);
    ASSERT_NE(timeUp(k), nullptr);
    EXPECT_FALSE(inPanel(k, "Button_3")->isVisible());
    EXPECT_FLOAT_EQ(inPanel(k, "Button_1")->getPositionX(), 0);
}

TEST_F(TimedLevel, OnlyTheTimedVideoAnswersOnATimedBoard) {
    CastingGame* k = stage();
    ASSERT_NE(k, nullptr);
    int moves = k->moves;
    watched(3);  // the board's own +1 move, whose handler a timed board never registers
    seconds(3);
    EXPECT_EQ(k->moves, moves);
    ASSERT_NE(timeUp(k), nullptr);
    // Posted while the panel is open and waiting, so what keeps it open is the wrong video type
    // and not the moment.
    watched(16);
    EXPECT_NE(panel(k), nullptr) << "another screen's video";
    // The answer alone closes the panel and gives the 15 seconds. The video button was not tapped
    // in this test.
    watched(CastingGame::kVideoType);
    EXPECT_EQ(panel(k), nullptr);
    EXPECT_EQ(k->timeLeft, 15);
}

TEST_F(TimedLevel, CollectOpensTheResultScreenWithTheCoins) {
    CastingGame* k = stage();
    ASSERT_NE(k, nullptr);
    // 9 pieces pay 9 / 5 = 1 coin, the coinTarget expected of the result screen below.
    ASSERT_NE(timeUp(k, 9), nullptr);
    seconds(0.5);
    tap(inPanel(k, "Button_2"));
    EXPECT_EQ(panel(k), nullptr);
    EXPECT_FALSE(k->timeMask->isVisible());
    CastingWinLayer* result = childOf<CastingWinLayer>(layer);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getLocalZOrder(), CastingWinLayer::kZ);
    EXPECT_EQ(result->coinTarget, 1);
    // Collecting ends the stage as won, although it was the clock that ended play. A timed stage
    // has no lost state on this way out.
    EXPECT_EQ(layer->gameState, GameScene::kWon);
    EXPECT_EQ(layer->coinBar->getLocalZOrder(), 200) << "the coin bar stays over the result screen";
}

} // namespace
