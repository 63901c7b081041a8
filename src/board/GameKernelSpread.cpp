// Blockers that change the pieces around them once a move has settled: sugar
// floors coat their pieces, dye cells repaint theirs and go on with the turn
// themselves, bubble generators grow bubbles, spreading obstacles overgrow a
// neighbour. The choices are SpreadRules'.
#include "board/GameKernel.h"
#include "engine/Format.h"
#include "board/SpreadRules.h"
#include "core/AudioUtils.h"
#include "core/ParticalPool.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SkeletonNode.h"

namespace {
using eng::format;
// The burst belongs to the parent once added and removes itself when it has finished, so callers
// keep no pointer. The position is in the parent's space: callers that pass the kernel itself
// convert with getActualPoint() first.
void burst(eng::Node* parent, const std::string& file, const eng::Vec2& at, int z) {
    auto* p = eng::ParticleSystem::create(file);
    p->setPosition(at);
    p->setAutoRemoveOnFinish(true);
    parent->addChild(p, z);
}
} // namespace

// ---- sugar

void GameKernel::doSugarBg() {
    // The whole list is built before any coat is applied, so coating one piece cannot change which
    // others are chosen. The loop uses each box without a null check and so relies on the rule
    // returning occupied cells only.
    std::vector<SpreadRules::Cell> coated = SpreadRules::sugarFloorTargets(*this);
    for (const SpreadRules::Cell& cell : coated) {
        BaseBox* b = boxes[cell.col][cell.row];
        b->setSugar();
        b->jump();
        eng::Vec2 at = getPoint(cell.col, cell.row);
        burst(this, "lizi2/zuanshi.plist", getActualPoint(at), 20);
        auto* change = eng::Armature::create("yuansubiansheng");
        change->playByIndex(0);
        change->setPosition(at);
        boardLayer->addChild(change, BoardLayerZ::Effect);
        change->runAction(
            eng::Sequence::create({eng::Delay::create(0.8f), eng::FadeOut::create(0.2f), eng::RemoveSelf::create()}));
    }
    // One sound covers the whole batch, and a call that coats nothing stays silent.
    if (!coated.empty()) AudioUtils::playSound("music/niba.mp3");
}

void GameKernel::doSugar(int col, int row) {
    for (const SpreadRules::Cell& cell : SpreadRules::sugarBoxTargets(*this, col, row)) {
        boxes[cell.col][cell.row]->setSugar();
        sugarLizi(cell.col, cell.row);
    }
}

void GameKernel::sugarLizi(int col, int row) {
    burst(this, "lizi/shuangtang_1.plist", getActualPoint(getPoint(col, row)), 20);
}

// ---- dye

void GameKernel::doRanSe() {
    using Dye = SpreadRules::Dye;
    // This decides only whether the sound plays. The turn goes on through afterRanSe() even when
    // no cell was dyed.
    bool dyed = false;
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            // The rule is asked cell by cell while the loop repaints, so for later cells it sees
            // the board as already changed by earlier ones.
            Dye d = SpreadRules::dyeAt(*this, c, r);
            if (d.what == Dye::Nothing) continue;
            BaseBox* b = boxes[c][r];
            switch (d.what) {
            case Dye::Recolour: b->setType(d.value); break;
            case Dye::Levelled:
                // A box carries no sugar coat.
                b->sugared = false;
                // Type and level are written first because setLevel() takes no argument and has
                // only the piece's own fields to go by.
                b->type = 10;
                b->level = d.value;
                b->setLevel();
                break;
            case Dye::Special: b->setSpecial(d.value); break;
            default: break;
            }
            dyed = true;
            // The pool may have nothing to give. The piece is then still repainted, just without
            // the effect.
            if (eng::ParticleSystem* p = ParticalPool::getInstance()->getPartical()) {
                p->setPosition(getPoint(c, r));
                boardLayer->addChild(p, BoardLayerZ::LowEffect);
                p->resetSystem();
                int colour = ranseColors[c][r];
                // Colours from 11 upwards share one picture: 5 loads lizi/5.png, while 14 loads
                // lizi/11.png.
                p->setTexture(format("lizi/%d.png", colour >= 11 ? 11 : colour));
                // The callback holds its own reference, so the system is still alive when it goes
                // back to the pool and then leaves its parent a second later.
                eng::RefPtr<eng::ParticleSystem> keep = p;
                runAction(eng::Sequence::create({eng::Delay::create(1.0f), eng::Call::create([keep] {
                                                     ParticalPool::getInstance()->recoverPartical(keep.get());
                                                     keep->removeFromParent();
                                                 })}));
            }
        }
    }
    if (dyed) AudioUtils::playSound("music/tool_2.mp3");
    // Input stays locked until the turn has been carried on. The 0.4 s wait is shorter than the 1
    // s life of the effects, so these may still be showing when afterRanSe() runs.
    canTouch = false;
    runAction(eng::Sequence::create({eng::Delay::create(0.4f), eng::Call::create([this] { afterRanSe(); })}));
}

