#include "modes/test/AutomaticGame.h"

int AutomaticGame::g_autoMode = 0;
int AutomaticGame::g_autoTestNums = 10;
int AutomaticGame::g_autoStartLv = 1;
int AutomaticGame::g_autoEndLv = 10;
