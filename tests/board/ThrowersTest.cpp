// Throwers, cars, large obstacles and eggs on their fixture levels, played
// on the engine clock from the end of a move.
#include "TurnFixture.h"
#include "board/ThrowRules.h"
#include "engine/Sprite.h"

using test::TurnTest;

class Throwers : public TurnTest {};

TEST_F(Throwers, AnArmedPopcornMachineThrowsThreeBallsThatLandAndTheBoardRefills) {
    GameKernel* k = level(5);
    ASSERT_NE(k, nullptr);
    Obstacle* armed = k->obstacles[0][0];
    Obstacle* idle = k->obstacles[6][0];
    ASSERT_EQ(armed->kind, 2);
    ASSERT_EQ(armed->level, 4);
    ASSERT_EQ(idle->level, 2);
    armMove(k);
    k->settleBoard();
    // the balls are on the board at once, flying at depth 8 from the machine
    EXPECT_EQ(piecesOf(k, 9, 2), 3);
    EXPECT_FALSE(k->canTouch);
    EXPECT_EQ(armed->level, 1);
    EXPECT_EQ(idle->level, 2);
    int flying = 0;
    for (int c = 0; c < k->cols; ++c)
        for (int r = 0; r < k->rows; ++r)
            if (BaseBox* b = k->boxes[c][r]; b && b->kind == 2 && b->type == 9) {
                EXPECT_EQ(b->getLocalZOrder(), 8);
                EXPECT_EQ(b->getPosition(), k->getPoint(0, 0));
                ++flying;
            }
    EXPECT_EQ(flying, 3);
    seconds(0.75);
    // landed: the pieces they replaced are gone and nothing is counted for them
    EXPECT_TRUE(piecesInPlace(k));
    EXPECT_EQ(effectsPlayed("music/luodi.mp3"), 3);
    EXPECT_FALSE(k->canTouch);
    // the refill 1.0 s after the throw runs the settle cycle, which gives input back
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 5));
    EXPECT_EQ(piecesOf(k, 9, 2), 3);
    EXPECT_TRUE(piecesInPlace(k));
    // the machine is back at charge 1 and does not fire again this move
    EXPECT_EQ(armed->level, 1);
}

TEST_F(Throwers, BottlesThrowTheirColourJamAndSugar) {
    GameKernel* k = level(5);
    ASSERT_NE(k, nullptr);
    Obstacle* colour = k->obstacles[2][0];
    Obstacle* jam = k->obstacles[4][0];
    Obstacle* sugar = k->obstacles[3][0];
    k->obstacles[0][0]->level = 1;  // the machine waits this time
    for (Obstacle* o : {colour, jam, sugar})
        while (o->level < 4) o->readying();
    int threesBefore = piecesOf(k, 3);
    armMove(k);
    k->settleBoard();
    EXPECT_EQ(colour->level, 1);
    EXPECT_EQ(jam->level, 1);
    EXPECT_EQ(sugar->level, 1);
    EXPECT_EQ(effectsPlayed("music/fruit1.mp3"), 3);
    // three more pieces of the bottle's colour, thrown onto other colours, at once
    EXPECT_EQ(piecesOf(k, 3), threesBefore + 3);
    seconds(0.85);
    // landed: three jam floors, each under a piece, and three coated pieces
    int jamFloors = 0, sugared = 0;
    for (int c = 0; c < k->cols; ++c)
        for (int r = 0; r < k->rows; ++r) {
            if (Floor* f = k->floors[c][r]) {
                EXPECT_EQ(f->kind, 1);
                EXPECT_EQ(f->level, 1);
                EXPECT_EQ(f->getScale(), 1.f);
                EXPECT_EQ(f->getLocalZOrder(), 4);
                EXPECT_NE(k->boxes[c][r], nullptr);
                ++jamFloors;
            }
            if (k->boxes[c][r] && k->boxes[c][r]->sugared) ++sugared;
        }
    EXPECT_EQ(jamFloors, 3);
    EXPECT_EQ(sugared, 3);
    EXPECT_TRUE(piecesInPlace(k));
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 5));
    // the flying jam and sugar are gone from the kernel layer
    for (eng::Node* n : k->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(n)) {
            EXPECT_TRUE(s->getImageName() != "box/ball.png" && s->getImageName() != "box/fangtang1.png");
        }
}

