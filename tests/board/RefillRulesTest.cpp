// Refill planning on bare grids: straight falls, holes, spawn cells, portals,
// diagonal slides, drop queues, chance pieces and the bound on one refill.
#include "EngineTest.h"
#include "board/CellGrid.h"
#include "board/FillRules.h"
#include "engine/Random.h"
#include <vector>

namespace {
using Path = std::vector<eng::Vec2>;

// Every cell that should hold a piece after a refill.
int emptyCells(const CellGrid& g) {
    int n = 0;
    for (int c = 0; c < g.cols; ++c)
        for (int r = 0; r < g.rows; ++r)
            if (FillRules::needsFill(g, c, r)) ++n;
    return n;
}
} // namespace

class RefillRules : public test::EngineTest {};

TEST_F(RefillRules, AColumnClearedAtTheBottomFallsAndNewPiecesEnterOneAfterAnother) {
    CellGrid g = CellGrid::parse({
        "1 3 4",
        "3 4 5",
        "4 . 1",
        "5 . 3",
        "1 . 4",
    });
    CellGrid::Box* top = g.boxes[1][4];
    CellGrid::Box* second = g.boxes[1][3];
    FillRules::RefillResult res = FillRules::refill(g);
    EXPECT_FALSE(res.cut);
    EXPECT_EQ(emptyCells(g), 0);
    // the two pieces fall three rows each, one step per row
    EXPECT_EQ(g.boxes[1][0], second);
    EXPECT_EQ(g.boxes[1][1], top);
    EXPECT_EQ(second->fallPath, Path(3, {0, -1}));
    EXPECT_EQ(top->fallPath, Path(3, {0, -1}));
    EXPECT_EQ(second->col, 1);
    EXPECT_EQ(second->row, 0);
    // three new pieces: the first drops at once, the second waits one step, the third two
    std::vector<Path> fresh;
    for (int r = 2; r <= 4; ++r) fresh.push_back(g.boxes[1][r]->fallPath);
    // the lowest new piece entered first and fell furthest
    EXPECT_EQ(fresh[0], (Path{{0, -1}, {0, -1}, {0, -1}}));
    EXPECT_EQ(fresh[1], (Path{{0, 0}, {0, -1}, {0, -1}}));
    EXPECT_EQ(fresh[2], (Path{{0, 0}, {0, 0}, {0, -1}}));
    EXPECT_EQ(g.spawnCounts[1], 3);
    EXPECT_EQ(g.spawnCounts[0], 0);
}

TEST_F(RefillRules, PiecesFallThroughHolesInOneJumpAndAStopHoleHoldsThemBack) {
    CellGrid g = CellGrid::parse({
        "1 3 4",
        "3 # 5",
        "4 # 1",
        "5 . 3",
    });
    CellGrid::Box* above = g.boxes[1][3];
    FillRules::refill(g);
    EXPECT_EQ(g.boxes[1][0], above);
    EXPECT_EQ(above->fallPath, (Path{{0, -3}}));

    // a -3 hole stops the fall; the cell below fills from the side
    CellGrid s = CellGrid::parse({
        "1 3 4",
        "3 # 5",
        "4 . 1",
    });
    s.holes[1][1] = -3;
    CellGrid::Box* stuck = s.boxes[1][2];
    CellGrid::Box* left = s.boxes[0][1];
    FillRules::refill(s);
    EXPECT_EQ(s.boxes[1][2], stuck);
    EXPECT_TRUE(stuck->fallPath.size() <= 1);  // only its own spawn step, if any
    // column 1 of 3 looks left first (1 > 3 / 2 is false)
    EXPECT_EQ(s.boxes[1][0], left);
    EXPECT_EQ(left->fallPath, (Path{{1, -1}}));
    EXPECT_EQ(emptyCells(s), 0);
}

TEST_F(RefillRules, ACellBelowASpawnHoleMakesNewPiecesLikeTheTopRow) {
    CellGrid g = CellGrid::parse({
        "1 # 4",
        "3 . 5",
        "4 . 1",
    });
    g.holes[1][2] = -2;
    FillRules::refill(g);
    EXPECT_EQ(emptyCells(g), 0);
    ASSERT_NE(g.boxes[1][0], nullptr);
    ASSERT_NE(g.boxes[1][1], nullptr);
    EXPECT_EQ(g.boxes[1][0]->fallPath, (Path{{0, -1}, {0, -1}}));
    EXPECT_EQ(g.boxes[1][1]->fallPath, (Path{{0, 0}, {0, -1}}));
    EXPECT_EQ(g.spawnCounts[1], 2);
}

