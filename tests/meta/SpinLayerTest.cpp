// The lucky wheel: the draw from the game's one random source, the turns that
// end on the prize, paying with a ticket or coins, the hourly video spin and
// its countdown on the wall clock, the map's wheel number, and what follows
// the wheel when it goes.
#include "MapPopupFixture.h"
#include "bridge/SDKUtil.h"
#include "core/GoodsType.h"
#include "core/PropSystem.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/SpinLayer.h"
#include <cmath>
#include <set>

using namespace eng;

namespace {

// Opens the wheel over a host node, starts spins by tap or by a direct call, runs the clock until
// the award popup appears, and compares the prize with the drawn segment. The stored tickets and
// the time of the last video spin have to be in place before open(), because the wheel works out
// its tickets and its free spin while it is being built. Coins are looked at when the button is
// tapped, so a test may change them on an open wheel. The store, the coins and the random source
// are shared by all wheels, so tests set the values they depend on.
class Wheel : public test::MapPopupTest {
protected:
    SpinLayer* open(Node* host) {
        auto* s = SpinLayer::create();
        EXPECT_NE(s, nullptr);
        if (s) host->addChild(s, 500, 10001);
        frames(1);
        return s;
    }
    // The last video spin, `minutes` before noon today.
    void videoSpinAgo(int minutes) {
        store().setInt("Spin_Reward_Last_Date", 2026069);
        // The time is kept as seconds since midnight: 20 minutes ago is 43200 - 1200 = 42000. The
        // value stays within the day for up to 720 minutes.
        store().setInt("Spin_Reward_Last_Time", 12 * 3600 - minutes * 60);
    }
    // Runs the spin to its end and returns the award popup over the wheel.
    RewardLayer* spinToTheEnd(SpinLayer* s) {
        // Long enough for a whole spin counted from its start. Without a popup the result is null,
        // so callers check it.
        seconds(3.7);
        return award(s);
    }
    void claimAward(SpinLayer* s) {
        RewardLayer* r = award(s);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(r, nullptr);
        seconds(1.3);
        tap(r->claimButton);
        // Waits until the popup is really gone, so that the caller's next tap meets the wheel and
        // not the popup.
        ASSERT_TRUE(runUntil([&] { return award(s) == nullptr; }));
    }
    // How far apart two angles are, the short way round.
    static double apart(double a, double b) {
        // Whole turns drop out first, then the shorter way is taken: 359 and 1 differ by 358, and
        // the answer is min(358, 2) = 2.
        double d = std::fmod(std::fabs(a - b), 360.0);
        return std::min(d, 360 - d);
    }
};

TEST(WheelSegments, TheDrawListHoldsEachSegmentAsOftenAsItsWeight) {
    int total = 0;
    for (auto& s : SpinLayer::kWheel) total += s.weight;
    // A draw is a number from 0 to 99, so the weights must add up to 100 for each number to have a
    // segment.
    EXPECT_EQ(total, 100);
    // Checking both ends of each run pins its borders. Segment 1 runs from 10 to 44, which is 35
    // numbers and so a weight of 35.
    struct Range { int first, last, index; } ranges[] = {
        {0, 9, 0}, {10, 44, 1}, {45, 54, 2}, {55, 62, 3}, {63, 77, 4}, {78, 84, 5}, {85, 94, 6}, {95, 99, 7},
    };
    for (auto& r : ranges) {
        EXPECT_EQ(SpinLayer::segmentAt(r.first), r.index) << r.first;
        EXPECT_EQ(SpinLayer::segmentAt(r.last), r.index) << r.last;
    }
    EXPECT_EQ(SpinLayer::kWheel[1].goods, GoodsType::UnlimitedLifeMinutes);
    EXPECT_EQ(SpinLayer::kWheel[1].amount, 30);
    EXPECT_EQ(SpinLayer::kWheel[7].goods, GoodsType::Coin);
    EXPECT_EQ(SpinLayer::kWheel[7].amount, 50);
}

TEST_F(Wheel, SeededDrawsFollowTheWeightsAndKeepTheSourceGoing) {
    SpinLayer* s = open(map());
    ASSERT_NE(s, nullptr);

    // One draw takes one number from the game's source and leaves it running on.
    Random::instance().seed(42);
    // These two values are what the source yields after the seed: the draw itself, and the number
    // that must follow it.
    int first = Random::instance().range(0, 99);
    int second = Random::instance().next();
    Random::instance().seed(42);
    clearLog();
    s->doResult();
    EXPECT_EQ(s->resultIndex, SpinLayer::segmentAt(first));
    EXPECT_TRUE(logged("num: " + std::to_string(first) + ", index: " + std::to_string(s->resultIndex)));
    // Fails if doResult takes more than one number or seeds the source again, either of which
    // would shift later random events in the game.
    EXPECT_EQ(Random::instance().next(), second);

    // The same seed gives the same draws; the counts follow the weights.
    auto draws = [&](uint64_t seed) {
        Random::instance().seed(seed);
        std::vector<int> counts(SpinLayer::kSegments, 0);
        // With 20000 draws one percent is 200 of them, so a count divided by 200 reads as a
        // percentage. For a weight of 35 that means about 7000 hits, give or take 300.
        for (int i = 0; i < 20000; ++i) {
            s->doResult();
            ++counts[s->resultIndex];
        }
        return counts;
    };
    std::vector<int> counts = draws(7);
    EXPECT_EQ(draws(7), counts);
    for (int i = 0; i < SpinLayer::kSegments; ++i)
        EXPECT_NEAR(counts[i] / 200.0, SpinLayer::kWheel[i].weight, 1.5) << "segment " << i;
}

TEST_F(Wheel, ThePointerComesToRestOnThePrize) {
    // No ticket and no coins: spin() is called directly and takes no payment, which belongs to the
    // tap on the button.
    store().setInt("spin-ticket-num", 0);
    PropSystem::getInstance()->coin = 0;
    SpinLayer* s = open(map());
    ASSERT_NE(s, nullptr);
    std::set<int> seen;
    // Tries seeds in turn until all eight segments have come up, with a limit so that a segment
    // that cannot be reached ends the loop.
    for (uint64_t seed = 1; seen.size() < 8 && seed < 200; ++seed) {
        Random::instance().seed(seed);
        seconds(0.3);  // the sway has turned the wheel a little
        s->spin();
        // Both buttons are locked while the wheel turns, so a spin can be neither doubled nor left
        // halfway. They come back with the award.
        EXPECT_FALSE(s->spinButton->isEnabled());
        EXPECT_FALSE(s->closeButton->isTouchEnabled());
        seconds(3.0);
        EXPECT_EQ(award(s), nullptr) << "the pointer still turns";
        RewardLayer* r = spinToTheEnd(s);
        ASSERT_NE(r, nullptr);
        const auto& prize = SpinLayer::kWheel[s->resultIndex];
        EXPECT_EQ(r->goods, (std::map<int, int>{{prize.goods, prize.amount}}));
        // Pointer and wheel both turn, so what counts is the angle between them. Segments are 45
        // degrees apart: segment 2 needs 90, and a difference of 1890 is the same place after five
        // full turns.
        EXPECT_LT(apart(s->pointer->getRotation() - s->wheel->getRotation(), 45.0 * s->resultIndex), 1e-3)
            << "segment " << s->resultIndex;
        EXPECT_TRUE(s->spinButton->isEnabled());
        EXPECT_TRUE(s->closeButton->isTouchEnabled());
        seen.insert(s->resultIndex);
        // The popup has to go before the next round, which expects to find none while the pointer
        // is still turning.
        r->removeFromParent();
        frames(1);
    }
    EXPECT_EQ(seen.size(), 8u);
    // The sway does not start again after a spin.
    float rest = s->wheel->getRotation();
    seconds(2);
    EXPECT_FLOAT_EQ(s->wheel->getRotation(), rest);
}

TEST_F(Wheel, OneTicketThenThirtyCoinsThenTheShop) {
    // The free spin is not due 20 minutes after the last one, which leaves the ticket and the
    // coins as the ways to pay.
    videoSpinAgo(20);
    PropSystem::getInstance()->coin = 59;
    LevelScene* m = map();
    SpinLayer* s = open(m);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->tickets, 1);  // none stored: one
    EXPECT_EQ(s->ticketLabel->getString(), "1");
    EXPECT_EQ(s->spinButton->getNormalImage(), "ui/spin/star_piao.png");

