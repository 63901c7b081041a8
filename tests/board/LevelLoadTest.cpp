// The fixture levels of tests/fixtures/levels load into exactly the grids the level file
// describes, cell by cell; broken levels are refused or trimmed with log lines.
#include "BoardFixture.h"
#include "board/MatchRules.h"
#include "engine/ClippingNode.h"
#include "engine/Random.h"
#include "engine/SkeletonNode.h"
#include "engine/TileMap.h"
#include <map>
#include <set>

using test::BoardTest;

namespace {
// One cell to check. In blockers the letter names the layer and the digits its look: F12 is drawn
// with floor_12.png, C12 with cage_12.png, P23 with paopao_23.png, and O0:1:2 is an obstacle drawn
// with obstacle_12.png.
struct CellCase {
    int col, row;
    const char* blockers;  // as BoardTest::blockers
    const char* piece;     // "type/kind/special/level", "" none, "R" a random piece
};

// Checks every cell of the board: the listed ones as listed, every other one
// plain with a random piece of an allowed type.
void expectCells(GameKernel* k, std::initializer_list<CellCase> cases, std::set<int> randomTypes) {
    std::map<std::pair<int, int>, CellCase> listed;
    // If two cases named the same cell, the later one would win.
    for (auto& c : cases) listed[{c.col, c.row}] = c;
    for (int c = 0; c < k->cols; ++c) {
        for (int r = 0; r < k->rows; ++r) {
            SCOPED_TRACE("cell " + std::to_string(c) + "," + std::to_string(r));
            auto it = listed.find({c, r});
            // An unlisted cell expects no blocker and a random piece, so a table needs just the
            // exceptions, and a blocker that turns up elsewhere fails the test.
            std::string wantBlockers = it == listed.end() ? "" : it->second.blockers;
            std::string wantPiece = it == listed.end() ? "R" : it->second.piece;
            EXPECT_EQ(BoardTest::blockers(k, c, r), wantBlockers);
            BaseBox* b = k->boxes[c][r];
            if (wantPiece == "R") {
                // A fatal failure returns from this helper only, and the calling test goes on. It
                // comes first because the next checks dereference b.
                ASSERT_NE(b, nullptr);
                EXPECT_TRUE(randomTypes.count(b->type)) << b->type;
                // Random start pieces are plain, even on a level whose sugar, egg and coin chances
                // are above zero.
                EXPECT_EQ(b->kind, 0);
                EXPECT_EQ(b->special, 0);
            } else {
                EXPECT_EQ(BoardTest::piece(k, c, r), wantPiece);
            }
            if (b) {
                EXPECT_EQ(b->col, c);
                EXPECT_EQ(b->row, r);
                EXPECT_EQ(b->getParent(), k->boardClip);
                EXPECT_EQ(b->getLocalZOrder(), 5);
                EXPECT_EQ(b->getPosition(), k->getPoint(c, r));
            }
        }
    }
    // Nothing is shown outside the board.
    for (int c = 0; c < kMaxCols; ++c)
        for (int r = 0; r < kMaxRows; ++r)
            if (!k->onBoard(c, r)) {
                EXPECT_EQ(k->boxes[c][r], nullptr);
                EXPECT_EQ(k->obstacles[c][r], nullptr);
            }
}

int childrenAtZ(eng::Node* n, int z) {
    int count = 0;
    // The comparison adds 1 or 0. Grandchildren are not visited, so nodes inside a piece do not
    // count.
    for (eng::Node* c : n->getChildren()) count += c->getLocalZOrder() == z;
    return count;
}

int piecesOnBoard(GameKernel* k) {
    int n = 0;
    // Covers the full storage, so a stray piece outside the level's columns and rows would raise
    // the count.
    for (int c = 0; c < kMaxCols; ++c)
        for (int r = 0; r < kMaxRows; ++r) n += k->boxes[c][r] != nullptr;
    return n;
}
} // namespace

class LevelLoad : public BoardTest {};

