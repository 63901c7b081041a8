#pragma once
#include <functional>

namespace eng {
class Button;
class Layout;
class Node;
} // namespace eng

// The settings drawer of the title and of the map: a gear at the bottom left
// that folds music, sound and quit out of itself, over a dark shade that takes
// every touch outside the drawer and closes it. Its buttons and the shade are
// children of the screen that builds it, named for the headless driver
// ("settingButton", "musicButton", "soundButton", "quitButton", "drawerShade").
class SettingsDrawer {
public:
    // Where the buttons rest while the drawer is closed.
    static constexpr float kX = 80, kY = 75;
    static constexpr int kZ = 210;  // the shade one below
    // The native ad panel beside the open drawer.
    static constexpr int kPanel = 2;

    // Builds the drawer on `host`, with the switches as stored. `quit` is what
    // the quit button does. The gear acts only while `gearActs` (when given)
    // answers true. With `closeHolds` every close holds the gear until the
    // buttons are home; without, only a close by the gear itself does.
    void build(eng::Node* host, std::function<void()> quit, std::function<bool()> gearActs, bool closeHolds);
    void open();
    void close();

    eng::Button* settingButton = nullptr;
    eng::Button* musicButton = nullptr;
    eng::Button* soundButton = nullptr;
    eng::Button* quitButton = nullptr;
    // The dark layer behind the open drawer.
    eng::Layout* shade = nullptr;
    bool opened = false;
    // The buttons are moving; taps on the gear are ignored.
    bool moving = false;
    // The drawer's own copies of the two switches.
    bool musicOn = true;
    bool soundOn = true;

private:
    void gearPressed();
    // Every drawer button but the gear.
    void touches(bool on);
    void toggleMusic();
    void toggleSound();

    std::function<bool()> gearActs_;
    bool closeHolds_ = true;
};
