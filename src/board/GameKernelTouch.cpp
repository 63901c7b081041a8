// Touch input and swapping: selecting a piece, the drag that swaps it with a
// neighbour, the swap and what follows it (a combination, a match, a special
// swapped with a piece, or the swap back), the double tap on a special, the
// spending of a move and the moves display.
#include "board/GameKernel.h"
#include "board/MoveSearch.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "engine/Actions.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Lies outside the board, so it cannot be mistaken for a real cell.
const eng::Vec2 kNoCell(-1, -1);
}

void GameKernel::initListen() {
    auto* listener = eng::TouchListener::create();
    listener->onTouchBegan = [this](eng::Touch* t) { return onTouchesBegan(t); };
    listener->onTouchMoved = [this](eng::Touch* t) { onTouchesMoved(t); };
    listener->onTouchEnded = [this](eng::Touch* t) { onTouchesEnded(t); };
    // A cancelled touch is handled like a lifted finger, so an interrupted drag does not leave a
    // cell selected.
    listener->onTouchCancelled = [this](eng::Touch* t) { onTouchesEnded(t); };
    eng::Input::instance().addTouchListener(listener, this);
}

// A false result declines the touch, so no drag follows from it. That is the answer while input is
// locked and after a tool has been aimed at a piece or an obstacle.
bool GameKernel::onTouchesBegan(eng::Touch* touch) {
    if (!canTouch) return false;
    touchStart = boardLayer->convertToNodeSpace(touch->getLocation());

    // -1 means no tool is chosen. A tap that hits neither a piece nor an obstacle falls through to
    // the ordinary selection below.
    if (selectedTool != -1) {
        for (int c = 0; c < cols; ++c) {
            for (int r = 0; r < rows; ++r) {
                if (BaseBox* b = boxes[c][r]; b && b->getBoxRect().containsPoint(touchStart)) {
                    // The colour tool takes only gems and sugar.
                    if (selectedTool == 2 && (b->type > 9 || b->special)) return false;
                    canTouch = false;
                    useTool(c, r);
                    toolOver();
                    return false;
                }
                if (Obstacle* o = obstacles[c][r]; o && o->getBoxRect().containsPoint(touchStart)) {
                    // Tool 2 does not work on obstacles. The tap is swallowed without toolOver(),
                    // so the tool is not put away here.
                    if (selectedTool != 2) {
                        canTouch = false;
                        useTool(c, r);
                        toolOver();
                    }
                    return false;
                }
            }
        }
    }

    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            BaseBox* b = boxes[c][r];
            if (b && b->getBoxRect().containsPoint(touchStart) && MoveSearch::freeAt(*this, c, r)) {
                pieceSelected = true;
                selectedCell = eng::Vec2(float(c), float(r));
                b->setLocalZOrder(BoardDepth::Lifted);
                b->click();
                // A double tap has already started a clear. Locking input makes onTouchesMoved()
                // ignore the rest of this touch.
                if (dblclick(c, r)) {
                    canTouch = false;
                    return true;
                }
            } else if (b) {
                // Pieces not picked go back to normal depth, which also undoes a lift left by an
                // earlier touch.
                b->setLocalZOrder(BoardDepth::Piece);
            }
            if (Cage* g = cages[c][r]; g && g->getBoxRect().containsPoint(touchStart)) g->click();
        }
    }
    return true;
}