    tap(s->spinButton);
    // The ticket is taken at the tap and not when the wheel stops. The default of -1 tells a
    // stored 0 from a missing value.
    EXPECT_EQ(store().getInt("spin-ticket-num", -1), 0);
    EXPECT_EQ(s->ticketLabel->getString(), "");
    // Without tickets the button changes its pictures for all three states, so the next tap is
    // seen to cost coins.
    EXPECT_EQ(s->spinButton->getNormalImage(), "ui/spin/btn_start30_1.png");
    EXPECT_EQ(s->spinButton->getPressedImage(), "ui/spin/btn_start30.png");
    EXPECT_EQ(s->spinButton->getDisabledImage(), "ui/spin/btn_start30_2.png");
    EXPECT_EQ(PropSystem::getInstance()->coin, 59);
    EXPECT_NE(spinToTheEnd(s), nullptr);
    claimAward(s);
    int coins = PropSystem::getInstance()->coin;  // the prize may have been coins

    tap(s->spinButton);
    // The price comes off at the tap, in memory, in the store and on the label alike.
    EXPECT_EQ(PropSystem::getInstance()->coin, coins - 30);
    EXPECT_EQ(store().getInt("coin"), coins - 30);
    EXPECT_EQ(named<Label>(s, "BitmapFontLabel_1")->getString(), std::to_string(coins - 30));
    EXPECT_NE(spinToTheEnd(s), nullptr);
    claimAward(s);

