// The win screen: the first clear against a replay, the double-coins video,
// the card chest's ring, the dig chance and where a tap leads.
#include "level/WinFixture.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "level/JumpScene.h"
#include "level/PlayLayer.h"
#include "meta/CardLayer.h"

using namespace eng;

namespace {

// Each test wins a level with win(level, maxLevel), where the second number is the stored
// "maxlevel" before the win. Equal numbers make a first clear, as win(4, 4) moves 4 on to 5, and a
// lower level makes a replay, as win(4, 9) leaves 9. The test then steps the clock by hand and
// reads the screen's own fields, its named nodes, the store and the recorded Java calls.
class Win : public test::WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        // The rate screen was offered earlier in the run, and no video is ready,
        // unless a test says otherwise.
        LevelScene::g_gameRate = true;
        settings.videoAvailable = false;
        // Changed settings are followed by install() here and in the tests that change them again,
        // before the win that depends on them.
        install();
    }
    // Finds the label by name each time, so a missing one shows up as a readable mismatch instead
    // of a null access.
    std::string coinText() {
        auto* l = named<Label>("win_coin");
        return l ? l->getString() : "(none)";
    }
    // The cast gives null for a null node as well as for a plain one, so both end in the same
    // readable text.
    static std::string animationOf(Node* n) {
        auto* s = dynamic_cast<SkeletonNode*>(n);
        return s ? s->getCurrentAnimation() : "(not a skeleton)";
    }
    // Waits for the iris to close and the next scene to be built.
    void untilSceneChanges() {
        // The old scene is kept for comparison alone; it may be gone by the time the wait ends, so
        // it must not be used through this pointer.
        Scene* before = stage().getRunningScene();
        ASSERT_TRUE(runUntil([&] { return stage().getRunningScene() != before; }, 3));
        frames(1);
    }
};

TEST_F(Win, FirstClearMovesTheProgressOnAndPays) {
    // Read before win(), because the coins are paid while the screen is built, long before the
    // label counts them up.
    const int before = coins();
    WinLayer* w = win(4, 4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getParent(), board()) << "on the board, as the board's win decision adds it";
    EXPECT_EQ(GameScene::myGameScene->gameState, GameScene::kWon);
    // Level 4 was also the stored progress, so this clear moves it to 4 + 1 = 5.
    EXPECT_EQ(store().getInt("maxlevel"), 5);
    EXPECT_EQ(w->progressLevel, 5);
    EXPECT_EQ(coins(), before + 3);
    EXPECT_EQ(store().getInt("coin"), before + 3) << "saved";
    EXPECT_TRUE(sent("LEVEL", "5"));
    EXPECT_EQ(lastCall("UMFinishLevel").args[0].asString(), "4");
    EXPECT_EQ(lastCall("firebaseSaveDate").args[0].asInt(), 5);
    EXPECT_EQ(SDKUtil::getInstance()->winCount, 1);
    EXPECT_EQ(animationOf(w->winSkeleton), "animation3");
    // The label hangs on the skeleton, so the position below is in the skeleton's own space and
    // not the screen's.
    EXPECT_EQ(w->coinLabel->getParent(), w->winSkeleton);
    EXPECT_EQ(w->coinLabel->getPosition(), Vec2(65, -95));

    // The count-up starts at 2 s, one coin a tick.
    seconds(2.0);
    // At 2.0 s the label is still empty. The steps after it find 1, then 3, and half a second
    // later still 3, so the count stops at what was paid.
    EXPECT_EQ(coinText(), "");
    seconds(0.12);
    EXPECT_EQ(coinText(), "1");
    seconds(0.2);
    EXPECT_EQ(coinText(), "3");
    seconds(0.5);
    EXPECT_EQ(coinText(), "3");
    EXPECT_FALSE(w->videoButton->isVisible()) << "progress 5 offers no video";
    EXPECT_FALSE(w->mapButton->isVisible());

    // Locked until 3.7 s, then the tap text and the map button.
    seconds(3.65 - 2.82);
    // The steps so far add up to 2.0 + 0.12 + 0.2 + 0.5 = 2.82 s, so this is 3.65 s into the
    // screen, just short of the unlock. A new wait above has to be added into that sum.
    EXPECT_TRUE(w->inputLock);
    tapMiddle();
    // The tap fell inside the lock, so it must not have chosen a route; the next 0.05 s step
    // crosses 3.7 s.
    EXPECT_FALSE(w->routeTaken);
    seconds(0.05);
    EXPECT_FALSE(w->inputLock);
    EXPECT_TRUE(w->tapText->isVisible());
    EXPECT_EQ(w->tapText->getPositionY(), -300);
    EXPECT_TRUE(touchable(w->mapButton));
}

