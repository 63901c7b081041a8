// Firing special gems: the beams' sweeps, the bomb's blast, the colour bomb's
// streaks, the square strike and the egg strike. Each marks the cells it
// reaches; the clear pass (GameKernelClear.cpp) then acts on the marks.
#include "board/GameKernel.h"
#include "board/MatchRules.h"
#include "core/AudioUtils.h"
#include "core/SpinAnimation.h"
#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/MotionStreak.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include <set>
#include <utility>
#include <vector>

namespace {
// Sets off special pieces. matchSpecial chooses the effect from the piece's special, or from a
// strike mark on its cell, and returns the seconds the effect needs, or -1 if there was none.
// Beams and the bomb mark their cells at once, while the colour bomb and the square strike do so
// in a delayed call. clearMarks says what is hit and clearSteps how far from the source, and a
// cell already marked is not marked again. The egg strike marks nothing and turns a piece into a
// special. kStagger is the delay in seconds per step, so a piece three cells along a beam goes
// after 0.18 s.
constexpr float kStagger = 0.06f;
const eng::Color3B kWhite{255, 255, 255};

// Null is allowed and gives false, so callers can pass a cell's content unchecked.
bool isJelly(const BaseBox* b) { return b && b->type == 10 && b->kind == 2; }
float sign(int v) { return v > 0 ? 1.f : v < 0 ? -1.f : 0.f; }
} // namespace

// ---- setting off one cell

float GameKernel::matchSpecial(int col, int row, int) {
    BaseBox* b = boxes[col][row];
    // The piece's own special comes first; a strike mark on the cell is looked at only when the
    // special is none of 1 to 4.
    if (!b) return -1;
    switch (b->special) {
    case 1:
        score += 200;
        matchRow(col, row, 0, true);
        playSpecialSound("music/hengshu.mp3", true);
        // The special is spent once fired, so a later call for this cell cannot fire the beam
        // again.
        b->setSpecial(0);
        return 0.3f;
    case 2:
        score += 200;
        matchCol(col, row, 0, true);
        playSpecialSound("music/hengshu.mp3", false);
        b->setSpecial(0);
        return 0.3f;
    case 3: {
        score += 200;
        matchArea(col, row);
        eng::Vec2 at = getPoint(col, row);
        if (eng::SkeletonNode* boom = effectSkeleton("boom", "animation2", false, boardLayer, at, 15, 1.5f))
            boom->setScale(0.8f);
        effectParticle("ani/boom_zhadan/zhadan_2.plist", boardLayer, at, 16);
        playSpecialSound("music/voice_bomb.mp3", false);
        b->setSpecial(0);
        return 0.3f;
    }
    case 4:
        score += 200;
        // The colour is drawn when the delayed call runs, from the pieces on the board at that
        // moment.
        runLater(0.1f, [this, col, row] { matchColor(col, row, pickBombColor(), 0); });
        b->setSpecial(0);
        return 1.5f;
    default: break;
    }
    // A piece without a special still sets off a square strike if the match left this mark on its
    // cell.
    if (clearMarks[col][row] == ClearMark::ClearStrike) {
        runLater(0.05f, [this, col, row] { buildSquare(col, row); });
        AudioUtils::playSound("music/voice_match4.mp3");
        return 0.4f;
    }
    return -1;
}

// throttledPlayer only chooses between the two players; the 0.1 s limit holds for both. A sound
// asked for while the flag is up is dropped, not played later.
void GameKernel::playSpecialSound(const std::string& file, bool throttledPlayer) {
    // At most one special sound starts per 0.1 s; the flag is released on the
    // engine clock so a change of scene cannot leave it set.
    if (AudioUtils::isBuzy2) return;
    AudioUtils::isBuzy2 = true;
    eng::Stage::instance().getScheduler().scheduleOnce(
        &AudioUtils::isBuzy2, "special_sound", [](float) { AudioUtils::isBuzy2 = false; }, 0.1f);
    if (throttledPlayer) AudioUtils::playSound2(file);
    else AudioUtils::playSound(file);
}

// ---- beams

