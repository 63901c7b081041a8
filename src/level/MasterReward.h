#pragma once
#include "core/PopupLayer.h"

// The first-clear reward of a hard level; it hands over to the win screen.
class MasterReward : public PopupLayer {
public:
    static MasterReward* create();
    bool init() override;
};
