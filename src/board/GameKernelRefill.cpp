// Gravity and refill: the falls are planned on the grids first (FillRules),
// then every piece plays its fall path at once and the settle cycle follows
// the longest fall.
#include "board/FillRules.h"
#include "board/GameKernel.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include <algorithm>

// Plans a complete refill on the grids, then animates it and calls settleBoard when the longest
// fall is over. The grids are therefore ahead of the picture while pieces fall: replare moves a
// piece to its new cell at once and only notes the step in fallPath for the animation. Once
// gameOver is set, no refill starts.
void GameKernel::fillBox() {
    if (gameOver) return;
    FillRules::RefillResult planned = FillRules::refill(*this);
    if (planned.cut)
        eng::log("board: level %d: the refill did not come to an end after %d moves (a portal whose source "
                 "lies at or below its target?); the rest stays empty",
                 level, planned.moves);
    float longest = runAllBoxAction();
    runAction(eng::Sequence::create({eng::Delay::create(longest), eng::Call::create([this] { settleBoard(); })}));
}

bool GameKernel::fill(int col, int row, bool doIt) { return FillRules::fill(*this, col, row, doIt); }

void GameKernel::addNewBox(int col, int row) { FillRules::addNewBox(*this, col, row); }

bool GameKernel::findNeedFill(int& col, int& row) { return FillRules::findNeedFill(*this, col, row); }

// Turns a planned spawn into a piece on the board layer. It starts invisible and one row further
// up the index than its cell. Null comes back when no piece could be created, and nothing is added
// then.
BaseBox* GameKernel::makeSpawnBox(int col, int row, const FillRules::Spawn& s) {
    using S = FillRules::Spawn;
    BaseBox* b = nullptr;
    switch (s.what) {
    case S::Random: b = BaseBox::createRandomBox(col, row); break;
    case S::Plain: b = BaseBox::create(s.type, col, row); break;
    case S::Special:
        b = BaseBox::create(s.type, col, row);
        if (b) b->setSpecial(s.special);
        break;
    case S::SugarBox: b = SugarBox::create(1, col, row); break;
    case S::Egg: b = NutBox::create(1, col, row); break;
    case S::Jelly: b = NutBox::create(2, col, row); break;
    case S::Coin: b = NutBox::create(4, col, row); break;
    case S::Levelled:
        b = BaseBox::create(s.type, col, row);
        if (b) {
            // The field is written first because setLevel is given no level of its own.
            b->level = s.level;
            b->setLevel();
        }
        break;
    }
    if (!b) return nullptr;
    b->setAnchorPoint({0.5f, 0.5f});
    b->setPosition(getPoint(col, row + 1));
    b->setOpacity(0);
    boardClip->addChild(b, BoardDepth::Piece);
    return b;
}

// Starts the move of each piece and returns the longest time, or 0 for an empty board, which
// fillBox uses as its wait.
float GameKernel::runAllBoxAction() {
    float longest = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (BaseBox* b = boxes[c][r]) longest = std::max(longest, b->move());
    return longest;
}

// A spawn cell is offered its new piece first, so true means the cell is still empty after that.
bool GameKernel::isExistDown(int col, int row) {
    if (FillRules::isSpawnCell(*this, col, row)) addNewBox(col, row);
    return !boxes[col][row];
}

// The target must be empty, since its pointer is overwritten. An empty source changes nothing and
// gives false; otherwise the result is fill's answer for the cell just vacated.
bool GameKernel::replare(int toCol, int toRow, int fromCol, int fromRow) {
    BaseBox* b = boxes[fromCol][fromRow];
    if (!b) return false;
    boxes[fromCol][fromRow] = nullptr;
    boxes[toCol][toRow] = b;
    b->col = toCol;
    b->row = toRow;
    // Steps are stored as differences: from (3, 5) to (3, 4) adds (0, -1).
    b->fallPath.push_back(eng::Vec2(float(toCol - fromCol), float(toRow - fromRow)));
    return fill(fromCol, fromRow, false);
}