TEST_F(Throwers, ACarChargesAtEveryIdleBoardAndThrowsBoxesOnTheThirdOne) {
    GameKernel* k = level(5);
    ASSERT_NE(k, nullptr);
    k->obstacles[0][0]->level = 1;
    Obstacle* car = k->obstacles[0][5];
    ASSERT_EQ(car->kind, 7);
    ASSERT_TRUE(settleMove(k));
    EXPECT_EQ(car->level, 1);
    ASSERT_TRUE(settleMove(k));
    EXPECT_EQ(car->level, 2);
    EXPECT_EQ(piecesOf(k, 10), 0);
    // the third idle board: input is taken back while the boxes fly
    armMove(k);
    k->settleBoard();
    EXPECT_FALSE(k->canTouch);
    EXPECT_EQ(car->level, 0);
    // both cars throw three each
    EXPECT_EQ(piecesOf(k, 10), 6);
    seconds(1.1);
    EXPECT_FALSE(k->canTouch);
    seconds(0.1);
    // the first landing asks for a valid move and gives input back
    EXPECT_TRUE(k->canTouch);
    EXPECT_TRUE(piecesInPlace(k));
    EXPECT_EQ(piecesOf(k, 10), 6);
}

TEST_F(Throwers, AChargedCarWithNothingToThrowAtGivesInputBack) {
    // a board of specials and one car: no plain piece to throw a box at
    GameKernel* k = map("car_stuck.tmx");
    ASSERT_NE(k, nullptr);
    Obstacle* car = k->obstacles[1][1];
    ASSERT_NE(car, nullptr);
    car->level = 2;
    ASSERT_TRUE(settleMove(k, 1));
    EXPECT_EQ(car->level, 0);
    EXPECT_EQ(piecesOf(k, 10), 0);
}

TEST_F(Throwers, AFinishedLargeObstacleLeavesOnlyItsOwnCells) {
    GameKernel* k = level(6);
    ASSERT_NE(k, nullptr);
    eng::RefPtr<BigObstacle> finished = dynamic_cast<BigObstacle*>(k->obstacles[0][0]);
    auto* other = dynamic_cast<BigObstacle*>(k->obstacles[4][0]);
    ASSERT_TRUE(finished);
    ASSERT_NE(other, nullptr);
    // the two share the first digit of their numbers (27 and 23)
    EXPECT_EQ(finished->type, other->type);
    finished->level = 8;
    other->canHit = false;
    // the eggs wait this time
    for (int c = 0; c < k->cols; ++c)
        if (BaseBox* b = k->boxes[c][4]; b && b->kind == 1) b->level = 2;
    armMove(k);
    k->settleBoard();
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r) EXPECT_EQ(k->obstacles[c][r], nullptr) << c << "," << r;
    for (int c = 4; c < 6; ++c)
        for (int r = 0; r < 2; ++r) EXPECT_EQ(k->obstacles[c][r], other) << c << "," << r;
    EXPECT_TRUE(other->canHit);
    seconds(0.45);
    EXPECT_EQ(k->boxes[0][0], nullptr);  // the refill comes 0.5 s later
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 5));
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r) EXPECT_NE(k->boxes[c][r], nullptr);
    EXPECT_EQ(other->getParent(), k->boardClip);
    EXPECT_EQ(finished->getParent(), nullptr);
    seconds(0.3);  // the bounce after the fall
    EXPECT_TRUE(piecesInPlace(k));
}

TEST_F(Throwers, EggsAtLevelZeroBurstTogetherAndTheBoardRefillsOnce) {
    GameKernel* k = level(6);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(piecesOf(k, 10, 1), 3);
    armMove(k);
    k->settleBoard();
    // the two eggs at level 0 leave their cells at once; the one at level 1 stays
    EXPECT_EQ(k->boxes[0][4], nullptr);
    EXPECT_EQ(k->boxes[6][4], nullptr);
    ASSERT_NE(k->boxes[3][4], nullptr);
    EXPECT_EQ(k->boxes[3][4]->kind, 1);
    EXPECT_EQ(effectsPlayed("music/runout.mp3"), 2);
    seconds(0.45);
    EXPECT_EQ(k->boxes[0][4], nullptr);
    seconds(0.1);
    // one refill for both
    EXPECT_NE(k->boxes[0][4], nullptr);
    EXPECT_NE(k->boxes[6][4], nullptr);
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 10));
    seconds(0.3);
    EXPECT_TRUE(piecesInPlace(k));
}

TEST_F(Throwers, LargeObstaclesTakeHitsAgainAfterACascade) {
    GameKernel* k = level(6);
    ASSERT_NE(k, nullptr);
    auto* big = dynamic_cast<BigObstacle*>(k->obstacles[4][0]);
    big->canHit = false;
    k->setBigObjCan();
    EXPECT_TRUE(big->canHit);
}
