// The swap rule and its runs and squares on bare grids.
#include "board/CellGrid.h"
#include "board/MatchRules.h"
#include <gtest/gtest.h>

namespace {
std::string marks(const CellGrid& g) {
    std::string out;
    for (int r = g.rows - 1; r >= 0; --r) {
        for (int c = 0; c < g.cols; ++c) out += char('0' + g.clearMarks[c][r]);
        out += '\n';
    }
    return out;
}
} // namespace

TEST(MatchProbe, RunsCountSameTypeAndKindAndStopAtBubblesAndSpecials) {
    CellGrid g = CellGrid::parse({
        "1 1 1 1 2 9k1 9k1 9",
        "3 3p 3 s1 3 3 . 10",
        "4 4 4 4 4 1 1 10",
    });
    EXPECT_EQ(MatchRules::matchX(g, 0, 2, false), 4);
    EXPECT_EQ(MatchRules::matchX(g, 5, 2, false), 2);  // kind 1 and kind 0 differ
    EXPECT_EQ(MatchRules::matchX(g, 0, 1, false), 1);  // the bubble ends the run
    EXPECT_EQ(MatchRules::matchX(g, 1, 1, false), 3);  // a run does not look at its own bubble
    EXPECT_EQ(MatchRules::matchX(g, 4, 1, false), 2);  // the special splits the row
    EXPECT_EQ(MatchRules::matchX(g, 3, 1, false), 0);  // a special has no run
    EXPECT_EQ(MatchRules::matchX(g, 7, 1, false), 0);  // nor a type-10 piece
    EXPECT_EQ(MatchRules::matchX(g, 6, 1, false), 0);  // nor an empty cell
    EXPECT_EQ(MatchRules::matchX(g, 2, 0, false), 5);
    EXPECT_EQ(MatchRules::matchY(g, 0, 0, false), 1);
    EXPECT_EQ(marks(g), "11111111\n11111111\n11111111\n");  // probes write nothing
}

TEST(MatchProbe, SquaresAreTriedInTheirOrderAndNeedEqualPartners) {
    CellGrid g = CellGrid::parse({
        "2 2 5 5",
        "2 2 5p 5",
        "1 6 6 3",
    });
    EXPECT_TRUE(MatchRules::matchSquare(g, 1, 1, false));
    EXPECT_FALSE(MatchRules::matchSquare(g, 3, 2, false));  // a bubble in the square
    EXPECT_FALSE(MatchRules::matchSquare(g, 1, 0, false));
    EXPECT_TRUE(MatchRules::matchSquare(g, 0, 2, true));  // first square: below and right
    EXPECT_EQ(marks(g), "1311\n3311\n1111\n");  // partners marked, the cell itself is not
}

TEST(MatchProbe, TheSwapRuleProbesLinesAndSquaresAndGivesTheSpecialMark) {
    struct Case {
        std::initializer_list<std::string> board;
        int col, row;
        bool matches;
        const char* marks;  // after apply
    };
    const Case cases[] = {
        // run of four: the others 3, the cell 5 (column beam)
        {{"1 1 1 1", "2 3 2 3"}, 1, 1, true, "3533\n1111\n"},
        // vertical run of four: 6 (row beam)
        {{"1 2", "1 3", "1 2", "1 3"}, 0, 1, true, "31\n31\n61\n31\n"},
        // crossing runs of three: 7 (bomb)
        {{"2 1 2", "1 1 1", "2 1 2"}, 1, 1, true, "131\n373\n131\n"},
        // a run of five makes a colour bomb whatever else
        {{"1 1 1 1 1", "2 1 2 3 2"}, 2, 1, true, "33833\n11111\n"},
        // a run of three and a square: 4 (square strike)
        {{"1 1 2", "1 1 1"}, 1, 0, true, "331\n343\n"},
        // sugar boxes clear with 3 and make no special
        {{"9k1 9k1 9k1 9k1"}, 1, 0, true, "3333\n"},
        // a bubbled cell never matches
        {{"1 1p 1"}, 1, 0, false, "111\n"},
        // a caged piece matches
        {{"1 1c 1"}, 1, 0, true, "333\n"},
        // a run of two is nothing
        {{"1 1 2"}, 0, 0, false, "111\n"},
    };
    for (const Case& c : cases) {
        CellGrid probe = CellGrid::parse(c.board);
        SCOPED_TRACE(probe.toText());
        EXPECT_EQ(MatchRules::matchItem(probe, c.col, c.row, false), c.matches);
        CellGrid g = CellGrid::parse(c.board);
        EXPECT_EQ(MatchRules::matchItem(g, c.col, c.row, true), c.matches);
        std::string expected = c.marks;
        std::erase(expected, ' ');
        EXPECT_EQ(marks(g), expected);
    }
}
