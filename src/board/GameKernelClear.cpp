// The clear pass: it sets off the marked specials, hits the marked blockers,
// removes the cleared pieces and makes the specials of the move, then runs
// again after the longest special it set off, or refills the board.
#include "board/GameKernel.h"
#include "board/MatchRules.h"
#include "core/AudioUtils.h"
#include "engine/Actions.h"
#include <algorithm>
#include <cmath>

namespace {
// Seconds of delay per clear step: doSugar turns a step of 5 into a wait of 0.3 s.
constexpr float kStagger = 0.06f;
}

// doSpecial and doSugar read marks and pieces that the sweep below wipes, so they must come first.
// At the end at most one follow-up is scheduled: another run, or the refill. The refill flag is
// handed on to each rerun, so the board refills only after the last one.
void GameKernel::doClear(bool refill) {
    if (gameOver) return;
    float wait = doSpecial();
    doPaoPao();
    doFloor();
    doObstacle();
    doCage();
    doOrange();
    doSugar();

    float refillDelay = 0.25f;
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            BaseBox* b = boxes[c][r];
            if (!b) {
                clearMarks[c][r] = ClearMark::Idle;
                continue;
            }
            if (clearMarks[c][r] < ClearMark::Clear) continue;
            if (pkMode) {
                setPkBackguand(c, r);
                if (clearMarks[c][r] < ClearMark::Clear) continue;
            }
            bool swept = b->getTag() == kSweptTag;
            if (!swept) {
                lightBoard(c, r);
                score += 20 * (combo + 1);
                setTarget(c, r, b->type, nullptr);
                boxAction(b->type, c, r);
                if (b->type == 9 && b->kind == 2) setTarget(c, r, GoalCode::Popcorn, nullptr);
                if (b->sugared) setTarget(c, r, b->type + GoalCode::Sugared, nullptr);
            }
            int mark = clearMarks[c][r];
            // A special keeps its mark and goes off in a later run.
            if (b->special != 0) continue;
            if (mark == ClearMark::Clear || mark == ClearMark::ClearStrike) {
                // The cell is emptied at once while the node lives on until its RemoveSelf, so
                // board logic sees a gap and the player still sees the piece shrink.
                boxes[c][r] = nullptr;
                clearMarks[c][r] = ClearMark::Idle;
                if (mark == ClearMark::Clear && swept) {
                    // Its sweep already shrinks it.
                    b->runAction(eng::Sequence::create({eng::Delay::create(0.5f), eng::RemoveSelf::create()}));
                    continue;
                }
                if (mark == ClearMark::Clear) b->light();
                b->runAction(eng::Sequence::create(
                    {eng::ScaleTo::create(0.1f, 1.15f), eng::ScaleTo::create(0.15f, 0), eng::RemoveSelf::create()}));
            } else {
                // A piece with another mark stays on the board and goes to makeCombine. Each one
                // holds the refill back by 0.15 s: two of them give 0.25 + 0.3 = 0.55 s.
                makeCombine(c, r, mark);
                refillDelay += 0.15f;
                clearMarks[c][r] = ClearMark::Idle;
            }
        }
    }

    // A clearWait set by a swap combination takes precedence over the wait of the specials. It is
    // reset inside the call, or the rerun would find it still positive and schedule itself again
    // without end.
    if (clearWait > 0) {
        runLater(clearWait, [this, refill] {
            clearWait = -1;
            doClear(refill);
        });
    } else if (wait > 0) {
        runLater(wait, [this, refill] { doClear(refill); });
    } else if (refill) {
        AudioUtils::playClearSound(combo + 1);
        runLater(refillDelay, [this] {
            resetStatus();
            fillBox();
        });
    }
}

// Returns the longest wait among the marked cells, or -1 if no cell qualifies. Caged pieces are
// skipped as well. Marks are read live: one set during the scan counts at once if its cell lies
// ahead, otherwise in the next run.
float GameKernel::doSpecial() {
    float wait = -1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            // A special under a bubble never goes off: its bubble takes the hit.
            if (clearMarks[c][r] >= ClearMark::Clear && boxes[c][r] && !cages[c][r] && !paopaos[c][r])
                wait = std::max(wait, matchSpecial(c, r));
    return wait;
}

// This and the three sweeps below visit every cell, marked or not, so the per-cell functions have
// to decide for themselves whether anything happens.
void GameKernel::doPaoPao() {
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) clearPaoPao(c, r);
}