void GameKernel::matchRow(int col, int row, int, bool countGoal) { sweep(col, row, true, countGoal); }
void GameKernel::matchCol(int col, int row, int, bool countGoal) { sweep(col, row, false, countGoal); }

// Walks from the firing cell to both sides, marking cells with their distance d, until the edge or
// a jelly. The two stopping points then give the drawn beam its length.
void GameKernel::sweep(int col, int row, bool across, bool countGoal) {
    // The beam itself counts towards a goal once, apart from the pieces it hits.
    if (countGoal) setTarget(col, row, GoalCode::Beam, eng::Sprite::create(across ? "box/box_row.png" : "box/box_col.png"));
    int size = across ? cols : rows;
    int from = across ? col : row;
    // Where each walk stopped: a jelly's line, or well beyond the edge.
    int stops[2] = {-10, size + 9};
    for (int side = 0; side < 2; ++side) {
        int dir = side == 0 ? -1 : 1;
        for (int i = from, d = 0; i >= 0 && i < size; i += dir, ++d) {
            int c = across ? i : col, r = across ? row : i;
            BaseBox* b = boxes[c][r];
            if (isJelly(b)) {
                // A jelly stops the beam and only wobbles away from it.
                eng::Vec2 away = across ? eng::Vec2(15 * float(dir), 0) : eng::Vec2(0, 15 * float(dir));
                wobbleJelly(b, across ? eng::Vec2(0.75f, 1) : eng::Vec2(1, 0.75f), away);
                // The jelly's own index is kept, so the drawn beam ends there.
                stops[side] = i;
                break;
            }
            // A cell that another effect has already marked keeps that mark and its step, and so
            // its timing.
            if (clearMarks[c][r] == ClearMark::Idle) {
                MatchRules::markReached(*this, c, r);
                clearSteps[c][r] = d;
            }
            clearItem(c, r, d);
        }
    }
    showBeam(col, row, across, stops[0], stops[1]);
}

// Pure display: without the skeleton data nothing is drawn, and the marks set by sweep stand all
// the same.
void GameKernel::showBeam(int col, int row, bool across, int low, int high) {
    eng::SkeletonData* data = SpinAnimation::getInstance()->getSkeletonData("hengshuxiao");
    if (!data) return;
    eng::Vec2 a = across ? getPoint(low, row) : getPoint(col, low);
    eng::Vec2 b = across ? getPoint(high, row) : getPoint(col, high);
    auto* stencil = eng::Sprite::create("grade/bai.png");
    // Centred between the two stops and not on the firing cell, so a jelly shortens the beam on
    // its own side only.
    stencil->setPosition((a + b) * 0.5f);
    // Stops at 2 and 7 give a scale of 4.5. With no jelly on a line of 9 cells the stops are -10
    // and 18, which gives 27.5 and reaches past both edges.
    float length = float(high - low) - 0.5f;
    if (across) stencil->setScale(length, 6);
    else stencil->setScale(5, length);
    auto* clip = eng::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    // Not inverted: the beam shows only inside the stencil, which is what cuts it off at a jelly.
    clip->setInverted(false);
    addChild(clip, 25);
    eng::Vec2 at = getActualPoint(getPoint(col, row));
    if (eng::SkeletonNode* beam = eng::SkeletonNode::create(data)) {
        beam->setPosition(at);
        // The artwork lies along a row and is turned for a column.
        if (!across) beam->setRotation(90);
        beam->setTimeScale(1);
        clip->addChild(beam, 21);
        beam->setAnimation(0, "animation2", false);
    }
    // The clip goes with its beam, so no empty clip stays behind.
    clip->runAction(eng::Sequence::create({eng::Delay::create(1.5f), eng::RemoveSelf::create()}));
    if (eng::ParticleSystem* sparks = effectParticle("ani/hengshuxiao/hengshu_3_1.plist", this, at, 30))
        if (!across) sparks->setRotation(90);
}

