#pragma once
#include "bridge/Observer.h"
#include "core/ScreenLayer.h"
#include "meta/SettingsDrawer.h"

namespace eng {
class Button;
class SkeletonNode;
} // namespace eng

// The title screen: the title art with the logo and the ship, a play button
// that leads through the iris to the world map, a social-network button that
// logs in or out, and a settings drawer (music, sound, quit). After a login
// that brings a new user id it opens the account link. The back key closes the
// drawer or toggles the exit panel of the Java half (native panel 5).
class StartScene : public ScreenLayer, public Observer {
public:
    // Native ad panels: the one beside an open drawer, and the exit panel.
    static constexpr int kDrawerPanel = SettingsDrawer::kPanel;
    static constexpr int kExitPanel = 5;

    // A new scene holding one new title layer (empty when the layer cannot be built).
    static eng::Scene* createScene();
    static StartScene* create();
    bool init() override;
    void initUi();
    void initSetting();

    // The social network's events: 0 a login's result, 2 logged out.
    void OnNotify(int event, const char* param) override;
    // Opens the account link 0.5 s later.
    void showSuccessLayer();
    // What the social button does.
    void onFacebookLogin();
    // The social login failure popup.
    void showFailLayer();

    eng::Button* playButton = nullptr;
    eng::Button* socialButton = nullptr;
    eng::SkeletonNode* logo = nullptr;
    eng::SkeletonNode* ship = nullptr;

    // The settings drawer; its gear acts until the play button has been pressed.
    SettingsDrawer drawer;
    // The title last asked the Java half to show its exit panel.
    bool exitShown = false;

protected:
    ~StartScene() override;
    void backPressed() override;

private:
    void quitPressed();
    // The social button as a logout button, below the play button.
    void showLoggedIn();
};
