// Move search on the live board: the valid-move test, the hint every 5 s, the
// reshuffle with its banner, and the cascade praise. The rules themselves are
// MoveSearch's.
#include "board/GameKernel.h"
#include "board/MoveSearch.h"
#include "core/AudioUtils.h"
#include "core/MyUtils.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"

// Asks MoveSearch for swaps on the live board and acts on the cells it returns: a hint, the
// computer's move, or a plain yes or no. When no move is left, exchangeBox closes input, shuffles
// and ends in afterReshuffle, which either starts another step of the cycle or hands over the
// turn. canTouch gates the hints, and failedReshuffles carries the count from one shuffle to the
// next until a call ends the series.
bool GameKernel::matchSpical(BaseBox* a, BaseBox* b, bool apply) { return MoveSearch::specialSwap(*this, a, b, apply); }

void GameKernel::changeBoxWithBox(BaseBox* a, BaseBox* b) {
    if (a && b) MoveSearch::exchange(*this, a, b);
}

int GameKernel::checkAILv(int col, int row) { return MoveSearch::rateCell(*this, col, row); }

bool GameKernel::matchTipSquare(int col, int row, bool mark) { return MoveSearch::tipSquare(*this, col, row, mark); }

bool GameKernel::checkSwap(BaseBox* a, BaseBox* b, int minRating) {
    return MoveSearch::trySwap(*this, a, b, minRating);
}

// Same search as checkCanMatch, but a found pair is only nudged and never swapped.
bool GameKernel::checkTip(bool show, int minRating) {
    MoveSearch::Swap s = MoveSearch::findSwap(*this, minRating);
    if (s.found() && show) showTipAction(boxes[s.colA][s.rowA], boxes[s.colB][s.rowB]);
    return s.found();
}

// With show set this can make the move as well, because showAiAction swaps the pair in pkMode.
// Pass false for a pure question.
bool GameKernel::checkCanMatch(bool show, int minRating) {
    MoveSearch::Swap s = MoveSearch::findSwap(*this, minRating);
    if (s.found() && show) showAiAction(boxes[s.colA][s.rowA], boxes[s.colB][s.rowB]);
    return s.found();
}

// Rating 1 is the lowest the callers here ask for.
bool GameKernel::validateBox() { return checkCanMatch(false, 1); }

void GameKernel::scheduleTip() {
    // The name is the key by which unscheduleTip finds the timer, so both must use the same
    // string.
    schedule([this](float dt) { showTip(dt); }, 5.0f, "showTip");
}

void GameKernel::unscheduleTip() { unschedule("showTip"); }

void GameKernel::showTip(float) {
    if (!canTouch) return;
    if (gradeShowing) {
        // The tutorial's own pair: the first two lit pair cells that hold a piece.
        BaseBox* pair[2] = {};
        int n = 0;
        // Both loops also stop at two pieces, which keeps pair[n++] inside the array.
        for (int r = 0; r < rows && n < 2; ++r)
            for (int c = 0; c < cols && n < 2; ++c)
                if (gradeMasks[c][r][gradeStep] > 1 && boxes[c][r]) pair[n++] = boxes[c][r];
        // With fewer than two such pieces there is no hint at all; the general search below is not
        // used during the tutorial.
        if (n == 2) showTipAction(pair[0], pair[1]);
        return;
    }
    MoveSearch::Swap s = MoveSearch::hintSwap(*this);
    if (s.found()) showTipAction(boxes[s.colA][s.rowA], boxes[s.colB][s.rowB]);
}