void GameKernel::doFloor() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) clearFloor(c, r);
}

void GameKernel::doObstacle() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) clearObstacle(c, r);
}

void GameKernel::doCage() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) clearCage(c, r);
}

void GameKernel::doSugar() {
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            BaseBox* b = boxes[c][r];
            if (clearMarks[c][r] != ClearMark::Clear || !b || b->type != 9 || b->kind != 1) continue;
            // doClear may remove this piece before the call fires, so the lambda takes the cell,
            // not the pointer.
            runLater(float(clearSteps[c][r]) * kStagger, [this, c, r] { doSugar(c, r); });
        }
}

void GameKernel::makeCombine(int col, int row, int mark) {
    BaseBox* b = boxes[col][row];
    if (!b) return;
    // Indexed by the distance from ColumnBeam, so the order of the marks matters: ColumnBeam gives
    // special 2, and ColourBomb, three further on, gives 4.
    static constexpr int specials[4] = {2, 1, 3, 4};  // marks ColumnBeam to ColourBomb
    if (mark >= ClearMark::ColumnBeam && mark <= ClearMark::ColourBomb) {
        b->setSpecial(specials[mark - ClearMark::ColumnBeam]);
        if (mark == ClearMark::ColourBomb) keepTurn = true;
        AudioUtils::playSound("music/build.mp3");
    }
    b->setLocalZOrder(BoardDepth::Lifted);
    // Starting at -180 and turning by 180 brings the piece back upright just as the jump ends,
    // both after 0.4 s.
    b->setRotation(-180);
    b->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::RotateBy::create(0.4f, 180), eng::JumpBy::create(0.4f, {0, 0}, 80, 1),
                             eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.4f), eng::ScaleTo::create(0.2f, 1)})}),
         eng::Call::create([this, col, row] {
             // The cell is looked up again, as the piece may have been cleared or replaced within
             // these 0.4 s.
             if (BaseBox* now = boxes[col][row]) now->setLocalZOrder(BoardDepth::Piece);
         })}));
    effectSkeleton("exp_combine", "animation", false, boardClip, getPoint(col, row), 7, 1.5f);
}

// ---- small operations of the pass

void GameKernel::resetStatus() { MatchRules::resetStatus(*this); }

// Goes over a fixed 9 by 9 whatever cols and rows are. Steps left from an earlier clear would
// otherwise lengthen the delays in doSugar.
void GameKernel::resetClearLv() {
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) clearSteps[c][r] = 0;
}

void GameKernel::fillDown() { runLater(2.0f, [this] { fillBox(); }); }

bool GameKernel::hasBoxType(int type) { return MatchRules::hasBoxType(*this, type); }
bool GameKernel::hasBoxTypeAndKind(int type, int kind) { return MatchRules::hasBoxTypeAndKind(*this, type, kind); }
bool GameKernel::hasBoxTypeAndNoAllSpecial(int type) { return MatchRules::hasBoxTypeAndNoAllSpecial(*this, type); }

void GameKernel::shakeAll(int col, int row) {
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            BaseBox* b = boxes[c][r];
            if (!b || b->special == 4) continue;
            int dc = c - col, dr = r - row;
            // Per axis: a push of k points toward the cell, where k shrinks with the distance.
            auto along = [](int d, float k) { return d == 0 ? 0.f : (d > 0 ? -1.f : 1.f) * k * (2.f / float(std::abs(d))); };
            // The three moves must add up to zero or the pieces drift: two columns to the right
            // they are -25, +30 and -5, one column to the right -50, +60 and -10.
            eng::Vec2 in(along(dc, 25), along(dr, 25));
            eng::Vec2 out(-along(dc, 30), -along(dr, 30));
            eng::Vec2 back(along(dc, 5), along(dr, 5));
            float swell = 1.5f - 0.1f * float(std::abs(dc) + std::abs(dr));
            b->runAction(eng::Sequence::create(
                {eng::Spawn::create({eng::ScaleTo::create(0.2f, 1.1f), eng::MoveBy::create(0.2f, in)}),
                 eng::Delay::create(0.05f),
                 eng::Spawn::create({eng::ScaleTo::create(0.2f, swell), eng::MoveBy::create(0.2f, out)}),
                 eng::Spawn::create({eng::ScaleTo::create(0.1f, 1), eng::MoveBy::create(0.1f, back)})}));
        }
    }
}

// The level flow lights nothing here.
void GameKernel::lightBoard(int, int) {}