TEST_F(LevelLoad, APlainLevelWithItsPropertiesPiecesAndHoles) {
    GameKernel* k = loadLevel(1);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(GameKernel::myGameKernel, k);
    EXPECT_EQ(k->level, 1);
    EXPECT_EQ(k->cols, 9);
    EXPECT_EQ(k->rows, 11);
    EXPECT_EQ(k->mode, 1);
    EXPECT_EQ(k->moves, 25);
    ASSERT_EQ(k->targetCount, 2);
    EXPECT_EQ(k->targets[0].code, 11);
    EXPECT_EQ(k->targets[0].num, 20);
    EXPECT_EQ(k->targets[1].code, 13);
    EXPECT_EQ(k->targets[1].num, 20);
    EXPECT_EQ(k->starScores[0], 1500);
    EXPECT_EQ(k->starScores[2], 4500);
    const int weights[10] = {20, 0, 20, 20, 20, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GameKernel::ProbType[i], weights[i]);
    EXPECT_EQ(k->sugarChance + k->eggChance + k->coinChance, 0);
    EXPECT_FALSE(k->hasGrow);
    EXPECT_FALSE(k->pkMode);
    // Cells (0, 10) and (8, 10) are holes, while (4, 10) is empty without being one. The allowed
    // types 1, 3, 4 and 5 are those with a weight above zero: slots 0, 2, 3 and 4.
    expectCells(k,
                {{0, 10, "h-1", ""},
                 {8, 10, "h-1", ""},
                 {0, 0, "", "1/0/0/1"},
                 {1, 0, "", "3/0/0/1"},
                 {4, 5, "", "-1/0/2/1"},
                 {4, 10, "", ""}},
                {1, 3, 4, 5});
    // one node per piece in the clip, nothing left over from the start fill's draws
    frames(1);
    // Clip children at depth 5 must match the grid one for one: 99 cells less the three without a
    // piece make 96.
    EXPECT_EQ(childrenAtZ(k->boardClip, 5), piecesOnBoard(k));
    EXPECT_EQ(piecesOnBoard(k), 9 * 11 - 3);
}