// Plays the end of one swept piece and counts it. Caged and covered pieces are left alone, as are
// bombs.
void GameKernel::clearItem(int col, int row, int step) {
    BaseBox* b = boxes[col][row];
    // A bomb in a beam's path stays and goes off later.
    if (!b || cages[col][row] || paopaos[col][row] || b->special == 3) return;
    // Set before the type test, so a type 10 piece carries the tag too although it is not shrunk
    // or counted here.
    b->setTag(kSweptTag);
    if (b->type == 10) return;
    // The values are copied now because the call runs later, when the piece may have changed or
    // gone; it must not read the piece itself.
    int type = b->type, kind = b->kind;
    bool sugared = b->sugared;
    b->runAction(eng::Sequence::create(
        {eng::Delay::create(float(step) * kStagger), eng::Call::create([this, col, row, type, kind, sugared] {
             setTarget(col, row, type, nullptr);
             // combo is read when the call runs: 20 points a piece at combo 0, 60 at combo 2.
             score += 20 * (combo + 1);
             pieceBurst(type, kind, col, row);
             // One piece can count for several goals: its type, popcorn on top for type 9 of kind
             // 2, and the sugared code of its type.
             if (type == 9 && kind == 2) setTarget(col, row, GoalCode::Popcorn, nullptr);
             if (sugared) setTarget(col, row, type + GoalCode::Sugared, nullptr);
         }),
         eng::ScaleTo::create(0.2f, 0)}));
}

// Squashes and shifts the jelly, then undoes both within 0.5 s after the delay. The shift back
// equals the shift out, so the jelly ends in its own cell.
void GameKernel::wobbleJelly(BaseBox* jelly, const eng::Vec2& squash, const eng::Vec2& away, float delay) {
    jelly->runAction(eng::Sequence::create(
        {eng::Delay::create(delay),
         eng::Spawn::create({eng::Delay::create(0.1f), eng::ScaleTo::create(0.2f, squash.x, squash.y),
                             eng::MoveBy::create(0.2f, away)}),
         eng::Delay::create(0.1f),
         eng::Spawn::create({eng::ScaleTo::create(0.2f, 1, 1), eng::MoveBy::create(0.2f, -away)})}));
}

// ---- the bomb

void GameKernel::matchArea(int col, int row, int) {
    // The three by three block includes the bomb's own cell.
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = col - 1; c <= col + 1; ++c) {
            // onBoard must come first, as it keeps the grid index in range: a bomb in a corner
            // reaches only 4 cells.
            if (!onBoard(c, r) || clearMarks[c][r] != ClearMark::Idle) continue;
            if (BaseBox* b = boxes[c][r]; isJelly(b)) {
                // The direction away from the bomb, -1, 0 or 1 on each axis. A jelly at the corner
                // of the block is pushed by 15 and squashed to 0.8 on both axes, one beside the
                // bomb on one axis only.
                eng::Vec2 off(sign(c - col), sign(r - row));
                wobbleJelly(b, {off.x != 0 ? 0.8f : 1.f, off.y != 0 ? 0.8f : 1.f}, off * 15.f);
                continue;
            }
            MatchRules::markReached(*this, c, r);
            // Step 0 for the whole block: the blast hits all its cells together, where a beam
            // works outwards.
            clearSteps[c][r] = 0;
        }
    }
}

// ---- the colour bomb

int GameKernel::pickBombColor() {
    std::set<int> drawn;
    int colour = 1;
    // Colours are drawn until one is on the board or all eight were tried;
    // the bound only guards against a broken random source.
    for (int tries = 0; tries < 10000; ++tries) {
        // Gives 1 to 8. If none of the eight is on the board, the last one drawn is returned, so a
        // caller cannot take the result as proof that such a piece exists.
        colour = eng::rand() % 8 + 1;
        drawn.insert(colour);
        if (hasBoxType(colour) || drawn.size() == 8) break;
    }
    return colour;
}

