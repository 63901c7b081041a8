// Two specials swapped together, or a colour bomb swapped with a gem: the pair
// resolves at once into a combined effect that marks what it reaches and tells
// the swap how long to wait before the clear pass. Also the colour tool's
// board-wide marking.
#include "board/GameKernel.h"
#include "core/AudioUtils.h"
#include "core/SpinAnimation.h"
#include "engine/Actions.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool isLine(int special) { return special == 1 || special == 2; }

eng::SkeletonNode* cachedSkeleton(const std::string& name) {
    eng::SkeletonData* data = SpinAnimation::getInstance()->getSkeletonData(name);
    return data ? eng::SkeletonNode::create(data) : nullptr;
}

void burst(eng::Node* parent, const eng::Vec2& at, int z, float scale = 1) {
    auto* p = eng::ParticleSystem::create("ani/boom_zhadan/zhadan_2.plist");
    p->setPosition(at);
    p->setScale(scale);
    p->setAutoRemoveOnFinish(true);
    parent->addChild(p, z);
}

} // namespace

bool GameKernel::blockerCell(int col, int row) const {
    return obstacles[col][row] || paopaos[col][row] || (boxes[col][row] && boxes[col][row]->type == 10);
}

// Returns true when the pair makes an effect, and false, with both pieces untouched, when it
// doesn't. On true, superWait says how long the swap waits before the clear pass; the -1 set after
// colourWithSpecial means that colourChain starts the passes itself. Where both specials are
// zeroed up front, it is because doClear keeps a piece with a special on the board and doSpecial
// would set it off on its own.
bool GameKernel::matchSuper(BaseBox* a, BaseBox* b) {
    if (!a || !b) return false;
    int sa = a->special, sb = b->special;
    if (sa == 4) {
        if (sb == 4) {
            twoColourBombs(a, b);
            superWait = 2.0f;
            return true;
        }
        if (isLine(sb) || sb == 3) {
            colourWithSpecial(a, b);
            superWait = -1;
            return true;
        }
        if (sb == 0 && b->type <= 9) {
            a->setSpecial(0);
            b->setSpecial(0);
            superWait = matchColor(a->col, a->row, b->type, b->kind);
            return true;
        }
        return false;
    }
    if (sb == 4) {
        if (isLine(sa) || sa == 3) {
            colourWithSpecial(b, a);
            superWait = -1;
            return true;
        }
        if (sa == 0 && a->type <= 9) {
            score += 200;
            a->setSpecial(0);
            b->setSpecial(0);
            superWait = matchColor(b->col, b->row, a->type, a->kind);
            return true;
        }
        return false;
    }
    if (sa == 3 && isLine(sb)) {
        // The beam piece is passed a second time so that the goal is counted at its cell, while
        // the sweep is centred on a in both orders of the swap.
        threeBeams(a, b, b, sb == 1);
        return true;
    }
    if (sa == 3 && sb == 3) {
        score += 400;
        twoBombs(a, b);
        superWait = 0.8f;
        return true;
    }
    if (isLine(sa) && sb == 3) {
        threeBeams(a, b, a, sa == 1);
        return true;
    }
    if (isLine(sa) && isLine(sb)) {
        score += 400;
        setTarget(b->col, b->row, GoalCode::Beam, eng::Sprite::create("box/box_row.png"));
        setTarget(a->col, a->row, GoalCode::Beam, eng::Sprite::create("box/box_col.png"));
        a->setSpecial(0);
        b->setSpecial(0);
        b->setVisible(false);
        // A full cross goes out from a's cell whatever the directions of the two beams, so two row
        // beams sweep a column as well.
        matchRow(a->col, a->row, 0, false);
        matchCol(a->col, a->row, 0, false);
        AudioUtils::playSound("music/hengshu2.mp3");
        superWait = 0.2f;
        // The first doClear after superWait sees this value and runs again 0.4 s later, so the
        // refill waits for that later run.
        clearWait = 0.4f;
        return true;
    }
    return false;
}

