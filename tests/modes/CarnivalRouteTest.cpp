// The event route: the daily reset and the fresh entry, what a start costs,
// the states the route comes back in after a won or lost level, the gifts, the
// countdown, the gift contents, the close rule and one way out at a time.
#include "modes/EventFixture.h"
#include "board/GameKernel.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "meta/ShopLayer.h"
#include "modes/event/CarnivalExitLayer.h"
#include <map>

using namespace eng;

namespace {

// Plays the event route through its scene: a test sets the stored position, tickets and coins,
// opens the route, lets time pass, taps and reads back the nodes, the store and the run flags.
// openRoute enters without a run, while returnToRoute enters as if from a finished level, given
// the position, the stored tickets, whether it was won and which level it was. After a win the
// position is already one past that level; after a loss the two are equal. The setup has to come
// before the route opens, because the scene picks its images, buttons and countdown while it is
// being built. The waits follow the route's animations, so a changed delay there moves the
// expectations here.
class Route : public test::EventTest {
protected:
    static std::string image(ImageView* v) { return v ? v->getImageName() : "(none)"; }
    static std::string text(Text* t) { return t ? t->getString() : "(none)"; }
    // Levels count from 1 and levelNodes from 0, so level 3 reads index 2. The marker rests 80
    // above the node.
    static Vec2 above(Carnival* c, int level) { return c->levelNodes[level - 1]->getPosition() + Vec2(0, 80); }
    // The goods of the award popup on the route, by id.
    static std::map<int, int> awarded(Carnival* c) {
        // A map sorts the goods by id, so the order of the gift row does not matter here. The pair
        // -1, -1 stands for no popup, which makes a comparison fail readably instead of following
        // a null pointer.
        auto* r = childOf<RewardLayer>(c);
        return r ? r->goods : std::map<int, int>{{-1, -1}};
    }
};

// No run is in progress, so the stored position 5 is overwritten with 1, while the two tickets are
// kept. Outside a run ticketNum equals the stored count.
TEST_F(Route, AFreshEntryStartsAtLevelOneWithTheGiftIntro) {
    // An abandoned run left position 5.
    store().setInt("carnival-level", 5);
    store().setInt("carnival-ticket", 2);
    Carnival* c = openRoute();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(GameScene::g_sceneType, GameScene::kEvent);
    EXPECT_EQ(c->routeLevel, 1);
    EXPECT_EQ(store().getInt("carnival-level"), 1);
    EXPECT_EQ(c->ticketNum, 2);
    EXPECT_EQ(text(c->ticketLabel), "x2");
    EXPECT_EQ(text(c->countdownLabel), "12:00:00");  // the test clock stands at noon
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(image(c->levelNodes[i - 1]), format("jiannianhua/shouye/guanka_%d.png", i));
    EXPECT_EQ(image(c->giftBoxes[0]), "jiannianhua/shouye/lihe_1.png");
    EXPECT_EQ(c->topBar, c->coinBar);
    EXPECT_EQ(c->coinBar->getPosition(), Vec2(180, 1200));

    // The intro: the route zooms in, the nodes pop up, the boxes drop, then the marker.
    EXPECT_GT(c->root->getScale(), 1.9f);
    EXPECT_FALSE(c->giftBoxes[0]->isVisible());
    EXPECT_FALSE(c->tipMarker->isVisible());
    seconds(2.3);
    EXPECT_TRUE(c->giftBoxes[0]->isVisible());
    // The boxes drop one after another: at 2.3 s the first has appeared and the third has not, and
    // at 3.0 s the three are there.
    EXPECT_FALSE(c->giftBoxes[2]->isVisible());
    seconds(0.7);
    EXPECT_FLOAT_EQ(c->root->getScale(), 1);
    for (ImageView* box : c->giftBoxes) EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(c->tipMarker->isVisible());
    EXPECT_EQ(c->tipMarker->getPosition(), above(c, 1));
    EXPECT_EQ(c->giftBoxes[1]->getPosition(), Vec2(-260, 0)) << "the boxes land where the layout puts them";
    seconds(1.05);
    // 2.3 + 0.7 + 1.05 makes 4.05 s since opening, so four whole seconds are gone from 12:00:00.
    EXPECT_EQ(text(c->countdownLabel), "11:59:56");
}

TEST_F(Route, ATicketStartsTheRunAndFliesIntoThePlayButton) {
    store().setInt("carnival-ticket", 3);
    // With no coins at all, a start can be paid for by the ticket alone.
    stock().coin = 0;
    Carnival* c = openRoute();
    seconds(3);
    tap(c->playButton);
    EXPECT_EQ(store().getInt("carnival-ticket"), 2);
    EXPECT_EQ(text(c->ticketLabel), "x2");
    // m_isPlay marks the run as in progress, and m_playNext stays false until a level has been
    // won. Both are static, so they outlast this scene.
    EXPECT_TRUE(Carnival::m_isPlay);
    EXPECT_FALSE(Carnival::m_playNext);
    EXPECT_EQ(Carnival::g_curLevel, 1);
    EXPECT_TRUE(c->touchBlocker->isTouchEnabled()) << "the flight takes every touch";
    auto* ticket = c->root->getChildByName("ticket");
    ASSERT_NE(ticket, nullptr);
    seconds(0.65);
    EXPECT_LT(ticket->getPosition().distance(Vec2(-75, -473)), 1);
    // The close button does nothing once the start has begun.
    tap("Button_2_0");
    EXPECT_EQ(childOf<CarnivalExitLayer>(c), nullptr);
    EXPECT_EQ(nextScene(), "GameScene");
    EXPECT_NE(GameKernel::myGameKernel, nullptr) << "the event level's board";
    EXPECT_EQ(stock().coin, 0);
}

// What the play button takes from a start, by the state of the run.
TEST_F(Route, APlayCostsATicketThirtyCoinsTwentyCoinsOrNothing) {
    struct Case {
        const char* what;
        bool inRun, won;
        int tickets, coins;
        bool starts;
        int coinsAfter;
    };
    // Each price is tried at its exact amount and one coin below it: 30 and 29 for a first start
    // without tickets, 20 and 19 after a loss. A stored ticket in the rows inside a run must
    // remain, since a retry is paid in coins and a won level leads on for free.
    const Case cases[] = {
        {"no ticket, 30 coins", false, false, 0, 30, true, 0},
        {"no ticket, 29 coins: the shop", false, false, 0, 29, false, 29},
        {"after a loss, 20 coins", true, false, 1, 20, true, 0},
        {"after a loss, 19 coins: the shop", true, false, 1, 19, false, 19},
        {"after a win: free", true, true, 1, 0, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        stock().coin = k.coins;
        // In both run rows the position is 3: after a win the level just played was 2, after a
        // loss it was 3 itself.
        Carnival* c = k.inRun ? returnToRoute(3, k.tickets, k.won, k.won ? 2 : 3) : nullptr;
        if (!k.inRun) {
            store().setInt("carnival-ticket", k.tickets);
            c = openRoute();
        }
        ASSERT_NE(c, nullptr);
        seconds(3);
        tap(c->playButton);
        EXPECT_EQ(stock().coin, k.coinsAfter);
        if (k.starts) {
            EXPECT_EQ(store().getInt("coin"), k.coinsAfter) << "saved";
        }
        EXPECT_EQ(store().getInt("carnival-ticket"), k.tickets) << "no ticket spent";
        auto* shop = childOf<ShopLayer>(c);
        EXPECT_EQ(shop != nullptr, !k.starts);
        if (shop) {
            EXPECT_EQ(shop->getLocalZOrder(), 100);
            // A refused first start must not begin a run. In the row after a loss the run was
            // already going, so the flag is not checked there.
            EXPECT_FALSE(Carnival::m_isPlay && !k.inRun);
            continue;
        }
        EXPECT_TRUE(Carnival::m_isPlay);
        EXPECT_FALSE(Carnival::m_playNext);
        EXPECT_EQ(Carnival::g_curLevel, c->routeLevel);
        EXPECT_EQ(nextScene(), "GameScene");
        // The static flags would otherwise carry over into the next case, which may have to open
        // its route without a run.
        Carnival::m_isPlay = Carnival::m_playNext = false;
    }
}

// Follows the win sequence step by step: clear effect, cleared node, gift, marker. A run counts
// the ticket it has spent, so 2 stored give ticketNum 3, while the label goes on showing the 2
// that are left.
TEST_F(Route, WinningLevelThreeWithTheFirstTicketOpensTheFirstBox) {
    // The run began with the day's first ticket: two are stored, the run counts 3.
    Carnival* c = returnToRoute(4, 2, true, 3);
    EXPECT_EQ(c->ticketNum, 3);
    EXPECT_EQ(text(c->ticketLabel), "x2");
    EXPECT_FALSE(c->showGiftIntro);
    EXPECT_FLOAT_EQ(c->root->getScale(), 1);
    EXPECT_TRUE(c->touchBlocker->isTouchEnabled());
    // The marker waits above the level just won and moves to level 4 after the box has opened.
    EXPECT_EQ(c->tipMarker->getPosition(), above(c, 3));
    EXPECT_EQ(image(c->levelNodes[1]), "jiannianhua/shouye/guanka_clear_2.png");
    EXPECT_EQ(image(c->levelNodes[2]), "jiannianhua/shouye/guanka_3.png") << "marked by the clear effect";

    // 1.2 s: the clear effect; 0.2 s later level 3 shows cleared.
    seconds(1.25);
    EXPECT_TRUE(played("music/map_tip.mp3"));
    seconds(0.2);
    EXPECT_EQ(image(c->levelNodes[2]), "jiannianhua/shouye/guanka_clear_3.png");
    // g_curLevel moves from the won level 3 to 4 along with the cleared image, ahead of the gift.
    EXPECT_EQ(Carnival::g_curLevel, 4);
    EXPECT_EQ(childOf<RewardLayer>(c), nullptr);
    // 2.4 s: the first box opens with the first row of the gift table.
    seconds(2.42 - 1.45);
    EXPECT_EQ(awarded(c), (std::map<int, int>{{4, 1}, {7, 5}}));
    EXPECT_EQ(childOf<RewardLayer>(c)->getLocalZOrder(), 500);
    EXPECT_EQ(image(c->giftBoxes[0]), "jiannianhua/shouye/lihekai_1.png");
    EXPECT_FALSE(c->touchBlocker->isTouchEnabled());
    EXPECT_TRUE(played("music/get_prop.mp3"));
    seconds(0.45);
    EXPECT_LT(c->tipMarker->getPosition().distance(above(c, 4)), 0.5);
}

TEST_F(Route, AWinWithoutAGiftMovesTheMarkerOn) {
    // Position 3 has no gift row, so the touch blocker is lifted without a reward popup and the
    // marker goes to level 3.
    Carnival* c = returnToRoute(3, 1, true, 2);
    seconds(2.25);
    EXPECT_EQ(image(c->levelNodes[1]), "jiannianhua/shouye/guanka_clear_2.png");
    EXPECT_FALSE(c->touchBlocker->isTouchEnabled());
    seconds(0.45);
    EXPECT_LT(c->tipMarker->getPosition().distance(above(c, 3)), 0.5);
    EXPECT_EQ(childOf<RewardLayer>(c), nullptr);
    // The next level is free.
    stock().coin = 0;
    tap(c->playButton);
    EXPECT_EQ(Carnival::g_curLevel, 3);
    EXPECT_EQ(nextScene(), "GameScene");
}

// giftsFor takes the ticket number and the position after the win, so 4, 6 and 9 stand for levels
// 3, 5 and 8. Ticket numbers 3, 2 and 1 pick the first, second and third row. A number outside 1
// to 3, or a position without a box such as 5, gives an empty list.
TEST_F(Route, TheGiftRowsFollowTheTicketNumber) {
    using Gifts = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Carnival::giftsFor(3, 4), (Gifts{{7, 5}, {4, 1}}));
    EXPECT_EQ(Carnival::giftsFor(2, 4), (Gifts{{7, 5}, {3, 1}}));
    EXPECT_EQ(Carnival::giftsFor(1, 4), (Gifts{{7, 5}, {1, 1}}));
    EXPECT_EQ(Carnival::giftsFor(3, 6), (Gifts{{7, 10}, {3, 1}, {5, 1}}));
    EXPECT_EQ(Carnival::giftsFor(2, 6), (Gifts{{7, 10}, {2, 1}, {4, 1}}));
    EXPECT_EQ(Carnival::giftsFor(1, 6), (Gifts{{7, 10}, {2, 1}, {3, 1}}));
    EXPECT_EQ(Carnival::giftsFor(3, 9), (Gifts{{7, 15}, {1, 1}, {2, 1}, {6, 1}, {8, 30}}));
    EXPECT_EQ(Carnival::giftsFor(2, 9), (Gifts{{7, 15}, {2, 1}, {3, 1}, {4, 1}, {8, 30}}));
    EXPECT_EQ(Carnival::giftsFor(1, 9), (Gifts{{7, 15}, {1, 1}, {3, 1}, {4, 1}, {8, 30}}));
    EXPECT_TRUE(Carnival::giftsFor(0, 4).empty());
    EXPECT_TRUE(Carnival::giftsFor(4, 6).empty());
    EXPECT_TRUE(Carnival::giftsFor(3, 5).empty());

    // A coin entry is ticket number 1: the third row, on the route.
    Carnival* c = returnToRoute(6, 0, true, 5);
    EXPECT_EQ(c->ticketNum, 1);
    seconds(2.45);
    EXPECT_EQ(awarded(c), (std::map<int, int>{{2, 1}, {3, 1}, {7, 10}}));
    EXPECT_EQ(image(c->giftBoxes[1]), "jiannianhua/shouye/lihekai_2.png");
    EXPECT_EQ(image(c->giftBoxes[0]), "jiannianhua/shouye/lihekai_1.png") << "opened on an earlier visit";
}

// A lost level 4 leaves the position at 4 with nodes 1 to 3 cleared, and touches are free at once
// because no win sequence runs.
TEST_F(Route, ALossKeepsThePositionAndOffersTheRetry) {
    Carnival* c = returnToRoute(4, 2, false, 4);
    EXPECT_EQ(c->routeLevel, 4);
    EXPECT_EQ(store().getInt("carnival-level"), 4);
    EXPECT_FALSE(c->showGiftIntro);
    EXPECT_FALSE(c->touchBlocker->isTouchEnabled());
    EXPECT_EQ(image(c->giftBoxes[0]), "jiannianhua/shouye/lihe_1.png") << "shown closed again until position 5";
    EXPECT_EQ(c->playButton->getNormalImage(), "jiannianhua/shouye/retry20.png");
    EXPECT_EQ(c->playButton->getContentSize(), Size(254, 112));
    EXPECT_EQ(c->tipMarker->getPosition(), above(c, 4));
    EXPECT_TRUE(c->tipMarker->isVisible());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(image(c->levelNodes[i - 1]), format("jiannianhua/shouye/guanka_clear_%d.png", i));
    // With a video ready, the free retry stands beside the paid one.
    ASSERT_NE(c->retryButton, nullptr);
    EXPECT_EQ(c->retryButton->getName(), "retryFree");
    EXPECT_EQ(c->retryButton->getPosition(), Vec2(160, -489.5f));
    // The paid button moves from the middle to -130 to make room for the free one at 160; without
    // a video it stays at 0.
    EXPECT_FLOAT_EQ(c->playButton->getPositionX(), -130);

    tap(c->retryButton);
    EXPECT_TRUE(SDKUtil::getInstance()->videoPending());
    EXPECT_EQ(SDKUtil::getInstance()->videoType, 15);
    // The level starts when the video is reported watched, not on the tap. The type number 15 ties
    // that report to this button.
    watched(15);
    EXPECT_TRUE(sent("bonus", "Carnival_video_retry"));
    EXPECT_TRUE(Carnival::m_isPlay);
    EXPECT_EQ(Carnival::g_curLevel, 4);
    EXPECT_EQ(nextScene(), "GameScene");
}

TEST_F(Route, NoVideoNoFreeRetry) {
    settings.videoAvailable = false;
    // install() runs after the setting has changed and before the route opens, because the free
    // retry is decided while the route is built.
    install();
    Carnival* c = returnToRoute(2, 2, false, 2);
    EXPECT_EQ(c->retryButton, nullptr);
    EXPECT_FLOAT_EQ(c->playButton->getPositionX(), 0);
    // Another screen's video is not the retry's.
    watched(16);
    EXPECT_EQ(runningSceneName(), "Carnival");
}

// Position 9 lies past the last level, so there is nothing left to play and the play button is
// hidden. The last box still opens, with the row for ticket number 3.
TEST_F(Route, WinningLevelEightFinishesTheRoute) {
    Carnival* c = returnToRoute(9, 2, true, 8);
    EXPECT_FALSE(c->playButton->isVisible());
    EXPECT_EQ(image(c->giftBoxes[2]), "jiannianhua/shouye/lihe_3.png");
    seconds(2.45);
    EXPECT_EQ(awarded(c), (std::map<int, int>{{1, 1}, {2, 1}, {6, 1}, {7, 15}, {8, 30}}));
    EXPECT_EQ(image(c->giftBoxes[2]), "jiannianhua/shouye/lihekai_3.png");
    EXPECT_EQ(image(c->levelNodes[7]), "jiannianhua/shouye/guanka_clear_8.png");
    // Claimed, the close button leads straight to the map.
    seconds(1.5);
    tap(childOf<RewardLayer>(c)->claimButton);
    seconds(3);
    // The 15 of gift id 7 are coins, added to the 20 in stock when the popup is claimed.
    EXPECT_EQ(stock().coin, 20 + 15);
    tap("Button_2_0");
    // The run flag is still to be cleared, but at position 9 nothing can be lost by leaving, so no
    // question is asked.
    EXPECT_EQ(childOf<CarnivalExitLayer>(c), nullptr);
    EXPECT_EQ(nextScene(), "LevelScene");
    EXPECT_FALSE(Carnival::m_isPlay) << "the map ends the run";
}

// The reset outranks a run: the route is entered after a lost level 5 with one ticket stored, yet
// it drops the position and both flags and shows the fresh state. ticketNum is then 3 and not 4,
// because no ticket of the new day has been spent.
TEST_F(Route, ANewDayGivesThreeTicketsAndEndsARunInProgress) {
    // Yesterday the day's last ticket was left; a run is still in progress.
    store().setInt("JiaNianHua_Last_Date", TimeRecorder::getCurrentDateCode() - 1);
    Carnival* c = returnToRoute(5, 1, false, 5);
    EXPECT_EQ(store().getInt("JiaNianHua_Last_Date"), TimeRecorder::getCurrentDateCode());
    EXPECT_EQ(store().getInt("carnival-ticket"), 3);
    EXPECT_EQ(store().getInt("carnival-level"), 1);
    EXPECT_FALSE(Carnival::m_isPlay);
    EXPECT_FALSE(Carnival::m_playNext);
    EXPECT_TRUE(logged("a new day began during a run"));
    // The fresh state: three tickets, level 1, the intro, no retry.
    EXPECT_EQ(c->ticketNum, 3);
    EXPECT_EQ(text(c->ticketLabel), "x3");
    EXPECT_EQ(c->routeLevel, 1);
    EXPECT_TRUE(c->showGiftIntro);
    EXPECT_EQ(c->playButton->getNormalImage(), "jiannianhua/shouye/btn_play.png");
    EXPECT_EQ(c->retryButton, nullptr);

    // Without a run the new day only refills the tickets.
    store().setInt("JiaNianHua_Last_Date", TimeRecorder::getCurrentDateCode() - 1);
    store().setInt("carnival-ticket", 0);
    // The first half wrote the very message whose absence is checked below, so the log has to be
    // emptied.
    clearLog();
    c = openRoute();
    EXPECT_EQ(text(c->ticketLabel), "x3");
    EXPECT_FALSE(logged("a new day began during a run"));
}

TEST_F(Route, TheCountdownStopsAtMidnight) {
    // 3661 s is one hour, one minute and one second. A full day reads 24:00:00 rather than
    // wrapping to zero, and a negative count is held at zero.
    EXPECT_EQ(Carnival::countdownText(3661), "01:01:01");
    EXPECT_EQ(Carnival::countdownText(86400), "24:00:00");
    EXPECT_EQ(Carnival::countdownText(0), "00:00:00");
    EXPECT_EQ(Carnival::countdownText(-61), "00:00:00");

    // The clock is set before the route opens because the countdown takes its starting value then:
    // 23:59:58 leaves two seconds.
    setWallClock(2026, 3, 10, 23, 59, 58);
    Carnival* c = openRoute();
    EXPECT_EQ(text(c->countdownLabel), "00:00:02");
    seconds(1.02);
    EXPECT_EQ(text(c->countdownLabel), "00:00:01");
    // Five more seconds run well past midnight; both the text and secondsLeft must stop at 0 and
    // not go negative.
    seconds(5);
    EXPECT_EQ(text(c->countdownLabel), "00:00:00");
    EXPECT_EQ(c->secondsLeft, 0);
}

// The image name carries the ticket number and then the box number. With no run and no ticket, box
// 1 gives tip_0_1.
TEST_F(Route, ABoxShowsWhatItHoldsForTheTicketNumber) {
    store().setInt("carnival-ticket", 0);
    Carnival* c = openRoute();
    seconds(3);
    tap(c->giftBoxes[0]);
    ASSERT_NE(c->giftTip, nullptr);
    EXPECT_EQ(c->giftTip->getImageName(), "jiannianhua/shouye/tip_0_1.png") << "no ticket outside a run";
    EXPECT_EQ(c->giftTip->getPosition(), c->giftBoxes[0]->getPosition() + Vec2(-30, 80));
    EXPECT_EQ(c->giftTip->getLocalZOrder(), 1000);
    // Tapping another box replaces the tip, and the offset changes with the box: 30 to the left
    // for the first, 180 to the right for the third.
    tap(c->giftBoxes[2]);
    EXPECT_EQ(c->giftTip->getImageName(), "jiannianhua/shouye/tip_0_3.png");
    EXPECT_EQ(c->giftTip->getPosition(), c->giftBoxes[2]->getPosition() + Vec2(180, 80));
    // A touch elsewhere takes it away.
    tapAt(Vec2(360, 700));
    EXPECT_EQ(c->giftTip, nullptr);
    EXPECT_EQ(named("giftTip"), nullptr);

    // One stored ticket makes ticket number 2 within a run, so box 2 shows tip_2_2.
    c = returnToRoute(2, 1, false, 2);
    tap(c->giftBoxes[1]);
    EXPECT_EQ(c->giftTip->getImageName(), "jiannianhua/shouye/tip_2_2.png");
}

// The label chases the stock in steps. From 100 to 1400 the gap is 1300, so one step gives 300;
// from 40 to 52 the gap is 12, so one step gives 45, and the 7 left are closed in the next.
TEST_F(Route, TheCoinBarRollsUpAndOpensTheShop) {
    stock().coin = 100;
    Carnival* c = openRoute();
    EXPECT_EQ(c->coinLabel->getString(), "100");
    stock().coin = 1400;
    seconds(0.06);
    EXPECT_EQ(c->coinLabel->getString(), "300") << "a gap above 1000 rises by 200";
    stock().coin = 40;
    seconds(0.06);
    EXPECT_EQ(c->coinLabel->getString(), "40") << "a drop at once";
    stock().coin = 52;
    seconds(0.06);
    EXPECT_EQ(c->coinLabel->getString(), "45") << "a gap above 10 rises by 5";
    seconds(0.06);
    EXPECT_EQ(c->coinLabel->getString(), "52");
    seconds(3);
    tap(c->coinBar);
    auto* shop = childOf<ShopLayer>(c);
    ASSERT_NE(shop, nullptr);
    // The coin bar opens the shop at z 500, while a play button that cannot be paid opens it at
    // 100.
    EXPECT_EQ(shop->getLocalZOrder(), 500);
    EXPECT_EQ(shop->getTag(), 10002);
}

TEST_F(Route, CloseOutsideARunGoesToTheMap) {
    Carnival* c = openRoute();
    seconds(3);
    tap("Button_2_0");
    EXPECT_EQ(childOf<CarnivalExitLayer>(c), nullptr);
    // The play button does nothing once the way to the map has begun.
    tap(c->playButton);
    // The second argument is the value returned when the key is absent, so the check holds whether
    // or not the count was stored.
    EXPECT_EQ(store().getInt("carnival-ticket", 3), 3);
    EXPECT_FALSE(Carnival::m_isPlay);
    EXPECT_EQ(nextScene(), "LevelScene");
}

// A lost run at position 4 could still be continued, so the close button asks. The two answers are
// tried in turn on the same route, which works because staying must change nothing.
TEST_F(Route, ExitInARunAsksFirst) {
    stock().coin = 25;
    Carnival* c = returnToRoute(4, 2, false, 4);
    tap("Button_2_0");
    auto* exitLayer = childOf<CarnivalExitLayer>(c);
    ASSERT_NE(exitLayer, nullptr);
    EXPECT_EQ(exitLayer->getLocalZOrder(), 100);
    seconds(0.5);
    // Stay: the run, its position and the route are as they were.
    tap(named("Button_3"));
    EXPECT_EQ(childOf<CarnivalExitLayer>(c), nullptr);
    EXPECT_TRUE(Carnival::m_isPlay);
    EXPECT_EQ(store().getInt("carnival-level"), 4);
    EXPECT_EQ(runningSceneName(), "Carnival");
    // A scene change begun by mistake would need some time to show, so the scene's name is read
    // again a second later.
    seconds(1);
    EXPECT_EQ(runningSceneName(), "Carnival");

    // Quit: position 1 and the map; the ticket and coins stay spent.
    tap("Button_2_0");
    seconds(0.5);
    tap(named("Button_1"));
    EXPECT_EQ(store().getInt("carnival-level"), 1);
    EXPECT_EQ(store().getInt("carnival-ticket"), 2);
    EXPECT_EQ(stock().coin, 25);
    EXPECT_EQ(nextScene(), "LevelScene");
    EXPECT_FALSE(Carnival::m_isPlay);
}

// The first tap takes 20 of the 45 coins and starts the way out. The later taps and the video
// report must neither charge again, which would leave 5, nor start a second change of scene.
TEST_F(Route, APaidRetryLeavesOnceWhateverIsTappedNext) {
    stock().coin = 45;
    Carnival* c = returnToRoute(3, 1, false, 3);
    tap(c->playButton);
    EXPECT_EQ(stock().coin, 25);
    // During the iris: the close, the play button again and a watched retry video do nothing.
    tap("Button_2_0");
    EXPECT_EQ(childOf<CarnivalExitLayer>(c), nullptr);
    tap(c->playButton);
    EXPECT_EQ(stock().coin, 25);
    watched(15);
    EXPECT_FALSE(sent("bonus", "Carnival_video_retry"));
    // This message would show that something had tried to leave again, even if the scene reached
    // in the end was the right one.
    EXPECT_FALSE(logged("the iris is already closing"));
    EXPECT_EQ(nextScene(), "GameScene");
}

} // namespace
