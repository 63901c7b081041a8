// Conveyor steps on bare grids: what moves where, slide or jump, cells that
// are no part of the board, and what stays behind.
#include "BlockerGrid.h"
#include "EngineTest.h"
#include "board/ConveyorRules.h"

using test::BlockerGrid;
using Step = ConveyorRules::Step;

namespace {
std::string describe(const std::vector<Step>& plan) {
    std::string s;
    for (const Step& p : plan)
        s += std::to_string(p.fromStep + 1) + ">" + std::to_string(p.toStep + 1) + (p.slide ? "s" : "j") +
             (p.wraps ? "w" : "") + " ";
    return s;
}
} // namespace

class ConveyorRulesTest : public test::EngineTest {};

TEST_F(ConveyorRulesTest, AClosedLoopSlidesAndOpenEndsJumpBackToTheStart) {
    BlockerGrid g(CellGrid::parse({
        "1 2 3",
        "4 5 6",
    }));
    // a loop round the 2 x 2 block on the left, and a straight line on the top row
    g.lay(0, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    g.lay(1, {{2, 1}, {2, 0}});
    EXPECT_EQ(describe(ConveyorRules::plan(g, 0)), "3>4s 2>3s 1>2s 4>1sw ");
    g.lay(1, {{0, 1}, {1, 1}, {2, 1}});
    EXPECT_EQ(describe(ConveyorRules::plan(g, 1)), "2>3s 1>2s 3>1jw ");

    ConveyorRules::shift(g, ConveyorRules::plan(g, 0));
    EXPECT_EQ(g.toText(), "4 1 3\n"
                          "5 2 6\n");
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(g.boxes[c][r]->col, c);
            EXPECT_EQ(g.boxes[c][r]->row, r);
        }
}

TEST_F(ConveyorRulesTest, APathOfOneStepPutsItsContentsBackWithASlide) {
    BlockerGrid g(CellGrid::parse({"1 2"}));
    g.lay(0, {{1, 0}});
    std::vector<Step> plan = ConveyorRules::plan(g, 0);
    EXPECT_EQ(describe(plan), "1>1sw ");
    CellGrid::Box* b = g.boxes[1][0];
    ConveyorRules::shift(g, plan);
    EXPECT_EQ(g.boxes[1][0], b);
}

TEST_F(ConveyorRulesTest, CellsThatAreNoPartOfTheBoardAreSkippedAndStayOutOfPlay) {
    // the path runs 1 . # 3 along the row; its third step is a hole
    BlockerGrid g(CellGrid::parse({"1 . # 3"}));
    g.lay(0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(describe(ConveyorRules::plan(g, 0)), "2>4j 1>2s 4>1jw ");
    ConveyorRules::shift(g, ConveyorRules::plan(g, 0));
    EXPECT_EQ(g.toText(), "3 1 # .\n");
    EXPECT_EQ(g.holes[2][0], -1);
    EXPECT_EQ(g.holes[3][0], 0);
    // a path whose last step is a hole still goes round its playable cells
    BlockerGrid h(CellGrid::parse({"1 2 #"}));
    h.lay(0, {{0, 0}, {1, 0}, {2, 0}});
    ConveyorRules::shift(h, ConveyorRules::plan(h, 0));
    EXPECT_EQ(h.toText(), "2 1 #\n");
    // a step off the board is skipped too
    BlockerGrid k(CellGrid::parse({"1 2"}));
    k.lay(0, {{0, 0}, {5, 9}, {1, 0}});
    EXPECT_EQ(describe(ConveyorRules::plan(k, 0)), "1>3s 3>1sw ");
}

TEST_F(ConveyorRulesTest, BlockersTilesAndGeneratorsTravelAndTheCellsOwnFeaturesStay) {
    BlockerGrid g(CellGrid::parse({"1pcf 2 ."}));
    g.putBlocker(g.obstacles, 2, 0, 3, 0, 2);
    g.putBlocker(g.pkBgs, 0, 0);
    g.ppBgCounters[0][0] = 2;
    g.sugarBgs[0][0] = true;
    g.ranseColors[1][0] = 4;
    auto* bubble = g.paopaos[0][0];
    auto* obstacle = g.obstacles[2][0];
    g.lay(0, {{0, 0}, {1, 0}, {2, 0}});
    ConveyorRules::shift(g, ConveyorRules::plan(g, 0));
    EXPECT_EQ(g.toText(), "o 1pcf 2\n");
    EXPECT_EQ(g.paopaos[1][0], bubble);
    EXPECT_EQ(g.obstacles[0][0], obstacle);
    EXPECT_NE(g.pkBgs[1][0], nullptr);
    EXPECT_EQ(g.pkBgs[0][0], nullptr);
    EXPECT_EQ(g.ppBgCounters[1][0], 2);
    EXPECT_EQ(g.ppBgCounters[0][0], -1);
    EXPECT_TRUE(g.sugarBgs[0][0]);
    EXPECT_EQ(g.ranseColors[1][0], 4);
}

TEST_F(ConveyorRulesTest, PathsMoveOneAfterAnother) {
    BlockerGrid g(CellGrid::parse({
        "1 2",
        "3 4",
    }));
    g.lay(0, {{0, 1}, {1, 1}});
    g.lay(1, {{0, 0}, {1, 0}});
    for (int p = 0; p < ConveyorRules::pathCount(g); ++p) ConveyorRules::shift(g, ConveyorRules::plan(g, p));
    EXPECT_EQ(g.toText(), "2 1\n"
                          "4 3\n");
    // an empty path plans nothing
    EXPECT_TRUE(ConveyorRules::plan(g, 5).empty());
}
