// Blocker damage in the clear pass: which blocker of a cell takes the hit, what
// one hit does to each kind and level, the score and the goals it counts, and
// when the hit lands.
#include "ClearFixture.h"

using test::ClearTest;

namespace {
struct Cell {
    int col, row;
};
struct Expect {
    int col, row;
    const char* blockers;  // as BoardTest::blockers
    const char* piece;     // as BoardTest::piece
};
} // namespace

class Damage : public ClearTest {};

TEST_F(Damage, OneHitOnEachBlockerKindAndLevel) {
    struct Case {
        const char* what;
        std::initializer_list<std::string> board;
        std::vector<Cell> cleared;   // clear mark 3, their neighbours marked as after a swap
        std::vector<Cell> blocked;   // blocker mark 3, as a beam or blast gives it
        int passes;
        std::vector<Expect> cells;
        int score;
        const char* condition;
        int left;  // of the first goal
    };
    const Case cases[] = {
        {"a bubble next to a cleared gem takes the hit; the type-10 piece under it keeps its level",
         {"1 101+paopao_11"}, {{0, 0}}, {}, 1, {{1, 0, "", "10/0/0/1"}, {0, 0, "", ""}}, 20 + 50, "11:9", 8},
        {"a bubble shields its floor and its piece", {"1+paopao_12+floor_11"}, {{0, 0}}, {{0, 0}}, 1,
         {{0, 0, "F11 P11", "1/0/0/1"}}, 50, "31:1", 1},
        {"a cage takes the hit, keeps its piece and shields the floor", {"1+cage_11+floor_11"}, {{0, 0}}, {}, 1,
         {{0, 0, "F11", "1/0/0/1"}}, 50, "31:1", 1},
        {"a cage of level 2", {"2+cage_12"}, {{0, 0}}, {}, 1, {{0, 0, "C11", "2/0/0/1"}}, 50, "12:1", 1},
        {"a floor under a cleared gem", {"3+floor_52 4+floor_21"}, {{0, 0}, {1, 0}}, {}, 1,
         {{0, 0, "F51", ""}, {1, 0, "", ""}}, 40, "32:1", 0},
        {"a jam piece on a level-2 floor grows nothing", {"9+floor_12"}, {{0, 0}}, {}, 1,
         {{0, 0, "F11", ""}}, 20, "31:1", 1},
        {"a jam piece on a level-1 floor: the floor goes and a jam floor grows", {"9+floor_31"}, {{0, 0}}, {}, 1,
         {{0, 0, "F11", ""}}, 20, "33:1", 0},
        {"a plain obstacle loses a level", {"1 obstacle_12"}, {{0, 0}}, {}, 1, {{1, 0, "O0:1:1", ""}}, 70, "41:1", 1},
        {"a plain obstacle at level 1 goes and counts", {"1 obstacle_11"}, {{0, 0}}, {}, 1, {{1, 0, "", ""}}, 70,
         "41:1", 0},
        {"a type-3 obstacle hit again during its pop scores and counts once", {"obstacle_31"}, {}, {{0, 0}}, 2,
         {{0, 0, "", ""}}, 100, "43:2", 1},
        {"a carrot counts on its second hit", {"luobo_11"}, {}, {{0, 0}}, 2, {{0, 0, "O1:1:1", ""}}, 100, "61:5", 4},
        {"a carrot placed at stage 2 counts on its first", {"luobo_12"}, {}, {{0, 0}}, 1, {{0, 0, "O1:1:1", ""}}, 50,
         "61:5", 4},
        {"a milk obstacle sends a ball every hit and stays", {"milk_"}, {}, {{0, 0}}, 2, {{0, 0, "O1:2:1", ""}}, 100,
         "62:5", 3},
        {"a popcorn machine charges", {"popcorn_1"}, {}, {{0, 0}}, 1, {{0, 0, "O2:1:2", ""}}, 50, "11:1", 1},
        {"a popcorn machine at charge 3 arms, then takes no more", {"popcorn_3"}, {}, {{0, 0}}, 2,
         {{0, 0, "O2:1:4", ""}}, 100, "11:1", 1},
        {"a bottle and a sugar bottle charge", {"bottle_4 sugar_bottle"}, {}, {{0, 0}, {1, 0}}, 1,
         {{0, 0, "O3:4:2", ""}, {1, 0, "O6:1:2", ""}}, 100, "11:1", 1},
        {"a gift box loses a cover; with none left it takes nothing", {"gift_box_2_1 . gift_box_2_2"}, {}, {{0, 0}},
         2, {{0, 0, "O4:2:0", ""}, {2, 0, "O4:2:2", ""}}, 100, "11:1", 1},
        {"a car is emptied", {"car_"}, {}, {{0, 0}}, 1, {{0, 0, "O7:1:0", ""}}, 50, "11:1", 1},
        {"a large obstacle advances one stage however many of its cells are hit",
         {"bigobj_23 bigobj_23", "bigobj_23 bigobj_23"}, {}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 1,
         {{0, 0, "O5:2:3", ""}, {1, 1, "O5:2:3", ""}}, 200, "83:1", 1},
        {"a levelled box at level 2 loses a level, at level 1 it goes", {"102 101"}, {}, {{0, 0}, {1, 0}}, 1,
         {{0, 0, "", "10/0/0/1"}, {1, 0, "", ""}}, 100, "21:3", 2},
        {"an egg cracks and stays, hit after hit", {"nut_1"}, {}, {{0, 0}}, 2, {{0, 0, "", "10/1/0/-1"}}, 100,
         "11:1", 1},
        {"a jelly goes and counts", {"jelly_1 jelly_2"}, {}, {{0, 0}, {1, 0}}, 1,
         {{0, 0, "", ""}, {1, 0, "", "10/2/0/1"}}, 100, "84:2", 1},
        {"a coin goes and counts", {"coin_1"}, {}, {{0, 0}}, 1, {{0, 0, "", ""}}, 50, "86:1", 0},
        {"an empty cell hit scores all the same", {"."}, {}, {{0, 0}}, 1, {{0, 0, "", ""}}, 50, "11:1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameKernel* k = board(c.board, c.condition);
        ASSERT_NE(k, nullptr);
        for (int p = 0; p < c.passes; ++p) {
            for (Cell m : c.cleared) k->clearMarks[m.col][m.row] = 3;
            k->markObstacle();
            for (Cell m : c.blocked) k->blockerMarks[m.col][m.row] = 3;
            k->doClear(false);
            seconds(0.2);  // the second hit of a type-3 obstacle lands during its pop
        }
        seconds(1.5);
        for (const Expect& e : c.cells) {
            SCOPED_TRACE("cell " + std::to_string(e.col) + "," + std::to_string(e.row));
            EXPECT_EQ(blockers(k, e.col, e.row), e.blockers);
            EXPECT_EQ(piece(k, e.col, e.row), e.piece);
        }
        EXPECT_EQ(k->score, c.score);
        EXPECT_EQ(k->targetLeft[0], c.left);
        EXPECT_EQ(k->targetShown[0], std::max(c.left, 0));  // every flight has landed
        k->removeFromParent();
        frames(1);
    }
}

TEST_F(Damage, HitsLandAfterTheirCellsStaggerStep) {
    GameKernel* k = board({"1+paopao_12 2+cage_12 3"});
    k->blockerMarks[0][0] = 3;
    k->clearSteps[0][0] = 5;  // a beam five cells away
    k->clearMarks[1][0] = 5;  // a caged gem that makes a special keeps its mark
    k->clearSteps[1][0] = 2;
    k->doClear(false);
    EXPECT_EQ(k->clearMarks[0][0], 1);
    EXPECT_EQ(pieces(k), lines({"1 s2 3"}));  // made under its cage
    seconds(0.1);
    EXPECT_EQ(k->cages[1][0]->level, 2);
    seconds(0.05);
    EXPECT_EQ(k->cages[1][0]->level, 1);  // 0.12 s
    seconds(0.1);
    EXPECT_EQ(k->paopaos[0][0]->level, 2);
    seconds(0.1);
    EXPECT_EQ(k->paopaos[0][0]->level, 1);  // 0.3 s
    EXPECT_EQ(k->score, 20 + 50 + 50);
}

TEST_F(Damage, NoGoalForARemovedObstacleMeansItPlaysItsOwnEffect) {
    GameKernel* k = board({"obstacle_11 obstacle_11"}, "11:1");
    k->blockerMarks[0][0] = 3;
    k->doClear(true);
    seconds(0.1);
    EXPECT_EQ(played("music/obstacle_1.mp3"), 1);  // the type-1 removal effect
    GameKernel* counted = board({"obstacle_11"}, "41:1");
    counted->blockerMarks[0][0] = 3;
    counted->doClear(true);
    seconds(0.1);
    EXPECT_EQ(played("music/obstacle_1.mp3"), 1);
    EXPECT_EQ(counted->targetLeft[0], 0);
}

TEST_F(Damage, ACarHitIsLoggedWithItsCell) {
    GameKernel* k = board({"1 car_"});
    k->blockerMarks[1][0] = 3;
    k->doClear(true);
    seconds(0.1);
    EXPECT_TRUE(logged("car obstacle : 1 , 0"));
}

TEST_F(Damage, CagedAndBubbledSpecialsNeverGoOffTheirBlockerTakesTheHit) {
    // A caged gem at the lower-left of a cascade square: no strike, the cage
    // takes its hit, and the gem itself is removed while the cage stays.
    GameKernel* square = board({"1 1 5", "1+cage_12 1 6"});
    square->matchAll(true);
    EXPECT_EQ(square->clearMarks[0][0], 4);
    square->markObstacle();
    square->doClear(false);
    EXPECT_EQ(pieces(square), lines({". . 5", ". . 6"}));
    seconds(0.6);
    EXPECT_EQ(blockers(square, 0, 0), "C11");
    EXPECT_EQ(square->score, 4 * 20 + 50);  // and no strike took a fifth piece

    // A caged special marked 3 keeps its cage's protection; a special under a
    // bubble marked as an area once marked bubbled cells fires neither.
    GameKernel* k = board({"11+cage_11 13+paopao_11 2"});
    k->clearMarks[0][0] = 3;
    k->clearMarks[1][0] = 3;
    k->blockerMarks[1][0] = 3;
    k->doClear(false);
    seconds(1);
    EXPECT_EQ(pieces(k), lines({"s1 s3 2"}));
    EXPECT_EQ(blockers(k, 0, 0), "");
    EXPECT_EQ(blockers(k, 1, 0), "");
    EXPECT_EQ(k->score, 100);
}
