#pragma once
#include "core/PopupLayer.h"

// The rate-us screen, offered at some wins; it hands over to the win screen.
class RateLayer : public PopupLayer {
public:
    static RateLayer* create();
    bool init() override;
    // Does nothing.
    void setScore(int, int) {}
};
