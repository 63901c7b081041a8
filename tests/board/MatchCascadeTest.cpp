// The cascade rule and the shared marking operations on bare grids.
#include "board/CellGrid.h"
#include "board/MatchRules.h"
#include <gtest/gtest.h>

namespace {
// Clear marks, top row first.
std::string marks(const CellGrid& g) {
    // One digit per cell, which works while marks stay within 0 to 9. The highest row comes first,
    // so the text lines up with the rows given to CellGrid::parse.
    std::string out;
    for (int r = g.rows - 1; r >= 0; --r) {
        for (int c = 0; c < g.cols; ++c) out += char('0' + g.clearMarks[c][r]);
        out += '\n';
    }
    return out;
}
std::string blockerMarks(const CellGrid& g) {
    std::string out;
    for (int r = g.rows - 1; r >= 0; --r) {
        for (int c = 0; c < g.cols; ++c) out += char('0' + g.blockerMarks[c][r]);
        out += '\n';
    }
    return out;
}
std::string lines(std::initializer_list<const char*> rows) {
    // Ends each row with a newline, as marks() does, so the two strings can be compared whole.
    std::string out;
    for (const char* r : rows) out += std::string(r) + "\n";
    return out;
}
} // namespace

TEST(MatchCascade, EachShapePutsItsSpecialAtItsPlace) {
    struct Case {
        const char* what;
        std::initializer_list<std::string> board;
        std::initializer_list<const char*> marks;
    };
    // In the expected digits 1 is untouched, 3 a plain clear, 4 the strike mark, 5 a column beam,
    // 6 a row beam, 7 a bomb and 8 a colour bomb. In the first case the run fills columns 1 to 4
    // of the bottom row; its second cell, column 2, becomes 5 and the others 3, hence 135331.
    const Case cases[] = {
        {"horizontal four: column beam in the second cell",
         {"2 3 2 3 2 3", "2 1 1 1 1 3"},
         {"111111", "135331"}},
        {"vertical four: row beam in the third cell from the bottom",
         {"1 2", "1 3", "1 2", "1 3"},
         {"31", "61", "31", "31"}},
        {"horizontal five: colour bomb in the third cell",
         {"1 1 1 1 1 1", "2 3 2 3 2 3"},
         {"338333", "111111"}},
        {"vertical five: colour bomb in the third cell from the bottom",
         {"2 3", "1 2", "1 3", "1 2", "1 3", "1 2"},
         {"11", "31", "31", "81", "31", "31"}},
        {"an L meeting at the lower-left corner: bomb in the corner",
         {"1 2 3", "1 3 2", "1 1 1"},
         {"311", "311", "733"}},
        {"a four whose second cell starts a run of three upward: the beam wins",
         {"3 1 3 2", "2 1 2 3", "1 1 1 1"},
         {"1311", "1311", "3533"}},
        {"a vertical four crossed at its lowest cell: bomb there",
         {"1 2 3", "1 3 2", "1 2 3", "1 1 1"},
         {"311", "311", "311", "733"}},
        {"a vertical four crossed at its top cell: row beam, no bomb",
         {"1 1 1", "1 3 2", "1 2 3", "1 3 2"},
         {"333", "611", "311", "311"}},
        {"a square alone: strike mark on its lower-left cell",
         {"3 1 1", "2 1 1"},
         {"133", "143"}},
        {"a caged gem still leads its square",
         {"1 1", "1c 1"},
         {"33", "43"}},
        {"sugar boxes of any shape make no special",
         {"9k1 9k1 9k1 9k1 9k1"},
         {"33333"}},
        {"a bubble and a special break runs",
         {"1 1 1p 1 1 s1 1 1"},
         {"11111111"}},
        {"nothing matches",
         {"1 2 1 2", "2 1 2 1"},
         {"1111", "1111"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CellGrid probe = CellGrid::parse(c.board);
        std::string want = lines(c.marks);
        // A digit other than 1 in the expected picture means that the probe has to report a match.
        bool anyMatch = want.find_first_not_of("1\n") != std::string::npos;
        EXPECT_EQ(MatchRules::matchAll(probe, false), anyMatch);
        EXPECT_EQ(marks(probe).find_first_not_of("1\n"), std::string::npos);  // probes write nothing
        // A second grid keeps the apply pass independent of the probe. Applying answers through
        // the marks alone, so its false result does not mean that nothing matched.
        CellGrid g = CellGrid::parse(c.board);
        EXPECT_FALSE(MatchRules::matchAll(g, true));  // apply mode always answers false
        EXPECT_EQ(marks(g), want);
    }
}

TEST(MatchCascade, CheckSameAndCheckAvailAnswerFalseOffTheBoard) {
    // The first string is the top row, row 1. The suffix p is a bubble, k1 gives kind 1, s2 is a
    // special and a dot an empty cell.
    CellGrid g = CellGrid::parse({"1 1p 9k1 s2 10", "1 . 1 1 1"});
    g.clearMarks[2][0] = 3;
    g.clearMarks[3][0] = 0;
    EXPECT_TRUE(MatchRules::checkSame(g, 0, 1, 1, 0));
    EXPECT_FALSE(MatchRules::checkSame(g, 1, 1, 1, 0));  // bubbled
    EXPECT_TRUE(MatchRules::checkSame(g, 2, 1, 9, 1));
    EXPECT_FALSE(MatchRules::checkSame(g, 2, 1, 9, 0));  // other kind
    EXPECT_FALSE(MatchRules::checkSame(g, 3, 1, -1, 0)); // specials never match
    EXPECT_FALSE(MatchRules::checkSame(g, 4, 1, 10, 0)); // nor type 10
    EXPECT_FALSE(MatchRules::checkSame(g, 1, 0, 1, 0));  // empty
    // Each point breaks at least one bound of this 5 x 2 grid. (8, 10) would exist on a 9 x 11
    // board, so the limits must be the grid's own.
    for (auto [c, r] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 2}, {8, 10}, {-100, 3}}) {
        EXPECT_FALSE(MatchRules::checkSame(g, c, r, 1, 0)) << c << "," << r;
        EXPECT_FALSE(MatchRules::checkAvail(g, c, r)) << c << "," << r;
    }
    EXPECT_TRUE(MatchRules::checkAvail(g, 1, 0));   // idle, even without a piece
    EXPECT_FALSE(MatchRules::checkAvail(g, 2, 0));  // marked
    EXPECT_FALSE(MatchRules::checkAvail(g, 3, 0));  // mark 0
}

