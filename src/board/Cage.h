#pragma once
// A cage over a cell's piece: the piece cannot be swapped and is not removed
// while the cage stands; the cage takes the hits instead.
#include "engine/Node.h"
#include "engine/Sprite.h"

class Cage : public eng::Node {
public:
    // Every cage is of kind 1, whatever the level file says.
    static Cage* create(int kind, int level);

    Cage(int level) : level(level) {}
    bool init() override;
    void setLevel();
    eng::Rect getBoxRect();
    // The shake of a touched cage.
    void click();

    int level = 1;
    int kind = 1;
    eng::Sprite* sprite = nullptr;
};
