#pragma once
#include "core/PopupLayer.h"

// The remove-ads offer. The return from the background shows it (after the
// second interstitial of a run, and on every second return into a level in
// play, named "welcome_back"), and so does the level's settings panel. Its
// close button (and close()) clears the map's one-popup flag and removes it at
// once; nothing follows.
class RemoveAdLayer : public PopupLayer {
public:
    static RemoveAdLayer* create();
    bool init() override;

protected:
    void popOut(std::function<void()> done) override { done(); }
    void closed() override;
};