// The stored progress 9 is above level 4, so the win neither writes nor pays. The screen still
// runs its course and counts to "0" rather than leaving the label empty.
TEST_F(Win, AReplayChangesNothing) {
    const int before = coins();
    WinLayer* w = win(4, 9);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(store().getInt("maxlevel"), 9);
    EXPECT_EQ(w->progressLevel, 9);
    EXPECT_EQ(coins(), before);
    EXPECT_FALSE(sent("LEVEL", "5"));
    seconds(2.2);
    EXPECT_EQ(coinText(), "0");
    untilReady(w);
    EXPECT_FALSE(w->videoButton->isVisible()) << "no coins to double";

    // Beyond the last level nothing is written or paid either.
    WinLayer* beyond = win(25, 25);
    // Equal numbers would otherwise mean a first clear. Here level 25 lies past the last level,
    // which is why tests that win higher levels raise MAX_LEVEL first.
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(store().getInt("maxlevel"), 25);
    EXPECT_EQ(coins(), before);
}

// Three conditions have to hold together: progress of at least 6, a video ready, and coins paid by
// this win. Each row after the first breaks one of them.
TEST_F(Win, TheVideoIsOfferedFromProgressSixWhenOneIsReady) {
    struct Case {
        int level, maxLevel;
        bool videoReady, offered;
    };
    const Case cases[] = {
        {5, 5, true, true},     // progress 6: the lowest that offers it
        {4, 4, true, false},    // progress 5
        {5, 5, false, false},   // no video to show
        {8, 12, true, false},   // a replay pays nothing to double
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", maxlevel " + std::to_string(c.maxLevel) +
                     (c.videoReady ? ", video ready" : ", no video"));
        settings.videoAvailable = c.videoReady;
        install();
        WinLayer* w = win(c.level, c.maxLevel);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->videoButton->isVisible(), c.offered);
        // The card bar comes 0.4 s later with the offer, and the screen is ready at 4.1 s instead of 3.7 s.
        seconds(3.2);
        // 3.2 s lies between the two times the card bar can appear, so the chest exists already
        // without the offer and is still absent with it.
        EXPECT_EQ(w->chestImage != nullptr, !c.offered);
        seconds(3.65 - 3.2);
        EXPECT_TRUE(w->inputLock);
        seconds(0.1);
        // Now at 3.75 s, past the plain unlock at 3.7 s and before the later one at 4.1 s, so just
        // the screen with the offer is still locked. The next step reaches 4.15 s, where both are
        // free.
        EXPECT_EQ(w->inputLock, c.offered);
        seconds(0.4);
        EXPECT_FALSE(w->inputLock);
        EXPECT_EQ(w->tapText->getPositionY() == -300, !c.offered);
    }
}

