// Steps of the level flow that the level start calls already. Each does
// nothing until its part fills it in.
#include "board/GameKernel.h"

// Filled in with the boosters brought into a level.
void GameKernel::initFreeBoots() {}
void GameKernel::initBringTools() {}
