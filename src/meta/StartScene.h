#pragma once
#include "bridge/Observer.h"
#include "core/ScreenLayer.h"

namespace eng {
class Button;
class Layout;
class SkeletonNode;
} // namespace eng

// The title screen: the title art with the logo and the ship, a play button
// that leads through the iris to the world map, a social-network button that
// logs in or out, and a settings drawer (music, sound, quit). After a login
// that brings a new user id it opens the account link. The back key closes the
// drawer or toggles the exit panel of the Java half (native panel 5).
class StartScene : public ScreenLayer, public Observer {
public:
    // Where the drawer's buttons rest when it is closed.
    static constexpr float kDrawerX = 80, kDrawerY = 75;
    static constexpr int kDrawerZ = 210;
    // Native ad panels: the one beside an open drawer, and the exit panel.
    static constexpr int kDrawerPanel = 2;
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
    eng::Button* settingButton = nullptr;
    eng::Button* musicButton = nullptr;
    eng::Button* soundButton = nullptr;
    eng::Button* quitButton = nullptr;
    eng::Layout* drawerShade = nullptr;
    eng::SkeletonNode* logo = nullptr;
    eng::SkeletonNode* ship = nullptr;

    // The drawer's own copies of the two switches.
    bool musicOn = true;
    bool soundOn = true;
    bool drawerOpen = false;
    // The toggle button's animation runs.
    bool drawerMoving = false;
    // The title last asked the Java half to show its exit panel.
    bool exitShown = false;

protected:
    ~StartScene() override;
    void backPressed() override;

private:
    void openDrawer();
    void closeDrawer();
    void toggleMusic();
    void toggleSound();
    void quitPressed();
    // Every drawer button but the toggle.
    void drawerTouches(bool on);
};
