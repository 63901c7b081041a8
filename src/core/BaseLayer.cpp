/*
 * Builds the common ground of a popup and supplies two press handlers for buttons. init records
 * the window size, fades in a backdrop that covers the window, then registers the listener that
 * blocks touches. The handlers are static and work on the sender alone, so ButtonWiring can hand
 * them out without a popup at hand.
 */
#include "core/BaseLayer.h"
#include "core/AudioUtils.h"
#include "core/MyUtils.h"
#include "core/Screens.h"
#include "engine/Actions.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TouchListener.h"
#include <algorithm>

using namespace eng;

bool BaseLayer::init() {
    if (!Layer::init()) return false;
    winSize = Stage::instance().getWinSize();

    // Inside a level the backdrop is the level's blue; elsewhere black.
    bool inLevel = Screens::inLevel();
    bgSprite = Sprite::create(inLevel ? "game/bluebg.png" : "game/heibg.png");
    // Without its image the popup fails here, before the touch blocker is registered.
    if (!bgSprite) return false;
    uint8_t target = inLevel ? 250 : 255;
    bgSprite->setOpacity(0);
    bgSprite->runAction(FadeTo::create(0.6f, target));
    bgSprite->setPosition(winSize.width / 2, winSize.height / 2);
    Size image = bgSprite->getContentSize();
    // The larger ratio covers the window both ways: a 720 x 1280 window and a 360 x 320 image give
    // max(2, 4) = 4, and the width spills over the sides. The test avoids a division by zero.
    if (image.width > 0 && image.height > 0)
        bgSprite->setScale(std::max(winSize.width / image.width, winSize.height / image.height));
    addChild(bgSprite, 0);

    touchBlocker = TouchListener::create();
    // Returning true claims the touch; swallowing it then keeps it from listeners further down.
    touchBlocker->onTouchBegan = [](Touch*) { return true; };
    touchBlocker->setSwallowTouches(true);
    Input::instance().addTouchListener(touchBlocker, this);
    return true;
}

void BaseLayer::TouchCallBack(Ref* sender, Widget::TouchEventType type) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    switch (type) {
    case Widget::TouchEventType::Began:
        node->setColor(Color3B(250, 250, 255));
        // Ends the scaling of an earlier press, so that two sequences do not pull at the same
        // node. Other actions on the node stop as well.
        node->stopAllActions();
        // The scales are absolute, so the press settles at 0.8 after 0.3 s whatever scale the
        // button had before.
        node->runAction(
            Sequence::create({ScaleTo::create(0.1f, 0.8f), ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 0.8f)}));
        break;
    case Widget::TouchEventType::Ended:
        MyUtils::pressReleased(node);
        break;
    case Widget::TouchEventType::Cancelled:
        MyUtils::pressCancelled(node);
        break;
    case Widget::TouchEventType::Moved:
        break;
    }
}

// Sets the scale directly and stops no actions. Release and cancel both go to scale 1, so a button
// with another resting scale would not get it back.
void BaseLayer::TouchCallBack2(Ref* sender, Widget::TouchEventType type) {
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    switch (type) {
    case Widget::TouchEventType::Began:
        node->setColor(Color3B(250, 250, 255));
        node->setScale(1.08f);
        break;
    case Widget::TouchEventType::Ended:
        AudioUtils::playClickSound();
        node->setScale(1);
        node->setColor(Color3B::white());
        break;
    case Widget::TouchEventType::Cancelled:
        node->setScale(1);
        node->setColor(Color3B::white());
        break;
    case Widget::TouchEventType::Moved:
        break;
    }
}
