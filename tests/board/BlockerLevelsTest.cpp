// Each blocker family's fixture level played move by move through the touch
// path on the engine clock: every move settles, and the family's blockers
// take their turn in it.
#include "TurnFixture.h"
#include "board/ConveyorRules.h"

using test::TurnTest;

class BlockerLevels : public TurnTest {
protected:
    // Plays n moves; after each the board must be at rest.
    void play(GameKernel* k, int n, const std::function<void(int)>& afterMove = {}) {
        for (int i = 1; i <= n; ++i) {
            int before = k->moves;
            ASSERT_TRUE(playMove(k)) << "move " << i;
            EXPECT_EQ(k->moves, before - 1) << "move " << i;
            if (k->flowTookOver || k->gameOver) return;
            ASSERT_TRUE(settled(k)) << "move " << i;
            if (afterMove) afterMove(i);
        }
    }
};

TEST_F(BlockerLevels, ThrowersAndCars) {
    GameKernel* k = level(5);
    ASSERT_NE(k, nullptr);
    Obstacle* car = k->obstacles[0][5];
    play(k, 6, [&](int move) {
        // the armed machine throws at the end of the first move
        if (move == 1) {
            EXPECT_GE(effectsPlayed("music/luodi.mp3"), 3);
        }
        EXPECT_GE(car->level, 0);
        EXPECT_LE(car->level, 2);
    });
}

TEST_F(BlockerLevels, LargeObstaclesEggsAndGiftBoxes) {
    GameKernel* k = level(6);
    ASSERT_NE(k, nullptr);
    play(k, 6, [&](int move) {
        // the two eggs laid at level 0 burst after the first move (the third
        // may crack in its cascades and go too)
        if (move == 1) {
            EXPECT_GE(effectsPlayed("music/runout.mp3"), 2);
            EXPECT_LE(piecesOf(k, 10, 1), 1);
        }
    });
}

TEST_F(BlockerLevels, ConveyorsAndTaskGroups) {
    GameKernel* k = level(7);
    ASSERT_NE(k, nullptr);
    play(k, 6, [&](int move) {
        EXPECT_EQ(effectsPlayed("music/move_broad.mp3"), move);
        // the hole on the line stays out of play
        EXPECT_EQ(k->holes[3][5], -1);
        EXPECT_EQ(k->boxes[3][5], nullptr);
        // every tile stands on the cell of the step its name gives
        for (int p = 0; p < k->movePathCount; ++p)
            for (int s : ConveyorRules::playableSteps(*k, p)) {
                eng::Node* tile = k->boardClip->getChildByName("move_" + std::to_string(p) + "_" + std::to_string(s + 1));
                ASSERT_NE(tile, nullptr) << p << " " << s;
                auto [c, r] = ConveyorRules::cellOf(*k, p, s);
                EXPECT_EQ(tile->getPosition(), k->getPoint(c, r));
            }
    });
}

TEST_F(BlockerLevels, SugarDyeBubblesAndGrowth) {
    cacheSkeletons({"paopaodiban"});
    GameKernel* k = level(8);
    ASSERT_NE(k, nullptr);
    play(k, 8, [&](int) {
        // the sugar floors' plain pieces are coated once the move has settled
        for (int c = 0; c < 2; ++c)
            if (BaseBox* b = k->boxes[c][0]; b && b->type >= 1 && b->type <= 8 && b->special == 0) {
                EXPECT_TRUE(b->sugared) << c;
            }
    });
    EXPECT_GE(effectsPlayed("music/tool_2.mp3"), 1);
    EXPECT_GE(effectsPlayed("music/bubbles3.mp3"), 1);
}