    // 29 coins and no ticket: the coin shop over the wheel, on the map.
    PropSystem::getInstance()->coin = 29;
    tap(s->spinButton);
    // The shop is a child of the map and not of the wheel. Its order of 501 puts it just above the
    // wheel's 500.
    Node* shop = m->getChildByName("ShopLayer");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 501);
    EXPECT_EQ(shop->getTag(), 10001);
    EXPECT_EQ(PropSystem::getInstance()->coin, 29);
    EXPECT_TRUE(s->spinButton->isEnabled()) << "no spin";
    EXPECT_EQ(s->getParent(), m);
}

TEST_F(Wheel, TheVideoSpinComesOnceAnHour) {
    struct Case {
        int minutesAgo;  // -1: never
        bool due;
        const char* text;
    } cases[] = {{-1, true, nullptr}, {20, false, "40:00"}, {59, false, "01:00"}, {60, true, nullptr}, {300, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutesAgo);
        // Starts from a fresh store, so that a time written by one case cannot reach the next.
        store().openMemory();
        if (c.minutesAgo >= 0) videoSpinAgo(c.minutesAgo);
        SpinLayer* s = open(map());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->freeReady, c.due);
        EXPECT_EQ(s->videoButton->isEnabled(), c.due);
        EXPECT_EQ(s->countdownText->isVisible(), !c.due);
        if (c.text) {
            EXPECT_EQ(s->countdownText->getString(), c.text);
        }
    }

    // The countdown ticks each second; at zero the video button comes on.
    store().openMemory();
    store().setInt("Spin_Reward_Last_Date", 2026069);
    // 3597 seconds have gone by, so three of the 3600 are left.
    store().setInt("Spin_Reward_Last_Time", 12 * 3600 - 3597);
    SpinLayer* s = open(map());
    EXPECT_EQ(s->countdownText->getString(), "00:03");
    seconds(1);
    EXPECT_EQ(s->countdownText->getString(), "00:02");
    seconds(2);
    EXPECT_EQ(s->countdownText->getString(), "00:00");
    // Reaching 00:00 is not enough: the button comes on with the tick after it.
    EXPECT_FALSE(s->videoButton->isEnabled());
    seconds(1);
    EXPECT_FALSE(s->countdownText->isVisible());
    EXPECT_TRUE(s->videoButton->isEnabled());
    EXPECT_FALSE(s->freeReady) << "stays as it was at opening";
}

