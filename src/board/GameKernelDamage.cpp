// Blocker damage in the clear pass: which blockers take a hit, and what one hit
// does to a bubble, a floor, an obstacle of each kind, a cage and a type-10
// piece. Each hit runs after its cell's stagger delay and re-reads the cell.
#include "board/GameKernel.h"
#include "core/AudioUtils.h"
#include "core/ParticalPool.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"

namespace {
// Seconds per clear step. A cell with clear step 5 is hit 0.3 s after scheduling, which makes the
// damage spread in the order of the steps.
constexpr float kStagger = 0.06f;

// Shrinks a node to nothing in 0.2 s after `delay`, then removes it.
eng::Sequence* shrinkAway(float delay = 0) {
    // The removal comes last in the sequence, so the node outlives its board slot by the delay
    // plus 0.2 s. Callers empty the slot first so that game logic no longer meets it.
    return eng::Sequence::create(
        {eng::Delay::create(delay), eng::ScaleTo::create(0.2f, 0), eng::RemoveSelf::create()});
}
} // namespace

// The delay is fixed now from the cell's clear step, but the hit looks up its target only when it
// fires. A hit must therefore cope with a slot that has been emptied in the meantime.
void GameKernel::scheduleHit(int col, int row, void (GameKernel::*hit)(int, int)) {
    runLater(float(clearSteps[col][row]) * kStagger, [this, col, row, hit] { (this->*hit)(col, row); });
}

// ---- scheduling the hits of one cell

void GameKernel::clearPaoPao(int col, int row) {
    // Needs both the mark and a bubble. Without a bubble the mark is left alone, so that
    // clearObstacle can still use it for the same cell.
    if (blockerMarks[col][row] != BlockerMark::Hit || !paopaos[col][row]) return;
    scheduleHit(col, row, &GameKernel::hitPaoPao);
    // The bubble shields its piece: it is neither cleared nor hit in this pass.
    blockerMarks[col][row] = BlockerMark::Idle;
    // Both marks are reset at once rather than in the delayed hit, because the other clear
    // functions read them during this same pass.
    clearMarks[col][row] = ClearMark::Idle;
}

// Only a cell whose piece is being cleared damages its floor, and a cage above it blocks the
// damage entirely.
void GameKernel::clearFloor(int col, int row) {
    if (clearMarks[col][row] < ClearMark::Clear || cages[col][row]) return;
    scheduleHit(col, row, &GameKernel::hitFloor);
    BaseBox* b = boxes[col][row];
    Floor* f = floors[col][row];
    // The level is read before the hit scheduled above has run: level 1 means this floor is about
    // to be used up. A floor with more levels must not reach growJamFloor, which overwrites the
    // slot with a new floor.
    if (b && b->type == 9 && b->kind == 0 && (!f || f->level == 1)) scheduleHit(col, row, &GameKernel::growJamFloor);
}

// Does not look at what the cell holds; hitObstacle sorts out obstacles and type-10 pieces when it
// fires. Resetting the marks here keeps the cell from being scheduled a second time by its mark.
void GameKernel::clearObstacle(int col, int row) {
    if (blockerMarks[col][row] != BlockerMark::Hit) return;
    scheduleHit(col, row, &GameKernel::hitObstacle);
    blockerMarks[col][row] = BlockerMark::Idle;
    clearMarks[col][row] = ClearMark::Idle;
}

// The cage slot stays filled until the delayed hit runs, so clearFloor still sees the cage if it
// is called later in this pass.
void GameKernel::clearCage(int col, int row) {
    if (!cages[col][row] || clearMarks[col][row] < ClearMark::Clear) return;
    scheduleHit(col, row, &GameKernel::hitCage);
    // The cage keeps a plainly cleared piece; a square or special mark stays.
    if (clearMarks[col][row] == ClearMark::Clear) clearMarks[col][row] = ClearMark::Idle;
}

// Hits the four side neighbours and the cell itself without consulting any marks, each after its
// own cell's delay. Only the neighbours are checked against the board, so the given cell must lie
// on it.
void GameKernel::doObstacle(int col, int row) {
    static constexpr int sides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (auto& d : sides)
        if (onBoard(col + d[0], row + d[1])) scheduleHit(col + d[0], row + d[1], &GameKernel::hitObstacle);
    scheduleHit(col, row, &GameKernel::hitObstacle);
}

// ---- the hits

void GameKernel::hitPaoPao(int col, int row) {
    PaoPao* p = paopaos[col][row];
    if (!p) return;
    score += 50;
    if (p->level >= 2) {
        --p->level;
        p->setLevel();
    } else {
        // The slot is emptied at once while the node still plays its 0.5 s end, so p remains
        // usable for the effect call below.
        paopaos[col][row] = nullptr;
        p->runAction(eng::Sequence::create({eng::Delay::create(0.1f), eng::ScaleTo::create(0.2f, 1.1f),
                                            eng::ScaleTo::create(0.2f, 0), eng::RemoveSelf::create()}));
    }
    paopaoAction(p->kind, col, row);
}

