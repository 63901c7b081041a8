#pragma once
#include "core/PopupLayer.h"

// Asks the player who closes the event route during a run whether to give the
// run up: "Button_1" gives it up (the route starts at level 1 next time; the
// ticket or coins it cost stay spent) and goes to the map, "Button_3" stays.
// The route adds it to itself at z 100.
class CarnivalExitLayer : public PopupLayer {
public:
    static CarnivalExitLayer* create();
    bool init() override;
    void initUi();
    // Gives the run up and leaves for the map.
    void confirm();

    // The layout's root.
    eng::Node* root = nullptr;

protected:
    // Staying takes the popup away at once.
    void popOut(std::function<void()> done) override { done(); }

private:
    bool confirmed_ = false;
};
