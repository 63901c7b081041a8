#pragma once
#include "core/PopupLayer.h"

// The level-failed screen.
class LoseLayer : public PopupLayer {
public:
    static LoseLayer* create();
    bool init() override;
};
