#pragma once
#include "core/PopupLayer.h"

// The booster shop: one pre-level booster or in-level tool for coins.
class PropLayer : public PopupLayer {
public:
    static PropLayer* create();
    bool init() override;
    // Fills the popup as the offer of in-level tool `tool` (0 to 2).
    void setTools(int tool);
};
