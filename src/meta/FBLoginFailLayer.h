#pragma once
#include "core/PopupLayer.h"

// Tells the player that the social login failed. No flow of the game opens it.
class FBLoginFailLayer : public PopupLayer {
public:
    static FBLoginFailLayer* create();
    bool init() override;

    void initUi();

protected:
    void popOut(std::function<void()> done) override { done(); }
};
