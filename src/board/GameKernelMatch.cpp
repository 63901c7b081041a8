// Match detection and the shared marking operations: the board's own grids
// through the rules of MatchRules.
#include "board/GameKernel.h"
#include "board/MatchRules.h"

// Passes the board's match tests and marking calls on to MatchRules, giving the kernel itself as
// the board to work on, so the match rules are not repeated here. matchAll takes a flag because
// the settle cycle first asks with false whether something matches and calls again with true
// before clearing.
bool GameKernel::matchAll(bool apply) { return MatchRules::matchAll(*this, apply); }
bool GameKernel::matchAuto(int col, int row, bool apply) { return MatchRules::matchAuto(*this, col, row, apply); }
bool GameKernel::matchAutoX(int col, int row) { return MatchRules::matchAutoX(*this, col, row); }
bool GameKernel::matchAutoY(int col, int row) { return MatchRules::matchAutoY(*this, col, row); }
bool GameKernel::matchAutoSquare(int col, int row) { return MatchRules::matchAutoSquare(*this, col, row); }
void GameKernel::buildEff(int col, int row, int shape) { MatchRules::buildEff(*this, col, row, shape); }
bool GameKernel::checkSame(int col, int row, int type, int kind) {
    return MatchRules::checkSame(*this, col, row, type, kind);
}
bool GameKernel::checkAvail(int col, int row) { return MatchRules::checkAvail(*this, col, row); }
void GameKernel::markAvail(int col, int row, int step) { MatchRules::markAvail(*this, col, row, step); }
void GameKernel::markObstacle(int col, int row) { MatchRules::markObstacle(*this, col, row); }
// Takes the whole board, where the overload above takes one cell that has just been marked.
void GameKernel::markObstacle() { MatchRules::markObstacle(*this); }
