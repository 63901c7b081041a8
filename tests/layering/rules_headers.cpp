// Builds on the rules' include root alone: the rules need no node and nothing of the game.
#include "board/BoardCodes.h"
#include "board/CellGrid.h"
#include "board/ConveyorRules.h"
#include "board/FillRules.h"
#include "board/MatchRules.h"
#include "board/MoveSearch.h"
#include "board/SpreadRules.h"
#include "board/ThrowRules.h"
