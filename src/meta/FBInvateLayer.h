#pragma once
#include "bridge/Observer.h"
#include "core/PopupLayer.h"

namespace eng {
class ListView;
} // namespace eng

// The player's friends on the social network, two to a row, with a share
// button. No flow of the game opens it.
class FBInvateLayer : public PopupLayer, public Observer {
public:
    static FBInvateLayer* create();
    bool init() override;

    void initUi();
    // Social event 8 (the friend list) fills the list; every event is logged.
    void OnNotify(int event, const char* text) override;
    // Friend rows from the friend list's text: a JSON array of {"name"}.
    // Returns how many friends it listed.
    int analyJson(const char* text);

    eng::ListView* list = nullptr;

protected:
    ~FBInvateLayer() override;
    void popOut(std::function<void()> done) override { done(); }

private:
    void addHint();
};
