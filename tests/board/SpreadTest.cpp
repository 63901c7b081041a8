// Sugar floors, dye, bubble generators and growth on their fixture level, on
// the engine clock; dye values the level loader refuses.
#include "TurnFixture.h"
#include "engine/SkeletonNode.h"

using test::TurnTest;


class Spread : public TurnTest {};

TEST_F(Spread, SugarFloorsCoatTheirPiecesOncePerMove) {
    GameKernel* k = level(8);
    ASSERT_NE(k, nullptr);
    // coated when the board is laid out
    EXPECT_TRUE(k->boxes[0][0]->sugared);
    EXPECT_TRUE(k->boxes[1][0]->sugared);
    EXPECT_FALSE(k->boxes[0][1]->sugared);
    BaseBox* fresh = placePiece(k, 0, 0, {4, 5, 1, 3});
    k->sugarBgDone = true;  // already done this move
    k->settleBoard();
    seconds(0.2);
    EXPECT_FALSE(fresh->sugared);
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 5));
    int before = effectsPlayed("music/niba.mp3");
    armMove(k);
    k->settleBoard();
    seconds(0.05);
    EXPECT_FALSE(fresh->sugared);  // 0.1 s later
    seconds(0.1);
    EXPECT_TRUE(fresh->sugared);
    EXPECT_EQ(fresh->sprite->getImageName(), "box/sugar_" + std::to_string(fresh->type) + ".png");
    EXPECT_EQ(effectsPlayed("music/niba.mp3"), before + 1);
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 5));
}

TEST_F(Spread, DyeRepaintsItsPiecesWhenPlayBeginsAndAfterEveryMove) {
    // 1 4 5 3 on dye 3, 10, 12 and 3
    GameKernel* k = map("dye.tmx");
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(k->hasRanse);
    EXPECT_EQ(piece(k, 0, 0), "3/0/0/1");
    EXPECT_EQ(piece(k, 1, 0), "10/0/0/1");
    EXPECT_EQ(piece(k, 2, 0), "-1/0/2/1");
    EXPECT_EQ(piece(k, 3, 0), "3/0/0/1");
    EXPECT_EQ(effectsPlayed("music/tool_2.mp3"), 1);

    placePiece(k, 0, 0, {1});
    armMove(k);
    k->settleBoard();
    EXPECT_TRUE(k->ranseDone);
    EXPECT_FALSE(k->canTouch);
    EXPECT_EQ(piece(k, 0, 0), "3/0/0/1");
    EXPECT_EQ(piece(k, 2, 0), "-1/0/2/1");
    EXPECT_EQ(effectsPlayed("music/tool_2.mp3"), 2);
    // the continuation 0.4 s later gives input back
    seconds(0.35);
    EXPECT_FALSE(k->canTouch);
    seconds(0.1);
    EXPECT_TRUE(k->canTouch);
    EXPECT_TRUE(k->ppBgDone);

    // once per move: another settle of the same move dyes nothing
    placePiece(k, 0, 0, {5});
    k->canTouch = false;
    k->settleBoard();
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 2));
    EXPECT_EQ(piece(k, 0, 0), "5/0/0/1");
    EXPECT_EQ(effectsPlayed("music/tool_2.mp3"), 2);
}

TEST_F(Spread, AMatchTheDyeMakesIsClearedAtOnce) {
    GameKernel* k = map("dye.tmx");
    ASSERT_NE(k, nullptr);
    // 4 5 1 4 / 5 1 4 5 / 1 10 s 3: a 3 above the levelled box and one above that make a column of three
    placePiece(k, 0, 1, {3});
    placePiece(k, 0, 2, {3});
    placePiece(k, 0, 0, {1});
    ASSERT_FALSE(k->matchAll(false));
    int scoreBefore = k->score;
    armMove(k);
    k->settleBoard();
    seconds(0.45);
    // cleared by the pass: 20 a piece and 50 for the hit on the levelled box beside them
    EXPECT_EQ(k->score, scoreBefore + 3 * 20 + 50);
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 10));
    seconds(0.3);
    EXPECT_TRUE(piecesInPlace(k));
}

