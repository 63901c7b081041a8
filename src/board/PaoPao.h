#pragma once
// A bubble over a cell's piece: the piece neither matches nor can be swapped;
// the bubble takes the hits aimed at its cell. Kind 1 or 2.
#include "engine/Node.h"
#include "engine/Sprite.h"

class PaoPao : public eng::Node {
public:
    static PaoPao* create(int kind, int level);

    PaoPao(int kind, int level) : level(level), kind(kind) {}
    bool init() override;
    void setLevel();
    eng::Rect getBoxRect();

    int level = 1;
    int kind = 1;
    eng::Sprite* sprite = nullptr;
};