void GameKernel::onTouchesMoved(eng::Touch* touch) {
    // onTouchesEnded() resets selectedCell but not pieceSelected. The cell test is therefore what
    // stops a drag begun on an empty spot from moving the piece of an earlier touch.
    if (!canTouch || !pieceSelected || selectedCell == kNoCell) return;
    eng::Vec2 p = boardLayer->convertToNodeSpace(touch->getLocation());
    int dx = int(p.x - touchStart.x), dy = int(p.y - touchStart.y);
    if (std::abs(dx) < 4 && std::abs(dy) < 4) return;
    int c = int(selectedCell.x), r = int(selectedCell.y);
    BaseBox* a = onBoard(c, r) ? boxes[c][r] : nullptr;
    if (!a) return;
    // The larger distance picks the axis and a tie counts as vertical: dx = 6, dy = 6 gives Up.
    char dir = std::abs(dx) > std::abs(dy) ? (dx < 0 ? SwipeDir::Left : SwipeDir::Right)
                                           : (dy > 0 ? SwipeDir::Up : SwipeDir::Down);
    BaseBox* b = getBox2ByDirection(a, dir);
    if (!b) return;
    targetCell = eng::Vec2(float(b->col), float(b->row));
    // From 4 units the drag has a target, but the swap needs more than 5: dx = 5, dy = 2 only
    // records the right-hand neighbour, while dx = 6 swaps.
    if (std::abs(dx) <= 5 && std::abs(dy) <= 5) return;
    // Clearing both flags limits a drag to one swap, however far the finger goes on.
    pieceSelected = false;
    canTouch = false;
    unscheduleTip();
    // The selection's click animation may still be running, so the piece is put back to its plain
    // look before it moves.
    a->stopAllActions();
    a->setScale(1);
    a->setRotation(0);
    swapCenter(a, b);
}

void GameKernel::onTouchesEnded(eng::Touch*) {
    selectedCell = targetCell = kNoCell;
    toolOver();
}

BaseBox* GameKernel::getBox2ByDirection(BaseBox* box, char direction) {
    if (!box) return nullptr;
    int c = box->col, r = box->row;
    switch (direction) {
    case SwipeDir::Left: --c; break;
    case SwipeDir::Right: ++c; break;
    case SwipeDir::Down: --r; break;
    case SwipeDir::Up: ++r; break;
    default: return nullptr;
    }
    // The step may lead off the board, so freeAt() is asked first and boxes is indexed only for a
    // cell it accepts.
    return MoveSearch::freeAt(*this, c, r) ? boxes[c][r] : nullptr;
}

// Only pieces with special 1 to 3 react. The first tap arms the flag and returns false, so the
// same touch can still become a drag; a further tap within 0.6 s spends a move and clears the
// piece.
bool GameKernel::dblclick(int col, int row) {
    BaseBox* b = boxes[col][row];
    if (!b || b->special < 1 || b->special > 3) return false;
    // At these tutorial steps the double tap is refused and does not even arm.
    if (gradeShowing && (((level == 2 || level == 3) && gradeStep == 2) || (level == 5 && gradeStep == 1)))
        return false;
    if (doubleTapArmed) {
        dismissTutorialOverlay();
        spendMove();
        clearMarks[col][row] = ClearMark::Clear;
        doClear(true);
        return true;
    }
    doubleTapArmed = true;
    scheduleOnce([this](float) { doubleTapArmed = false; }, 0.6f, "doubleTap");
    return false;
}

void GameKernel::dismissTutorialOverlay() {
    if (!gradeShowing || !boardLayer->getChildByName("grade_clip")) return;
    boardLayer->setLocalZOrder(0);
    gradeShowing = false;
    for (const char* name : {"grade_clip", "grade_hand", "grade_bg"})
        if (boardLayer->getChildByName(name)) boardLayer->removeChildByName(name);
}

// Opens the bookkeeping of a new move: the once-per-move steps become due again. It is called
// before doClear() on each path that costs a move, and not for a swap that goes back.
void GameKernel::spendMove() {
    --moves;
    setMove(moves);
    moveBoardPending = true;
    ranseDone = sugarBgDone = ppBgDone = false;
    if (hasGrow) growPending = true;
    flowTookOver = false;
}

namespace {
// The swap's move towards a cell: 0.15 s with a pulse to 1.25 and back.
eng::FiniteTimeAction* swapMove(const eng::Vec2& to, bool easeIn) {
    auto* step = eng::Spawn::create({eng::MoveTo::create(0.15f, to),
                                     eng::Sequence::create({eng::ScaleTo::create(0.075f, 1.25f),
                                                            eng::ScaleTo::create(0.075f, 1.f)})});
    return easeIn ? eng::easeIn(step, 2) : eng::easeOut(step, 2);
}
} // namespace

