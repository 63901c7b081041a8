#pragma once
// A bubble over a cell's piece: the piece neither matches nor can be swapped;
// the bubble takes the hits aimed at its cell. Kind 1 or 2.
#include "board/CellTile.h"

class PaoPao : public CellTile {
public:
    static PaoPao* create(int kind, int level);
    PaoPao(int kind, int level) : CellTile(kind, level, "box/paopao_%d%d.png") {}
};