TEST_F(Spread, ABubbleGeneratorGrowsABubbleEveryFourthMoveWhileUncovered) {
    cacheSkeletons({"paopaodiban"});
    GameKernel* k = level(8);
    ASSERT_NE(k, nullptr);
    auto* generator = k->boardClip->getChildByName<eng::SkeletonNode>("pp_bg_6_6");
    ASSERT_NE(generator, nullptr);
    // laid at 1; the dye step when play begins runs the generators too
    ASSERT_EQ(k->ppBgCounters[6][6], 2);
    ASSERT_TRUE(settleMove(k));
    EXPECT_EQ(k->ppBgCounters[6][6], 3);
    EXPECT_EQ(k->paopaos[6][6], nullptr);
    EXPECT_EQ(generator->getCurrentAnimation(), "animation");  // the warning, one step before
    ASSERT_TRUE(settleMove(k));
    EXPECT_EQ(k->ppBgCounters[6][6], 0);
    PaoPao* bubble = k->paopaos[6][6];
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->kind, 2);
    EXPECT_EQ(bubble->level, 1);
    EXPECT_EQ(bubble->getLocalZOrder(), 8);
    EXPECT_EQ(effectsPlayed("music/bubbles3.mp3"), 1);
    seconds(0.45);
    EXPECT_EQ(bubble->getScale(), 1.f);
    // covered, the generator waits
    ASSERT_TRUE(settleMove(k));
    ASSERT_TRUE(settleMove(k));
    EXPECT_EQ(k->ppBgCounters[6][6], 0);
    // once per move however often the board settles
    k->ppBgCounters[6][6] = 1;
    k->paopaos[6][6]->removeFromParent();
    k->paopaos[6][6] = nullptr;
    ASSERT_TRUE(settleMove(k));
    k->canTouch = false;
    k->settleBoard();
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 5));
    EXPECT_EQ(k->ppBgCounters[6][6], 2);
}

TEST_F(Spread, ASpreadingObstacleOvergrowsOneNeighbourAMove) {
    GameKernel* k = level(8);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(k->hasGrow);
    auto spreading = [&] {
        int n = 0;
        for (int c = 0; c < k->cols; ++c)
            for (int r = 0; r < k->rows; ++r)
                if (Obstacle* o = k->obstacles[c][r]; o && o->kind == 0 && o->type == 5) {
                    EXPECT_EQ(k->boxes[c][r], nullptr);
                    ++n;
                }
        return n;
    };
    ASSERT_EQ(spreading(), 1);
    ASSERT_TRUE(settleMove(k));
    EXPECT_EQ(spreading(), 2);
    EXPECT_EQ(effectsPlayed("music/yun_1.mp3"), 1);
    // a hit on a spreading obstacle cancels the move's growth
    armMove(k);
    k->growPending = false;
    k->canTouch = false;
    k->settleBoard();
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 5));
    EXPECT_EQ(spreading(), 2);
    seconds(0.3);
    EXPECT_TRUE(piecesInPlace(k));
}

TEST_F(Spread, DyeValuesThatMakeNoPieceAreRefusedWhenTheLevelLoads) {
    GameKernel* k = map("bad_dye.tmx");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->ranseColors[0][0], 3);
    EXPECT_EQ(k->ranseColors[1][1], 14);
    EXPECT_EQ(k->ranseColors[1][0], 0);
    EXPECT_EQ(k->ranseColors[2][0], 0);
    EXPECT_EQ(k->ranseColors[0][1], 0);
    EXPECT_TRUE(logged("\"ranse_15\" at cell (1, 0) skipped: dye colour 15 makes no piece"));
    EXPECT_TRUE(logged("\"ranse_0\" at cell (2, 0) skipped: dye colour 0 makes no piece"));
    EXPECT_TRUE(logged("\"ranse_-2\" at cell (0, 1) skipped"));
    EXPECT_TRUE(k->hasRanse);
}
