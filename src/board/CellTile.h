#pragma once
// A blocker tile of one cell that shows one image per kind and level (floors,
// cages and bubbles): the image name is a pattern filled with kind and level.
#include "engine/Node.h"
#include "engine/Sprite.h"

class CellTile : public eng::Node {
public:
    bool init() override;
    // Shows the image of the current kind and level.
    void setLevel();
    // The cell's square around the tile's position.
    eng::Rect getBoxRect();

    int level = 1;
    int kind = 0;
    eng::Sprite* sprite = nullptr;

protected:
    CellTile(int kind, int level, const char* imagePattern)
        : level(level), kind(kind), pattern_(imagePattern) {}

private:
    const char* pattern_;
};
