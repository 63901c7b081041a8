// The play-against-the-computer mode: the two sides move in turn, each turn
// announced by a banner, and the computer picks its swap by its strength. It
// plays only when pkMode is set, which no level does.
#include "board/GameKernel.h"
#include "core/AudioUtils.h"
#include "core/MyUtils.h"
#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include <cmath>

// Runs the turns of the two sides. doAI shows its banner, then tries the ratings listed here from
// high to low; checkCanMatch hands the pair it finds to showAiAction, which lights it up and, in
// pkMode, swaps it. yourRound shows the other banner and opens input when that has played. aiTurn
// decides which side setPkBackguand credits with a tile, and the two tile counters follow the
// tiles on the board.
std::vector<int> GameKernel::aiTries(int strength) {
    if (strength == 2) return {2, 1};
    if (strength == 3) return {3, 2, 1};
    return {1};
}

void GameKernel::doAI(int strength) {
    // A call made while gradeShowing is set only lowers the flag: no banner, no search, no swap.
    if (gradeShowing) {
        gradeShowing = false;
        return;
    }
    auto* banner = eng::Sprite::createWithSpriteFrameName("game/pk1_turn.png");
    banner->setPosition(visibleSize.width / 2, 900);
    banner->setScale(0.5f, 0.2f);
    addChild(banner, 100);
    banner->runAction(eng::Sequence::create({MyUtils::showAction(), eng::RemoveSelf::create()}));
    runAction(eng::Sequence::create({eng::Delay::create(1.8f), eng::Call::create([this, strength] {
                                         // With strength 3 the search asks for a rating of at
                                         // least 3, then 2, then 1. The break matters because a
                                         // successful checkCanMatch has already started showing
                                         // its swap; going on could start a second one.
                                         for (int rating : aiTries(strength))
                                             if (checkCanMatch(true, rating)) break;
                                     })}));
}

void GameKernel::yourRound() {
    if (gradeShowing) {
        gradeShowing = false;
        return;
    }
    auto* banner = eng::Sprite::createWithSpriteFrameName("game/pk2_turn.png");
    banner->setPosition(visibleSize.width / 2, 900);
    banner->setScale(0.5f, 0.2f);
    addChild(banner, 50);
    // canTouch is raised inside the sequence, so the player cannot move a piece until the banner
    // has finished.
    banner->runAction(eng::Sequence::create(
        {MyUtils::showAction(), eng::Call::create([this] { canTouch = true; }), eng::RemoveSelf::create()}));
    // The hint timer starts while the banner still plays; a tick in that time does nothing, since
    // showTip returns while canTouch is false.
    scheduleTip();
}

void GameKernel::showAiAction(BaseBox* a, BaseBox* b) {
    if (!a || !b) return;
    // The pair gets the same value 2 as the predicted cells, so the one loop below cuts holes for
    // both.
    tipMarks[a->col][a->row] = 2;
    tipMarks[b->col][b->row] = 2;

    // the spotlight on the pair and the cells the trial swap predicted
    auto* stencil = eng::Layer::create();
    // Each mark is used up as its hole is made. A marked cell without a piece gets no hole and
    // keeps its mark.
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            if (tipMarks[c][r] == 2 && boxes[c][r]) {
                auto* hole = eng::Sprite::create("box/bgdi.png");
                hole->setPosition(getPoint(c, r));
                stencil->addChild(hole);
                tipMarks[c][r] = 0;
            }
    auto* clip = eng::ClippingNode::create(stencil);
    // Inverted clipping draws the darkness everywhere except in the holes; the threshold makes
    // stencil pixels below half alpha count as no hole.
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    addChild(clip, 100);
    auto* dark = eng::ColorLayer::create({0, 0, 0, 255}, visibleSize.width, 925);
    dark->setOpacity(0);
    clip->addChild(dark);
    // The whole clip is removed at the end, 1.4 s after the start, which takes the dark layer and
    // the stencil with it.
    dark->runAction(eng::Sequence::create({eng::FadeTo::create(0.2f, 150), eng::Delay::create(1.0f),
                                           eng::FadeTo::create(0.2f, 0),
                                           eng::Call::create([clip] { clip->removeFromParent(); })}));

    // the lightning from the opponent's corner to the pair
    eng::Vec2 from(visibleSize.width / 2 + 140, visibleSize.height - 235);
    // The bolt aims at the midpoint between the two cells, 15 lower in y.
    eng::Vec2 to = (getPoint(a->col, a->row) + getPoint(b->col, b->row)) * 0.5f - eng::Vec2(0, 15);
    if (auto* bolt = eng::SkeletonNode::create("ani/shandian/skeleton.json", "ani/shandian/skeleton.atlas")) {
        bolt->setPosition((from + to) * 0.5f);
        bolt->setAnchorPoint({0.5f, 1});
        bolt->setAnimation(0, "shandian", true);
        eng::Vec2 d = from - to;
        // atan2 gets x before y, so the angle is measured from the vertical: a difference of (0,
        // 500) gives 0 degrees, (100, 100) gives about 45.
        bolt->setRotation(float(std::atan2(d.x, d.y) * 180 / 3.14));
        // The height follows the distance: 720 units give a y scale of 0.85, 360 units give 0.425.
        // The width stays the same.
        bolt->setScale(0.85f, 0.85f * std::sqrt(d.x * d.x + d.y * d.y) / 720);
        bolt->setOpacity(0);
        addChild(bolt, 200);
        bolt->runAction(eng::Sequence::create(
            {eng::Delay::create(0.6f), eng::Call::create([] { AudioUtils::playSound("music/tuzi_001.mp3"); }),
             eng::FadeIn::create(0.2f), eng::Delay::create(0.6f), eng::FadeOut::create(0.3f), eng::RemoveSelf::create()}));
    }

    // Outside pkMode the method is a display only and leaves the pieces where they are.
    if (!pkMode) return;
    a->setLocalZOrder(6);
    // The references keep both pieces alive through the wait, so their col and row can still be
    // read when the call runs.
    eng::RefPtr<BaseBox> first = a, second = b;
    runAction(eng::Sequence::create({eng::Delay::create(1.0f), eng::Call::create([this, first, second] {
                                         // In that second a piece may have left the grid. The swap
                                         // goes ahead only if the grid still holds both pieces at
                                         // the cells they name themselves.
                                         if (boxes[first->col][first->row] != first ||
                                             boxes[second->col][second->row] != second)
                                             return;
                                         swapCenter(first, second);
                                     }),
                                     eng::Delay::create(0.3f),
                                     eng::Call::create([] { AudioUtils::playSound("music/tuzi_002.mp3"); })}));
}