// A floor of level 2 drops to 1 and stays. At level 1 the floor is used up: a goal may take it,
// and the break effect shows only if none does.
void GameKernel::hitFloor(int col, int row) {
    Floor* f = floors[col][row];
    if (!f) return;
    floorSound(f->kind);
    int old = f->level;
    f->level = old - 1;
    if (old >= 2) {
        floorAction(f->kind, col, row);
        f->setLevel();
        return;
    }
    if (!setTarget(col, row, GoalCode::Floor + f->kind, nullptr)) floorAction(f->kind, col, row);
    floors[col][row] = nullptr;
    f->runAction(eng::Sequence::create({eng::FadeOut::create(0.3f), eng::RemoveSelf::create()}));
}

// Starts a floor of kind and level given as 1, 1 and puts it in the slot without looking at what
// is there, so the slot must be free by then. It grows from scale 0 to 1 in 0.3 s.
void GameKernel::growJamFloor(int col, int row) {
    Floor* f = Floor::create(1, 1);
    if (!f) return;
    floors[col][row] = f;
    f->setPosition(getPoint(col, row));
    f->setScale(0);
    boardClip->addChild(f, BoardDepth::Floor);
    f->runAction(eng::ScaleTo::create(0.3f, 1));
}

void GameKernel::hitObstacle(int col, int row) {
    score += 50;
    // An obstacle takes precedence over a piece in the same cell, so a type-10 piece is hit only
    // when no obstacle stands there.
    if (Obstacle* o = obstacles[col][row]) {
        hitObstacleKind(o, col, row);
    } else if (BaseBox* b = boxes[col][row]; b && b->type == 10) {
        hitLevelledPiece(b, col, row);
    } else {
        return;
    }
    // Reached only when something was hit. The delayed hit clears the marks again because
    // doObstacle schedules it without touching them.
    blockerMarks[col][row] = BlockerMark::Idle;
    clearMarks[col][row] = ClearMark::Idle;
}

// Only kind 0 uses up levels and leaves the board here; the other kinds pass the hit to the
// obstacle's own method, which decides what it changes.
void GameKernel::hitObstacleKind(Obstacle* o, int col, int row) {
    eng::Vec2 at = getPoint(col, row);
    switch (o->kind) {
    case 0: {
        if (o->type >= 5 && o->level >= 1) {
            // A spreading obstacle that is hit does not grow this turn.
            if (hasGrow) growPending = false;
            // The joins to neighbours go on any hit of such an obstacle, even when it still has
            // levels left.
            removeObstacleUi(col, row);
        }
        obstacleSound(o->type);
        if (o->level >= 2) {
            // Must come before the level drops: obstacleAction reads the level from the slot to
            // choose between the 3-to-2 and 2-to-1 effects.
            obstacleAction(o->type, col, row);
            --o->level;
            o->setLevel();
        } else if (o->level == 1) {
            // Emptied before setTarget and obstacleAction, so the cell already counts as free and
            // obstacleAction sees level 0.
            obstacles[col][row] = nullptr;
            if (o->type == 3) {
                o->level = 0;
                o->setLevel();
                // Type 3 swells first and reports to the goals 0.3 s after the hit, between
                // growing and shrinking, so the flight starts at its largest size.
                o->runAction(eng::Sequence::create(
                    {eng::Delay::create(0.1f), eng::ScaleTo::create(0.2f, 1.1f),
                     eng::Call::create([this, col, row] { setTarget(col, row, 43, nullptr); }),
                     eng::ScaleTo::create(0.2f, 0), eng::RemoveSelf::create()}));
            } else {
                if (!setTarget(col, row, GoalCode::Obstacle + o->type, nullptr)) obstacleAction(o->type, col, row);
                o->runAction(shrinkAway());
            }
        }
        break;
    }
    case 1:
        o->collectLuobo();
        if (o->type == 1) {
            if (o->level == 1) setTarget(col, row, GoalCode::Carrot, nullptr);
        } else if (o->type == 2) {
            // Captures the cell and position instead of the obstacle, so the delayed flight and
            // splash do not depend on the obstacle still being there.
            runLater(0.2f, [this, col, row, at] {
                setTarget(col, row, GoalCode::Milk, nullptr);
                AudioUtils::playSound4("music/fruit1.mp3");
                if (eng::ParticleSystem* milk = effectParticle("lizi/guojiang.plist", this, at + eng::Vec2(0, 30), 20))
                    milk->setTexture("box/milk_ball.png");
            });
        }
        break;
    case 2:
    case 3:
    case 6:
        AudioUtils::playSound4(o->kind == 2 ? "music/beike.mp3" : "music/Boost2.mp3");
        // From level 3 on the obstacle is ready and a hit triggers it. Below that, each hit shows
        // the change effect and calls the step that belongs to its kind.
        if (o->level >= 3) {
            o->readying();
        } else {
            auto* change = eng::ParticleSystem::create("lizi/change.plist");
            change->setScale(0.6f);
            change->setPosition(at);
            addChild(change, 20);
            change->runAction(eng::Sequence::create({eng::Delay::create(1.2f), eng::RemoveSelf::create()}));
            if (o->kind == 2) o->doPopcorn();
            else if (o->kind == 3) o->doBottle();
            else o->doSugarBottle();
        }
        break;
    case 4:
        if (o->level >= 1) {
            AudioUtils::playSound4("music/soil.mp3");
            o->doGiftBox();
            // Follows doGiftBox so that the check of this type sees the hit already applied.
            checkGiftBox(o->type);
        }
        break;
    case 5:
        eng::log("big obstacle");
        // A big obstacle can refuse hits through canHit; the cast guards against an obstacle of
        // kind 5 that is of another class.
        if (auto* big = dynamic_cast<BigObstacle*>(o); big && big->canHit) big->collect();
        break;
    case 7:
        eng::log("car obstacle : %d , %d", col, row);
        o->resetCar();
        break;
    default: break;
    }
}

