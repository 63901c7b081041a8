// Touch input, swaps, the double tap and the special combinations, played
// through eng::Input on the engine clock.
#include "BoardFixture.h"
#include "board/MoveSearch.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Input.h"

using test::BoardTest;

namespace {
// No piece of the board is left as a special that lost its special.
bool noDeadPieces(GameKernel* k) {
    for (int c = 0; c < k->cols; ++c)
        for (int r = 0; r < k->rows; ++r)
            if (BaseBox* b = k->boxes[c][r]; b && b->type == -1 && b->special == 0) return false;
    return true;
}

bool full(GameKernel* k) {
    for (int c = 0; c < k->cols; ++c)
        for (int r = 0; r < k->rows; ++r)
            if (k->holes[c][r] == 0 && !k->obstacles[c][r] && !k->boxes[c][r]) return false;
    return true;
}
} // namespace

class Swap : public BoardTest {
protected:
    GameKernel* start(const char* map) {
        GameKernel* k = loadFile(badMap(map));
        if (!k) return nullptr;
        // the level-start sequence ends with the board taking moves
        runUntil([&] { return k->canTouch; }, 10);
        k->canTouch = true;
        return k;
    }
    eng::Vec2 at(GameKernel* k, int c, int r) { return k->boardLayer->convertToWorldSpace(k->getPoint(c, r)); }
    // A press on a cell, moves by the given offsets, and the release.
    void drag(GameKernel* k, int c, int r, std::initializer_list<eng::Vec2> path) {
        auto& in = eng::Input::instance();
        eng::Vec2 p = at(k, c, r);
        in.touchBegan(p.x, p.y);
        frames(1);
        eng::Vec2 last = p;
        for (const eng::Vec2& d : path) {
            last = p + d;
            in.touchMoved(last.x, last.y);
            frames(1);
        }
        in.touchEnded(last.x, last.y);
        frames(1);
    }
    void tap(GameKernel* k, int c, int r) { drag(k, c, r, {}); }
    int swapSounds() {
        int n = 0;
        if (auto* rec = eng::Audio::instance().recorder())
            for (auto& e : rec->effectsPlayed()) n += e == "music/swap.mp3";
        return n;
    }
};

TEST_F(Swap, AValidSwapClearsRefillsAndGivesInputBack) {
    GameKernel* k = start("swap.tmx");
    ASSERT_NE(k, nullptr);
    int moves = k->moves;
    BaseBox* two = k->boxes[2][0];
    BaseBox* one = k->boxes[3][0];
    drag(k, 2, 0, {{10, 0}});
    EXPECT_FALSE(k->canTouch);
    EXPECT_EQ(k->boxes[3][0], two);  // exchanged at once
    EXPECT_EQ(k->boxes[2][0], one);
    seconds(0.2);
    EXPECT_EQ(k->moves, moves - 1);
    EXPECT_GT(k->score, 0);
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 20));
    EXPECT_TRUE(full(k));
    EXPECT_EQ(k->boxes[3][0], two);  // the 2 stays; the three 1s went
    EXPECT_TRUE(k->validateBox() || logged("reshuffles"));
    for (int c = 0; c < k->cols; ++c)
        for (int r = 0; r < k->rows; ++r) EXPECT_EQ(k->clearMarks[c][r], 1);
}

TEST_F(Swap, AnInvalidSwapMovesBackAtNoCost) {
    GameKernel* k = start("swap.tmx");
    ASSERT_NE(k, nullptr);
    int moves = k->moves;
    BaseBox* piece = k->boxes[4][0];
    BaseBox* above = k->boxes[4][1];
    drag(k, 4, 0, {{0, 8}});
    EXPECT_FALSE(k->canTouch);
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 2));
    EXPECT_EQ(k->moves, moves);
    EXPECT_EQ(k->boxes[4][0], piece);
    EXPECT_EQ(k->boxes[4][1], above);
    EXPECT_EQ(piece->getPosition(), k->getPoint(4, 0));
    EXPECT_EQ(above->getPosition(), k->getPoint(4, 1));
    EXPECT_EQ(swapSounds(), 2);
}

