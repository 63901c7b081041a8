// Move search on bare grids: the special-swap rule, the rating of a trial
// swap, the valid-move test, the hint's choice and the reshuffle's arrangement.
#include "EngineTest.h"
#include "board/CellGrid.h"
#include "board/MoveSearch.h"
#include "engine/Random.h"
#include <algorithm>
#include <map>

namespace {
using Swap = MoveSearch::Swap;

bool same(const Swap& s, int ca, int ra, int cb, int rb) {
    return s.colA == ca && s.rowA == ra && s.colB == cb && s.rowB == rb;
}

std::map<int, int> colours(const CellGrid& g) {
    std::map<int, int> n;
    for (int c = 0; c < g.cols; ++c)
        for (int r = 0; r < g.rows; ++r)
            if (g.boxes[c][r]) ++n[g.boxes[c][r]->type];
    return n;
}
} // namespace

class MoveSearchRules : public test::EngineTest {};

TEST_F(MoveSearchRules, TheSpecialSwapRule) {
    struct Case {
        const char* board;  // a is the left piece, b the right one
        bool valid;
        int fires;  // 0 a, 1 b, -1 none
    };
    const Case cases[] = {
        {"s1 3", true, 0},      {"s2 10", true, 0},    {"s3 s4", true, 0},    {"s4 9k1", true, 0},
        {"s4 10k1", false, -1}, {"3 s1", true, 1},     {"3 s3", true, 1},     {"3 s4", true, 1},
        {"10 s4", false, -1},   {"10 s2", true, 1},    {"3 4", false, -1},    {"s1p 3", false, -1},
        {"3 s3p", false, -1},   {"s4 s4", true, 0},
    };
    for (const Case& k : cases) {
        CellGrid g = CellGrid::parse({k.board});
        auto* a = g.boxes[0][0];
        auto* b = g.boxes[1][0];
        EXPECT_EQ(MoveSearch::specialSwap(g, a, b, false), k.valid) << k.board;
        EXPECT_EQ(g.clearMarks[0][0], 1) << k.board;
        EXPECT_EQ(MoveSearch::specialSwap(g, a, b, true), k.valid) << k.board;
        EXPECT_EQ(g.clearMarks[0][0], k.fires == 0 ? 3 : 1) << k.board;
        EXPECT_EQ(g.clearMarks[1][0], k.fires == 1 ? 3 : 1) << k.board;
    }
}

