// The refill, the settle cycle, the hint and the reshuffle on a live board,
// on the engine clock.
#include "BoardFixture.h"
#include "board/MoveSearch.h"
#include "engine/Sprite.h"
#include <map>

using test::BoardTest;

namespace {
std::string layout(GameKernel* k) {
    std::string s;
    for (int r = k->rows - 1; r >= 0; --r) {
        for (int c = 0; c < k->cols; ++c) s += k->boxes[c][r] ? std::to_string(k->boxes[c][r]->type) : ".";
        s += r ? "/" : "";
    }
    return s;
}

int bannersOn(eng::Node* layer, const std::string& image) {
    int n = 0;
    for (eng::Node* child : layer->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->getImageName() == image) ++n;
    return n;
}

// Pieces that are playing an action (a fall, a nudge, a shuffle).
int movingPieces(GameKernel* k) {
    int n = 0;
    for (int c = 0; c < k->cols; ++c)
        for (int r = 0; r < k->rows; ++r)
            if (k->boxes[c][r] && k->boxes[c][r]->getNumberOfRunningActions() > 0) ++n;
    return n;
}

bool piecesOnTheirCells(GameKernel* k) {
    for (int c = 0; c < k->cols; ++c)
        for (int r = 0; r < k->rows; ++r)
            if (BaseBox* b = k->boxes[c][r]) {
                if (b->col != c || b->row != r) return false;
                eng::Vec2 d = b->getPosition() - k->getPoint(c, r);
                if (d.x * d.x + d.y * d.y > 0.01f) return false;
            }
    return true;
}

void removePiece(GameKernel* k, int c, int r) {
    k->boxes[c][r]->removeFromParent();
    k->boxes[c][r] = nullptr;
}
} // namespace

class Settle : public BoardTest {
protected:
    GameKernel* load(const char* map) {
        GameKernel* k = loadFile(badMap(map));
        EXPECT_NE(k, nullptr);
        // The goals as the goal panel counts them 0.5 s in, so that the
        // end-of-turn decision plays on.
        if (k)
            for (int i = 0; i < k->targetCount; ++i) k->targetLeft[i] = k->targets[i].num;
        return k;
    }
};

TEST_F(Settle, TheRefillFallsTogetherAndTheSettledBoardTakesMovesAgain) {
    GameKernel* k = load("swap.tmx");
    ASSERT_NE(k, nullptr);
    // the bottom of the first column is cleared
    BaseBox* top = k->boxes[0][4];
    removePiece(k, 0, 0);
    removePiece(k, 0, 1);
    k->fillBox();
    // planned at once: the column is full again and the old top piece is two rows lower
    EXPECT_EQ(k->boxes[0][2], top);
    ASSERT_NE(k->boxes[0][4], nullptr);
    BaseBox* fresh = k->boxes[0][4];
    EXPECT_EQ(fresh->getOpacity(), 0);
    EXPECT_EQ(fresh->getPosition(), k->getPoint(0, 5));  // it enters from above the board
    EXPECT_EQ(fresh->getParent(), k->boardClip);
    EXPECT_FALSE(k->canTouch);
    frames(10);
    EXPECT_FALSE(k->canTouch);  // still falling
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 2));
    EXPECT_EQ(fresh->getOpacity(), 255);
    // input comes back with the landing; the little bounce after it ends in place
    seconds(0.3);
    EXPECT_EQ(movingPieces(k), 0);
    EXPECT_TRUE(piecesOnTheirCells(k));
}

TEST_F(Settle, NothingRefillsOnceTheLevelHasEnded) {
    GameKernel* k = load("swap.tmx");
    ASSERT_NE(k, nullptr);
    removePiece(k, 0, 0);
    k->gameOver = true;
    k->fillBox();
    EXPECT_EQ(k->boxes[0][0], nullptr);
    seconds(2);
    EXPECT_FALSE(k->canTouch);
}

TEST_F(Settle, TheHintNudgesTheBestSwapEveryFiveSeconds) {
    GameKernel* k = load("swap.tmx");
    ASSERT_NE(k, nullptr);
    k->settleBoard();
    ASSERT_TRUE(k->canTouch);
    seconds(4.9);
    EXPECT_EQ(movingPieces(k), 0);
    seconds(0.25);
    // the only match: the 2 at (2, 0) and the 1 at (3, 0)
    EXPECT_EQ(movingPieces(k), 2);
    EXPECT_GT(k->boxes[2][0]->getNumberOfRunningActions(), 0u);
    EXPECT_GT(k->boxes[3][0]->getNumberOfRunningActions(), 0u);
    EXPECT_NE(k->boxes[2][0]->getRotation(), 0);
    seconds(1.2);
    EXPECT_EQ(movingPieces(k), 0);
    EXPECT_TRUE(piecesOnTheirCells(k));
    EXPECT_NEAR(k->boxes[2][0]->getRotation(), 0, 0.01);
    seconds(3.8);
    EXPECT_EQ(movingPieces(k), 2);  // again 5 s later

    // no hint while the board is busy
    k->canTouch = false;
    seconds(6);
    EXPECT_EQ(movingPieces(k), 0);
}

TEST_F(Settle, ADeadBoardReshufflesAndPlayGoesOn) {
    GameKernel* k = load("dead.tmx");
    ASSERT_NE(k, nullptr);
    std::string before = layout(k);
    ASSERT_FALSE(k->validateBox());
    k->settleBoard();
    EXPECT_FALSE(k->canTouch);
    EXPECT_EQ(bannersOn(k->boardLayer, "wenzi/No-More-Matches.png"), 1);
    seconds(1.45);
    EXPECT_EQ(layout(k), before);  // the shuffle waits 1.5 s
    seconds(0.1);
    EXPECT_NE(layout(k), before);
    EXPECT_FALSE(k->canTouch);
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 10));
    EXPECT_TRUE(k->validateBox());
    EXPECT_FALSE(logged("handed back"));
    EXPECT_TRUE(piecesOnTheirCells(k));
    // the same colours, moved
    std::map<char, int> a, b;
    for (char ch : before) ++a[ch];
    for (char ch : layout(k)) ++b[ch];
    EXPECT_EQ(a, b);
    EXPECT_EQ(bannersOn(k->boardLayer, "wenzi/No-More-Matches.png"), 0);
}

TEST_F(Settle, ABoardNoShuffleCanSaveIsHandedBackAfterAFewTries) {
    // eight colours on nine cells: no arrangement ever has a move
    GameKernel* k = load("dead_forever.tmx");
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 6));  // the level start gives input first
    k->settleBoard();
    double start = stage().now();
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 30));
    // three reshuffles of 2.9 s each, then input comes back
    EXPECT_NEAR(stage().now() - start, 3 * 2.9, 0.1);
    EXPECT_TRUE(logged("no valid move after 3 reshuffles"));
    EXPECT_EQ(k->failedReshuffles, 0);
    // the hint finds nothing and nothing else happens
    seconds(0.9);
    EXPECT_TRUE(piecesOnTheirCells(k));
    seconds(6);
    EXPECT_EQ(movingPieces(k), 0);
    EXPECT_TRUE(k->canTouch);
}