TEST_F(LevelLoad, EveryPieceAndBlockerOfTheLevelFile) {
    GameKernel* k = loadLevel(2);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->cols, 8);
    EXPECT_EQ(k->rows, 9);
    EXPECT_EQ(k->moves, 30);
    ASSERT_EQ(k->targetCount, 4);
    EXPECT_EQ(k->targets[3].code, 62);
    EXPECT_EQ(k->targets[3].num, 2);
    EXPECT_EQ(k->sugarChance, 10);
    EXPECT_EQ(k->eggChance, 5);
    EXPECT_EQ(k->coinChance, 5);
    EXPECT_TRUE(k->hasGrow);
    EXPECT_EQ(k->starScores[1], 200);
    EXPECT_EQ(GameKernel::ProbType[9], 150);
    // A listed piece is not held to the allowed types: (1, 4) has type 7 in a cage, though the
    // random types are 1, 2, 3, 4 and 10. Type 10 is among them because slot 9 has weight 150.
    // Cells with an O entry hold no piece, whereas floors, cages and bubbles share their cell with
    // one.
    expectCells(k,
                {
                    {0, 0, "F12", "R"},      {1, 0, "F31", "R"},       {2, 0, "O0:1:2", ""},
                    {3, 0, "O0:5:1", ""},    {4, 0, "C12", "R"},       {5, 0, "C11", "R"},
                    {6, 0, "P12", "R"},      {7, 0, "P23", "R"},       {0, 1, "O1:1:1", ""},
                    {1, 1, "O1:1:2", ""},    {2, 1, "O1:2:1", ""},     {3, 1, "", "9/1/0/1"},
                    {4, 1, "", "10/1/0/2"},  {5, 1, "", "10/2/0/1"},   {6, 1, "", "10/4/0/1"},
                    {7, 1, "F00", "R"},      {0, 2, "", "5/0/0/1"},    {1, 2, "", "9/0/0/1"},
                    {2, 2, "", "-1/0/4/1"},  {3, 2, "", "-1/0/2/1"},   {4, 2, "", "-1/0/3/1"},
                    {5, 2, "", "2/0/0/1"},   {6, 2, "", "10/0/0/3"},   {7, 2, "", "10/0/0/0"},
                    {0, 3, "", ""},          {1, 3, "h-1", ""},        {5, 3, "h-3", ""},
                    {6, 3, "h-2", ""},       {7, 3, "", "-1/0/5/1"},   {0, 4, "", "4/0/0/1"},
                    {1, 4, "C11", "7/0/0/1"}, {2, 4, "P11", "2/0/0/1"},
                },
                {1, 2, 3, 4, 10});
    // images of the level file's pieces
    EXPECT_EQ(k->boxes[3][1]->imageName, "box/sugar_box.png");
    EXPECT_EQ(k->boxes[4][1]->imageName, "box/dan2.png");
    EXPECT_EQ(k->boxes[5][1]->imageName, "box/jelly_1.png");
    EXPECT_EQ(k->boxes[6][1]->imageName, "box/box_coin.png");
    // A type 10 piece of kind 0 carries its level into the image name: level 3 gives box103, level
    // 0 gives box100.
    EXPECT_EQ(k->boxes[6][2]->imageName, "box/box103.png");
    EXPECT_EQ(k->boxes[7][2]->imageName, "box/box100.png");
    EXPECT_EQ(k->boxes[0][4]->imageName, "box/box4.png");
    EXPECT_TRUE(k->boxes[7][3]->sprite->isVisible());  // special 5 has no look of its own
    EXPECT_FALSE(k->boxes[3][2]->sprite->isVisible());
    // blockers in the clip at their depths and cells
    EXPECT_EQ(k->floors[0][0]->getLocalZOrder(), 4);
    EXPECT_EQ(k->floors[0][0]->sprite->getImageName(), "box/floor_12.png");
    EXPECT_EQ(k->cages[4][0]->getLocalZOrder(), 6);
    EXPECT_EQ(k->cages[4][0]->sprite->getImageName(), "box/cage_12.png");
    EXPECT_EQ(k->obstacles[2][0]->getLocalZOrder(), 7);
    EXPECT_EQ(k->obstacles[2][0]->sprite->getImageName(), "box/obstacle_12.png");
    EXPECT_EQ(k->obstacles[2][1]->sprite->getImageName(), "box/milk.png");
    EXPECT_EQ(k->paopaos[7][0]->getLocalZOrder(), 8);
    EXPECT_EQ(k->paopaos[7][0]->sprite->getImageName(), "box/paopao_23.png");
    EXPECT_EQ(k->paopaos[7][0]->getPosition(), k->getPoint(7, 0));
    // the piece the second object replaced is gone from the board
    frames(1);
    // The grid holds one piece per cell, so a replaced node left in the clip would make the child
    // count the larger of the two.
    EXPECT_EQ(childrenAtZ(k->boardClip, 5), piecesOnBoard(k));
}

