#pragma once
#include "core/PopupLayer.h"

// The event's ticket information popup. No flow of the game opens it; it is
// kept ready, with its layout, for a screen that will.
class CarnivalTicket : public PopupLayer {
public:
    static CarnivalTicket* create();
    // The layout slides in from the left; "Button_1" takes it away.
    bool init() override;
    // Leads to the map (nothing calls it).
    void toMap();

protected:
    // "Button_1" takes the popup away at once.
    void popOut(std::function<void()> done) override { done(); }
};