TEST_F(Win, TheDoubleIsPaidOncePerScreen) {
    settings.videoAvailable = true;
    install();
    WinLayer* w = win(5, 5);
    ASSERT_NE(w, nullptr);
    // Taken after the win, so the 3 coins of the clear itself are already in it and just the
    // video's payment shows as a difference.
    const int afterClear = coins();
    // Another screen's video pays nothing here.
    watched(14);
    EXPECT_EQ(coins(), afterClear);
    tap(w->videoButton);
    EXPECT_FALSE(SDKUtil::getInstance()->videoPending()) << "locked while the screen builds";
    untilReady(w);
    EXPECT_EQ(w->videoButton->getOpacity(), 255);
    tap(w->videoButton);
    EXPECT_TRUE(SDKUtil::getInstance()->videoPending());
    EXPECT_EQ(SDKUtil::getInstance()->videoType, WinLayer::kDoubleVideo);
    // The button goes as soon as the video is asked for, so it can't be pressed twice, and the tap
    // text moves to the place it has on a screen without the offer.
    EXPECT_FALSE(w->videoButton->isVisible());
    EXPECT_EQ(w->tapText->getPositionY(), -300);
    ASSERT_TRUE(runUntil([&] { return coins() == afterClear + 3; }, 3)) << "the video pays 3 more";
    EXPECT_TRUE(sent("bonus", "video_win_double"));
    // The target is the 3 coins of the clear plus the 3 of the video, so the label carries on from
    // 3 to 6 instead of starting again.
    EXPECT_EQ(w->coinTarget, 6);
    // Three coin bars fly to the label; the count goes on once the first lands.
    int bars = 0;
    for (Node* c : w->winSkeleton->getChildren())
        if (c != w->coinLabel) ++bars;
    EXPECT_EQ(bars, 3);
    seconds(1.6);
    EXPECT_EQ(coinText(), "6");
    EXPECT_EQ(w->winSkeleton->getChildren().size(), 1u) << "the bars are gone";

    // A second answer for the same video reaches the screen while it is still open. Neither the
    // coins nor the label may move again.
    watched(WinLayer::kDoubleVideo);
    seconds(1.5);
    EXPECT_EQ(coins(), afterClear + 3);
    EXPECT_EQ(coinText(), "6");
}

// The rows follow the last won level, progress - 1. Chest 0 fills over 5 levels at 20 each and
// later chests over 10 levels at 10 each: chest 1 at progress 10 has (9 - 5) * 10 = 40 as target
// and 30 as start. The upper end is held at 100, while the numbers may go below 0 and the ring
// then shows 0.
TEST_F(Win, TheRingShowsTheWayToTheNextChest) {
    struct Case {
        int chest, progress;  // "card-reward-index", progress after the win
        int start, target;
        std::string label;
        float shown;  // the ring once it has run
        std::string chestAnimation;
        bool hand;
    };
    const Case cases[] = {
        {0, 5, 60, 80, "lv. 4 / 5 ", 80, "animation", false},
        {0, 6, 80, 100, "lv. 5 / 5 ", 100, "animation2", false},  // fills with this win
        {0, 7, 100, 100, "lv. 6 / 5 ", 100, "animation2", true},  // full at once, the hand points at it
        {1, 10, 30, 40, "lv. 9 / 15 ", 40, "animation", false},
        {1, 16, 90, 100, "lv. 15 / 15 ", 100, "animation2", false},   // fills as chest 1 opens
        {1, 17, 100, 100, "lv. 16 / 15 ", 100, "animation2", false},  // full at once; the hand is chest 0's only
        {2, 25, 80, 90, "lv. 24 / 25 ", 90, "animation", false},
        {2, 10, -70, -60, "lv. 9 / 25 ", 0, "animation", false},  // the chest ahead of the progress: empty
    };
    // The rows win levels up to 24 as first clears, which move the progress on just while the last
    // level is higher.
    LevelScene::MAX_LEVEL = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE("chest " + std::to_string(c.chest) + ", progress " + std::to_string(c.progress));
        store().setInt("card-reward-index", c.chest);
        // Winning progress - 1 as a first clear leaves exactly the progress the row asks for.
        WinLayer* w = win(c.progress - 1, c.progress - 1);
        ASSERT_NE(w, nullptr);
        seconds(3.1);
        ASSERT_NE(w->chestImage, nullptr);
        EXPECT_EQ(w->chestImage->getPosition(), Vec2(220, -108));
        EXPECT_EQ(w->ring->getRotation(), 180);
        EXPECT_EQ(w->startPercent, c.start);
        EXPECT_EQ(w->targetPercent, c.target);
        EXPECT_EQ(w->chestLabel->getString(), c.label);
        EXPECT_EQ(w->chestLabel->getParent(), w->chestSkeleton);
        // At 3.1 s the chest exists and its numbers are fixed; another 0.6 s lets the ring finish
        // running from start to target.
        seconds(0.6);
        EXPECT_FLOAT_EQ(w->ring->getPercentage(), c.shown);
        EXPECT_EQ(animationOf(w->chestSkeleton), c.chestAnimation);
        EXPECT_EQ(named("handsp") != nullptr, c.hand);
    }
    // Each later chest fills exactly when the map opens it ("maxlevel" above its level).
    for (int chest = 1; chest < 5; ++chest) {
        // For chest 1 this is 15: progress 15 gives 90, progress 16 gives 100, and progress 6
        // gives 0. Chest 0 is left out of the loop because it fills over 5 levels, not 10.
        const int c = WinLayer::chestLevel(chest);
        EXPECT_LT(WinLayer::ringFor(chest, c).target, 100) << "chest " << chest;
        EXPECT_EQ(WinLayer::ringFor(chest, c + 1).target, 100) << "chest " << chest;
        EXPECT_EQ(WinLayer::ringFor(chest, c - 9).target, 0) << "empty after the chest before";
    }
}

