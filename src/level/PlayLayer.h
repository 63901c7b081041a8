#pragma once
#include "core/PopupLayer.h"

// The pre-level screen: the level's goals, the boosters to bring, and play.
class PlayLayer : public PopupLayer {
public:
    static PlayLayer* create();
    bool init() override;
};