TEST_F(RefillRules, TheRightHalfSlidesFromTheUpperRightFirstAndTheLeftHalfFromTheUpperLeft) {
    struct Case {
        int col;
        int fromCol;
    };
    for (Case k : {Case{6, 7}, Case{4, 3}, Case{5, 6}, Case{0, 1}, Case{8, 7}}) {
        CellGrid g(9, 3);
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 3; ++r) g.putBox(c, r, 1 + (c + r) % 5);
        // the piece above the empty cell is caged, so the cell fills diagonally
        g.boxes[k.col][0] = nullptr;
        g.putBlocker(g.cages, k.col, 1);
        CellGrid::Box* expected = g.boxes[k.fromCol][1];
        ASSERT_TRUE(FillRules::fill(g, k.col, 0, false)) << k.col;
        ASSERT_TRUE(FillRules::fill(g, k.col, 0, true)) << k.col;
        EXPECT_EQ(g.boxes[k.col][0], expected) << k.col;
        EXPECT_EQ(expected->fallPath, Path{eng::Vec2(float(k.col - k.fromCol), -1)}) << k.col;
    }
}

TEST_F(RefillRules, BlockedPiecesStayAndCellsNoPieceCanReachStayEmpty) {
    // a caged piece never falls, and with its neighbours caged too the cell under it stays empty
    CellGrid g = CellGrid::parse({
        "1c 3c 4c",
        "3  .  5",
    });
    CellGrid::Box* caged = g.boxes[1][1];
    FillRules::RefillResult res = FillRules::refill(g);
    EXPECT_EQ(res.moves, 0);
    EXPECT_EQ(g.boxes[1][1], caged);
    EXPECT_EQ(g.boxes[1][0], nullptr);
    // a bubble and an obstacle stop a fall the same way
    CellGrid b = CellGrid::parse({
        "1p o 4p",
        "3  . 5",
    });
    FillRules::refill(b);
    EXPECT_EQ(b.boxes[1][0], nullptr);
}

TEST_F(RefillRules, APortalFeedsTheCellUnderABlockedPiece) {
    CellGrid g = CellGrid::parse({
        "1  2  4",
        "3c 4c 5c",
        "4  .  1",
    });
    g.tpHoleIn[1][0] = 3;
    g.tpHoleOut[3] = {2, 2};  // the source: the top right cell
    CellGrid::Box* source = g.boxes[2][2];
    FillRules::RefillResult res = FillRules::refill(g);
    EXPECT_FALSE(res.cut);
    EXPECT_EQ(g.boxes[1][0], source);
    EXPECT_EQ(source->fallPath, (Path{{-1, -2}}));
    // the source cell, a spawn cell, got a new piece
    ASSERT_NE(g.boxes[2][2], nullptr);
    EXPECT_EQ(g.boxes[2][2]->fallPath, (Path{{0, -1}}));
}

TEST_F(RefillRules, APortalWhoseSourceLiesBelowItsTargetIsCutOffAndReported) {
    // Column 0 feeds itself: the portal lifts the bottom piece into row 1,
    // which empties row 0, which pulls it down again, and so on for ever.
    CellGrid g = CellGrid::parse({
        "1c 2  3",
        ".  4c 5c",
        "3  1c 2c",
    });
    g.tpHoleIn[0][1] = 1;
    g.tpHoleOut[1] = {0, 0};
    g.tpHoleIn[0][0] = 2;
    g.tpHoleOut[2] = {0, 1};
    FillRules::RefillResult res = FillRules::refill(g);
    EXPECT_TRUE(res.cut);
    EXPECT_EQ(res.moves, FillRules::kMaxRefillMoves);

    // two empty cells that feed each other: every probe ends (no endless recursion)
    CellGrid loop = CellGrid::parse({
        "1c 2c",
        ".  4c",
        ".  5c",
    });
    loop.tpHoleIn[0][1] = 1;
    loop.tpHoleOut[1] = {0, 0};
    loop.tpHoleIn[0][0] = 2;
    loop.tpHoleOut[2] = {0, 1};
    EXPECT_FALSE(FillRules::fill(loop, 0, 0, false));
    EXPECT_FALSE(FillRules::fill(loop, 0, 1, false));
    FillRules::RefillResult none = FillRules::refill(loop);
    EXPECT_EQ(none.moves, 0);
    EXPECT_FALSE(none.cut);
}

TEST_F(RefillRules, TheProbeOnlyMakesTheNewPiecesOfTheSpawnCellsItVisits) {
    CellGrid g = CellGrid::parse({
        ". 3",
        "4 5",
        ". 1",
    });
    CellGrid::Box* piece = g.boxes[0][1];
    EXPECT_TRUE(FillRules::fill(g, 0, 0, false));
    EXPECT_EQ(g.boxes[0][1], piece);
    EXPECT_TRUE(piece->fallPath.empty());
    EXPECT_EQ(g.boxes[0][0], nullptr);
    EXPECT_EQ(g.boxes[0][2], nullptr);  // not visited: the walk stopped at the piece
    // a probe of the top cell makes its piece
    EXPECT_FALSE(FillRules::fill(g, 0, 2, false));
    ASSERT_NE(g.boxes[0][2], nullptr);
    EXPECT_EQ(g.spawnCounts[0], 1);
}