TEST_F(Win, AFullChestOpensTheCardsAndThenShowsTheNextOne) {
    store().setInt("card-reward-index", 0);
    WinLayer* w = win(6, 6);  // progress 7: chest 0 full at once
    ASSERT_NE(w, nullptr);
    untilReady(w);
    ASSERT_NE(named("handsp"), nullptr);
    tap(w->chestImage);
    auto* card = named<CardLayer>("CardLayer");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getParent(), w);
    EXPECT_EQ(card->getLocalZOrder(), 500);
    EXPECT_EQ(named("handsp"), nullptr);

    // A free flip, then close: the chest moves on to level 15.
    seconds(1.1);
    tap(card->freeButton);
    seconds(1.5);
    tap(card->closeButton);
    frames(2);
    // Closing after a flip moves the index from 0 to 1, and the win screen redraws its chest for
    // it. Progress 7 means level 6 won, one of the ten levels from 6 to 15, hence 10 percent.
    EXPECT_EQ(store().getInt("card-reward-index"), 1);
    EXPECT_EQ(w->chestLabel->getString(), "lv. 6 / 15 ");
    EXPECT_EQ(w->targetPercent, 10);
    EXPECT_FLOAT_EQ(w->ring->getPercentage(), 10);
    EXPECT_EQ(animationOf(w->chestSkeleton), "animation");
    EXPECT_FALSE(w->inputLock) << "the card flip leaves the lock alone";

    // Below 100 the chest only shakes.
    tap(w->chestImage);
    EXPECT_EQ(named("CardLayer"), nullptr);
    EXPECT_EQ(animationOf(w->chestSkeleton), "animation1_d");
}

