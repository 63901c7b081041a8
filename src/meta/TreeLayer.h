#pragma once
#include "core/PopupLayer.h"

// The player's total stars against 180 on a tree picture. No flow of the game
// opens it: nothing creates a TreeLayer. It has no buttons.
class TreeLayer : public PopupLayer {
public:
    static TreeLayer* create();
    bool init() override;
    void initUi();
};
