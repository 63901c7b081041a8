// Sugar coats, dye, bubble generators and growth on bare grids.
#include "BlockerGrid.h"
#include "EngineTest.h"
#include "board/SpreadRules.h"

using test::BlockerGrid;
using Cell = SpreadRules::Cell;
using Dye = SpreadRules::Dye;

// Grids are written with the top row first while row 0 is the bottom one, so in {"2 s1 9k1", "3 4
// 5"} the 3 is cell (0, 0) and the 2 is (0, 1). Every expected coordinate below depends on this.
class SpreadRulesTest : public test::EngineTest {};

TEST_F(SpreadRulesTest, SugarFloorsCoatTheirPlainPiecesInColumnOrder) {
    BlockerGrid g(CellGrid::parse({
        "2 s1 9k1",
        "3 4  5",
    }));
    // With a sugar floor under all six cells, only the state of the piece decides: the 5 at (2, 0)
    // drops out because of this flag alone.
    g.boxes[2][0]->sugared = true;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r) g.sugarBgs[c][r] = true;
    // the special, the sugar box and the piece already coated are left alone
    EXPECT_EQ(SpreadRules::sugarFloorTargets(g), (std::vector<Cell>{{0, 0}, {0, 1}, {1, 0}}));
}

TEST_F(SpreadRulesTest, AClearedSugarBoxCoatsItsIdleNeighboursRightLeftUpDown) {
    BlockerGrid g(CellGrid::parse({
        ". 1   .",
        "2 9k1 3",
        ". 4   .",
    }));
    EXPECT_EQ(SpreadRules::sugarBoxTargets(g, 1, 1), (std::vector<Cell>{{2, 1}, {0, 1}, {1, 2}, {1, 0}}));
    g.clearMarks[2][1] = 3;  // being cleared itself
    // This coat counts twice: it removes the left neighbour of (1, 1), and the upper neighbour of
    // the corner (0, 0), which leaves the corner only (1, 0).
    g.boxes[0][1]->sugared = true;
    // Up and down are still listed on the second call, so asking for targets does not itself coat
    // them.
    EXPECT_EQ(SpreadRules::sugarBoxTargets(g, 1, 1), (std::vector<Cell>{{1, 2}, {1, 0}}));
    // at the board's edge nothing is read outside it
    EXPECT_EQ(SpreadRules::sugarBoxTargets(g, 0, 0), (std::vector<Cell>{{1, 0}}));
}

TEST_F(SpreadRulesTest, DyeRepaintsLevelsOrMakesSpecialsByItsColour) {
    struct Case {
        int dye;
        const char* piece;
        Dye::What what;
        // The new colour, the level or the special number, depending on what. Dyes 11, 12 and 14
        // give the dye minus 10: 12 on a plain 5 makes special 2, while s2 already is that special
        // and gets Nothing.
        int value;
    } cases[] = {
        {3, "1", Dye::Recolour, 3},   {3, "3", Dye::Nothing, 0},    {3, "s4", Dye::Nothing, 0},
        {3, "s1", Dye::Recolour, 3},  {9, "2", Dye::Recolour, 9},   {10, "2", Dye::Levelled, 1},
        {10, "s2", Dye::Unchanged, 0}, {12, "5", Dye::Special, 2},  {12, "s2", Dye::Nothing, 0},
        {11, "s2", Dye::Special, 1},  {14, "5", Dye::Special, 4},   {3, "9k1", Dye::Nothing, 0},
        {3, "10", Dye::Nothing, 0},   {3, ".", Dye::Nothing, 0},    {15, "5", Dye::Nothing, 0},
        {0, "5", Dye::Nothing, 0},
    };
    for (const Case& k : cases) {
        BlockerGrid g(CellGrid::parse({k.piece}));
        g.ranseColors[0][0] = k.dye;
        Dye d = SpreadRules::dyeAt(g, 0, 0);
        EXPECT_EQ(d.what, k.what) << k.dye << " on " << k.piece;
        EXPECT_EQ(d.value, k.value) << k.dye << " on " << k.piece;
    }
    // The accepted range is tested at both ends: 1 and 14 pass, 0 and 15 fail.
    for (int colour : {1, 8, 9, 10, 11, 14}) EXPECT_TRUE(SpreadRules::validDye(colour)) << colour;
    for (int colour : {-1, 0, 15, 23}) EXPECT_FALSE(SpreadRules::validDye(colour)) << colour;
}