void GameKernel::showTipAction(BaseBox* a, BaseBox* b) {
    if (!canTouch || !a || !b) return;
    // The two cells lose their tip marks before the nudge starts.
    tipMarks[a->col][a->row] = 0;
    tipMarks[b->col][b->row] = 0;
    auto nudge = [](BaseBox* piece, const eng::Vec2& towards) {
        // A quarter of the way to the partner's cell: 20 units if the cells are 80 apart.
        eng::Vec2 step = (towards - piece->getPosition()) * 0.25f;
        // The turns add up to zero: -5, five times +10 and -10, then +5. Each step out has its
        // step back, so the piece ends where it began, after 1.2 s.
        std::vector<eng::FiniteTimeAction*> steps{eng::RotateBy::create(0.1f, -5)};
        for (int i = 0; i < 5; ++i) {
            steps.push_back(eng::Spawn::create({eng::MoveBy::create(0.1f, step), eng::RotateBy::create(0.1f, 10)}));
            steps.push_back(
                eng::Spawn::create({eng::MoveBy::create(0.1f, step * -1.f), eng::RotateBy::create(0.1f, -10)}));
        }
        steps.push_back(eng::RotateBy::create(0.1f, 5));
        piece->runAction(eng::Ease::create(eng::Sequence::create(steps), eng::Ease::Curve::SineIn));
    };
    eng::Vec2 pa = getPoint(a->col, a->row), pb = getPoint(b->col, b->row);
    nudge(a, pb);
    nudge(b, pa);
}

// Input and hints go off here and stay off until afterReshuffle gives the turn back, or until the
// cycle it restarts does.
void GameKernel::exchangeBox() {
    unscheduleTip();
    canTouch = false;
    eng::Vec2 centre(visibleSize.width / 2, visibleSize.height / 2);

    auto* banner = eng::Sprite::create("wenzi/No-More-Matches.png");
    banner->setPosition(centre);
    banner->setScale(0.6f);
    banner->setOpacity(0);
    boardLayer->addChild(banner, 200);
    banner->runAction(eng::Sequence::create(
        {eng::Delay::create(0.6f),
         eng::Spawn::create({eng::FadeIn::create(0.5f),
                             eng::Sequence::create({eng::ScaleTo::create(0.3f, 1.1f, 0.9f), eng::ScaleTo::create(0.2f, 1)})}),
         eng::Delay::create(0.3f), eng::Call::create([this, centre] {
             auto* sparkle = eng::ParticleSystem::create("lizi/change2.plist");
             sparkle->setPosition(centre);
             sparkle->setAutoRemoveOnFinish(true);
             addChild(sparkle, 20);
             AudioUtils::playSound("music/exchange.mp3");
         }),
         eng::Spawn::create({eng::FadeOut::create(0.5f), eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.1f, 0.9f),
                                                                                 eng::ScaleTo::create(0.3f, 0.6f)})}),
         eng::RemoveSelf::create()}));

    // The shuffle comes 1.5 s in and afterReshuffle 1.4 s later. The slides take 0.8 s, so they
    // are over before the board is examined again.
    runAction(eng::Sequence::create({eng::Delay::create(1.5f), eng::Call::create([this] {
                                         // A piece at the Chosen depth is reserved by an egg
                                         // strike still in flight and must keep its cell. The test
                                         // reads the piece without a null check, so it may be
                                         // asked only about occupied cells.
                                         auto held = [this](int c, int r) {
                                             return boxes[c][r]->getLocalZOrder() == BoardDepth::Chosen;
                                         };
                                         // The grids are already exchanged when this loop runs:
                                         // each piece's col and row name its new cell, and the
                                         // slide brings the picture after it.
                                         for (const MoveSearch::Swap& s : MoveSearch::shuffle(*this, held)) {
                                             for (BaseBox* b : {boxes[s.colA][s.rowA], boxes[s.colB][s.rowB]}) {
                                                 b->setLocalZOrder(BoardDepth::Lifted);
                                                 // Ends a hint nudge or an earlier slide that would
                                                 // otherwise pull the piece away from its new cell.
                                                 b->stopAllActions();
                                                 b->runAction(eng::Sequence::create(
                                                     {eng::Spawn::create(
                                                          {eng::MoveTo::create(0.8f, getPoint(b->col, b->row)),
                                                           eng::Sequence::create({eng::FadeOut::create(0.4f),
                                                                                  eng::FadeIn::create(0.4f)})}),
                                                      eng::Call::create([b] { b->setLocalZOrder(BoardDepth::Piece); })}));
                                             }
                                         }
                                     }),
                                     eng::Delay::create(1.4f), eng::Call::create([this] { afterReshuffle(); })}));
}

