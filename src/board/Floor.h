#pragma once
// A floor tile under a cell's piece; each hit on its piece lowers its level.
// Kinds 1 (jam), 3 (biscuit) and 5 (ice) have effects of their own.
#include "engine/Node.h"
#include "engine/Sprite.h"

class Floor : public eng::Node {
public:
    static Floor* create(int kind, int level);

    Floor(int kind, int level) : level(level), kind(kind) {}
    bool init() override;
    // Shows the image of the current kind and level.
    void setLevel();
    eng::Rect getBoxRect();

    int level = 1;
    int kind = 0;
    eng::Sprite* sprite = nullptr;
};