void GameKernel::swapCenter(BaseBox* a, BaseBox* b) {
    if (!a || !b) return;
    AudioUtils::playSound("music/swap.mp3");
    // During the tutorial both cells need a mask value of at least 2. A refused swap gives back
    // the two flags that onTouchesMoved() cleared, so the player can go on dragging.
    if (gradeShowing && (gradeMasks[a->col][a->row][gradeStep] < 2 || gradeMasks[b->col][b->row][gradeStep] < 2)) {
        canTouch = true;
        pieceSelected = true;
        return;
    }
    for (BaseBox* p : {a, b}) {
        p->setLocalZOrder(BoardDepth::Lifted);
        p->stopAllActions();
        // A hint nudge may have left the partner turned.
        p->setRotation(0);
    }
    // Both points are read before changeBoxWithBox() exchanges the pieces' cells; afterwards each
    // piece would be sent to where it already stands.
    eng::Vec2 pa = getPoint(a->col, a->row), pb = getPoint(b->col, b->row);
    a->runAction(swapMove(pb, false));
    // The two moves take the same time, so it is enough for one of them to call resolveSwap(),
    // which must run only once.
    b->runAction(eng::Sequence::create({swapMove(pa, false), eng::Call::create([this, a, b] { resolveSwap(a, b); })}));
    int type = a->type;
    // The grid changes before the animation ends, so resolveSwap() tests the new arrangement.
    changeBoxWithBox(a, b);
    if (type >= 1 && type <= 8) {
        char image[32];
        std::snprintf(image, sizeof image, "box/yingzi%d.png", type);
        auto* shadow = eng::Sprite::create(image);
        shadow->setPosition((pa + pb) * 0.5f);
        shadow->setOpacity(0);
        boardLayer->addChild(shadow, BoardLayerZ::Overlay);
        shadow->runAction(eng::Sequence::create({eng::FadeIn::create(0.2f), eng::Delay::create(0.2f),
                                                 eng::FadeOut::create(0.2f), eng::RemoveSelf::create()}));
    }
}

void GameKernel::resolveSwap(BaseBox* a, BaseBox* b) {
    dismissTutorialOverlay();
    a->setLocalZOrder(BoardDepth::Piece);
    b->setLocalZOrder(BoardDepth::Piece);
    // A combination of the two pieces is tried first and takes precedence over ordinary matches.
    if (matchSuper(a, b)) {
        spendMove();
        beginCountDown();
        if (superWait > 0) {
            // The wait is copied and reset so that it cannot delay a later combination. With no
            // wait set, the clear is not started from here.
            float wait = superWait;
            superWait = 0;
            runAction(eng::Sequence::create({eng::Delay::create(wait), eng::Call::create([this] { doClear(true); })}));
        }
        return;
    }
    // These calls only test, and || stops at the first hit. That is why all three are repeated
    // with true below: if a matches, b has not been looked at yet.
    bool valid = matchItem(a->col, a->row, false) || matchItem(b->col, b->row, false) || matchSpical(a, b, false);
    if (valid) {
        spendMove();
        a->runAction(eng::easeIn(eng::ScaleTo::create(0.1f, 1), 2));
        matchItem(a->col, a->row, true);
        matchItem(b->col, b->row, true);
        matchSpical(a, b, true);
        markObstacle();
        beginCountDown();
        doClear(true);
        return;
    }
    // No match and no special: the pieces go back, and the move costs nothing.
    AudioUtils::playSound("music/swap.mp3");
    // The pieces have already exchanged cells, so each one's old place is read from the other. If
    // a came from (2,3) and b from (3,3), b now holds (2,3), and that is where a returns.
    eng::Vec2 pa = getPoint(b->col, b->row), pb = getPoint(a->col, a->row);
    changeBoxWithBox(a, b);
    b->runAction(swapMove(pb, true));
    // Input and the tip timer, both stopped when the drag became a swap, come back only after the
    // pieces have returned.
    a->runAction(eng::Sequence::create({swapMove(pa, true), eng::Call::create([this, a] {
                                            canTouch = true;
                                            a->setLocalZOrder(BoardDepth::Piece);
                                            scheduleTip();
                                        })}));
}