TEST_F(RefillRules, ADropQueueSpawnsFromItsEndThenTheCellsOwnRules) {
    CellGrid g(1, 1);
    g.dropQueues[0][0] = "dcba21";
    g.probType[0] = 0;  // ordinary pieces: type 3..7 only
    struct Expect {
        int type, special;
    };
    std::vector<Expect> want = {{1, 0}, {2, 0}, {-1, 2}, {-1, 1}, {-1, 3}, {-1, 4}};
    for (size_t i = 0; i < want.size(); ++i) {
        g.boxes[0][0] = nullptr;
        FillRules::addNewBox(g, 0, 0);
        ASSERT_NE(g.boxes[0][0], nullptr);
        EXPECT_EQ(g.boxes[0][0]->type, want[i].type) << i;
        EXPECT_EQ(g.boxes[0][0]->special, want[i].special) << i;
    }
    EXPECT_TRUE(g.dropQueues[0][0].empty());
    g.boxes[0][0] = nullptr;
    FillRules::addNewBox(g, 0, 0);
    EXPECT_GE(g.boxes[0][0]->type, 3);
    // a cell that holds a piece makes nothing
    CellGrid::Box* kept = g.boxes[0][0];
    FillRules::addNewBox(g, 0, 0);
    EXPECT_EQ(g.boxes[0][0], kept);
}

TEST_F(RefillRules, FixedSpawnKindsMakeTheirPieces) {
    struct Case {
        int only, type, kind, special, level;
    };
    const Case cases[] = {
        {11, -1, 0, 1, 1}, {12, -1, 0, 2, 1}, {13, -1, 0, 3, 1}, {14, -1, 0, 4, 1}, {203, 10, 1, 0, 3},
        {204, 10, 2, 0, 1}, {205, 10, 4, 0, 1}, {3, 3, 0, 0, 0},   {10, 10, 0, 0, 0}, {107, 10, 0, 0, 7},
    };
    for (const Case& k : cases) {
        CellGrid g(1, 1);
        g.onlyKinds[0][0] = k.only;
        FillRules::addNewBox(g, 0, 0);
        CellGrid::Box* b = g.boxes[0][0];
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->type, k.type) << k.only;
        EXPECT_EQ(b->kind, k.kind) << k.only;
        EXPECT_EQ(b->special, k.special) << k.only;
        EXPECT_EQ(b->level, k.level) << k.only;
    }
}

TEST_F(RefillRules, ChancePiecesFollowTheDrawModHundred) {
    // sugar 10, egg 5, coin 5: 0..9 sugar box, 10..14 egg, 15..19 coin, else a random piece
    eng::Random::instance().seed(11);
    std::vector<int> draws;
    for (int i = 0; i < 300; ++i) {
        int r = eng::rand() % 100;
        draws.push_back(r);
        if (r >= 20) eng::rand();  // the random piece's own draw
    }
    eng::Random::instance().seed(11);
    CellGrid g(1, 1);
    g.sugarChance = 10;
    g.eggChance = 5;
    g.coinChance = 5;
    int seen[4] = {};
    for (int i = 0; i < 300; ++i) {
        g.boxes[0][0] = nullptr;
        FillRules::addNewBox(g, 0, 0);
        CellGrid::Box* b = g.boxes[0][0];
        int r = draws[i];
        int want = r < 10 ? 0 : r < 15 ? 1 : r < 20 ? 2 : 3;
        int got = b->type == 9 && b->kind == 1 ? 0 : b->type == 10 && b->kind == 1 ? 1
                  : b->type == 10 && b->kind == 4 ? 2 : 3;
        EXPECT_EQ(got, want) << "draw " << r;
        ++seen[got];
    }
    for (int n : seen) EXPECT_GT(n, 0);
}

TEST_F(RefillRules, DuringTheBonusTimeEveryNewPieceIsAPlainColour) {
    CellGrid g(1, 1);
    g.harvesting = true;
    g.dropQueues[0][0] = "d";
    g.onlyKinds[0][0] = 14;
    g.sugarChance = 100;
    bool colours[9] = {};
    for (int i = 0; i < 200; ++i) {
        g.boxes[0][0] = nullptr;
        FillRules::addNewBox(g, 0, 0);
        int t = g.boxes[0][0]->type;
        ASSERT_GE(t, 1);
        ASSERT_LE(t, 8);
        EXPECT_EQ(g.boxes[0][0]->special, 0);
        colours[t] = true;
    }
    for (int t = 1; t <= 8; ++t) EXPECT_TRUE(colours[t]) << t;
    EXPECT_EQ(g.dropQueues[0][0], "d");
}