void GameKernel::afterReshuffle() {
    // The order counts: matches made by the shuffle are cleared first, then a waiting conveyor
    // moves. Both change the board, so a test for a valid move before them would be out of date.
    if (settleCascadeAfterShuffle()) {
        failedReshuffles = 0;
        return;
    }
    if (hasConveyor && moveBoardPending) {
        failedReshuffles = 0;
        // Cleared before the conveyor runs, so the next pass of the cycle does not move it a
        // second time.
        moveBoardPending = false;
        moveBoard();
        return;
    }
    if (!validateBox()) {
        // The count rises before it is compared. With a limit of 3, the third shuffle in a row
        // without a move ends the attempts.
        if (++failedReshuffles < kMaxReshuffles) {
            exchangeBox();
            return;
        }
        // No arrangement of these pieces gives a move: play on without one
        // rather than shuffle for ever with input off.
        eng::log("board: level %d: no valid move after %d reshuffles; the board is handed back as it is", level,
                 failedReshuffles);
    }
    failedReshuffles = 0;
    // When the game's end takes over, input stays off and no new turn begins.
    if (checkGame()) {
        flowTookOver = true;
        return;
    }
    // The side that just moved is remembered before the flip; after the computer's turn comes the
    // player's, and the other way round.
    bool wasAiTurn = aiTurn;
    aiTurn = !aiTurn;
    if (pkMode) {
        if (wasAiTurn) yourRound();
        else doAI(aiLevel);
        return;
    }
    scheduleTip();
    canTouch = true;
    if (automaticTest) auto_start();
}

// settleCascade raises combo once per cascade: 2 earns the first praise, 3 the second, 4 or more
// the third. The count returns to 0 even when no praise is shown, so it starts afresh with the
// next move.
void GameKernel::doCombo() {
    if (combo >= 2 && !gradeShowing) {
        const char* sound = combo == 2 ? "music/voice_good.mp3" : combo == 3 ? "music/voice_nice.mp3"
                                                                             : "music/voice_perfect.mp3";
        const char* image = combo == 2 ? "wenzi/good.png" : combo == 3 ? "wenzi/nice.png" : "wenzi/Perfect.png";
        AudioUtils::playSound(sound);
        auto* praise = eng::Sprite::create(image);
        praise->setVisible(false);
        praise->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        addChild(praise, 120);
        praise->runAction(eng::Sequence::create({MyUtils::showAction(), eng::RemoveSelf::create()}));
    }
    combo = 0;
}

// Holds for types up to 8 that are neither caged nor covered by a paopaos entry; an empty cell
// gives false.
bool GameKernel::checkColorSwap(int col, int row) {
    BaseBox* b = boxes[col][row];
    return b && b->type <= 8 && !cages[col][row] && !paopaos[col][row];
}

// Length of the run of equal types through the cell, the cell itself included. A walk ends at the
// edge, an empty cell, another type or a paopaos. For a row of types 2 3 3 3 5 asked at column 2
// the result is 3; with mark set, columns 1 and 3 get a 2, while the starting cell is left to the
// caller.
int GameKernel::matchToTipX(int col, int row, bool mark) {
    BaseBox* b = boxes[col][row];
    if (!b) return 0;
    int n = 1;
    for (int dir : {-1, 1})
        for (int c = col + dir; c >= 0 && c < cols && boxes[c][row] && boxes[c][row]->type == b->type && !paopaos[c][row];
             c += dir) {
            ++n;
            if (mark) tipMarks[c][row] = 2;
        }
    return n;
}

// The same count along the column; an empty starting cell gives 0.
int GameKernel::matchToTipY(int col, int row, bool mark) {
    BaseBox* b = boxes[col][row];
    if (!b) return 0;
    int n = 1;
    for (int dir : {-1, 1})
        for (int r = row + dir; r >= 0 && r < rows && boxes[col][r] && boxes[col][r]->type == b->type && !paopaos[col][r];
             r += dir) {
            ++n;
            if (mark) tipMarks[col][r] = 2;
        }
    return n;
}

// Only marks above 1 are dropped; a cell holding 1 or less keeps its value.
void GameKernel::resetTip() {
    for (auto& column : tipMarks)
        for (int& m : column)
            if (m > 1) m = 0;
}
