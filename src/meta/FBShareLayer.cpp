/*
 * Shows a panel over a dimmed screen: one button asks FacebookMgr to share a screenshot, the other
 * closes the layer. The layer observes FacebookMgr from init until its destructor, which must
 * deregister it so that no event reaches a destroyed object.
 */
#include "meta/FBShareLayer.h"
#include "bridge/FacebookMgr.h"
#include "bridge/SDKUtil.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/Scene.h"

using namespace eng;

FBShareLayer* FBShareLayer::create() { return makeRef<FBShareLayer>(); }

FBShareLayer::~FBShareLayer() { FacebookMgr::GetInstance()->DelObserver(this); }

bool FBShareLayer::init() {
    if (!initPopup("FBShareLayer", "csb/FBShareLayer.csb", Entrance::Still)) return false;
    addChild(ColorLayer::create(Color4B(0, 0, 0, 150)), 0);
    initUi();
    FacebookMgr::GetInstance()->AddObserver(this);
    SDKUtil::getInstance()->addUserEvent("bonus", "fb_share_show, 1, 1");
    return true;
}

void FBShareLayer::initUi() {
    Node* layout = getLayout();
    // Lifts the panel above the dimming layer, which init added at z 0 before calling this.
    layout->setLocalZOrder(2);
    layout->setPosition(winSize.width / 2, winSize.height / 2 + 50);
    onButton("Button_login", [] { FacebookMgr::GetInstance()->TryShareScreenShot(); }, Feedback::Shrink);
    onButton("Button_close", [this] { close(); }, Feedback::Shrink);
}

void FBShareLayer::OnNotify(int event, const char* param) {
    log("nEvent: %d , nParam: %s", event, FacebookMgr::answerSize(param).c_str());
}

void FBShareLayer::onShare() { FacebookMgr::GetInstance()->TryShareScreenShot(); }