// Shows the hit effect of the kind first, whatever the level, and then lowers the level. Level 2
// becomes 1 and the piece stays; level 1 becomes 0 and the kind decides how the piece ends.
void GameKernel::hitLevelledPiece(BaseBox* b, int col, int row) {
    eng::Vec2 at = getPoint(col, row);
    auto bearCup = [this, at] { effectParticle("lizi2/bearcup.plist", this, getActualPoint(at), 10); };
    switch (b->kind) {
    case 0:
        AudioUtils::playSound("music/daocao1.mp3");
        bearCup();
        break;
    case 1: AudioUtils::playSound("music/dan1.mp3"); break;
    case 2:
        if (eng::ParticleSystem* p = ParticalPool::getInstance()->getPartical()) {
            p->setPosition(at);
            addChild(p, 20);
            p->resetSystem();
            p->setTexture("lizi/jelly111.png");
            // Holds the pooled emitter alive for its second on screen. It is handed back to the
            // pool before it leaves its parent, so it never loses its last owner in between.
            eng::RefPtr<eng::ParticleSystem> keep = p;
            runLater(1.f, [keep] {
                ParticalPool::getInstance()->recoverPartical(keep.get());
                keep->removeFromParent();
            });
        }
        break;
    default: break;  // a coin shows nothing
    }
    int old = b->level;
    b->level = old - 1;
    if (old >= 2) {
        b->setLevel();
        return;
    }
    switch (b->kind) {
    case 0:
        boxes[col][row] = nullptr;
        if (!setTarget(col, row, GoalCode::LevelledBox, nullptr)) bearCup();
        b->runAction(shrinkAway());
        break;
    case 1: b->setLevel(); break;  // the egg stays; the end of the turn bursts it
    case 2:
    case 4: {
        boxes[col][row] = nullptr;
        int code = b->kind == 2 ? GoalCode::Jelly : GoalCode::Coin;
        // The slot is already empty when the goal is told 0.1 s later, so the code is worked out
        // beforehand and captured rather than read from the piece.
        b->runAction(eng::Sequence::create({eng::Delay::create(0.1f), eng::Call::create([this, col, row, code] {
                                                setTarget(col, row, code, nullptr);
                                            }),
                                            eng::ScaleTo::create(0.2f, 0), eng::RemoveSelf::create()}));
        break;
    }
    default: break;
    }
}

void GameKernel::hitCage(int col, int row) {
    score += 50;
    Cage* g = cages[col][row];
    if (!g) return;
    // Called before the level falls, because cageAction picks its animation from the level still
    // stored in the slot.
    cageAction(g->kind, col, row);
    int old = g->level;
    g->level = old - 1;
    if (old >= 2) {
        g->setLevel();
        return;
    }
    // The piece it held is free from now on.
    cages[col][row] = nullptr;
    g->runAction(shrinkAway());
}

// ---- joins of spreading obstacles

void GameKernel::removeObstacleUi(int col, int row) {
    // (cell offset, join): the cell's own three joins, the joins of the cells
    // below, to the left and below-left that reach into it.
    static constexpr int joins[8][3] = {{0, 0, 0},  {0, 0, 1},   {0, 0, 2},  {0, -1, 0},
                                        {0, -1, 2}, {-1, 0, 1},  {-1, 0, 2}, {-1, -1, 2}};
    // Join 2 of a cell is shared by a block of two by two cells, which is why it appears four
    // times. For cell (3,4) the entries reach [3][4] with all joins, [3][3] with 0 and 2, [2][4]
    // with 1 and 2, and [2][3] with 2.
    for (auto& j : joins) {
        int c = col + j[0], r = row + j[1];
        if (c < 0 || r < 0 || c >= kMaxCols || r >= kMaxRows) continue;
        // A reference, so that clearing it below empties the array itself. A second hit during the
        // 0.3 s animation then finds no join and does not animate it again.
        eng::Node*& slot = obstacleBorders[c][r][j[2]];
        if (!slot) continue;
        slot->runAction(eng::Sequence::create(
            {eng::Delay::create(0.1f), eng::ScaleTo::create(0.2f, 1.1f), eng::RemoveSelf::create()}));
        slot = nullptr;
    }
}