TEST_F(LevelLoad, SpawnRulesPortalsConveyorsTutorialDyeAndTasks) {
    // Cached ahead of the load, because the portals and the bubble generator looked up below are
    // skeleton nodes created while the level loads.
    cacheSkeletons({"shikong", "paopaodiban"});
    GameKernel* k = loadLevel(3);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->moves, 15);
    EXPECT_EQ(k->targetCount, 1);
    // conveyors
    EXPECT_EQ(k->movePathCount, 2);
    EXPECT_EQ(k->movePathLength[0], 4);
    EXPECT_EQ(k->movePathLength[1], 2);
    // Paths and positions count from 0, steps from 1: the fourth cell of path 0 is (2, 1), and
    // moveSteps holds 4 for that cell.
    EXPECT_EQ(k->movePaths[0][3], eng::Vec2(2, 1));
    EXPECT_EQ(k->movePaths[1][0], eng::Vec2(5, 5));
    EXPECT_EQ(k->moveSteps[2][1], 4);
    EXPECT_EQ(k->moveSteps[6][5], 2);
    EXPECT_TRUE(k->hasConveyor);
    // These node names use the path's index from 0, unlike object names in the level file, where
    // paths start at 1 and move_0_3 is refused.
    for (auto [name, c, r] : {std::tuple{"move_0_1", 0, 0}, {"move_0_4", 2, 1}, {"move_1_2", 6, 5}}) {
        auto* tile = dynamic_cast<eng::Sprite*>(k->boardClip->getChildByName(name));
        ASSERT_NE(tile, nullptr) << name;
        EXPECT_EQ(tile->getImageName(), "box/move_bg.png");
        EXPECT_EQ(tile->getLocalZOrder(), 2);
        EXPECT_EQ(tile->getPosition(), k->getPoint(c, r));
    }
    // portals
    EXPECT_EQ(k->tpHoleOut[1], eng::Vec2(3, 4));
    EXPECT_EQ(k->tpHoleOut[2], eng::Vec2(-1, -1));
    EXPECT_EQ(k->tpHoleIn[6][2], 1);
    std::vector<eng::SkeletonNode*> portals;
    // Looks at direct children of boardLayer. The bubble generator is a skeleton node too but
    // hangs in boardClip, so it does not disturb the count of two.
    for (eng::Node* n : k->boardLayer->getChildren())
        if (auto* s = dynamic_cast<eng::SkeletonNode*>(n)) portals.push_back(s);
    ASSERT_EQ(portals.size(), 2u);
    // Cells are 78 apart, so the edge below the centre of (6, 3) is 39 down, and an offset of -26
    // puts the portal 13 above that edge. The other portal sits 14 below the edge under (3, 4),
    // turned upside down.
    EXPECT_EQ(portals[0]->getPosition(), k->getPoint(6, 3) + eng::Vec2(0, -26));  // above the receiving cell
    EXPECT_FLOAT_EQ(portals[0]->getRotation(), 0);
    EXPECT_EQ(portals[1]->getPosition(), k->getPoint(3, 3) + eng::Vec2(0, 25));  // below the source cell
    EXPECT_FLOAT_EQ(portals[1]->getRotation(), 180);
    EXPECT_EQ(portals[0]->getCurrentAnimation(), "animation");
    EXPECT_EQ(portals[0]->getOpacity(), 0);
    // spawn rules
    EXPECT_EQ(k->onlyKinds[0][8], 11);
    EXPECT_EQ(k->onlyKinds[2][8], 204);
    // The queue is kept as the raw text that follows first_, letter included.
    EXPECT_EQ(k->dropQueues[1][8], "12a3");
    // sugar floors, dye, double-count tiles, bubble generators
    EXPECT_TRUE(k->sugarBgs[4][4]);
    EXPECT_TRUE(k->sugarBgs[5][4]);
    EXPECT_EQ(k->ranseColors[7][7], 3);
    EXPECT_EQ(k->ranseColors[8][7], 10);
    EXPECT_EQ(k->ranseColors[6][7], 12);
    EXPECT_TRUE(k->hasRanse);
    EXPECT_EQ(k->doubleBgs[0][4], 1);
    ASSERT_NE(k->doubleBgSprites[0][4], nullptr);
    EXPECT_EQ(k->doubleBgSprites[0][4]->getImageName(), "box/double_zhuan.png");
    EXPECT_EQ(k->ppBgCounters[8][0], 1);
    auto* generator = k->boardClip->getChildByName<eng::SkeletonNode>("pp_bg_8_0");
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->getLocalZOrder(), 3);
    EXPECT_EQ(generator->getPosition(), k->getPoint(8, 0));
    EXPECT_EQ(k->ppBgCounters[7][0], -1);
    // tutorial masks
    EXPECT_EQ(k->gradeMasks[3][3][0], 1);
    // Slots that no tutorial object fills stay 0, so a cell can carry masks in its first two slots
    // and none in the third.
    EXPECT_EQ(k->gradeMasks[4][3][0], 2);
    EXPECT_EQ(k->gradeMasks[4][3][1], 2);
    EXPECT_EQ(k->gradeMasks[4][3][2], 0);
    // task groups and their markers
    EXPECT_EQ(k->orangeCount, 2);
    EXPECT_EQ(k->orangeGroups[1][6], 1);
    EXPECT_EQ(k->orangeImages[7][5], 40);
    auto* marker = dynamic_cast<eng::Sprite*>(k->boardLayer->getChildByName("orange_1"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getImageName(), "box/task_21.png");
    // Group 1 covers (0, 6) and (1, 6), so its marker sits midway between the two centres.
    EXPECT_EQ(marker->getPosition(), (k->getPoint(0, 6) + k->getPoint(1, 6)) * 0.5f);
    EXPECT_EQ(marker->getLocalZOrder(), 3);
    EXPECT_EQ(marker->getOpacity(), 0);
    // The marker and the portals start at opacity 0, and two and a half seconds are enough for
    // both to reach 255.
    seconds(2.5);
    EXPECT_EQ(marker->getOpacity(), 255);
    EXPECT_EQ(portals[1]->getOpacity(), 255);
    // Checked after the wait, so it also shows that the board has not changed by itself in the
    // meantime.
    expectCells(k, {{0, 6, "F01", "R"}, {1, 6, "F01", "R"}, {7, 5, "F01", "R"}}, {1, 3, 4, 5, 7});
}

