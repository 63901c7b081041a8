#pragma once
#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"

namespace eng {
class Sprite;
class TouchListener;
} // namespace eng

// The base of every popup: a backdrop that fades in over the whole window and a
// touch listener that takes every touch, so nothing below the popup can be
// touched while it is up (the popup's own widgets still get theirs). Popups
// call BaseLayer::init() first in their own init and give up when it fails.
class BaseLayer : public eng::Layer {
public:
    bool init() override;

    // Press feedback of popup buttons (install as a button's touch handler).
    // Press: a tint and a squash; release: the click sound and back to normal;
    // cancel: back to normal with a small bounce.
    static void TouchCallBack(eng::Ref* sender, eng::Widget::TouchEventType type);
    // A lighter press: a tint and a slight swell.
    static void TouchCallBack2(eng::Ref* sender, eng::Widget::TouchEventType type);

    // The backdrop; subclasses fade it out when they close.
    eng::Sprite* bgSprite = nullptr;
    // The window size when the popup was made.
    eng::Size winSize;

protected:
    eng::TouchListener* touchBlocker = nullptr;
};