TEST_F(Wheel, AWatchedVideoSpinsForFreeAndStartsTheHour) {
    auto* sdk = SDKUtil::getInstance();
    // Two tickets are in hand to show that a free spin leaves them alone.
    store().setInt("spin-ticket-num", 2);
    store().setBool("first-spin", false);
    SpinLayer* s = open(map());
    ASSERT_TRUE(s->videoButton->isEnabled());
    int coins = PropSystem::getInstance()->coin;
    tap(s->videoButton);
    EXPECT_EQ(sdk->videoType, SpinLayer::kVideo);
    // The tap just asks for the video. The reported result is what starts the wheel and the new
    // hour.
    sdk->getVideoResult(1);
    frames(1);
    EXPECT_FALSE(s->freeReady);
    EXPECT_TRUE(store().getBool("first-spin", false));
    EXPECT_EQ(store().getInt("Spin_Reward_Last_Date"), 2026069);
    // The clock runs on during the frames above, so the stored second may be one off.
    EXPECT_NEAR(store().getInt("Spin_Reward_Last_Time"), 12 * 3600, 1);
    EXPECT_TRUE(s->countdownText->isVisible());
    // The text stays at 00:00 until the first tick, which then shows 59:59.
    EXPECT_EQ(s->countdownText->getString(), "00:00");
    EXPECT_FALSE(s->spinButton->isEnabled()) << "the wheel turns";
    seconds(1);
    EXPECT_EQ(s->countdownText->getString(), "59:59");
    EXPECT_NE(spinToTheEnd(s), nullptr);
    EXPECT_FALSE(s->videoButton->isEnabled());
    EXPECT_EQ(store().getInt("spin-ticket-num"), 2);
    EXPECT_EQ(PropSystem::getInstance()->coin, coins);
}

TEST_F(Wheel, ATicketSpinRewritesTheMapsWheelNumber) {
    struct Case {
        int tickets;
        int minutesAgo;  // of the last video spin; -1 never
        bool dotShown;
        // The number is the tickets left plus one for a video spin that is due: 3 tickets without
        // an earlier video give 2 + 1 = 3, and with one 20 minutes ago 2 + 0 = 2. When the sum is
        // 0 the dot is hidden and its old text, 9, stays.
        const char* number;
    } cases[] = {{1, -1, true, "1"}, {1, 20, false, "9"}, {3, 20, true, "2"}, {3, -1, true, "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tickets) + " tickets, video " + std::to_string(c.minutesAgo));
        store().openMemory();
        store().setInt("spin-ticket-num", c.tickets);
        if (c.minutesAgo >= 0) videoSpinAgo(c.minutesAgo);
        LevelScene* m = map();
        // The label's parent is what gets shown or hidden, so the label needs a node of its own
        // around it.
        auto* dot = Node::create();
        m->addChild(dot, 5);
        m->spinCountLabel = Label::createWithTTF("9", "fonts/PoetsenOne-Regular.ttf", 30);
        dot->addChild(m->spinCountLabel);
        SpinLayer* s = open(m);
        tap(s->spinButton);
        EXPECT_EQ(dot->isVisible(), c.dotShown);
        EXPECT_EQ(m->spinCountLabel->getString(), c.number);
    }
    // Without the map the wheel spins all the same.
    store().openMemory();
    auto* host = Layer::create();
    scene()->addChild(host);
    // The wheel reaches the map through this pointer, and has to cope with null when there is no
    // map to update.
    LevelScene::myLevelScene = nullptr;
    SpinLayer* s = open(host);
    tap(s->spinButton);
    EXPECT_NE(spinToTheEnd(s), nullptr);
}

TEST_F(Wheel, LeavingFollowsAnAutomaticOpeningWhileTheMapRuns) {
    struct Case {
        const char* what;
        bool popLayer;
        bool sceneReplaced;
        bool opensPlay;
    } cases[] = {
        {"closed after the map opened it", true, false, true},
        {"closed after it was opened from the icon", false, false, false},
        {"the map's scene is replaced", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().openMemory();
        store().setInt("maxlevel", 6);
        // The references keep the map and the wheel readable after the scene that held them is
        // replaced.
        RefPtr<LevelScene> m = map();
        // Differs from the stored highest level, 6, so that a change of level shows that the play
        // popup was prepared.
        LevelScene::curLevel = 3;
        LevelScene::popLayer = c.popLayer;
        RefPtr<SpinLayer> s = open(m.get());
        if (c.sceneReplaced) {
            stage().replaceScene(Scene::create());
        } else {
            tap(named(s.get(), "Button_2"));
            EXPECT_EQ(s->getParent(), nullptr) << "closes at once";
        }
        frames(2);
        Node* play = m->getChildByTag(10000);
        EXPECT_EQ(play != nullptr, c.opensPlay);
        EXPECT_EQ(LevelScene::curLevel, c.opensPlay ? 6 : 3);
        // The flag is used up when the play popup opens. If the scene goes first, it stays set.
        EXPECT_EQ(LevelScene::popLayer, c.popLayer && !c.opensPlay);
    }
}

} // namespace
