// Must not build on the rules' include root: a rule never includes the board controller.
#include "board/GameKernel.h"
