// The lives screen: the day's video allowance, five lives for coins or the
// coin shop, one life for a video (watched, failed, never answered), and the
// hand-over to the event invitation when it closes inside a level.
#include "MetaFixture.h"
#include "core/RewardLayer.h"
#include "meta/LifeLayer.h"
#include "engine/SkeletonNode.h"
#include "meta/ShopLayer.h"
#include <algorithm>

using namespace eng;

namespace {

// Each test opens the screen on a host node with open(), taps its buttons and then reads the
// store, the recorded calls and the host's children. Unless a test stores another value, the
// player starts with 2 lives, which the expected life counts build on.
class LivesScreen : public test::MetaTest {
protected:
    LifeLayer* open(Node* host) {
        auto* l = LifeLayer::create();
        EXPECT_NE(l, nullptr);
        if (l) host->addChild(l, 500, 10002);
        seconds(0.5);  // popped in
        return l;
    }
    Widget* button(LifeLayer* l, const char* name) { return named<Widget>(l, name); }
    // Gives the first award found among the node's children, or null, so tests use it both to
    // demand an award and to prove there is none.
    RewardLayer* award(Node* in) {
        auto r = childrenOf<RewardLayer>(in);
        return r.empty() ? nullptr : r.front();
    }
    // Claims the award shown on the lives screen and lets every popup go.
    void claim(LifeLayer* l) {
        // ASSERT_NE leaves only this helper, and the calling test goes on. Claiming also closes
        // the lives screen, so a test that reads the screen afterwards must hold it in a RefPtr.
        RewardLayer* r = award(l);
        ASSERT_NE(r, nullptr);
        seconds(1.5);
        tap(r->claimButton);
        seconds(3);
    }
    // Makes the event invitation hook record what it is asked for.
    void recordInvitations() {
        // The hook captures this fixture, so it may only be called while the test is running. It
        // returns a real node placed on the host, as a built invitation would be; the request flag
        // is expected to drop only when the hook is set.
        LevelScene::showEventInvitation = [this](Node* host, int z, int mode) -> Node* {
            invitations.push_back({host, z, mode});
            auto* n = Node::create();
            host->addChild(n, z);
            return n;
        };
    }
    // A level inside which the invitation may follow: no life, far enough, a ticket.
    GameScene* levelOutOfLives() {
        // All the conditions hold together here, so that a test can break just one and blame the
        // result on it. Level 46 is the lowest that qualifies: 45 is one of the refused cases.
        store().setInt("life", 0);
        store().setInt("maxlevel", 46);
        store().setInt("carnival-ticket", 1);
        sdk()->popJnhRequest = true;
        return level();
    }
    struct Invitation {
        Node* host;
        int z, mode;
    };
    // One entry for each call of the hook, in order; empty means no invitation was asked for.
    std::vector<Invitation> invitations;
};

TEST_F(LivesScreen, TheVideoAllowanceIsThreeADayAndTheButtonGoesWithoutIt) {
    struct Case {
        const char* what;
        int storedDate;  // day of March 2026 stored under "Life_Video_Last_Date", 0 none
        int storedNum;
        bool videoReady;
        int allowance;
        bool offered;
    };
    const Case cases[] = {
        {"first opening", 0, 0, true, 3, true},
        {"one left today", 10, 1, true, 1, true},
        {"none left today", 10, 0, true, 0, false},
        {"none left yesterday: a new day", 9, 0, true, 3, true},
        {"no video ready", 10, 2, false, 2, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both keys go first, so nothing leaks from the case before. With storedDate 0 they stay
        // absent, which is the first opening.
        store().remove("Life_Video_Last_Date");
        store().remove("Life_Video_Num");
        if (c.storedDate) {
            // The date is stored as year x 1000 + day of the year: 10 March 2026 is 2026000 + 31 +
            // 28 + 10 = 2026069. Day 9 gives 2026068, which differs from today and so brings the
            // allowance back to 3.
            store().setInt("Life_Video_Last_Date", 2026000 + 31 + 28 + c.storedDate);
            store().setInt("Life_Video_Num", c.storedNum);
        }
        settings.videoAvailable = c.videoReady;
        install();
        LifeLayer* l = open(map());
        EXPECT_EQ(l->videoNum, c.allowance);
        EXPECT_EQ(store().getInt("Life_Video_Last_Date", 0), 2026069) << "today, 10 March";
        EXPECT_EQ(store().getInt("Life_Video_Num", -1), c.allowance);
        Widget* video = button(l, "Button_3");
        // The offer needs both an allowance above 0 and a video that is ready. The last case still
        // has 2 left, yet shows no button and keeps its 2.
        EXPECT_EQ(video->isVisible(), c.offered);
        // Without the video the coin button stands in the middle.
        EXPECT_FLOAT_EQ(button(l, "Button_1")->getPositionX(), c.offered ? -140.f : 0.f);
        // The parent is the map, so the whole map goes with the screen and the next case starts on
        // a fresh one.
        l->getParent()->removeFromParent();
        frames(1);
    }
    EXPECT_TRUE(sent("bonus", "life_show"));
}

TEST_F(LivesScreen, TwentySevenCoinsBuyFiveLivesAndTheAwardClosesTheScreen) {
    stock()->coin = 27;
    LevelScene* m = map();
    LifeLayer* l = open(m);
    tap(button(l, "Button_1"));
    EXPECT_EQ(stock()->coin, 0);
    EXPECT_EQ(store().getInt("coin", -1), 0);
    EXPECT_TRUE(sent("bonus", "life_buy"));
    EXPECT_TRUE(played("music/get_life.mp3"));
    EXPECT_EQ(lastCall("FirebaselogEvent").args,
              (std::vector<host::JavaValue>{"spend_virtual_currency", "item_life", "coin", "27"}));
    RewardLayer* r = award(l);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getLocalZOrder(), 500);
    // Goods map an item number to an amount: item 9 is lives, here five of them.
    EXPECT_EQ(r->goods, (std::map<int, int>{{9, 5}}));
    EXPECT_TRUE(childrenOf<ShopLayer>(m).empty());

    // Claiming takes both layers off their parents; these references keep them alive for the
    // getParent() checks below.
    RefPtr<LifeLayer> keep = l;
    RefPtr<RewardLayer> keepAward = r;
    claim(l);
    // 2 lives plus 5 would be 7, but the count stops at the cap of 5.
    EXPECT_EQ(store().getInt("life", 0), 5);
    EXPECT_EQ(l->getParent(), nullptr) << "the award's callback closed the lives screen";
    EXPECT_EQ(r->getParent(), nullptr);
}

TEST_F(LivesScreen, ARefillAtTheCapStillCostsItsCoins) {
    store().setInt("life", 5);
    stock()->coin = 40;
    LifeLayer* l = open(map());
    tap(button(l, "Button_1"));
    claim(l);
    // The full price is taken although no life is gained: 40 - 27 = 13.
    EXPECT_EQ(stock()->coin, 13);
    EXPECT_EQ(store().getInt("life", 0), 5);
}

TEST_F(LivesScreen, ShortOfCoinsTheShopOpensAboveOnTheMapOrTheLevel) {
    // One coin below the price of 27.
    stock()->coin = 26;
    LevelScene* m = map();
    LifeLayer* l = open(m);
    tap(button(l, "Button_1"));
    auto shops = childrenOf<ShopLayer>(m);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->getLocalZOrder(), 500);
    EXPECT_EQ(shops[0]->getTag(), 10001);
    const auto& kids = m->getChildren();
    // Both layers have z-order 500, so only their order among the map's children decides which is
    // drawn on top.
    EXPECT_GT(std::find(kids.begin(), kids.end(), shops[0]) - kids.begin(), std::find(kids.begin(), kids.end(), l) - kids.begin())
        << "drawn above the lives screen";
    EXPECT_EQ(stock()->coin, 26);
    EXPECT_EQ(award(l), nullptr);
    EXPECT_NE(l->getParent(), nullptr) << "the lives screen stays";
    // The event marks the tap on the coin button, not a sale: it is sent here although no coin was
    // spent.
    EXPECT_TRUE(sent("bonus", "life_buy"));
    // The map has to be gone before the second half, because the shop goes to the map when there
    // is one.
    m->removeFromParent();
    frames(1);

