// The two popups no flow of the game opens, built as they are and checked once:
// the weekly reward's tiers, claims, countdown and closing timeline, and the
// star tree's count.
#include "MapPopupFixture.h"
#include "core/PropSystem.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/TreeLayer.h"
#include "meta/WeekReward.h"

using namespace eng;

namespace {

// Puts the weekly reward and the star tree straight onto a scene and checks them against values
// written to the store beforehand. The order matters: the popups take their state from the store
// while they are built, so a key set after create() comes too late for that popup. The weekly
// tests add their popup to a map, because its claims, its closing and its play button act on
// LevelScene's static flags and on the map's children. Payment is read back from PropSystem and
// from the claim keys in the store.
class Unreached : public test::MapPopupTest {
protected:
    // The single frame after addChild lets the popup enter the scene without using up its opening
    // animation. Tests that tap its buttons therefore wait a second more first. A failed create()
    // is reported here and returned as null, so the caller has to check.
    WeekReward* openWeek(Node* host) {
        auto* w = WeekReward::create();
        EXPECT_NE(w, nullptr);
        if (w) host->addChild(w, 500);
        frames(1);
        return w;
    }
};

TEST_F(Unreached, AWeekTierIsReadyOnlyUntilItIsClaimed) {
    // A tier is ready when maxlevel is above its target and its claim key is not set. With week
    // level 10 the targets read 15 and 26, so maxlevel 15 is not enough and 16 is. With "24-work"
    // set they read 24 and 29 whatever the week level, so 24 fails and 25 passes.
    struct Case {
        bool fixed;  // "24-work"
        int weekLevel, maxLevel;
        bool claimed1, claimed2;
        bool ready1, ready2;
        const char* targets[2];
    } cases[] = {
        {false, 10, 15, false, false, false, false, {"15", "26"}},
        {false, 10, 16, false, false, true, false, {"15", "26"}},
        {false, 10, 27, false, false, true, true, {"15", "26"}},
        {false, 10, 27, true, false, false, true, {"15", "26"}},
        {false, 10, 27, true, true, false, false, {"15", "26"}},
        {true, 10, 24, false, false, false, false, {"24", "29"}},
        {true, 0, 25, false, false, true, false, {"24", "29"}},
        {true, 0, 30, false, true, true, false, {"24", "29"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxLevel) + (c.fixed ? " fixed" : " week"));
        // Starting from an empty store keeps the claims of one row from leaking into the next.
        store().openMemory();
        store().setBool("24-work", c.fixed);
        store().setInt("week-level", c.weekLevel);
        store().setInt("maxlevel", c.maxLevel);
        store().setBool("week-reward1", c.claimed1);
        store().setBool("week-reward2", c.claimed2);
        WeekReward* w = openWeek(map());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ready1, c.ready1);
        EXPECT_EQ(w->ready2, c.ready2);
        EXPECT_EQ(named<Text>(w, "Text_1_0")->getString(), c.targets[0]);
        EXPECT_EQ(named<Text>(w, "Text_1_1")->getString(), c.targets[1]);
        // The tick needs the claim and the level together: a claim key alone does not show it.
        EXPECT_EQ(named(w, "gou1_10_0_0")->isVisible(), c.claimed1 && w->reached1);
        EXPECT_EQ(named(w, "guang1")->isVisible(), c.ready1);
        EXPECT_EQ(named(w, "guang3")->isVisible(), c.ready2);
        EXPECT_EQ(named<Button>(w, "Button_2")->getNormalImage(),
                  c.ready1 || c.ready2 ? "bonus/btnget.png" : "bonus/btngo.png");
    }
}