void GameKernel::threeBeams(BaseBox* a, BaseBox* b, BaseBox* beam, bool rowsSwept) {
    score += 400;
    setTarget(beam->col, beam->row, GoalCode::Beam, eng::Sprite::create(rowsSwept ? "box/box_row.png" : "box/box_col.png"));
    a->setSpecial(0);
    b->setSpecial(0);
    AudioUtils::playSound("music/matchbonus1.mp3");
    if (rowsSwept) {
        // Rows off the board are skipped: with a in row 0 only rows 0 and 1 are swept.
        for (int r = a->row - 1; r <= a->row + 1; ++r)
            if (r >= 0 && r < rows) matchRow(a->col, r, 0, false);
    } else {
        for (int c = a->col - 1; c <= a->col + 1; ++c)
            if (c >= 0 && c < cols) matchCol(c, a->row, 0, false);
    }
    superWait = 0.2f;
    clearWait = 0.4f;
}

// The area is marked 0.4 s from now, halfway through the 0.8 s that matchSuper sets as superWait.
// Were superWait shorter than this delay, the clear pass would run before the area is marked.
void GameKernel::twoBombs(BaseBox* a, BaseBox* b) {
    a->setSpecial(0);
    b->setSpecial(0);
    a->setLocalZOrder(16);
    b->setLocalZOrder(6);
    a->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::MoveBy::create(0.2f, {0, 0}), eng::ScaleTo::create(0.2f, 1.25f)}),
         eng::ScaleTo::create(0.1f, 1.3f), eng::ScaleTo::create(0.1f, 1.25f), eng::ScaleTo::create(0.1f, 1.3f),
         eng::ScaleTo::create(0.1f, 1.25f)}));
    b->runAction(eng::Sequence::create({eng::Spawn::create({eng::MoveBy::create(0.2f, {0, 0}),
                                                            eng::ScaleTo::create(0.2f, 1.25f),
                                                            eng::MoveTo::create(0.2f, a->getPosition())}),
                                        eng::FadeOut::create(0.1f)}));
    // Copied now because the pieces may be gone or moved when the delayed call runs.
    int col = a->col, row = a->row;
    runAction(eng::Sequence::create({eng::Delay::create(0.4f), eng::Call::create([this, col, row] {
                                         markAreaAndArea(col, row);
                                     })}));
}

// Covers the 5 by 5 block around the cell. Cells already marked are left alone, so a mark that is
// to make a special is not overwritten by a plain Clear. The explosion is drawn another 0.4 s
// later, about when the clear pass after twoBombs is due.
void GameKernel::markAreaAndArea(int col, int row) {
    AudioUtils::playSound("music/matchbonus1.mp3");
    for (int r = row - 2; r <= row + 2; ++r) {
        for (int c = col - 2; c <= col + 2; ++c) {
            if (!onBoard(c, r) || holes[c][r] < 0 || clearMarks[c][r] != ClearMark::Idle) continue;
            BaseBox* b = boxes[c][r];
            eng::Vec2 away(float(c - col), float(r - row));
            if (b && b->type == 10 && b->kind == 2) {
                // A jelly only wobbles.
                b->runAction(eng::Sequence::create(
                    {eng::Delay::create(0.4f),
                     eng::Spawn::create({eng::ScaleTo::create(0.2f, c != col ? 0.8f : 1.f, r != row ? 0.8f : 1.f),
                                         eng::MoveBy::create(0.2f, away * 10.f)}),
                     eng::Delay::create(0.1f),
                     eng::Spawn::create({eng::ScaleTo::create(0.2f, 1), eng::MoveTo::create(0.2f, getPoint(c, r))})}));
                continue;
            }
            // A blocker takes only its hit: the piece under a bubble, the egg or
            // the box is not cleared, so no special there goes off and stays dead.
            if (blockerCell(c, r)) {
                blockerMarks[c][r] = BlockerMark::Hit;
                continue;
            }
            // Set before the null check, so an empty cell is marked too; doClear puts it back to
            // Idle after the floor and blocker sweeps.
            clearMarks[c][r] = ClearMark::Clear;
            if (!b) continue;
            b->light();
            float len = std::sqrt(away.x * away.x + away.y * away.y);
            // Scaled to 8 points whatever the distance: an offset of (2, 0) gives (8, 0). The two
            // moves of -0.5 then bring the piece back. The centre cell has length 0 and gets no
            // push, which also avoids a division by zero.
            eng::Vec2 push = len > 0 ? away * (8.f / len) : eng::Vec2();
            b->runAction(eng::Sequence::create(
                {eng::Spawn::create({eng::ScaleTo::create(0.15f, 1.2f), eng::MoveBy::create(0.15f, push)}),
                 eng::Spawn::create({eng::ScaleTo::create(0.15f, 1.1f), eng::MoveBy::create(0.15f, push * -0.5f)}),
                 eng::Spawn::create({eng::ScaleTo::create(0.1f, 1.f), eng::MoveBy::create(0.1f, push * -0.5f)})}));
        }
    }
    eng::Vec2 at = getPoint(col, row);
    runAction(eng::Sequence::create({eng::Delay::create(0.4f), eng::Call::create([this, at] {
                                         if (eng::SkeletonNode* boom = cachedSkeleton("boom")) {
                                             boom->setPosition(at);
                                             boom->setAnimation(0, "animation2", false);
                                             boardLayer->addChild(boom, BoardLayerZ::Effect);
                                             boom->runAction(eng::Sequence::create(
                                                 {eng::Delay::create(1.f), eng::RemoveSelf::create()}));
                                         }
                                         burst(boardLayer, at, 30);
                                     })}));
}