// Gives the cell to the side whose turn it is. The old tile's name tells which counter to lower
// first, so a retaken cell is not counted twice: with 5 computer and 3 player tiles, the player
// taking a "pk1" cell leaves 4 and 4.
void GameKernel::setPkBackguand(int col, int row) {
    if (eng::Sprite* old = pkBgs[col][row]) {
        if (old->getName() == "pk1") --pkAiTiles;
        else if (old->getName() == "pk2") --pkPlayerTiles;
        old->removeFromParent();
        pkBgs[col][row] = nullptr;
    }
    auto* tile = eng::Sprite::create(aiTurn ? "box/bgfen.png" : "box/bgdi.png");
    tile->setName(aiTurn ? "pk1" : "pk2");
    tile->setPosition(getPoint(col, row));
    boardClip->addChild(tile, BoardDepth::Tile);
    pkBgs[col][row] = tile;
    addPkSparkle(tile);
    if (aiTurn) ++pkAiTiles;
    else ++pkPlayerTiles;
    eng::log("---------------- %d : %d ----------------", pkPlayerTiles, pkAiTiles);
}

void GameKernel::pkShowWin() {}

// True for a special 4 beside a piece of type 9 or less, in either order, or for two specials of
// whatever kind. A special 1 beside a plain piece gives false, and so does a null piece.
bool GameKernel::matchSuperAI(BaseBox* a, BaseBox* b) {
    if (!a || !b) return false;
    if ((a->special == 4 && b->type <= 9) || (b->special == 4 && a->type <= 9)) return true;
    return a->special > 0 && b->special > 0;
}

// Reads the clear marks, so it has an answer only after a marking pass has run and before the
// marks are reset.
bool GameKernel::checkSuperAI() {
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            if (clearMarks[c][r] == 2 && boxes[c][r] && boxes[c][r]->special > 0) return true;
    return false;
}

void GameKernel::daiji(float) {
    if (!canTouch) return;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            if (!boxes[c][r] || paopaos[c][r]) continue;
            // The delay grows by 0.1 s for each column from the left and each row below the last
            // index, so the motion runs over the board as a diagonal wave. With 9 rows, column 2
            // and row 6 give (8 - 6 + 2) * 0.1 = 0.4 s.
            float delay = float(rows - 1 - r + c) * 0.1f;
            runAction(eng::Sequence::create({eng::Delay::create(delay), eng::Call::create([this, c, r] {
                                                 // The cell is looked up again because its piece may
                                                 // have gone or been covered during the delay.
                                                 if (boxes[c][r] && !paopaos[c][r]) boxes[c][r]->daiji();
                                             })}));
        }
}

// Dims the board for one second in all and removes itself; it does not touch input or the grids.
void GameKernel::setMengbang() {
    auto* dark = eng::ColorLayer::create({0, 0, 0, 255}, visibleSize.width, 925);
    dark->setOpacity(0);
    addChild(dark, 10);
    dark->runAction(eng::Sequence::create({eng::FadeTo::create(0.3f, 80), eng::Delay::create(0.4f),
                                           eng::FadeTo::create(0.3f, 0), eng::RemoveSelf::create()}));
}
