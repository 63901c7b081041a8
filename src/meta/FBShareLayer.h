#pragma once
#include "bridge/Observer.h"
#include "core/PopupLayer.h"

// The prompt to share a picture of the game on the social network. No flow of
// the game opens it.
class FBShareLayer : public PopupLayer, public Observer {
public:
    static FBShareLayer* create();
    bool init() override;

    void initUi();
    // Social events are only logged.
    void OnNotify(int event, const char* param) override;
    void onShare();

protected:
    ~FBShareLayer() override;
    void popOut(std::function<void()> done) override { done(); }
};