void GameKernel::afterRanSe() {
    if (gameOver) return;
    // A match the dye made is cleared at once; the turn goes on from the clear
    // pass (no cascade step, the large obstacles are not re-armed).
    if (matchAll(false)) {
        // The test above passed false; the call is repeated with true only once a match is known,
        // ahead of markObstacle() and doClear().
        matchAll(true);
        markObstacle();
        doClear(true);
        return;
    }
    // True means a late step has taken the turn over, so this path ends with input still locked.
    if (settleLateSteps()) return;
    doCombo();
    // keepTurn is good for one use: it is consumed here and the same side plays again. Otherwise
    // the turn passes to the other side.
    if (keepTurn) keepTurn = false;
    else aiTurn = !aiTurn;
    // In this mode the function does not unlock input itself; it hands over to doAI() or
    // yourRound() and returns.
    if (pkMode) {
        if (aiTurn) doAI(aiLevel);
        else yourRound();
        return;
    }
    scheduleTip();
    canTouch = true;
    if (automaticTest) auto_start();
}

// ---- bubble generators

void GameKernel::doPPBg() {
    using Gen = SpreadRules::Generator;
    for (const SpreadRules::Cell& cell : SpreadRules::activeGenerators(*this)) {
        int c = cell.col, r = cell.row;
        Gen step = SpreadRules::generatorStep(ppBgCounters[c][r]);
        // The new count is stored for every outcome, including steps that neither warn nor grow a
        // bubble.
        ppBgCounters[c][r] = step.counter;
        // Generators are found by name, for example "pp_bg_3_4" for column 3, row 4. If the node
        // is missing, the bubble still grows and only the animation is skipped.
        auto* generator = boardClip->getChildByName<eng::SkeletonNode>(format("pp_bg_%d_%d", c, r));
        if (step.what == Gen::Bubble) {
            AudioUtils::playSound("music/bubbles3.mp3");
            PaoPao* bubble = PaoPao::create(2, 1);
            bubble->setPosition(getPoint(c, r));
            bubble->setScale(0);
            boardClip->addChild(bubble, BoardDepth::Bubble);
            // The bubble is entered in the grid at once, while it is still scaling up from 0 over
            // 0.4 s.
            paopaos[c][r] = bubble;
            bubble->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.15f), eng::ScaleTo::create(0.2f, 1.f)}));
            if (generator) generator->setAnimation(0, "animation", false);
        } else if (step.what == Gen::Warn) {
            // The warning loops; when the bubble comes, the same track is set again to play once.
            if (generator) generator->setAnimation(0, "animation", true);
        }
    }
}

// ---- growth

void GameKernel::extendObstacle() {
    // A coin flip is passed in as the random part of the choice. When no growth is found, the
    // board is left as it is.
    SpreadRules::Growth g = SpreadRules::growth(*this, eng::rand() % 2 == 0);
    if (g.found) extendObstacle(g.col, g.row, g.type, g.direction);
}

// Returns false before anything has changed if the cell may not be overgrown. The piece is then
// used without a null check, so canOvergrow() must accept only cells that hold one.
bool GameKernel::extendObstacle(int col, int row, int type, int direction) {
    if (!SpreadRules::canOvergrow(*this, col, row)) return false;
    BaseBox* piece = boxes[col][row];
    // The grid gives up the piece immediately, while its node fades for 0.2 s and then removes
    // itself.
    boxes[col][row] = nullptr;
    piece->runAction(eng::Sequence::create({eng::FadeOut::create(0.2f), eng::RemoveSelf::create()}));
    Obstacle* o = Obstacle::create(type, 1);
    o->setPosition(getPoint(col, row));
    boardClip->addChild(o, BoardDepth::Obstacle);
    obstacles[col][row] = o;
    o->extends(direction);
    AudioUtils::playSound("music/yun_1.mp3");
    obstacleUi();
    return true;
}

// Draws the joins between an obstacle and its neighbours above, to the right and diagonally
// between them. A seam belongs to its lower or left cell, so after a new obstacle appears the
// cells below and to the left need a call too.
void GameKernel::extendObstacleUi(int col, int row) {
    if (!onBoard(col, row) || !obstacles[col][row]) return;
    auto has = [&](int c, int r) { return onBoard(c, r) && obstacles[c][r]; };
    static const char* const images[3] = {"box/obstacle_61_0.png", "box/obstacle_61_1.png", "box/obstacle_61_2.png"};
    static const eng::Vec2 offsets[3] = {{0, 43}, {42, 0}, {42, 43}};
    // The corner piece needs all four cells filled. With obstacles at (2,2), (3,2) and (2,3) but
    // none at (3,3), cell (2,2) gets the upper and right joins but no corner.
    bool wanted[3] = {has(col, row + 1), has(col + 1, row),
                      has(col + 1, row) && has(col, row + 1) && has(col + 1, row + 1)};
    for (int j = 0; j < 3; ++j) {
        // Joins already recorded are skipped, so repeated calls do not stack sprites.
        if (!wanted[j] || obstacleBorders[col][row][j]) continue;
        auto* join = eng::Sprite::create(images[j]);
        join->setPosition(getPoint(col, row) + offsets[j]);
        boardClip->addChild(join, BoardDepth::Obstacle);
        obstacleBorders[col][row][j] = join;
    }
}
