#pragma once
#include "bridge/Observer.h"
#include "core/PopupLayer.h"

// A social login prompt with a login or logout button and a close button; a
// first login's reward, then the friend invite on the map (or a picture share).
// No flow of the game opens it: the title and the account link do the social
// login in the running game.
class FBLoginLayer : public PopupLayer, public Observer {
public:
    static FBLoginLayer* create();
    bool init() override;
    void initUi();

    // Only a login's result (event 0) acts; every event is logged.
    void OnNotify(int event, const char* param) override;
    // What the login button does: log out when logged in, else log in.
    void onFacebookLogin();
    // A failed login: the failure popup over the running scene.
    void initFailLayer();
    // A login that succeeded: the first login's reward, then after 1 s the
    // invite on a live map or a picture share, and the prompt goes.
    void initSuccessLayer();

protected:
    ~FBLoginLayer() override;
    void popOut(std::function<void()> done) override { done(); }
};