// routeFor gets its whole state as arguments, so the table needs no screen. Rows come in pairs
// that show which flag a level listens to: level 6 goes to the map for an unclaimed daily reward
// but not for a first spin, and level 10 the other way round.
TEST_F(Win, TheRouteTable) {
    using R = WinLayer::Route;
    struct Case {
        int level, maxLevel;
        bool daily, spin;
        R route;
    };
    const Case cases[] = {
        {1, 20, true, true, R::NextLevel}, {4, 20, true, true, R::NextLevel},
        {5, 20, true, true, R::PreLevel},  {6, 20, true, false, R::Map},
        {6, 20, false, true, R::PreLevel}, {10, 20, false, true, R::Map},
        {10, 20, true, false, R::PreLevel}, {49, 320, false, false, R::Map},
        {59, 320, false, false, R::Map},   {50, 320, false, false, R::PreLevel},
        {20, 20, false, false, R::Map},    {21, 20, false, false, R::Map},
        {4, 4, false, false, R::Map},      // the last level first: no level 5 to start
        {3, 4, false, false, R::NextLevel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinLayer::routeFor(c.level, c.maxLevel, c.daily, c.spin), c.route)
            << "level " << c.level << " of " << c.maxLevel << (c.daily ? ", daily unclaimed" : "")
            << (c.spin ? ", first spin" : "");
}

TEST_F(Win, ATapAfterLevelFourStartsLevelFive) {
    WinLayer* w = win(4, 4);
    untilReady(w);
    tapMiddle();
    EXPECT_EQ(w->route, WinLayer::Route::NextLevel);
    // The current level moves on with the tap itself, before the screen has faded or the scene has
    // changed.
    EXPECT_EQ(LevelScene::curLevel, 5);
    EXPECT_FALSE(w->chestImage->isVisible());
    EXPECT_EQ(animationOf(w->winSkeleton), "animation1_shou3");
    tapMiddle();  // locked: nothing more
    // The layer removes itself from its parent at the end of the fade; the extra reference keeps
    // it alive so that its parent can still be read.
    RefPtr<WinLayer> keep(w);
    seconds(1.05);
    EXPECT_EQ(w->getParent(), nullptr) << "fades out and goes";
    untilSceneChanges();
    ASSERT_NE(GameScene::myGameScene, nullptr);
    EXPECT_EQ(board()->level, 5);
    // NextLevel starts the level directly, without the pre-level popup that later levels show
    // first.
    EXPECT_EQ(named("PlayLayer"), nullptr);
}

TEST_F(Win, ATapAfterLevelSevenOpensLevelEightOverTheBoard) {
    WinLayer* w = win(7, 7);
    untilReady(w);
    // Kept from before the tap, to prove that the popup joins this same scene and that no new one
    // was built.
    GameScene* level = GameScene::myGameScene;
    tapMiddle();
    EXPECT_EQ(w->route, WinLayer::Route::PreLevel);
    seconds(1.1);
    auto* play = named<PlayLayer>("PlayLayer");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getParent(), level);
    EXPECT_EQ(play->getTag(), PlayLayer::kTag);
    EXPECT_EQ(named<Text>("Text_2_0")->getString(), "8");
    EXPECT_EQ(shownWin(), nullptr);
    EXPECT_NE(board(), nullptr) << "over the finished board";
}

TEST_F(Win, LevelSixBeforeTheDailyRewardAndTheMapButtonLeadToTheMap) {
    // One less than today's code, so the daily reward counts as unclaimed and level 6 leads to the
    // map.
    store().setInt("Daily_Reward_Last_Date", TimeRecorder::getCurrentDateCode() - 1);
    WinLayer* w = win(6, 6);
    untilReady(w);
    tapMiddle();
    EXPECT_EQ(w->route, WinLayer::Route::Map);
    EXPECT_EQ(LevelScene::curLevel, 7);
    untilSceneChanges();
    EXPECT_EQ(runningSceneName(), "LevelScene");

    // The map button leaves the current level as it is.
    w = win(8, 8);
    untilReady(w);
    tap(w->mapButton);
    EXPECT_TRUE(w->inputLock);
    // The map button locks the screen by itself and takes no route, which is why the current level
    // stays 8 here but became 7 after the tap above.
    EXPECT_FALSE(w->routeTaken);
    EXPECT_EQ(LevelScene::curLevel, 8);
    untilSceneChanges();
    EXPECT_EQ(runningSceneName(), "LevelScene");
}