TEST_F(LevelLoad, MachinesLargeObstaclesOwnershipAndDefaults) {
    GameKernel* k = loadLevel(4);
    ASSERT_NE(k, nullptr);
    // a map without properties takes every default
    EXPECT_EQ(k->cols, 7);
    EXPECT_EQ(k->rows, 9);
    EXPECT_EQ(k->mode, 1);
    EXPECT_EQ(k->moves, 20);
    ASSERT_EQ(k->targetCount, 1);
    EXPECT_EQ(k->targets[0].code, 11);
    EXPECT_EQ(k->targets[0].num, 50);
    EXPECT_EQ(k->starScores[0], 1000);
    EXPECT_EQ(k->starScores[1], 2000);
    EXPECT_EQ(k->starScores[2], 3000);
    const int weights[10] = {15, 0, 15, 15, 15, 0, 15, 0, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GameKernel::ProbType[i], weights[i]);
    EXPECT_FALSE(k->hasGrow);
    // The large obstacle is listed four times as O5:2:2 because each of its cells reports it. The
    // four O0:6:1 cells are separate obstacles, connected by the joins checked below.
    expectCells(k,
                {{0, 0, "O2:1:1", ""},
                 {1, 0, "O2:1:3", ""},
                 {2, 0, "O3:4:1", ""},
                 {3, 0, "O3:9:1", ""},
                 {4, 0, "O6:1:1", ""},
                 {5, 0, "O4:2:3", ""},
                 {6, 0, "O4:2:1", ""},
                 {0, 1, "O7:1:0", ""},
                 {1, 2, "O5:2:2", ""},
                 {2, 2, "O5:2:2", ""},
                 {1, 3, "O5:2:2", ""},
                 {2, 3, "O5:2:2", ""},
                 {3, 4, "O0:6:1", ""},
                 {4, 4, "O0:6:1", ""},
                 {3, 5, "O0:6:1", ""},
                 {4, 5, "O0:6:1", ""},
                 {6, 6, "O0:5:1", ""}},
                {1, 3, 4, 5, 7});
    // looks
    EXPECT_EQ(k->obstacles[2][0]->sprite->getImageName(), "box/bottle_41.png");
    EXPECT_EQ(k->obstacles[4][0]->sprite->getImageName(), "box/sugar_bottle_1.png");
    EXPECT_EQ(k->obstacles[5][0]->sprite->getImageName(), "box/obstacle_33.png");
    // one large obstacle for its four cells, at their centre
    auto* big = dynamic_cast<BigObstacle*>(k->obstacles[1][2]);
    ASSERT_NE(big, nullptr);
    // The same pointer stands in several cells, so code that walks the obstacles by cell meets
    // this node more than once.
    EXPECT_EQ(k->obstacles[2][3], big);
    EXPECT_EQ(k->bigObsGroups[2][3], 23);
    EXPECT_EQ(big->getName(), "big_obs_23");
    // The mean of the four centres. With (0, 0) at (126, 178) on this board, the corner cells at
    // (204, 334) and (282, 412) give (243, 373).
    EXPECT_EQ(big->getPosition(),
              (k->getPoint(1, 2) + k->getPoint(2, 2) + k->getPoint(1, 3) + k->getPoint(2, 3)) * 0.25f);
    EXPECT_TRUE(big->canHit);
    // ownership tiles
    ASSERT_NE(k->pkBgs[0][8], nullptr);
    EXPECT_EQ(k->pkBgs[0][8]->getName(), "pk1");
    EXPECT_EQ(k->pkBgs[0][8]->getImageName(), "box/bgfen.png");
    EXPECT_EQ(k->pkBgs[1][8]->getName(), "pk2");
    EXPECT_EQ(k->pkBgs[1][8]->getImageName(), "box/bgdi.png");
    EXPECT_EQ(k->pkAiTiles, 1);
    EXPECT_EQ(k->pkPlayerTiles, 1);
    // the joins between spreading obstacles: above, right, diagonal
    auto joins = [&](int c, int r) {
        std::string s;
        for (eng::Node* j : k->obstacleBorders[c][r]) s += j ? "1" : "0";
        return s;
    };
    // The lower-left cell of the 2 x 2 block holds three joins, its right and upper neighbours one
    // each, and the upper-right cell none. A join is stored with its lower or left cell, so a pair
    // is joined once.
    EXPECT_EQ(joins(3, 4), "111");
    EXPECT_EQ(joins(4, 4), "100");
    EXPECT_EQ(joins(3, 5), "010");
    EXPECT_EQ(joins(4, 5), "000");
    auto* diagonal = dynamic_cast<eng::Sprite*>(k->obstacleBorders[3][4][2]);
    EXPECT_EQ(diagonal->getImageName(), "box/obstacle_61_2.png");
    EXPECT_EQ(diagonal->getPosition(), k->getPoint(3, 4) + eng::Vec2(42, 43));
    k->obstacleUi();  // a second pass adds no second join
    // 17 listed cells, less 3 because the large obstacle is one node for four cells, plus 3 + 1 +
    // 1 joins make 19. Drawing the joins again would give 24.
    EXPECT_EQ(childrenAtZ(k->boardClip, 7), 17 - 3 + 5);  // obstacles (the large one once) and joins
}

