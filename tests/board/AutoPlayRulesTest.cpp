// The automatic test's player on bare grids: what a trial swap is worth, which
// swaps are tried, and which one is played.
#include "board/AutoPlayRules.h"
#include "board/CellGrid.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

using Rules = AutoPlayRules;

// The trial of the scanned cell with its neighbour (right or up).
Rules::Trial trial(CellGrid& g, int col, int row, int ncol, int nrow, std::vector<int> goals = {}) {
    Rules::Marks m = {};
    return Rules::auto_check_swap(g, m, goals, g.boxes[col][row], g.boxes[ncol][nrow]);
}

std::string marksText(const CellGrid& g, const Rules::Marks& m) {
    std::string out;
    for (int r = g.rows - 1; r >= 0; --r) {
        for (int c = 0; c < g.cols; ++c) out += char('0' + m[c][r]);
        out += '\n';
    }
    return out;
}

} // namespace

TEST(AutoPlayWeight, EachShapeAndWhatItClearsHasItsWeight) {
    struct Case {
        const char* name;
        std::vector<std::string> grid;
        int col, row, ncol, nrow;
        std::vector<int> goals;
        bool special;
        int weight;
        bool found = true;
    };
    const Case cases[] = {
        // the scanned 1 moves right: a line of three, four, five
        {"line of three", {"1 2 1 1"}, 0, 0, 1, 0, {}, false, 0},
        {"line of four", {"1 2 1 1 1"}, 0, 0, 1, 0, {}, false, 1},
        {"line of five", {"1 1 2 1 1", "3 4 1 5 3"}, 2, 0, 2, 1, {}, false, 2},
        {"an L", {"3 1 4 5", "4 1 5 3", "1 2 1 1"}, 0, 0, 1, 0, {}, false, 1},
        {"a square", {"2 1 1", "1 3 1"}, 0, 0, 1, 0, {}, false, 2},
        // a goal of the colour: 2 more for each of its cells
        {"line of three, red goal", {"1 2 1 1"}, 0, 0, 1, 0, {11}, false, 6},
        {"line of four, red goal", {"1 2 1 1 1"}, 0, 0, 1, 0, {11, 13}, false, 9},
        {"line of three, another goal", {"1 2 1 1"}, 0, 0, 1, 0, {12}, false, 0},
        // the scanned piece's match alone counts when both would match (the 2s are the goal)
        {"both match", {"2 3 4 5", "2 4 5 3", "1 2 1 1"}, 0, 0, 1, 0, {12}, false, 0},
        // only when it makes none, the neighbour's
        {"the neighbour matches", {"2 5", "2 6", "4 2"}, 0, 0, 1, 0, {12}, false, 6},
        // specials: a colour bomb 5, a beam 1 and what it sweeps, two specials 5 more
        {"colour bomb and gem", {"s4 1"}, 0, 0, 1, 0, {}, true, 5},
        {"gem and colour bomb", {"1 s4"}, 0, 0, 1, 0, {}, true, 5},
        {"two colour bombs", {"s4 s4"}, 0, 0, 1, 0, {}, true, 15},
        {"beam and gem", {"s1 2 3"}, 0, 0, 1, 0, {}, true, 1},
        {"two beams", {"s1 s1 2"}, 0, 0, 1, 0, {}, true, 7},
        {"bomb and gem", {"2 3 4", "s3 1 5", "6 7 8"}, 0, 1, 1, 1, {}, true, 2},
        // a beam's sweep reaches the goal pieces of its row
        {"beam over red pieces", {"s1 2 1 1"}, 0, 0, 1, 0, {11}, true, 5},
        // a colour bomb beside a nut box makes no swap
        {"colour bomb and nut box", {"s4 10k1"}, 0, 0, 1, 0, {}, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellGrid g(1, 1);
        switch (c.grid.size()) {
        case 1: g = CellGrid::parse({c.grid[0]}); break;
        case 2: g = CellGrid::parse({c.grid[0], c.grid[1]}); break;
        default: g = CellGrid::parse({c.grid[0], c.grid[1], c.grid[2]}); break;
        }
        std::string before = g.toText();
        Rules::Trial t = trial(g, c.col, c.row, c.ncol, c.nrow, c.goals);
        EXPECT_EQ(t.found, c.found);
        EXPECT_EQ(t.special, c.special);
        EXPECT_EQ(t.weight, c.weight);
        EXPECT_EQ(g.toText(), before);  // the pieces are back where they were
    }
}

TEST(AutoPlayWeight, BlockersBesideAndUnderTheClearedCellsCount) {
    struct Case {
        const char* name;
        std::vector<std::string> grid;
        std::vector<int> goals;
        int weight;
    };
    // The scanned 1 at the bottom left moves right into a line of three.
    const Case cases[] = {
        {"an obstacle beside", {". . o .", "1 2 1 1"}, {}, 1},
        {"an obstacle of the goal's type", {". . o .", "1 2 1 1"}, {41}, 2},
        {"a bubble beside", {"3 3p 4 5", "1 2 1 1"}, {}, 1},
        {"a floor under", {"3 4 5 6", "1 2 1f 1f"}, {}, 4},
        {"a cage over", {"3 4 5 6", "1 2 1c 1"}, {}, 3},
        {"sugar boxes", {"3 4 5 6", "9k1 2 9k1 9k1"}, {}, 3},
        // the blocker's own neighbour is reached later in the same pass
        {"a column of obstacles", {". . o .", ". . o .", "1 2 1 1"}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellGrid g = c.grid.size() == 2 ? CellGrid::parse({c.grid[0], c.grid[1]})
                                        : CellGrid::parse({c.grid[0], c.grid[1], c.grid[2]});
        Rules::Trial t = trial(g, 0, 0, 1, 0, c.goals);
        EXPECT_TRUE(t.found);
        EXPECT_EQ(t.weight, c.weight);
    }
}

TEST(AutoPlayWeight, ABeamStopsBeforeAJellyAndPassesEverythingElse) {
    struct Case {
        const char* row;
        const char* marked;
        int weight;
    };
    const Case cases[] = {
        {"s1 1 2 10k2 3", "33300\n", 1},  // the jelly and what lies behind it stay
        {"s1 1 2 10k1 3", "33333\n", 2},  // an egg is swept (type 10: one point)
        {"s1 1 o 2 3", "33333\n", 2},     // so is an obstacle (one point)
        {"3 10k2 2 s1 1", "00333\n", 1},  // to the left as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        CellGrid g = CellGrid::parse({c.row});
        Rules::Marks m = {};
        int beam = g.boxes[0][0]->special == 1 ? 0 : 3;
        m[beam][0] = ClearMark::Clear;
        int weight = Rules::auto_clear(g, m, {});
        EXPECT_EQ(marksText(g, m), c.marked);
        EXPECT_EQ(weight, c.weight);
    }
    // a column beam sweeps its column the same way
    CellGrid g = CellGrid::parse({"1", "10k2", "3", "s2", "4"});
    Rules::Marks m = {};
    m[0][1] = ClearMark::Clear;
    Rules::auto_clear(g, m, {});
    EXPECT_EQ(marksText(g, m), "0\n0\n3\n3\n3\n");
}

TEST(AutoPlayWeight, MatchMarksAreTheSpecialsTheSwapWouldMake) {
    struct Case {
        const char* name;
        std::vector<std::string> grid;
        int col, row;
        bool match;
        const char* marked;
    };
    const Case cases[] = {
        {"row of four", {"1 1 1 1 2"}, 1, 0, true, "35330\n"},
        {"column of four", {"1", "1", "1", "1"}, 0, 1, true, "3\n3\n6\n3\n"},
        {"row of five", {"1 1 1 1 1"}, 2, 0, true, "33833\n"},
        {"crossing", {"2 1 2", "1 1 1", "2 1 2"}, 1, 1, true, "030\n373\n030\n"},
        {"square above, left first", {"1 1 1", "1 1 2"}, 1, 0, true, "330\n340\n"},
        {"square below first", {"1 1 2", "1 1 2", "1 1 2"}, 1, 1, true, "030\n340\n330\n"},
        {"a run stops at a bubble", {"1 1p 1 1 1"}, 3, 0, true, "00333\n"},
        {"no match", {"1 2 1"}, 1, 0, false, "000\n"},
        {"an empty cell", {". 1 1"}, 0, 0, false, "000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellGrid g(1, 1);
        switch (c.grid.size()) {
        case 1: g = CellGrid::parse({c.grid[0]}); break;
        case 2: g = CellGrid::parse({c.grid[0], c.grid[1]}); break;
        case 3: g = CellGrid::parse({c.grid[0], c.grid[1], c.grid[2]}); break;
        default: g = CellGrid::parse({c.grid[0], c.grid[1], c.grid[2], c.grid[3]}); break;
        }
        Rules::Marks m = {};
        EXPECT_EQ(Rules::matchAutomatic(g, m, c.col, c.row), c.match);
        EXPECT_EQ(marksText(g, m), c.marked);
    }
}

TEST(AutoPlaySearch, CagedAndBubbledPiecesAreNeverTried) {
    const char* rows[] = {"1 2c 1 1", "1 2p 1 1", "2c 1 2 2", "2p 1 2 2"};
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        CellGrid g = CellGrid::parse({row});
        Rules::Marks m = {};
        Rules::Candidates found;
        int reports = 0;
        Rules::auto_check_map(g, m, {}, found, [&](const Rules::Trial&, int, int) { ++reports; });
        EXPECT_TRUE(found.empty());
        EXPECT_EQ(reports, 0);
    }
    // without the cage the same swap is a candidate, keyed (scanned, neighbour)
    CellGrid g = CellGrid::parse({"1 2 1 1"});
    Rules::Marks m = {};
    Rules::Candidates found;
    Rules::auto_check_map(g, m, {}, found);
    EXPECT_EQ(found, (Rules::Candidates{{{0, 1}, 0}}));
}

TEST(AutoPlaySearch, EverySwapIsTriedInBoardOrderAndTheHeaviestComesFirst) {
    // a two-row board: codes are row x 10 + column
    CellGrid g = CellGrid::parse({
        "3 1 4 4",
        "1 3 1 1",
    });
    Rules::Marks m = {};
    Rules::Candidates found;
    std::vector<std::pair<int, int>> order;
    Rules::auto_check_map(g, m, {}, found, [&](const Rules::Trial&, int a, int b) { order.emplace_back(a, b); });
    // (0,0) with its right neighbour: the 1 makes a line of three; (1,0) with
    // the one above: the 1 comes down into a line of four
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 1}, {1, 11}}));
    EXPECT_EQ(found, (Rules::Candidates{{{0, 1}, 0}, {{1, 11}, 1}}));
    Rules::Ranked ranked = Rules::ranked(found);
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(ranked[0].first, (Rules::Key{1, 11}));
    EXPECT_EQ(ranked[1].first, (Rules::Key{0, 1}));
    for (auto& col : m)
        for (int v : col) EXPECT_EQ(v, 0);

    // equal weights keep key order; the first weight put in stays
    Rules::Candidates ties{{{12, 13}, 4}, {{3, 4}, 1}, {{1, 2}, 4}, {{5, 15}, 4}};
    ties.emplace(Rules::Key{1, 2}, 9);
    Rules::Ranked list = Rules::ranked(ties);
    std::vector<Rules::Key> keys;
    for (auto& e : list) keys.push_back(e.first);
    EXPECT_EQ(keys, (std::vector<Rules::Key>{{1, 2}, {5, 15}, {12, 13}, {3, 4}}));
}
