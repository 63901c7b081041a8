/*
 * Builds a dimmed panel with a spinner and starts the timer that removes it. SDKUtil's
 * loadingLayer may point at this layer, so both onExit and the destructor clear it.
 */
#include "bridge/VideoLoadingLayer.h"
#include "bridge/SDKUtil.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"

using namespace eng;

VideoLoadingLayer* VideoLoadingLayer::create() { return makeRef<VideoLoadingLayer>(); }

bool VideoLoadingLayer::init() {
    if (!Layout::init()) return false;
    setName("VideoLoadingLayer");
    Size win = Stage::instance().getWinSize();
    setContentSize(win);
    setBackGroundColorType(BackGroundColorType::Solid);
    setBackGroundColor(Color3B(0, 0, 0));
    setBackGroundColorOpacity(100);
    setTouchEnabled(true);

    spinner = Sprite::create("loading.png");
    spinner->setPosition(win.width * 0.5f, win.height * 0.6f);
    spinner->runAction(RepeatForever::create(RotateBy::create(3, 360)));
    addChild(spinner, 100);

    runAction(Sequence::create({Delay::create(SDKUtil::kOverlaySeconds), RemoveSelf::create()}));
    return true;
}

void VideoLoadingLayer::onExit() {
    auto* sdk = SDKUtil::getInstance();
    // The comparison leaves the pointer alone when it already names another overlay.
    if (sdk->loadingLayer == this) sdk->loadingLayer = nullptr;
    Layout::onExit();
}

// Repeats the check for a layer destroyed without passing through onExit, which would otherwise
// leave a dangling pointer in SDKUtil.
VideoLoadingLayer::~VideoLoadingLayer() {
    auto* sdk = SDKUtil::getInstance();
    if (sdk->loadingLayer == this) sdk->loadingLayer = nullptr;
}