float GameKernel::matchColor(int col, int row, int type, int kind) {
    // The bomb's own cell is marked before the search, so the loop below skips it and sends no
    // streak to it.
    clearMarks[col][row] = ClearMark::Clear;
    markObstacle(col, row);
    if (BaseBox* b = boxes[col][row]; b && !cages[col][row]) {
        b->runAction(eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.1f), eng::ScaleTo::create(0.1f, 0)}));
        b->setVisible(false);
    }
    eng::Node* dark = addDarkLayer(true);
    eng::SkeletonNode* bomb = effectSkeleton("color", "animation2", false, boardLayer, getPoint(col, row), 21, 0);
    if (bomb) bomb->addAnimation(0, "animation3", true);
    AudioUtils::playSound("music/line_ready.mp3");

    float u = 0;
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (!MatchRules::checkSame(*this, c, r, type, kind) || clearMarks[c][r] > ClearMark::Idle) continue;
            // The cell is marked now, long before its streak lands, so effects that test the mark
            // leave it alone meanwhile.
            clearMarks[c][r] = ClearMark::Clear;
            markObstacle(c, r);
            ++n;
            // Streaks leave one after another: the fifth has t = 0.3 and starts at 0.4 s.
            float t = float(n) * kStagger;
            u = t;
            // The streak remembers the piece it was sent for.
            eng::RefPtr<BaseBox> target = boxes[c][r];
            runLater(t + 0.1f, [this, col, row, c, r, target] { launchStreak(col, row, c, r, StreakHit::Shake, target); });
        }
    }
    // The delayed calls hold references, so both nodes stay valid for them even if something else
    // takes them off the board first. The bomb effect may be null, hence the tests.
    eng::RefPtr<eng::Node> keepDark = dark;
    eng::RefPtr<eng::SkeletonNode> keepBomb = bomb;
    // The last streak starts at u + 0.1 and flies 0.6 s, so the closing animation begins 0.1 s
    // after it lands.
    runLater(u + 0.8f, [this, keepDark, keepBomb] {
        if (keepBomb) keepBomb->setAnimation(0, "animation4", false);
        runLater(0.4f, [keepDark, keepBomb] {
            if (keepBomb) keepBomb->removeFromParent();
            if (keepDark) keepDark->removeFromParent();
        });
    });
    // The moment the darkness is removed: 0.8 + 0.4 after the last u. Five pieces give 1.5 s, none
    // gives 1.2 s.
    return u + 1.2f;
}

eng::Node* GameKernel::addDarkLayer(bool sharesDarkness) {
    // A second colour effect at the same time darkens nothing more.
    bool already = sharesDarkness && boardClip->getChildByName("color_layer");
    // An effect sharing the darkness still gets a layer of its own, only fully transparent, so
    // each caller can remove what it received without lighting the board for the other.
    auto* dark = eng::ColorLayer::create({0, 0, 0, uint8_t(already ? 0 : 150)});
    dark->setScale(2);
    boardClip->addChild(dark, 20, "color_layer");
    return dark;
}

// The target is the piece in the cell at launch. matchColor calls launchStreak directly, because
// its target was fixed earlier, when the cell was marked.
void GameKernel::colorStreak(int fromCol, int fromRow, int toCol, int toRow, StreakHit hit) {
    launchStreak(fromCol, fromRow, toCol, toRow, hit, boxes[toCol][toRow]);
}

void GameKernel::launchStreak(int fromCol, int fromRow, int toCol, int toRow, StreakHit hit,
                              eng::RefPtr<BaseBox> target) {
    AudioUtils::playSound4("music/line.mp3");
    eng::Vec2 from = getPoint(fromCol, fromRow), to = getPoint(toCol, toRow);
    // The first control point lies on the side away from the target, so the streak swings out
    // before it turns in. From column 4 to column 1 the bend is +150 in x.
    eng::Vec2 bend(toCol < fromCol ? 150.f : -150.f, toRow < fromRow ? 150.f : -150.f);
    eng::BezierPath path{from + bend, to - eng::Vec2(100, 100), to};

    auto* streak = eng::MotionStreak::create(0.7f, 1, 30, kWhite, "streak.png");
    streak->setPosition(from);
    boardLayer->addChild(streak, BoardLayerZ::Effect);
    // The streak stays 0.8 s after landing, longer than its 0.7 s fade, so its trail runs out
    // before the node goes.
    streak->runAction(eng::Sequence::create(
        {eng::BezierTo::create(0.6f, path),
         eng::Call::create([this, toCol, toRow, hit, target] { streakLanded(toCol, toRow, hit, target.get()); }),
         eng::Delay::create(0.8f), eng::RemoveSelf::create()}));

    if (eng::ParticleSystem* tail = effectParticle("lizi2/tuowei.plist", boardLayer, from, 20))
        tail->runAction(eng::Sequence::create(
            {eng::BezierTo::create(0.6f, path), eng::Delay::create(0.5f), eng::RemoveSelf::create()}));
}

