// What the clear pass starts in the blockers of this part of the board:
// gift-box groups that open, sugar boxes that coat their neighbours, task
// groups that complete, and cells painted for the side that moved.
#include "ClearFixture.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"

using test::ClearTest;

class ClearTriggers : public ClearTest {};

TEST_F(ClearTriggers, AGiftBoxGroupOpensOnceItsLastCoverIsGone) {
    GameKernel* k = board({"gift_box_3_1 2 gift_box_3_1 . gift_box_4_1"}, "93:2");
    ASSERT_NE(k, nullptr);
    eng::RefPtr<Obstacle> left = k->obstacles[0][0], right = k->obstacles[2][0];
    k->clearMarks[1][0] = 3;
    k->markObstacle();
    k->doClear(false);
    seconds(0.1);
    // both parts lose their cover; the group opens, every part counts and leaves
    EXPECT_EQ(k->obstacles[0][0], nullptr);
    EXPECT_EQ(k->obstacles[2][0], nullptr);
    ASSERT_NE(k->obstacles[4][0], nullptr);  // another group
    EXPECT_EQ(k->obstacles[4][0]->level, 1);
    seconds(2.5);
    EXPECT_EQ(k->targetLeft[0], 0);
    EXPECT_EQ(k->targetShown[0], 0);
    EXPECT_EQ(left->getParent(), nullptr);
    EXPECT_EQ(right->getParent(), nullptr);
}

TEST_F(ClearTriggers, AGroupWithACoverLeftStaysShut) {
    GameKernel* k = board({"gift_box_3_1 2 gift_box_3_2"}, "93:2");
    ASSERT_NE(k, nullptr);
    k->clearMarks[1][0] = 3;
    k->markObstacle();
    k->doClear(false);
    seconds(1);
    EXPECT_EQ(blockers(k, 0, 0), "O4:3:0");
    EXPECT_EQ(blockers(k, 2, 0), "O4:3:1");
    EXPECT_EQ(k->targetLeft[0], 2);
    EXPECT_FALSE(k->checkGiftBox(3));
    // a group with no part on the board opens at once
    EXPECT_TRUE(k->checkGiftBox(7));
}

TEST_F(ClearTriggers, AClearedSugarBoxCoatsItsIdleNeighbours) {
    GameKernel* k = board({
        "1 2 3",
        "4 sugar_box 5",
        "3 14 1",
    });
    ASSERT_NE(k, nullptr);
    k->clearMarks[1][1] = 3;
    k->clearMarks[2][1] = 3;  // cleared in the same pass: no coat
    k->doClear(false);
    seconds(0.05);
    EXPECT_TRUE(k->boxes[0][1]->sugared);
    EXPECT_TRUE(k->boxes[1][2]->sugared);
    EXPECT_FALSE(k->boxes[1][0]->sugared);  // a special
    EXPECT_FALSE(k->boxes[0][2]->sugared);  // not a neighbour
    int sparkles = 0;
    for (eng::Node* n : k->getChildren())
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(n); p && p->getLocalZOrder() == 20) ++sparkles;
    EXPECT_EQ(sparkles, 2);
}

TEST_F(ClearTriggers, ATaskGroupCompletesWhenTheHitsTakeItsLastFloor) {
    GameKernel* k = board({"1+floor_21+task_10_1 1+floor_21+task_10_1 1"}, "51:1");
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->orangeCount, 1);
    for (int c = 0; c < 3; ++c) k->clearMarks[c][0] = 3;
    k->doClear(false);
    seconds(0.2);
    EXPECT_EQ(k->boardLayer->getChildByName("orange_1"), nullptr);
    EXPECT_EQ(played("music/task_1.mp3"), 1);
    seconds(3);
    EXPECT_EQ(k->targetLeft[0], 0);
    EXPECT_EQ(k->targetShown[0], 0);
}

TEST_F(ClearTriggers, InTheOpponentModeClearedCellsArePaintedForTheSideThatMoved) {
    GameKernel* k = board({
        "1+pk_2 1 1",
        "2 3 2",
    });
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->pkAiTiles, 1);
    k->pkMode = true;
    k->aiTurn = false;
    for (int c = 0; c < 3; ++c) k->clearMarks[c][1] = 3;
    k->doClear(false);
    for (int c = 0; c < 3; ++c) {
        ASSERT_NE(k->pkBgs[c][1], nullptr);
        EXPECT_EQ(k->pkBgs[c][1]->getName(), "pk2");
        EXPECT_EQ(k->pkBgs[c][1]->getImageName(), "box/bgdi.png");
        EXPECT_EQ(k->pkBgs[c][1]->getLocalZOrder(), 2);
    }
    // the computer's tile was taken over
    EXPECT_EQ(k->pkPlayerTiles, 3);
    EXPECT_EQ(k->pkAiTiles, 0);
    EXPECT_TRUE(logged("---------------- 3 : 0 ----------------"));
    // cleared again by the same side: one tile, the same count
    k->setPkBackguand(0, 1);
    EXPECT_EQ(k->pkPlayerTiles, 3);
    int tiles = 0;
    for (eng::Node* n : k->boardClip->getChildren()) tiles += n->getName() == "pk2";
    EXPECT_EQ(tiles, 3);
    // the computer's move takes one over
    k->aiTurn = true;
    k->setPkBackguand(1, 1);
    EXPECT_EQ(k->pkPlayerTiles, 2);
    EXPECT_EQ(k->pkAiTiles, 1);
    EXPECT_EQ(k->pkBgs[1][1]->getName(), "pk1");
    EXPECT_EQ(k->pkBgs[1][1]->getImageName(), "box/bgfen.png");
}
