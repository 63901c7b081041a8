#pragma once
// A floor tile under a cell's piece; each hit on its piece lowers its level.
// Kinds 1 (jam), 3 (biscuit) and 5 (ice) have effects of their own.
#include "board/CellTile.h"

class Floor : public CellTile {
public:
    static Floor* create(int kind, int level);
    Floor(int kind, int level) : CellTile(kind, level, "box/floor_%d%d.png") {}
};