// Takes the cell's present piece as the target, so the comparison in streakLanded can only stop it
// on an empty cell.
void GameKernel::colorArrival(int col, int row, StreakHit hit) { streakLanded(col, row, hit, boxes[col][row]); }

void GameKernel::streakLanded(int col, int row, StreakHit hit, BaseBox* target) {
    eng::Vec2 at = getPoint(col, row);
    if (auto* mark = eng::SkeletonNode::create("ani/yuansu/skeleton.json", "ani/yuansu/skeleton.atlas")) {
        mark->setPosition(at);
        boardLayer->addChild(mark, 21);
        mark->setAnimation(0, "a1", true);
        mark->runAction(eng::Sequence::create({eng::Delay::create(0.4f), eng::RemoveSelf::create()}));
    }
    // Only the piece the streak was sent for reacts: after a refill the cell
    // may hold a new piece, which must stay as it is.
    BaseBox* b = boxes[col][row];
    if (!b || b != target) return;
    // A caged piece does not shake; its cage is raised in its place.
    if (Cage* cage = cages[col][row]) {
        // The cage shows above the darkness for a moment, then goes back to its own depth.
        cage->setLocalZOrder(21);
        cage->runAction(eng::Sequence::create(
            {eng::Delay::create(0.4f), eng::Call::create([cage] { cage->setLocalZOrder(BoardDepth::Cage); })}));
        return;
    }
    // Depth 21 puts the piece just above the dark layer, which lies at 20.
    b->setLocalZOrder(21);
    // Builds a new action at each call, as one action object cannot serve two runs.
    auto shake = [] {
        return eng::Sequence::create({eng::RotateBy::create(0.05f, 5), eng::RotateBy::create(0.05f, -5)});
    };
    switch (hit) {
    case StreakHit::Shake:
        // Ten shakes of 0.1 s make one second.
        b->runAction(eng::Sequence::create({eng::ScaleTo::create(0.05f, 1.1f), eng::Repeat::create(shake(), 10)}));
        break;
    case StreakHit::Grow: b->runAction(eng::ScaleTo::create(0.1f, 1.1f)); break;
    case StreakHit::ShakeForever:
        // Two separate actions, since an endless repeat cannot be part of a sequence.
        b->runAction(eng::ScaleTo::create(0.05f, 1.1f));
        b->runAction(eng::RepeatForever::create(shake()));
        break;
    case StreakHit::None: break;
    }
}

// ---- the square strike

void GameKernel::buildSquare(int col, int row, int) {
    std::vector<std::pair<int, int>> candidates;
    // Collects the cells that pass the given test and are not yet marked for clearing.
    auto collect = [&](auto&& wanted) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (clearMarks[c][r] <= ClearMark::Idle && wanted(c, r)) candidates.emplace_back(c, r);
    };
    // Blockers first; only when there is none, any piece.
    collect([&](int c, int r) {
        // An obstacle whose level is 0 does not count as a blocker. The cell need not hold a
        // piece, as a floor alone is enough.
        return floors[c][r] || cages[c][r] || (obstacles[c][r] && obstacles[c][r]->level != 0) ||
               (boxes[c][r] && boxes[c][r]->type == 10);
    });
    if (candidates.empty()) collect([&](int c, int r) { return boxes[c][r] != nullptr; });
    // With nothing to hit the strike ends here, without streak or mark.
    if (candidates.empty()) return;
    auto [tc, tr] = candidates[size_t(eng::rand()) % candidates.size()];

    eng::Vec2 from = getPoint(col, row), to = getPoint(tc, tr);
    effectSkeleton("exp_combine", "animation", false, boardClip, from, 16, 1.6f);
    auto* streak = eng::MotionStreak::create(0.35f, 1, 25, kWhite, "streak.png");
    streak->setBlendFunc(eng::BlendFunc::additive());
    // The streak is a child of the kernel and not of the board layer, so the cell's point is
    // converted first.
    streak->setPosition(getActualPoint(from));
    addChild(streak, 200);
    // Targets right of column 2 bend the path by -200, the others by +200.
    float shift = tc > 2 ? -200.f : 200.f;
    eng::BezierPath path{from + eng::Vec2(100, -100), (to + from) * 0.5f + eng::Vec2(shift, shift),
                         getActualPoint(to)};
    streak->runAction(eng::Sequence::create(
        {eng::BezierTo::create(0.4f, path), eng::Call::create([this, to] {
             effectSkeleton("exp_combine", "animation", false, boardClip, to, 16, 1.6f);
         }),
         eng::Delay::create(0.3f), eng::RemoveSelf::create()}));
    // The mark comes 0.1 s after the strike begins, not when the streak lands at 0.4 s, so it is
    // in place before the 0.4 s that matchSpecial reports have passed. checkAvail is asked at that
    // point because the cell may have changed since it was picked.
    runLater(0.1f, [this, tc = tc, tr = tr] {
        if (!MatchRules::checkAvail(*this, tc, tr)) return;
        MatchRules::markReached(*this, tc, tr);
        clearSteps[tc][tr] = 0;
    });
}

