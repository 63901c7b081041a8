#pragma once
// A cage over a cell's piece: the piece cannot be swapped and is not removed
// while the cage stands; the cage takes the hits instead.
#include "board/CellTile.h"

class Cage : public CellTile {
public:
    // Every cage is of kind 1, whatever the level file says.
    static Cage* create(int kind, int level);
    explicit Cage(int level) : CellTile(1, level, "box/cage_%d%d.png") {}
    // The shake of a touched cage.
    void click();
};