    // No map: the level scene takes the shop.
    GameScene* g = level();
    LifeLayer* inLevel = open(g);
    tap(button(inLevel, "Button_1"));
    ASSERT_EQ(childrenOf<ShopLayer>(g).size(), 1u);
    EXPECT_EQ(childrenOf<ShopLayer>(g)[0]->getTag(), 10001);
}

TEST_F(LivesScreen, AWatchedVideoGivesOneLifeAndUsesOneOfTheDay) {
    LifeLayer* l = open(map());
    tap(button(l, "Button_3"));
    EXPECT_EQ(sdk()->videoType, 2);
    // Long enough for the video's answer to arrive; the allowance drops from 3 to 2 with a watched
    // video, not with the tap.
    seconds(2.1);
    EXPECT_EQ(l->videoNum, 2);
    EXPECT_EQ(store().getInt("Life_Video_Num", -1), 2);
    EXPECT_TRUE(sent("bonus", "life_video_success"));
    EXPECT_TRUE(played("music/get_life.mp3"));
    RewardLayer* r = award(l);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->goods, (std::map<int, int>{{9, 1}}));
    RefPtr<LifeLayer> keep = l;
    claim(l);
    EXPECT_EQ(store().getInt("life", 0), 3);
    EXPECT_EQ(l->getParent(), nullptr);
}