// ---- the egg strike

void GameKernel::buildSquare2(int col, int row, int) {
    // Of 100 draws, 0 to 39 give special 1, 40 to 79 give 2 and 80 to 99 give 3: two beams at 40
    // percent each and the bomb at 20.
    int draw = eng::rand() % 100;
    int special = draw < 40 ? 1 : draw < 80 ? 2 : 3;
    eng::Vec2 from = getPoint(col, row);
    auto* comet = eng::ParticleSystem::create("lizi/FX_Hero_Comet.plist");
    comet->setPosition(from);
    boardLayer->addChild(comet, 100, "fly_sp");

    std::vector<std::pair<int, int>> candidates;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            BaseBox* b = boxes[c][r];
            // Only plain pieces of types 1 to 8 qualify, so a strike does not overwrite an
            // existing special.
            if (clearMarks[c][r] <= ClearMark::Idle && b && b->type >= 1 && b->type <= 8 && b->kind == 0 && b->special == 0 &&
                b->getLocalZOrder() != 6)
                candidates.emplace_back(c, r);
        }
    if (candidates.empty()) {
        // Nothing to strike: the comet goes rather than hang over the egg.
        comet->removeFromParent();
        return;
    }
    auto [tc, tr] = candidates[size_t(eng::rand()) % candidates.size()];
    // The chosen depth reserves the piece, so a second strike at the same instant picks another.
    boxes[tc][tr]->setLocalZOrder(BoardDepth::Chosen);
    eng::Vec2 to = getPoint(tc, tr);
    eng::BezierPath path{(from + to) * 0.5f + eng::Vec2(50, 50), (from + to) * (2.f / 3.f) - eng::Vec2(50, 50), to};
    comet->runAction(eng::Sequence::create(
        {eng::BezierTo::create(0.35f, path), eng::Call::create([this, tc = tc, tr = tr, special] {
             // The cell is read again on landing: if it is empty or holds a type above 8 by then,
             // no special is made.
             BaseBox* b = boxes[tc][tr];
             if (!b || b->type > 8) return;
             // Back at the normal depth the piece is no longer reserved, and a reshuffle may move
             // it again.
             b->setLocalZOrder(BoardDepth::Piece);
             AudioUtils::playSound("music/voice_merge.mp3");
             b->setSpecial(special);
             auto* flash = eng::Sprite::create("lizi/r.png");
             flash->setPosition(getPoint(tc, tr));
             flash->setOpacity(220);
             boardClip->addChild(flash, 100);
             flash->runAction(eng::Sequence::create(
                 {eng::easeIn(eng::Sequence::create({eng::ScaleTo::create(0.2f, 2),
                                                     eng::Spawn::create({eng::ScaleTo::create(0.2f, 0.2f),
                                                                         eng::FadeOut::create(0.2f)})}),
                              1.2f),
                  eng::RemoveSelf::create()}));
         }),
         eng::FadeOut::create(0.1f), eng::RemoveSelf::create()}));
}
