#pragma once
#include "core/PopupLayer.h"

namespace eng {
class Button;
} // namespace eng

// Asks the player who closes the dig game with a chance still pending whether
// to stay and dig ("stay") or to give the chance up and leave ("leave"). The
// dig game adds it to itself at z 500; its backdrop keeps the game's chests
// and close button from being touched while it shows.
class NewWorldExit : public PopupLayer {
public:
    static NewWorldExit* create();
    bool init() override;
    void initUi();

    eng::Button* stayButton = nullptr;
    eng::Button* leaveButton = nullptr;

private:
    // Gives the chance up: only "newworld_dig" changes; the game goes at once.
    void leave();
};