// A dig chance needs a first clear that brings the progress to 41 or more, and "newworld_open"
// set. The other rows fail by progress 40, by the flag, and by being a replay at progress 50.
TEST_F(Win, ADigChanceFromProgressFortyOne) {
    struct Case {
        int level, maxLevel;
        bool open, dig;
    };
    const Case cases[] = {
        {40, 40, true, true}, {39, 39, true, false}, {40, 40, false, false}, {45, 50, true, false},
    };
    LevelScene::MAX_LEVEL = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", maxlevel " + std::to_string(c.maxLevel) +
                     (c.open ? "" : ", every chest open"));
        // The first row leaves this flag set in the store, so it is cleared each round; otherwise
        // the rows without a chance would read it as true.
        store().setBool("newworld_dig", false);
        store().setBool("newworld_open", c.open);
        WinLayer* w = win(c.level, c.maxLevel);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->digChance, c.dig);
        EXPECT_EQ(store().getBool("newworld_dig"), c.dig);
        seconds(3.8);
        EXPECT_EQ(w->inputLock, c.dig) << "the dig chance keeps the screen locked";
        EXPECT_EQ(named("dig_button") != nullptr, c.dig);
    }

    // The dig chance stays until its button is pressed, then the screen is free.
    store().setBool("newworld_open", true);
    WinLayer* w = win(40, 40);
    seconds(3.8);
    tapMiddle();
    EXPECT_FALSE(w->routeTaken);
    // Past 3.7 s a plain screen would be free. With a dig chance both the tap on the middle and
    // the map button wait for the dig button.
    EXPECT_FALSE(touchable(w->mapButton));
    auto* dig = named<Button>("dig_button");
    ASSERT_NE(dig, nullptr);
    EXPECT_EQ(animationOf(named("nodig")), "animation5");
    seconds(2.5);
    EXPECT_EQ(animationOf(named("nodig")), "animation6");
    tap(dig);
    // Pressing the button doesn't unlock at once: the lock holds until the dig game has opened,
    // and is then released underneath it.
    EXPECT_TRUE(w->inputLock);
    seconds(0.6);
    auto* game = named("NewWorldLayer");
    ASSERT_NE(game, nullptr) << "the dig game opens over the level";
    EXPECT_EQ(game->getParent(), GameScene::myGameScene);
    EXPECT_EQ(game->getLocalZOrder(), 500);
    EXPECT_FALSE(w->inputLock);
    EXPECT_TRUE(touchable(w->mapButton));
    EXPECT_EQ(named("dig_button"), nullptr);
    EXPECT_EQ(named("nodig"), nullptr);
}

TEST_F(Win, EverySecondWinPastLevelTwentyShowsAnInterstitial) {
    LevelScene::MAX_LEVEL = 60;
    // The loop variable hides the fixture's win(), hence the this-> in the call below.
    for (int win = 1; win <= 4; ++win) {
        SCOPED_TRACE("win " + std::to_string(win));
        const size_t before = java().callsTo("showInters").size();
        // Level 31 of 40 is a replay, so replays count towards every second win as well.
        ASSERT_NE(this->win(31, 40), nullptr);
        seconds(0.9);
        // Nothing has been shown at 0.9 s; the call falls between there and 1.1 s, on wins 2 and
        // 4.
        EXPECT_EQ(java().callsTo("showInters").size(), before);
        seconds(0.2);
        EXPECT_EQ(java().callsTo("showInters").size(), before + (win % 2 == 0 ? 1 : 0));
    }
    // Not at progress 20 or below.
    const size_t before = java().callsTo("showInters").size();
    // Set to 1 so that the next win is the second and would be due; progress 20 is then the one
    // thing holding the ad back.
    SDKUtil::getInstance()->winCount = 1;
    ASSERT_NE(win(12, 20), nullptr);
    seconds(1.2);
    EXPECT_EQ(java().callsTo("showInters").size(), before);
}

TEST_F(Win, SkeletonsMissingFromTheCacheLeavePlainNodesInTheirPlace) {
    // Emptied before the win, so that the win, chest and dig skeletons are all missing when the
    // screen asks for them.
    SpinAnimation::getInstance()->destroy();
    store().setBool("newworld_open", true);
    LevelScene::MAX_LEVEL = 60;
    WinLayer* w = win(40, 40);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(logged("the skeleton exp_win is not in the cache"));
    EXPECT_EQ(dynamic_cast<SkeletonNode*>(w->winSkeleton), nullptr);
    EXPECT_EQ(w->coinLabel->getParent(), w->winSkeleton);
    seconds(3.8);
    EXPECT_EQ(w->chestLabel->getParent(), w->chestSkeleton);
    EXPECT_TRUE(logged("the skeleton win_card is not in the cache"));
    EXPECT_EQ(coinText(), "3");
    auto* dig = named<Button>("dig_button");
    ASSERT_NE(dig, nullptr);
    seconds(2.5);
    tap(dig);
    seconds(0.6);
    // There is no animation to play here, yet the press still has to end in an unlock, or the
    // player would be stuck on the screen.
    EXPECT_FALSE(w->inputLock) << "the dig chance still hands the screen back";
    // The dig game it opened is left at once.
    if (auto* game = named("NewWorldLayer")) game->removeFromParent();
    tapMiddle();
    EXPECT_TRUE(w->routeTaken);
}

} // namespace
