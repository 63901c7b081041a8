#pragma once
// A level played on the engine clock from the end of a move: the once-per-move
// steps are armed as a move arms them, and the board settles until it takes
// moves again.
#include "BoardFixture.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Input.h"
#include "board/FillRules.h"
#include "board/MoveSearch.h"
#include <algorithm>
#include <string>

namespace test {

class TurnTest : public BoardTest {
protected:
    // A fixture level (tests/fixtures/levels) once its start sequence has given input.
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

    // A real drag through the touch path from a cell towards a neighbour.
    void drag(GameKernel* k, int c, int r, int dc, int dr) {
        auto& in = eng::Input::instance();
        eng::Vec2 p = k->boardLayer->convertToWorldSpace(k->getPoint(c, r));
        in.touchBegan(p.x, p.y);
        frames(1);
        eng::Vec2 end = p;
        for (float d : {3.f, 12.f, 30.f}) {
            end = p + eng::Vec2(float(dc), float(dr)) * d;
            in.touchMoved(end.x, end.y);
            frames(1);
        }
        in.touchEnded(end.x, end.y);
        frames(1);
    }

    // Plays the first good swap the move search finds, as a player would drag
    // it, and runs the clock until the board takes moves again (or the level
    // flow has taken it over). False when there was no swap or no rest.
    bool playMove(GameKernel* k, double limit = 60) {
        MoveSearch::Swap s = MoveSearch::findSwap(*k, 1);
        if (!s.found()) return false;
        drag(k, s.colA, s.rowA, s.colB - s.colA, s.rowB - s.rowA);
        if (k->canTouch) return false;  // the drag made no swap
        return runUntil([&] { return k->canTouch || k->flowTookOver || k->gameOver; }, limit);
    }

    // What every settled board holds: no match, nothing the refill could
    // still fill, every piece in its cell.
    ::testing::AssertionResult settled(GameKernel* k) {
        if (k->matchAll(false)) return ::testing::AssertionFailure() << "a match is left";
        int c = 0, r = 0;
        if (FillRules::findNeedFill(*k, c, r))
            return ::testing::AssertionFailure() << "cell " << c << "," << r << " could still be filled";
        seconds(0.3);  // the bounce after the last fall
        return piecesInPlace(k);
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
