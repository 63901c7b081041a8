/*
 * Sets up a full-screen layer and keeps it registered with Screens for as long as it lives.
 * initScreen names the layer, loads its layout, listens for the back key and enters Screens as its
 * last step; the destructor leaves again. Button presses, the back key and watched videos then
 * reach the leaf through its callbacks and overrides.
 */
#include "core/ScreenLayer.h"
#include "core/Screens.h"
#include "engine/Input.h"
#include "engine/KeyListener.h"
#include "engine/Log.h"
#include "engine/Stage.h"

ScreenLayer::ScreenLayer() : video_(this, [this](VideoType type) { videoWatched(type); }) {}

// Runs also for a screen whose initScreen failed before it entered.
ScreenLayer::~ScreenLayer() { Screens::leave(this); }

bool ScreenLayer::initScreen(const std::string& name, const std::string& layout) {
    if (!Layer::init()) return false;
    setName(name);
    winSize = eng::Stage::instance().getWinSize();
    if (!layout.empty()) {
        layout_ = eng::LayoutLoader::createNode(layout);
        if (!layout_) {
            eng::log("screen %s: its layout %s could not be loaded; it is not shown", name.c_str(), layout.c_str());
            return false;
        }
        layoutName_ = layout;
        layout_->setPosition(winSize.width / 2, winSize.height / 2);
        addChild(layout_, 0);
    }
    auto* keys = eng::KeyListener::create();
    keys->onKeyReleased = [this](eng::KeyCode key) {
        if (key == eng::KeyCode::Back) backPressed();
    };
    eng::Input::instance().addKeyListener(keys, this);
    // Comes last, so a screen whose layout failed to load is never entered.
    Screens::enter(this);
    return true;
}

eng::Widget* ScreenLayer::onButton(eng::Widget* widget, std::function<void()> fn, Feedback feedback) {
    // Passes no condition, unlike a popup, which stops its buttons once it is closing.
    ButtonWiring::wire(widget, feedback, std::move(fn));
    return widget;
}

eng::Widget* ScreenLayer::wireNamed(const std::string& name, std::function<void()> fn, Feedback feedback) {
    auto* widget = find<eng::Widget>(name);
    if (!widget) {
        eng::log("screen %s: no button named %s", getName().c_str(), name.c_str());
        return nullptr;
    }
    ButtonWiring::wire(widget, feedback, std::move(fn));
    return widget;
}