TEST_F(LivesScreen, AVideoNotWatchedOrNeverAnsweredGivesNothing) {
    for (auto answer : {host::HostSettings::VideoAnswer::Failure, host::HostSettings::VideoAnswer::None}) {
        SCOPED_TRACE(host::HostSettings::videoAnswerName(answer));
        settings.videoAnswer = answer;
        install();
        LifeLayer* l = open(map());
        tap(button(l, "Button_3"));
        // Well past the 2.1 seconds a watched video needs, so a missing award is not just a late
        // one.
        seconds(6);
        EXPECT_EQ(l->videoNum, 3);
        EXPECT_EQ(store().getInt("Life_Video_Num", -1), 3);
        EXPECT_EQ(award(l), nullptr);
        EXPECT_NE(l->getParent(), nullptr);
        EXPECT_EQ(store().getInt("life", 0), 2);
        l->getParent()->removeFromParent();
        frames(1);
    }
    EXPECT_FALSE(sent("bonus", "life_video_success"));
}

TEST_F(LivesScreen, AnotherScreensVideoIsNotItsOwn) {
    LifeLayer* l = open(map());
    // Type 1 is played while the lives screen is open, whereas its own videos are type 2. The
    // answer must neither give an award nor use up the allowance.
    sdk()->playVideo(nullptr, nullptr, 1);
    seconds(2.1);
    EXPECT_EQ(award(l), nullptr);
    EXPECT_EQ(l->videoNum, 3);
}

TEST_F(LivesScreen, ClosingInsideALevelOutOfLivesOpensTheInvitationOnce) {
    recordInvitations();
    GameScene* g = levelOutOfLives();
    LifeLayer* l = open(g);
    // The screen leaves its parent once the pop-out ends, and it is still read after that.
    RefPtr<LifeLayer> keep = l;
    Widget* close = button(l, "Button_2");
    tap(close);
    // A second tap during the pop-out changes nothing.
    tap(close);
    seconds(1);
    EXPECT_EQ(l->getParent(), nullptr);
    ASSERT_EQ(invitations.size(), 1u);
    EXPECT_EQ(invitations[0].host, g);
    EXPECT_EQ(invitations[0].z, 5000);
    EXPECT_EQ(invitations[0].mode, 2);
    // Opening the invitation uses up the request, so it is not shown a second time.
    EXPECT_FALSE(sdk()->popJnhRequest);
}

