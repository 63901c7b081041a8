#pragma once
#include "engine/Geometry.h"

namespace eng {
class Node;
} // namespace eng
class ScreenLayer;

// What core needs to know of the screen that is running, so that core never
// names the screens above it: whether a level is running, where the coin bar
// is and where flying coins land. The root layer of each scene (a ScreenLayer)
// enters itself when it is built and leaves when it goes, just as the scenes'
// class-wide pointers (GameScene::myGameScene ...) follow them; a layer that
// goes after a newer screen has entered leaves that one in place. Between the
// game's screens (a transition, a test scene) the last one that entered stays
// until it is destroyed.
class Screens {
public:
    // The kinds of level a level scene builds.
    enum LevelKind { kNormalLevel = 0, kEventLevel = 1, kTimedLevel = 2 };
    // The kind of the level being started or played; written by the screen
    // that starts a level, read by the level and its music. The level scene
    // names it GameScene::g_sceneType.
    static int levelKind;

    static void enter(ScreenLayer* screen);
    static void leave(ScreenLayer* screen);
    // The screen that entered last and has not gone, or null.
    static ScreenLayer* current();

    // Whether a level is running.
    static bool inLevel();
    // The running level's layer, or null.
    static ScreenLayer* level();
    // The running screen's coin bar (the goods popup lifts it), or null.
    static eng::Node* coinBar();
    // Whether that bar keeps its touches while it is lifted.
    static bool coinBarKeepsTouches();
    // Where flying coins land, for a window of `win` points: the running
    // screen's coin counter, by default the top bar's at (W - 250, H - 60).
    static eng::Vec2 coinTarget(const eng::Size& win);

private:
    static ScreenLayer* current_;
};
