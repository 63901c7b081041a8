// Which cells popcorn machines, bottles and cars may throw at, how many
// throws they make and how the throws of one call keep out of each other's way.
#include "BlockerGrid.h"
#include "EngineTest.h"
#include "board/ThrowRules.h"
#include "engine/Random.h"
#include <algorithm>

using test::BlockerGrid;
using Cell = ThrowRules::Cell;

namespace {
CellGrid::Blocker* thrower(BlockerGrid& g, int c, int r, int kind, int type, int level) {
    return g.putBlocker(g.obstacles, c, r, type, kind, level);
}
} // namespace

class ThrowRulesTest : public test::EngineTest {};

TEST_F(ThrowRulesTest, EachThrowerTakesOnlyTheCellsItMayThrowAt) {
    // bottom row: the thrower; above: one cell of each case
    //   (0,1) a plain 3     (1,1) a special    (2,1) a caged 4   (3,1) a 3 on a floor
    //   (4,1) a sugared 5   (5,1) a 3 being cleared (mark 3)      (6,1) a 3 at mark 0
    //   (7,1) a 3 just thrown (depth 8)        (8,1) a 3 chosen by a bottle (depth 6)
    //   (0,2) a sugar box
    auto make = [] {
        BlockerGrid g(CellGrid::parse({
            "9k1 .  . .  . . . . .",
            "3   s1 4c 3f 5 3 3 3 3",
            ".   .  . .  . . . . .",
        }));
        g.boxes[4][1]->sugared = true;
        g.clearMarks[5][1] = 3;
        g.clearMarks[6][1] = 0;
        g.depths[7][1] = ThrowRules::kThrownDepth;
        g.depths[8][1] = ThrowRules::kChosenDepth;
        return g;
    };
    auto cells = [](std::vector<Cell> v) {
        std::string s;
        for (Cell c : v) s += std::to_string(c.col) + "," + std::to_string(c.row) + " ";
        return s;
    };
    struct Case {
        const char* name;
        int kind, type;
        const char* expected;
    } cases[] = {
        {"popcorn machine", ThrowRules::Popcorn, 1, "0,1 3,1 4,1 6,1 8,1 "},
        {"colour bottle of 3", ThrowRules::Bottle, 3, "4,1 "},
        {"colour bottle of 5", ThrowRules::Bottle, 5, "0,1 3,1 6,1 8,1 "},
        {"jam bottle", ThrowRules::Bottle, ThrowRules::kJamType, "0,1 1,1 2,1 4,1 7,1 0,2 "},
        {"sugar bottle", ThrowRules::SugarBottle, 1, "0,1 3,1 6,1 7,1 "},
    };
    for (const Case& k : cases) {
        BlockerGrid g = make();
        thrower(g, 0, 0, k.kind, k.type, 4);
        EXPECT_EQ(cells(ThrowRules::candidates(g, 0, 0)), k.expected) << k.name;
    }
    BlockerGrid g = make();
    EXPECT_EQ(cells(ThrowRules::carCandidates(g)), "0,1 3,1 4,1 6,1 8,1 ");
}

TEST_F(ThrowRulesTest, PickTakesUpToThreeDifferentCellsByTheRandomSource) {
    std::vector<Cell> five = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    eng::Random::instance().seed(7);
    std::vector<Cell> picked = ThrowRules::pick(five);
    ASSERT_EQ(picked.size(), 3u);
    for (size_t i = 0; i < picked.size(); ++i)
        for (size_t j = i + 1; j < picked.size(); ++j) EXPECT_FALSE(picked[i] == picked[j]);
    // the same seed, the same picks: each is rand() modulo what is left
    eng::Random::instance().seed(7);
    std::vector<Cell> left = five;
    for (Cell c : picked) {
        size_t i = size_t(eng::rand()) % left.size();
        EXPECT_EQ(left[i], c);
        left.erase(left.begin() + long(i));
    }
    EXPECT_EQ(ThrowRules::pick({{2, 2}, {3, 3}}).size(), 2u);
    EXPECT_TRUE(ThrowRules::pick({}).empty());
}