TEST_F(MoveSearchRules, RatingsOfACell) {
    struct Case {
        std::initializer_list<std::string> board;
        int col, row, rating;
        int marked;  // cells with prediction mark 2 afterwards
    };
    const Case cases[] = {
        {{"1 1 1 2"}, 0, 0, 1, 2},
        {{"1 1 1 1 2"}, 1, 0, 2, 3},
        {{"1 1 1 1 1"}, 2, 0, 3, 4},
        {{"1 1 2", "1 1 3"}, 0, 0, 2, 3},
        {{"1 2 2", "1 3 3", "1 1 1"}, 0, 0, 2, 4},
        {{"1 1 2"}, 0, 0, 0, 0},
        {{". 1 2"}, 0, 0, -1, 0},
        {{"1 1p 1"}, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        CellGrid g = CellGrid::parse(k.board);
        EXPECT_EQ(MoveSearch::rateCell(g, k.col, k.row), k.rating) << g.toText();
        int marked = 0;
        for (int c = 0; c < g.cols; ++c)
            for (int r = 0; r < g.rows; ++r) marked += g.tipMarks[c][r] == 2;
        EXPECT_EQ(marked, k.marked) << g.toText();
    }
}

TEST_F(MoveSearchRules, ATrialSwapLeavesThePiecesInPlace) {
    CellGrid g = CellGrid::parse({"1 2 1 1"});
    auto* a = g.boxes[0][0];
    auto* b = g.boxes[1][0];
    EXPECT_TRUE(MoveSearch::trySwap(g, a, b, 1));
    EXPECT_EQ(g.boxes[0][0], a);
    EXPECT_EQ(g.boxes[1][0], b);
    EXPECT_EQ(a->col, 0);
    EXPECT_EQ(b->col, 1);
    // a good trial keeps its prediction marks; a failed one clears them all
    EXPECT_EQ(g.tipMarks[2][0], 2);
    EXPECT_FALSE(MoveSearch::trySwap(g, a, b, 2));
    EXPECT_EQ(g.tipMarks[2][0], 0);
    // a colour bomb next to a sugar box is good enough at any rating; next to an egg it is not
    CellGrid s = CellGrid::parse({"9k1 s4 10k1"});
    EXPECT_TRUE(MoveSearch::trySwap(s, s.boxes[0][0], s.boxes[1][0], 3));
    EXPECT_FALSE(MoveSearch::trySwap(s, s.boxes[2][0], s.boxes[1][0], 1));
    // two specials always are
    CellGrid two = CellGrid::parse({"s1 s2"});
    EXPECT_TRUE(MoveSearch::trySwap(two, two.boxes[0][0], two.boxes[1][0], 3));
}

TEST_F(MoveSearchRules, TheValidMoveTest) {
    struct Case {
        std::initializer_list<std::string> board;
        bool valid;
    };
    const Case cases[] = {
        {{"1 2 3", "4 5 6", "7 8 1"}, false},
        {{"1 2 3", "4 5 6", "7 8 s1"}, true},  // only a special with a neighbour
        {{"1 1 2 1"}, true},
        {{"1 1 2c 1"}, false},  // the partner is caged
        {{"1 1 2p 1"}, false},  // or bubbled
        {{"1 1 2 1c"}, false},  // the piece that would complete it is caged
        {{"1 1 9k1 s4"}, true},
        {{"1 2 10k1 s4"}, false},
        {{"1 1 2", "3 4 1"}, true},  // vertical swaps count too
    };
    for (const Case& k : cases) {
        CellGrid g = CellGrid::parse(k.board);
        std::string before = g.toText();
        EXPECT_EQ(MoveSearch::hasValidMove(g), k.valid) << before;
        EXPECT_EQ(g.toText(), before);
    }
}

TEST_F(MoveSearchRules, TheHintPrefersABiggerMatchThenBoardOrderThenTheRightNeighbour) {
    CellGrid g = CellGrid::parse({
        "5 6 7 8 5 6 7 8 5",
        "7 8 5 6 7 8 5 3 7",
        "1 1 2 1 4 3 3 4 3",
    });
    // the three-in-a-row at the left comes first in board order...
    EXPECT_TRUE(same(MoveSearch::findSwap(g, 1), 2, 0, 3, 0));
    // ...but the four at the right is the hint
    EXPECT_TRUE(same(MoveSearch::hintSwap(g), 7, 0, 7, 1));

    // one piece that matches both ways: the right neighbour first
    CellGrid both = CellGrid::parse({
        "5 6 7 8",
        "4 1 1 5",
        "1 3 1 1",
    });
    EXPECT_TRUE(same(MoveSearch::hintSwap(both), 0, 0, 1, 0));

    // nothing to hint on a dead board
    CellGrid dead = CellGrid::parse({"1 2 3", "4 5 6", "7 8 1"});
    EXPECT_FALSE(MoveSearch::hintSwap(dead).found());
}

TEST_F(MoveSearchRules, TheReshufflePermutesOnlyThePlainFreePieces) {
    CellGrid g = CellGrid::parse({
        "1 2 3 s1",
        "4 5c 6p 9k1",
        "7 8 10 1",
    });
    // shufflable: 7 8 1 4 1 2 3, the bottom row's 10 is a type-10 piece
    auto blocked = [&](const CellGrid& x) {
        return std::vector<const CellGrid::Box*>{x.boxes[3][2], x.boxes[1][1], x.boxes[2][1], x.boxes[3][1],
                                                 x.boxes[2][0]};
    };
    auto before = blocked(g);
    auto coloursBefore = colours(g);
    eng::Random::instance().seed(5);
    auto pairs = MoveSearch::shuffle(g, [](int, int) { return false; });
    EXPECT_EQ(pairs.size(), 3u);  // seven pieces: three pairs and one left over
    EXPECT_EQ(blocked(g), before);
    EXPECT_EQ(colours(g), coloursBefore);
    // every piece stands where the grid says
    for (int c = 0; c < g.cols; ++c)
        for (int r = 0; r < g.rows; ++r)
            if (auto* b = g.boxes[c][r]) {
                EXPECT_EQ(b->col, c);
                EXPECT_EQ(b->row, r);
            }
    // exactly one shufflable cell is in no pair: the one left over
    int unpaired = 0;
    for (auto [c, r] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {3, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}) {
        bool inPair = std::any_of(pairs.begin(), pairs.end(), [&, c = c, r = r](const Swap& s) {
            return (s.colA == c && s.rowA == r) || (s.colB == c && s.rowB == r);
        });
        unpaired += !inPair;
    }
    EXPECT_EQ(unpaired, 1);
    // a held piece (raised for an effect) stays as well; fewer than two moves nothing
    CellGrid one = CellGrid::parse({"1 2"});
    auto* left = one.boxes[0][0];
    EXPECT_TRUE(MoveSearch::shuffle(one, [](int c, int) { return c == 1; }).empty());
    EXPECT_EQ(one.boxes[0][0], left);
}