// Both pieces rise by 20 before they meet, hence the 20 added to the midpoint. The marks are set
// right away, but matchSuper's wait of 2 s lets the finale start at 1.8 s, before the clear pass.
void GameKernel::twoColourBombs(BaseBox* a, BaseBox* b) {
    eng::Vec2 mid = (a->getPosition() + b->getPosition()) * 0.5f + eng::Vec2(0, 20);
    for (BaseBox* p : {a, b}) {
        p->setSpecial(0);
        p->setLocalZOrder(8);
        p->runAction(eng::Sequence::create(
            {eng::Spawn::create({eng::MoveBy::create(0.5f, {0, 20}), eng::ScaleTo::create(0.5f, 1.25f)}),
             eng::Delay::create(0.3f), eng::MoveTo::create(0.2f, mid), eng::FadeOut::create(0.1f)}));
    }
    eng::Vec2 centre(visibleSize.width / 2, visibleSize.height / 2 - 105);
    auto finale = [this, centre] {
        if (eng::SkeletonNode* boom = cachedSkeleton("boom")) {
            boom->setPosition(centre);
            boom->setAnimation(0, "animation2", false);
            addChild(boom, 20);
            boom->runAction(eng::Sequence::create(
                {eng::ScaleTo::create(0.5f, 4), eng::Delay::create(0.8f), eng::RemoveSelf::create()}));
        }
        AudioUtils::playSound("music/colorcolor.mp3");
        burst(this, centre, 30, 1.5f);
    };
    if (eng::SkeletonNode* colour = cachedSkeleton("color")) {
        colour->setPosition(getActualPoint(mid));
        colour->setScale(0);
        colour->setAnimation(0, "animation2", true);
        addChild(colour, 20);
        colour->runAction(eng::Sequence::create(
            {eng::Delay::create(0.8f), eng::ScaleTo::create(0.2f, 2), eng::Delay::create(0.6f),
             eng::ScaleTo::create(0.2f, 1), eng::Call::create(finale),
             eng::Spawn::create({eng::ScaleTo::create(0.3f, 3), eng::FadeOut::create(0.3f)}),
             eng::RemoveSelf::create()}));
    } else {
        // The steps above add up to 0.8 + 0.2 + 0.6 + 0.2 = 1.8 s, so the finale comes at the same
        // moment with or without the skeleton.
        runAction(eng::Sequence::create({eng::Delay::create(1.8f), eng::Call::create(finale)}));
    }
    AudioUtils::playSound("music/matchbonus2.mp3");
    markAllPlayable();
}

// Blockers get a hit and the other cells whose hole value is 0 are marked Clear, empty ones
// included. Unlike markAreaAndArea, it overwrites marks already set.
void GameKernel::markAllPlayable() {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (holes[c][r] != 0) continue;
            if (obstacles[c][r] || paopaos[c][r] || (boxes[c][r] && boxes[c][r]->type == 10))
                blockerMarks[c][r] = BlockerMark::Hit;
            else clearMarks[c][r] = ClearMark::Clear;
        }
}

void GameKernel::markAllClear() {
    AudioUtils::playSound("music/matchbonus2.mp3");
    markAllPlayable();
}