TEST_F(Unreached, TheWeekTiersPayOnceThenThePlayButtonLeadsToTheLevel) {
    store().setInt("week-level", 0);
    store().setInt("maxlevel", 20);
    quietMap();
    auto* stock = PropSystem::getInstance();
    stock->coin = 100;
    stock->tool1 = 0;
    // Tier 2 leaves tool2 at 1 although it starts at -1, so the negative start must not be lost as
    // a plain subtraction from the gift.
    stock->tool2 = -1;
    LevelScene* m = map();
    // A stand-by node with the name "libao" lets the test see that claiming the last tier hides
    // that icon on the map.
    auto* gift = Node::create();
    m->addChild(gift, 5, "libao");
    RefPtr<WeekReward> w = openWeek(m);
    ASSERT_TRUE(w->ready1 && w->ready2);
    EXPECT_EQ(named<Text>(w.get(), "Text_1")->getString(), "00:00:00");
    seconds(1);

    auto* play = named<Button>(w.get(), "Button_2");
    // With both tiers ready one tap pays tier 1 only: 100 + 5 coins and one tool1. The button is
    // off while the gift is shown, which keeps a second tap from claiming tier 2 early.
    tap(play);
    EXPECT_TRUE(LevelScene::rewarding);
    EXPECT_FALSE(play->isTouchEnabled());
    EXPECT_EQ(stock->coin, 105);
    EXPECT_EQ(stock->tool1, 1);
    EXPECT_TRUE(store().getBool("week-reward1"));
    seconds(3.5);
    EXPECT_FALSE(LevelScene::rewarding);
    EXPECT_TRUE(play->isTouchEnabled());
    EXPECT_TRUE(named(w.get(), "gou1_10_0_0")->isVisible());
    EXPECT_EQ(play->getNormalImage(), "bonus/btnget.png") << "tier 2 is still ready";

    // The second tap pays tier 2: 105 + 20 = 125 coins, and tool1 goes from 1 to 2.
    tap(play);
    EXPECT_EQ(stock->coin, 125);
    EXPECT_EQ(stock->tool1, 2);
    EXPECT_EQ(stock->tool2, 1);
    EXPECT_FALSE(gift->isVisible());
    seconds(5);  // three presentations, then it closes by its timeline
    EXPECT_FALSE(LevelScene::rewarding);
    EXPECT_TRUE(store().getBool("week-reward2"));
    EXPECT_EQ(w->getParent(), nullptr);
    EXPECT_EQ(m->getChildByTag(10000), nullptr) << "closing after a claim does not start a level";
    EXPECT_EQ(store().getInt("week-time", -1), 0);
    // The date code is the year times 1000 plus the day of the year: day 69 of 2026 is March 10.
    EXPECT_EQ(store().getInt("WeekRecordDate"), 2026069);

    // Opened again: nothing is ready, nothing is paid, and the play button opens the level.
    LevelScene::popLayer = true;
    // Assigning to the RefPtr lets go of the first popup, and the claim keys left in the store are
    // what make this one open with nothing ready.
    w = openWeek(m);
    EXPECT_FALSE(w->ready1 || w->ready2);
    seconds(1);
    tap(named(w.get(), "Button_2"));
    EXPECT_EQ(stock->coin, 125);
    EXPECT_FALSE(LevelScene::popLayer);
    seconds(1);
    EXPECT_EQ(w->getParent(), nullptr);
    Node* level = m->getChildByTag(10000);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getName(), "PlayLayer");
    // The stored maxlevel is 20, which lies past the last level, so 8 is used.
    EXPECT_EQ(LevelScene::curLevel, 8) << "maxlevel kept within the eight levels";
}

// With maxlevel 4 only levels 1 to 3 are added up: 3 + 2 + 1 = 6. Counting level 4 as well would
// give 9.
TEST_F(Unreached, TheStarTreeCountsTheStarsOfTheLevelsPlayed) {
    store().setInt("maxlevel", 4);
    store().setInt("lv-star-1", 3);
    store().setInt("lv-star-2", 2);
    store().setInt("lv-star-3", 1);
    store().setInt("lv-star-4", 3);  // the level not won yet does not count
    auto* t = TreeLayer::create();
    ASSERT_NE(t, nullptr);
    scene()->addChild(t, 500);
    EXPECT_EQ(t->getName(), "TreeLayer");
    EXPECT_EQ(named<Label>(t, "starsLabel")->getString(), "6");
    EXPECT_EQ(named<Label>(t, "totalLabel")->getString(), "/180");
    Node* body = named(t, "tree_body");
    ASSERT_EQ(body->getChildren().size(), 1u);
    EXPECT_EQ(body->getChildren().front()->getPosition(), Vec2(145, 220));
}

} // namespace
