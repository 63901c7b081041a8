#pragma once
// A level played on the engine clock from the end of a move: the once-per-move
// steps are armed as a move arms them, and the board settles until it takes
// moves again.
#include "BoardFixture.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include <algorithm>
#include <string>

namespace test {

class TurnTest : public BoardTest {
protected:
    // A fixture level of res/map once its start sequence has given input.
    GameKernel* level(int n) { return ready(loadLevel(n)); }
    // A level file of tests/board/maps, likewise.
    GameKernel* map(const char* name) { return ready(loadFile(badMap(name))); }
    GameKernel* ready(GameKernel* k) {
        EXPECT_NE(k, nullptr);
        if (!k) return nullptr;
        EXPECT_TRUE(runUntil([&] { return k->canTouch; }, 10)) << "the level never started";
        seconds(0.1);
        return k;
    }

    // What a move does to the turn state, without the move itself: input goes
    // and the once-per-move steps are armed.
    static void armMove(GameKernel* k) {
        k->canTouch = false;
        k->moveBoardPending = true;
        k->ranseDone = k->sugarBgDone = k->ppBgDone = false;
        if (k->hasGrow) k->growPending = true;
    }

    // The settle cycle after a move, until the board takes moves again.
    bool settleMove(GameKernel* k, double limit = 20) {
        armMove(k);
        k->settleBoard();
        return runUntil([&] { return k->canTouch; }, limit);
    }

    // A fresh plain piece in the cell, of the first of the types that makes no
    // match there.
    static BaseBox* placePiece(GameKernel* k, int c, int r, std::initializer_list<int> types) {
        BaseBox* old = k->boxes[c][r];
        BaseBox* b = nullptr;
        for (int type : types) {
            b = BaseBox::create(type, c, r);
            k->boxes[c][r] = b;
            if (!k->matchItem(c, r, false)) break;
        }
        if (old) old->removeFromParent();
        b->setPosition(k->getPoint(c, r));
        k->boardClip->addChild(b, 5);
        return b;
    }

    static int effectsPlayed(const std::string& name) {
        auto played = eng::Audio::instance().recorder()->effectsPlayed();
        return int(std::count(played.begin(), played.end(), name));
    }

    // Cells whose piece has this type and kind.
    static int piecesOf(GameKernel* k, int type, int kind = 0) {
        int n = 0;
        for (int c = 0; c < k->cols; ++c)
            for (int r = 0; r < k->rows; ++r)
                if (BaseBox* b = k->boxes[c][r]; b && b->type == type && b->kind == kind) ++n;
        return n;
    }

    // Every piece in its grid cell, at z 5, in the board clip; nothing else of
    // the pieces' kind left in the clip.
    static ::testing::AssertionResult piecesInPlace(GameKernel* k) {
        int inGrid = 0;
        for (int c = 0; c < k->cols; ++c)
            for (int r = 0; r < k->rows; ++r) {
                BaseBox* b = k->boxes[c][r];
                if (!b) continue;
                ++inGrid;
                if (b->col != c || b->row != r || b->getParent() != k->boardClip || b->getLocalZOrder() != 5)
                    return ::testing::AssertionFailure() << "piece at " << c << "," << r << " is out of place";
                eng::Vec2 d = b->getPosition() - k->getPoint(c, r);
                if (d.x * d.x + d.y * d.y > 0.01f)
                    return ::testing::AssertionFailure() << "piece at " << c << "," << r << " is not on its cell";
            }
        int inClip = 0;
        for (eng::Node* n : k->boardClip->getChildren()) inClip += dynamic_cast<BaseBox*>(n) != nullptr;
        if (inClip != inGrid)
            return ::testing::AssertionFailure() << inClip << " pieces in the clip, " << inGrid << " in the grid";
        return ::testing::AssertionSuccess();
    }
};

} // namespace test
