// Steps of later parts of the turn and of the level flow that the clear pass
// and the level start call already. Each does nothing until its part fills it in.
#include "board/GameKernel.h"

// Filled in with the task groups: checks every group after a clear.
void GameKernel::doOrange() {}

// Filled in with the sugar step: a cleared sugar box coats its neighbours.
void GameKernel::doSugar(int, int) {}

// Filled in with the gift-box step: opens the group once no part has a cover left.
bool GameKernel::checkGiftBox(int) { return false; }

// Filled in with the computer opponent: paints a cleared cell for the side that moved.
void GameKernel::setPkBackguand(int, int) {}

// Filled in with the boosters brought into a level.
void GameKernel::initFreeBoots() {}
void GameKernel::initBringTools() {}
