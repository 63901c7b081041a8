#pragma once
#include "core/PopupLayer.h"

namespace eng {
class Button;
} // namespace eng

// The notice the map shows on the timed mode's icon until "maxlevel" reaches
// the mode: close, or go on to the pre-level screen of the highest level
// reached. Both buttons take it away at once, without a pop-out. The map
// adds it at z 500 with tag 10003.
class CastingUnlock : public PopupLayer {
public:
    static constexpr int kTag = 10003;
    static constexpr int kZ = 500;
    // "maxlevel" from which the map opens the mode itself instead.
    static constexpr int kOpenLevel = 50;

    static CastingUnlock* create();
    bool init() override;
    // Builds the notice; the argument has no effect.
    void initUi(int unused = 0);

    eng::Button* closeButton = nullptr;
    eng::Button* goButton = nullptr;
};