// The other piece keeps its special and gets the flag, so colourChain can find it among the pieces
// to set off even if no gem of the chosen colour is on the board.
void GameKernel::colourWithSpecial(BaseBox* bomb, BaseBox* other) {
    bomb->setSpecial(0);
    other->setLocalZOrder(21);
    other->madeByColourCombo = true;
    int colour = getBoxTypeNoTarget();
    if (other->special == 3) markColorAndArea(bomb->col, bomb->row, colour);
    else markColorAndCol(bomb->col, bomb->row, colour);
}

// The -1 reports no wait, because colourChain schedules its own calls to doClear. Despite the
// name, the gems become row or column beams at random.
float GameKernel::markColorAndCol(int col, int row, int type) {
    colourChain(col, row, type, false);
    return -1;
}

float GameKernel::markColorAndArea(int col, int row, int type) {
    colourChain(col, row, type, true);
    return -1;
}

// Works in stages on timers: a streak starts for each matching gem, the gem turns into a special
// 0.7 s later, and then the specials go off one by one. With 10 uncaged gems the last streak
// starts at 0.7 s, its gem changes at 1.4 s and the specials are collected at 1.8 s, so the
// changes are due before the search for them.
void GameKernel::colourChain(int col, int row, int type, bool bombs) {
    clearMarks[col][row] = ClearMark::Clear;
    if (BaseBox* b = boxes[col][row]) {
        // The tag makes doClear remove the bomb's piece without light, score or goals, as the
        // shrink here is its whole exit.
        b->setTag(kSweptTag);
        b->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.2f, bombs ? 1.15f : 1.f), eng::ScaleTo::create(0.2f, 0)}));
    }
    auto* dark = eng::ColorLayer::create({0, 0, 0, 150});
    dark->setScale(2);
    boardClip->addChild(dark, 20);
    eng::SkeletonNode* colour = cachedSkeleton("color");
    if (colour) {
        colour->setPosition(getPoint(col, row));
        colour->setAnimation(0, "animation2", false);
        colour->addAnimation(0, "animation3", true);
        boardLayer->addChild(colour, 21);
    }
    AudioUtils::playSound("music/line_ready.mp3");

    int targets = 0;
    float last = 0;
    for (int r = rows - 1; r >= 0; --r) {
        for (int c = 0; c < cols; ++c) {
            BaseBox* b = boxes[c][r];
            if (type < 0 || type > 9 || !b || b->type != type || b->kind != 0 || paopaos[c][r]) continue;
            ++targets;
            float t = targets * 0.06f;
            int draw = eng::rand() % 2 + 1;
            runAction(eng::Sequence::create({eng::Delay::create(t + 0.1f), eng::Call::create([this, col, row, c, r] {
                                                 colorStreak(col, row, c, r, StreakHit::None);
                                             })}));
            // A caged gem turns into no special: its cage takes the hit instead. The mark is set a
            // second time just before clearCage, in case a clear pass in between has reset it.
            if (cages[c][r]) {
                clearMarks[c][r] = ClearMark::Clear;
                runAction(eng::Sequence::create({eng::Delay::create(t + 0.8f), eng::Call::create([this, c, r] {
                                                     clearMarks[c][r] = ClearMark::Clear;
                                                     clearCage(c, r);
                                                 })}));
                continue;
            }
            last = std::max(last, t);
            b->runAction(eng::Sequence::create({eng::Delay::create(t + 0.8f), eng::Call::create([b, draw, bombs] {
                                                    b->madeByColourCombo = true;
                                                    b->setSpecial(bombs ? 3 : draw);
                                                })}));
        }
    }

    runAction(eng::Sequence::create(
        {eng::Delay::create(targets * 0.06f + 1.2f), eng::Call::create([this, bombs] {
             // Every piece the combination made goes off, top row first, 0.06 s apart.
             std::vector<std::pair<int, int>> chain;
             for (int r = rows - 1; r >= 0; --r)
                 for (int c = 0; c < cols; ++c) {
                     BaseBox* b = boxes[c][r];
                     // The board is searched anew by flag, since the specials exist only after the
                     // delays. The second test drops flagged pieces that no longer carry the
                     // fitting special.
                     if (b && b->madeByColourCombo && (bombs ? b->special == 3 : isLine(b->special)))
                         chain.push_back({c, r});
                 }
             if (chain.empty()) {
                 // Nothing left to set off: the board still refills and settles.
                 doClear(true);
                 return;
             }
             for (size_t k = 0; k < chain.size(); ++k) {
                 auto [c, r] = chain[k];
                 // Only the last one refills. The chain holds cells, not pieces, so a refill in
                 // between could put other pieces into cells still to come. Three specials are
                 // started at 0.06, 0.12 and 0.18 s, and the third asks for the refill.
                 bool refill = k + 1 == chain.size();
                 runAction(eng::Sequence::create({eng::Delay::create(float(k + 1) * 0.06f),
                                                  eng::Call::create([this, c = c, r = r, refill] {
                                                      clearMarks[c][r] = ClearMark::Clear;
                                                      doClear(refill);
                                                  })}));
             }
         })}));

    // The closing animation starts as the last uncaged gem changes, and 0.4 s later the skeleton
    // and the dark layer go. Without this removal the layer would stay over the board.
    runAction(eng::Sequence::create({eng::Delay::create(last + 0.8f), eng::Call::create([colour] {
                                         if (colour) colour->setAnimation(0, "animation4", false);
                                     }),
                                     eng::Delay::create(0.4f), eng::Call::create([colour, dark] {
                                         if (colour) colour->removeFromParent();
                                         dark->removeFromParent();
                                     })}));
}