TEST_F(SpreadRulesTest, AGeneratorMakesItsFirstBubbleOnTheThirdStepThenEveryFourth) {
    std::string seen;
    int counter = 1;  // as the level file lays it
    for (int step = 1; step <= 11; ++step) {
        SpreadRules::Generator g = SpreadRules::generatorStep(counter);
        // The step keeps no state of its own, so the returned counter must be fed back in or the
        // cycle would never advance.
        counter = g.counter;
        seen += g.what == SpreadRules::Generator::Bubble ? 'B' : g.what == SpreadRules::Generator::Warn ? 'w' : '.';
    }
    // Warnings come at steps 2, 6 and 10, each one step before the bubbles at 3, 7 and 11.
    EXPECT_EQ(seen, ".wB..wB..wB");
    // a covered generator waits
    BlockerGrid grid(CellGrid::parse({"1p 2 3"}));
    grid.ppBgCounters[0][0] = 1;
    // A counter of 0 still belongs to a live generator, so a test for "above zero" would lose this
    // cell.
    grid.ppBgCounters[2][0] = 0;
    EXPECT_EQ(SpreadRules::activeGenerators(grid), (std::vector<Cell>{{2, 0}}));
}

TEST_F(SpreadRulesTest, GrowthTakesTheFirstQualifyingNeighbourInScanOrder) {
    // two spreading obstacles on the bottom row; their neighbours
    BlockerGrid g(CellGrid::parse({
        "1 . . 2",
        "o 3 . o",
    }));
    // The two sources get different types, so the type in the result shows which one grew.
    g.obstacles[0][0]->type = 5;
    g.obstacles[3][0]->type = 6;
    SpreadRules::Growth left = SpreadRules::growth(g, true);
    ASSERT_TRUE(left.found);
    EXPECT_EQ(left.fromCol, 0);
    EXPECT_EQ(left.col, 1);  // right first
    EXPECT_EQ(left.row, 0);
    EXPECT_EQ(left.direction, 1);
    EXPECT_EQ(left.type, 5);
    // The flag picks the side the search starts from: true found the source in column 0, false
    // finds the one in column 3.
    SpreadRules::Growth right = SpreadRules::growth(g, false);
    ASSERT_TRUE(right.found);
    EXPECT_EQ(right.fromCol, 3);
    EXPECT_EQ(right.col, 3);  // its right and left hold nothing to take: up
    EXPECT_EQ(right.row, 1);
    EXPECT_EQ(right.direction, 3);
    EXPECT_EQ(right.type, 6);
}

TEST_F(SpreadRulesTest, GrowthNeverTakesAType8ASpecialACagedOrAClearedPiece) {
    BlockerGrid g(CellGrid::parse({
        ".  s1 .",
        "8  o  4c",
        ".  7  .",
        ".  .  .",
    }));
    g.obstacles[1][2]->type = 5;
    // The piece below is the only one of the four neighbours that could be taken, so this mark
    // alone decides the result. Setting it back to 1 frees the cell, and growth goes down.
    g.clearMarks[1][1] = 3;
    EXPECT_FALSE(SpreadRules::growth(g, true).found);
    g.clearMarks[1][1] = 1;
    SpreadRules::Growth down = SpreadRules::growth(g, true);
    ASSERT_TRUE(down.found);
    EXPECT_EQ(down.direction, 4);
    // a plain obstacle of a lower type, or another kind, never spreads
    g.obstacles[1][2]->type = 4;
    EXPECT_FALSE(SpreadRules::growth(g, true).found);
    // The type goes back to a spreading one first, so that the kind is the only reason left for
    // the refusal.
    g.obstacles[1][2]->type = 5;
    g.obstacles[1][2]->kind = 2;
    EXPECT_FALSE(SpreadRules::growth(g, true).found);
}