TEST_F(LevelLoad, TheStartFillOfAFixtureLevelHoldsNoMatchOverManySeeds) {
    for (int seed = 1; seed <= 40; ++seed) {
        for (int level = 1; level <= 4; ++level) {
            // The fill draws its random numbers during the load, so the seed has to be set first.
            // A failure message names both seed and level, which is enough to rebuild the board.
            eng::Random::instance().seed(seed);
            GameKernel* k = loadLevel(level);
            ASSERT_NE(k, nullptr);
            // the fixtures' own pieces make no match among themselves, so no cell may match
            for (int c = 0; c < k->cols; ++c)
                for (int r = 0; r < k->rows; ++r)
                    ASSERT_FALSE(k->matchItem(c, r, false))
                        << "level " << level << " seed " << seed << " cell " << c << "," << r;
            k->removeFromParent();
            frames(1);
        }
    }
}

TEST_F(LevelLoad, TheSameSeedBuildsTheSameBoard) {
    auto board = [&] {
        // Each call seeds again and takes its board down, so just a string of 99 entries is left
        // to compare. It covers the pieces; blockers are not part of it.
        eng::Random::instance().seed(99);
        GameKernel* k = loadLevel(1);
        std::string s;
        for (int c = 0; c < k->cols; ++c)
            for (int r = 0; r < k->rows; ++r) s += piece(k, c, r) + ";";
        k->removeFromParent();
        frames(1);
        return s;
    };
    EXPECT_EQ(board(), board());
}