TEST_F(Swap, ADragSwapsOnlyPastFivePointsAndTiesAreVertical) {
    GameKernel* k = start("swap.tmx");
    ASSERT_NE(k, nullptr);
    // 5 points choose the neighbour but do not swap
    drag(k, 2, 0, {{5, 0}});
    EXPECT_TRUE(k->canTouch);
    EXPECT_EQ(k->targetCell, eng::Vec2(-1, -1));  // the release forgets it
    // a drag towards the edge or a blocked cell does nothing
    drag(k, 4, 0, {{20, 0}});
    EXPECT_TRUE(k->canTouch);
    drag(k, 0, 0, {{0, -20}});
    EXPECT_TRUE(k->canTouch);
    // 10 and 10: up, so the 2 at (2, 0) swaps with the 8 above it and moves back
    BaseBox* above = k->boxes[2][1];
    BaseBox* two = k->boxes[2][0];
    drag(k, 2, 0, {{10, 10}});
    EXPECT_FALSE(k->canTouch);
    EXPECT_EQ(k->boxes[2][0], above);
    // a busy board claims no touch
    runUntil([&] { return k->canTouch; }, 2);
    k->canTouch = false;
    drag(k, 2, 0, {{20, 0}});
    EXPECT_FALSE(k->pieceSelected);
    EXPECT_EQ(k->boxes[2][0], two);  // moved back, and this drag did nothing
}

TEST_F(Swap, TappingABombTwiceSetsItOffForOneMove) {
    GameKernel* k = start("specials.tmx");
    ASSERT_NE(k, nullptr);
    int moves = k->moves;
    tap(k, 0, 0);
    EXPECT_TRUE(k->canTouch);
    EXPECT_TRUE(k->doubleTapArmed);
    tap(k, 0, 0);
    EXPECT_FALSE(k->canTouch);
    EXPECT_EQ(k->moves, moves - 1);
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 20));
    EXPECT_TRUE(full(k));
    EXPECT_TRUE(noDeadPieces(k));

    // a colour bomb does not go off by tapping, and the arming lapses after 0.6 s
    int left = k->moves;
    tap(k, 3, 0);
    tap(k, 3, 0);
    EXPECT_TRUE(k->canTouch);
    EXPECT_EQ(k->moves, left);
}

TEST_F(Swap, TheArmingLapsesAfterSixTenthsOfASecond) {
    GameKernel* k = start("specials.tmx");
    ASSERT_NE(k, nullptr);
    int moves = k->moves;
    tap(k, 0, 0);
    seconds(0.65);
    EXPECT_FALSE(k->doubleTapArmed);
    tap(k, 0, 0);
    EXPECT_TRUE(k->canTouch);
    EXPECT_EQ(k->moves, moves);
}

TEST_F(Swap, CombinationsOfTwoSpecials) {
    struct Case {
        int c, r;
        eng::Vec2 d;
        int score;        // added by the combination itself
        float superWait;  // as matchSuper leaves it (the swap then resets it)
    };
    // the pieces: row beams at (0, 1) and (1, 1), bomb (0, 0), column beam (1, 0),
    // a 2 at (2, 0), the colour bomb at (3, 0)
    const Case cases[] = {
        {0, 1, {10, 0}, 400, 0.2f},  // row beam onto row beam: a cross
        {0, 0, {0, 10}, 400, 0.2f},  // bomb onto row beam: three rows
        {2, 0, {10, 0}, 200, -2},    // a gem onto the colour bomb
        {1, 0, {0, 10}, 400, 0.2f},  // column beam onto row beam: a cross
    };
    for (const Case& k0 : cases) {
        GameKernel* k = start("specials.tmx");
        ASSERT_NE(k, nullptr);
        BaseBox* a = k->boxes[k0.c][k0.r];
        int dc = k0.d.x > 0 ? 1 : k0.d.x < 0 ? -1 : 0, dr = k0.d.y > 0 ? 1 : k0.d.y < 0 ? -1 : 0;
        BaseBox* b = k->boxes[k0.c + dc][k0.r + dr];
        int moves = k->moves;
        // resolve the pair directly after the swap's exchange
        MoveSearch::exchange(*k, a, b);
        k->score = 0;
        ASSERT_TRUE(k->matchSuper(a, b)) << k0.c << "," << k0.r;
        EXPECT_EQ(k->score, k0.score) << k0.c << "," << k0.r;
        if (k0.superWait > -2) EXPECT_FLOAT_EQ(k->superWait, k0.superWait);
        else EXPECT_GT(k->superWait, 0);
        EXPECT_EQ(k->moves, moves);  // the swap spends the move, not the combination
        k->removeFromParent();
    }
}