TEST(MatchCascade, MarkAvailGivesBlockerCellsOnlyTheBlockerHit) {
    CellGrid g = CellGrid::parse({"1 2p o 10 1"});
    g.clearMarks[4][0] = 3;
    // Marked beforehand with step 7, so that the loop's step 5 for this cell would show if it
    // replaced the old one.
    g.clearSteps[4][0] = 7;
    // Steps run from 1 to 5 from the left. The plain gem in column 0 takes a clear mark; the
    // bubble, the obstacle and the type 10 piece in columns 1 to 3 take the blocker hit instead.
    for (int c = 0; c < 5; ++c) MatchRules::markAvail(g, c, 0, c + 1);
    MatchRules::markAvail(g, 5, 0, 9);  // off the board: nothing
    EXPECT_EQ(marks(g), "31113\n");
    EXPECT_EQ(blockerMarks(g), "13331\n");
    // the marked cell keeps its step; the others take theirs
    EXPECT_EQ(g.clearSteps[0][0], 1);
    EXPECT_EQ(g.clearSteps[3][0], 4);
    EXPECT_EQ(g.clearSteps[4][0], 7);
}

TEST(MatchCascade, ClearedCellsMarkTheirIdleBlockerNeighbours) {
    CellGrid g = CellGrid::parse({
        "o   1  10 1p 2",
        "1   1  1  1  2",
        "2p  1c 1  o  3",
        "10  3  1  2  o",
    });
    for (auto [c, r] : {std::pair{1, 1}, {2, 2}, {3, 2}, {3, 0}, {4, 0}}) g.clearMarks[c][r] = 3;
    // Clearing (2, 2) and (3, 2) hits the type 10 piece and the bubble above them. The obstacle at
    // (3, 1) lies between two cleared cells, (3, 2) and (3, 0), and still ends with the single
    // mark 3.
    MatchRules::markObstacle(g);
    // (1, 1) is caged: its bubbled neighbour takes nothing; the obstacle at
    // (4, 0) is being cleared itself, so (3, 0) does not mark it; diagonal
    // neighbours take nothing.
    EXPECT_EQ(blockerMarks(g), lines({"11331", "11111", "11131", "11111"}));
    EXPECT_EQ(marks(g), lines({"11111", "11331", "13111", "11133"}));  // clear marks untouched
}

TEST(MatchCascade, TheSwapRuleMakesABombWhereTheCascadeMakesABeam) {
    CellGrid g = CellGrid::parse({"3 1 3 2", "2 1 2 3", "1 1 1 1"});
    // This is the board of the beam case in the shapes table, where the cascade puts 5 at (1, 0).
    // Here matchItem puts 7 there, so the two paths must keep their own precedence.
    EXPECT_TRUE(MatchRules::matchItem(g, 1, 0, true));
    EXPECT_EQ(g.clearMarks[1][0], 7);
}

TEST(MatchCascade, BuildEffWritesTheMarksOfOneShape) {
    struct Case {
        int shape;
        const char* marks;  // of a row of five type-1 gems after buildEff at (0, 0)
    };
    // shapes 1 and 4 mark two rows up, off this one-row board: only the own mark
    const Case cases[] = {{0, "41111"}, {1, "31111"}, {2, "35111"}, {3, "71111"},
                          {4, "31111"}, {5, "31811"}, {9, "11111"}};
    for (const Case& c : cases) {
        CellGrid g = CellGrid::parse({"1 1 1 1 1"});
        // Writes the start cell's own mark and the special, not the whole run: shape 2 puts 5 one
        // cell to the right, shape 5 puts 8 two cells to the right, shape 3 makes the start cell
        // 7, and shape 9 writes nothing.
        MatchRules::buildEff(g, 0, 0, c.shape);
        EXPECT_EQ(marks(g), std::string(c.marks) + "\n") << "shape " << c.shape;
    }
}