// Picks the most frequent type from 1 to 8 that is not a target. On a tie the lower number wins,
// as only a larger count replaces it: 5 of type 2 and 5 of type 6 give 2. Returns 0 if no type
// qualifies.
int GameKernel::getBoxTypeNoTarget() {
    int counts[9] = {};
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            if (BaseBox* b = boxes[c][r]; b && b->type >= 1 && b->type <= 8) ++counts[b->type];
    int best = 0;
    for (int t = 1; t <= 8; ++t)
        if (counts[t] > 0 && !isTarget(t) && (best == 0 || counts[t] > counts[best])) best = t;
    return best;
}

// Marks the gems at once and leaves only the effects to timers. The return value is the time to
// wait: 10 gems give 1.6 s, after the last arrival at 1.1 s, and the dark layer stays until 1.8 s.
float GameKernel::matchColorTool(int col, int row, int type, int kind) {
    markObstacle(col, row);
    auto* dark = eng::ColorLayer::create({0, 0, 0, 150});
    dark->setScale(2);
    boardClip->addChild(dark, 20);
    int n = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            BaseBox* b = boxes[c][r];
            if (type < 0 || type > 9 || !b || b->type != type || b->kind != kind || paopaos[c][r] ||
                clearMarks[c][r] > ClearMark::Idle)
                continue;
            clearMarks[c][r] = ClearMark::Clear;
            markObstacle(c, r);
            ++n;
            runAction(eng::Sequence::create({eng::Delay::create(n * 0.06f + 0.5f), eng::Call::create([this, c, r] {
                                                 colorArrival(c, r, StreakHit::ShakeForever);
                                             })}));
        }
    float g = n * 0.06f;
    dark->runAction(eng::Sequence::create({eng::Delay::create(g + 1.2f), eng::RemoveSelf::create()}));
    return g + 1.0f;
}

// Sweeps up to three columns, fewer at the edge, and ignores the last parameter. Unlike threeBeams
// it sets neither superWait nor clearWait, so the timing is left to the caller.
void GameKernel::markAreaAndCol(int col, int row, int) {
    AudioUtils::playSound("music/matchbonus1.mp3");
    for (int c = col - 1; c <= col + 1; ++c)
        if (c >= 0 && c < cols) matchCol(c, row, 0, false);
}

void GameKernel::markAreaAndRow(int col, int row, int) {
    AudioUtils::playSound("music/matchbonus1.mp3");
    for (int r = row - 1; r <= row + 1; ++r)
        if (r >= 0 && r < rows) matchRow(col, r, 0, false);
}

// Despite its name it sweeps one row and one column, a cross through the cell, and sets no score
// or wait itself.
void GameKernel::markColAndCol(int col, int row) {
    matchRow(col, row, 0, false);
    matchCol(col, row, 0, false);
    AudioUtils::playSound("music/hengshu2.mp3");
}
