#pragma once
#include "core/PopupLayer.h"

namespace eng {
class Button;
class Sprite;
} // namespace eng

// The event's small popup in two modes. Mode 1, the locked preview, stands on
// the map in the event's place below level 60: its "go" opens the pre-level
// screen of the highest level reached. Mode 2, the invitation, opens when the
// player is out of lives: its "go" leads into the event route. The opener adds
// it (the map at z 500, or the level at z 5000) and then calls initUi(mode).
class CarnivalUnlock : public PopupLayer {
public:
    static constexpr int kPreview = 1;
    static constexpr int kInvitation = 2;

    static CarnivalUnlock* create();
    bool init() override;
    // Builds the popup in mode 1 or 2 (any other mode builds mode 1).
    void initUi(int mode);

    eng::Sprite* background = nullptr;  // "jiannianhua/bg12.png"
    eng::Button* closeButton = nullptr; // "close"
    eng::Button* goButton = nullptr;    // "go"
    int mode = 0;

private:
    void goToEvent();
    void goToLevel();
};
