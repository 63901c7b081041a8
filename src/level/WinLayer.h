#pragma once
#include "core/PopupLayer.h"

// The level-won screen.
class WinLayer : public PopupLayer {
public:
    static WinLayer* create();
    bool init() override;
    // Starts the screen's display; both values are ignored.
    void setData(int, int);
};