TEST_F(Swap, ACombinationSwapSpendsTheMoveAndSettles) {
    GameKernel* k = start("specials.tmx");
    ASSERT_NE(k, nullptr);
    int moves = k->moves;
    drag(k, 0, 1, {{10, 0}});  // the two row beams
    seconds(0.2);
    EXPECT_EQ(k->moves, moves - 1);
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 30));
    EXPECT_TRUE(full(k));
    EXPECT_TRUE(noDeadPieces(k));
}

TEST_F(Swap, AColourBombAndAnEggAreNoCombination) {
    GameKernel* k = start("specials.tmx");
    ASSERT_NE(k, nullptr);
    BaseBox* bomb = k->boxes[3][0];
    NutBox* egg = NutBox::create(1, 4, 0);
    k->boxes[4][0]->removeFromParent();
    k->boxes[4][0] = egg;
    k->boardClip->addChild(egg, 5);
    EXPECT_FALSE(k->matchSuper(bomb, egg));
    EXPECT_FALSE(k->matchSuper(egg, bomb));
    EXPECT_EQ(k->getBoxTypeNoTarget() > 0, true);
}

TEST_F(Swap, TwoBombsGiveBlockerCellsOnlyTheBlockerHit) {
    GameKernel* k = start("bombs.tmx");
    ASSERT_NE(k, nullptr);
    BaseBox* underBubble = k->boxes[2][3];
    ASSERT_NE(underBubble, nullptr);
    ASSERT_EQ(underBubble->special, 1);
    ASSERT_NE(k->paopaos[2][3], nullptr);
    drag(k, 2, 1, {{10, 0}});
    // the blast is marked 0.4 s after the swap's move
    seconds(0.15 + 0.45);
    EXPECT_EQ(k->clearMarks[2][3], 1);  // the bubbled row beam is not set off
    EXPECT_EQ(k->blockerMarks[2][3], 3);
    EXPECT_EQ(k->blockerMarks[3][2], 3);  // the obstacle
    EXPECT_EQ(k->clearMarks[3][2], 1);
    EXPECT_EQ(k->clearMarks[1][1], 3);  // a plain piece next to the bombs
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 30));
    EXPECT_TRUE(noDeadPieces(k));
    EXPECT_TRUE(full(k));
}

TEST_F(Swap, TwoColourBombsMarkTheWholeBoard) {
    GameKernel* k = start("specials.tmx");
    ASSERT_NE(k, nullptr);
    BaseBox* bomb = k->boxes[3][0];
    BaseBox* other = BaseBox::create(1, 4, 0);
    other->setSpecial(4);
    k->boxes[4][0]->removeFromParent();
    k->boxes[4][0] = other;
    k->boardClip->addChild(other, 5);
    MoveSearch::exchange(*k, bomb, other);
    ASSERT_TRUE(k->matchSuper(bomb, other));
    EXPECT_FLOAT_EQ(k->superWait, 2.0f);
    for (int c = 0; c < k->cols; ++c)
        for (int r = 0; r < k->rows; ++r) EXPECT_EQ(k->clearMarks[c][r], 3) << c << "," << r;
}
