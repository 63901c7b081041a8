#pragma once
#include "core/PopupLayer.h"

// The gift pack offered when the player is out of lives.
class LibaoLayer : public PopupLayer {
public:
    static LibaoLayer* create();
    bool init() override;
};
