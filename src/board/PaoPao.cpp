/*
 * Makes a bubble from the given kind and level.
 */
#include "board/PaoPao.h"

PaoPao* PaoPao::create(int kind, int level) { return eng::makeRef<PaoPao>(kind, level); }