TEST_F(ThrowRulesTest, OnlyArmedThrowersFireAndEachTakesItsChargeStepFirst) {
    BlockerGrid g(CellGrid::parse({
        "1 2 3 4 5",
        "2 3 4 5 1",
        ". . . . .",
    }));
    CellGrid::Blocker* idle = thrower(g, 0, 0, ThrowRules::Popcorn, 1, 3);
    EXPECT_FALSE(ThrowRules::spray(g));
    EXPECT_TRUE(g.log.empty());
    EXPECT_EQ(idle->level, 3);

    idle->level = 4;
    EXPECT_TRUE(ThrowRules::spray(g));
    ASSERT_EQ(g.log.size(), 4u);
    EXPECT_EQ(g.log[0], "charge@0,0");
    EXPECT_EQ(idle->level, 1);
    // three popcorn balls, each at depth 8, on three different cells
    int balls = 0;
    for (int c = 0; c < 5; ++c)
        for (int r = 1; r < 3; ++r)
            if (g.boxes[c][r]->type == 9 && g.boxes[c][r]->kind == 2) {
                ++balls;
                EXPECT_EQ(g.depths[c][r], ThrowRules::kThrownDepth);
            }
    EXPECT_EQ(balls, 3);
}

TEST_F(ThrowRulesTest, ThrowersOfOneCallNeverPickTheSameCell) {
    // four plain pieces for two machines and a colour bottle: the first
    // machine takes three, the second the one left, the bottle none
    BlockerGrid g(CellGrid::parse({
        "1 2 3 4",
        ". . . .",
    }));
    thrower(g, 0, 0, ThrowRules::Popcorn, 1, 4);
    thrower(g, 1, 0, ThrowRules::Popcorn, 1, 4);
    thrower(g, 2, 0, ThrowRules::Bottle, 6, 4);
    thrower(g, 3, 0, ThrowRules::Popcorn, 1, 2);
    EXPECT_TRUE(ThrowRules::spray(g));
    std::vector<std::string> expectedOrder = {"charge@0,0", "throw", "throw", "throw", "charge@1,0", "throw",
                                              "charge@2,0"};
    ASSERT_EQ(g.log.size(), expectedOrder.size());
    for (size_t i = 0; i < g.log.size(); ++i) EXPECT_EQ(g.log[i].rfind(expectedOrder[i], 0), 0u) << g.log[i];
    std::vector<std::string> targets;
    for (const std::string& e : g.log)
        if (e.rfind("throw", 0) == 0) targets.push_back(e.substr(e.find('>') + 1));
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<std::string>{"0,1", "1,1", "2,1", "3,1"}));
    // the unarmed machine only waits
    EXPECT_EQ(g.obstacles[3][0]->level, 2);
}

TEST_F(ThrowRulesTest, AJamOrSugarBottleSkipsACellAnotherBottleHasChosen) {
    BlockerGrid g(CellGrid::parse({
        "1 2",
        ". .",
    }));
    thrower(g, 0, 0, ThrowRules::Bottle, ThrowRules::kJamType, 4);
    thrower(g, 1, 0, ThrowRules::Bottle, ThrowRules::kJamType, 4);
    ThrowRules::spray(g);
    int throws = 0;
    for (const std::string& e : g.log) throws += e.rfind("throw", 0) == 0;
    EXPECT_EQ(throws, 2);  // the first takes both, the second finds nothing but still fires
    EXPECT_EQ(g.log.back(), "charge@1,0");
}

TEST_F(ThrowRulesTest, ACarThrowsOnlyWhenChargedAndEveryCarTakesItsChargeStep) {
    BlockerGrid g(CellGrid::parse({
        "1 2 3 4",
        ". . . .",
    }));
    CellGrid::Blocker* a = thrower(g, 0, 0, ThrowRules::Car, 1, 1);
    CellGrid::Blocker* b = thrower(g, 1, 0, ThrowRules::Car, 1, 2);
    ThrowRules::CarResult res = ThrowRules::cars(g);
    EXPECT_EQ(res.charged, 1);
    EXPECT_EQ(res.thrown, 3);
    EXPECT_EQ(a->level, 2);
    EXPECT_EQ(b->level, 0);
    ASSERT_EQ(g.log.size(), 5u);
    EXPECT_EQ(g.log[0], "car@0,0");
    EXPECT_EQ(g.log[1].rfind("first@1,0>", 0), 0u);
    EXPECT_EQ(g.log[2].rfind("box@1,0>", 0), 0u);
    EXPECT_EQ(g.log[3].rfind("box@1,0>", 0), 0u);
    EXPECT_EQ(g.log[4], "car@1,0");

    // next turn the first car is charged: one plain piece is left for it
    g.log.clear();
    res = ThrowRules::cars(g);
    EXPECT_EQ(res.charged, 1);
    EXPECT_EQ(res.thrown, 1);
    EXPECT_EQ(g.log[0].rfind("first@0,0>", 0), 0u);

    // nothing left to throw at: still charged, nothing thrown, the charge step still runs
    b->level = 2;
    g.log.clear();
    res = ThrowRules::cars(g);
    EXPECT_EQ(res.charged, 1);
    EXPECT_EQ(res.thrown, 0);
    EXPECT_EQ(b->level, 0);
}