TEST_F(LivesScreen, NoInvitationWhenAnyConditionFails) {
    struct Case {
        const char* what;
        const char* key;
        int value;
        bool onMap;
    };
    const Case cases[] = {
        {"a life left", "life", 1, false},
        {"before level 46", "maxlevel", 45, false},
        {"no ticket", "carnival-ticket", 0, false},
        {"on the map", nullptr, 0, true},
    };
    recordInvitations();
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets every condition anew, which undoes the value the case before had changed.
        GameScene* g = levelOutOfLives();
        if (c.key) store().setInt(c.key, c.value);
        Node* host = g;
        if (c.onMap) {
            // The level stays alive and its conditions still hold; only the host differs, so this
            // case shows that the screen must stand on the level scene.
            host = map();
            // The map has had its popup of the visit, so it keeps the request too.
            LevelScene::popLayer = true;
        }
        LifeLayer* l = open(host);
        tap(button(l, "Button_2"));
        seconds(1);
        EXPECT_TRUE(invitations.empty());
        EXPECT_TRUE(sdk()->popJnhRequest);
        // In the map case host and g are two scenes and both must go; otherwise they are the same
        // node, removed once below.
        if (c.onMap) host->removeFromParent();
        g->removeFromParent();
        frames(1);
    }
}

TEST_F(LivesScreen, ClosingThroughAnAwardNeverOpensTheInvitation) {
    recordInvitations();
    GameScene* g = levelOutOfLives();
    // Enough for the 27 coins of a refill, so the screen closes through the award's callback
    // instead of Button_2.
    stock()->coin = 30;
    LifeLayer* l = open(g);
    RefPtr<LifeLayer> keep = l;
    tap(button(l, "Button_1"));
    claim(l);
    EXPECT_EQ(l->getParent(), nullptr);
    EXPECT_TRUE(invitations.empty());
    EXPECT_TRUE(sdk()->popJnhRequest);
}

TEST_F(LivesScreen, WithoutTheEventScreensTheCloseOnlySaysSo) {
    // Every condition for the invitation holds, but recordInvitations() is not called, so the hook
    // is left unset. The close then only logs, and the request stays pending.
    levelOutOfLives();
    LifeLayer* l = open(GameScene::myGameScene);
    tap(button(l, "Button_2"));
    seconds(1);
    EXPECT_TRUE(logged("the event invitation is not built yet"));
    EXPECT_TRUE(sdk()->popJnhRequest) << "the map may still show it later";
}

TEST_F(LivesScreen, AMissingSkeletonCostsOnlyTheAnimation) {
    LifeLayer* with = open(map());
    ASSERT_NE(with->liveAnim, nullptr);
    EXPECT_EQ(with->liveAnim->getParent(), with->getLayout());
    EXPECT_EQ(with->liveAnim->getLocalZOrder(), -1);
    EXPECT_EQ(with->liveAnim->getPosition(), Vec2(0, -100));
    EXPECT_EQ(with->liveAnim->getCurrentAnimation(0), "animation");
    // With the half second spent in open(), about 1.6 seconds have passed, and the opening
    // animation has given way to the second one on the same track.
    seconds(1.1);
    EXPECT_EQ(with->liveAnim->getCurrentAnimation(0), "animation2");

    // The cache must be emptied before the second screen is created, since that is when the
    // skeleton is looked up. Buying still has to work without it.
    SpinAnimation::getInstance()->destroy();
    stock()->coin = 27;
    LifeLayer* without = open(map());
    EXPECT_EQ(without->liveAnim, nullptr);
    EXPECT_TRUE(logged("LifeLayer: the skeleton live_exp is not in the cache"));
    tap(button(without, "Button_1"));
    EXPECT_NE(award(without), nullptr);
}

} // namespace
