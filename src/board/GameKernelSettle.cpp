// The settle cycle: what happens when the longest fall of a refill has ended,
// in its order of steps, until the board is quiet and takes moves again.
#include "board/GameKernel.h"
#include "core/AudioUtils.h"
#include "engine/Actions.h"

bool GameKernel::settleCascade() {
    if (!matchAll(false)) return false;
    ++combo;
    matchAll(true);
    markObstacle();
    setBigObjCan();
    if (harvesting && hasSpecial()) doHarvest();
    else doClear(true);
    return true;
}

void GameKernel::settleBoard() {
    if (gameOver) return;
    // 1. the refill matched something
    if (settleCascade()) return;
    // 2. conveyors, once per move
    if (hasConveyor && moveBoardPending) {
        AudioUtils::playSound("music/move_broad.mp3");
        runAction(eng::Sequence::create({eng::Delay::create(0.2f), eng::Call::create([this] { moveBoard(); })}));
        moveBoardPending = false;
        return;
    }
    // 3. throwers
    if (sprayPopcorn()) return;
    // 4. sugar floors, once per move; the cycle goes on at once
    if (!sugarBgDone) {
        sugarBgDone = true;
        runAction(eng::Sequence::create({eng::Delay::create(0.1f), eng::Call::create([this] { doSugarBg(); })}));
    }
    // 5. dye, once per move; it goes on with the cycle itself
    if (hasRanse && !ranseDone) {
        ranseDone = true;
        doRanSe();
        return;
    }
    if (settleLateSteps()) return;
    endTurn();
}

bool GameKernel::settleLateSteps() {
    // 6. bubble generators, once per move
    if (!ppBgDone) {
        ppBgDone = true;
        doPPBg();
    }
    // 7. finished large obstacles and eggs leave the board (and refill)
    if (doBigObj() || doNut()) return true;
    // 8. growth
    if (hasGrow && growPending) extendObstacle();
    // 9. the end-of-turn decision
    if (checkGame()) {
        flowTookOver = true;
        return true;
    }
    // 10. no move left
    if (!validateBox()) {
        exchangeBox();
        return true;
    }
    return false;
}

void GameKernel::endTurn() {
    // 11. the turn
    if (keepTurn) keepTurn = false;
    else aiTurn = !aiTurn;
    showGrade();
    // 12. the next move
    if (pkMode) {
        if (aiTurn) doAI(aiLevel);
        else yourRound();
        return;
    }
    doCombo();
    scheduleTip();
    canTouch = true;
    doCar();
    if (automaticTest) auto_start();
}

// ---- the bonus time's test

bool GameKernel::hasSpecial() {
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            if (boxes[c][r] && boxes[c][r]->special > 0) return true;
    return false;
}

bool GameKernel::settleCascadeAfterShuffle() {
    if (!matchAll(false)) return false;
    matchAll(true);
    markObstacle();
    doClear(true);
    return true;
}
