/*
 * Shows a popup over a dimmed screen, with an opening animation and two buttons that both simply
 * close it.
 */
#include "meta/FBLoginFailLayer.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/Scene.h"
#include "engine/ui/LayoutLoader.h"

using namespace eng;

FBLoginFailLayer* FBLoginFailLayer::create() { return makeRef<FBLoginFailLayer>(); }

bool FBLoginFailLayer::init() {
    if (!initPopup("FBLoginFailLayer", "csb/facebook_failed1.csb", Entrance::Still)) return false;
    addChild(ColorLayer::create(Color4B(0, 0, 0, 160)), 0);
    initUi();
    return true;
}

void FBLoginFailLayer::initUi() {
    Node* layout = getLayout();
    // Lifts the layout above the dimming, which init() adds at z 0.
    layout->setLocalZOrder(20);
    layout->setPosition(winSize.width / 2, winSize.height / 2 - 20);
    if (Timeline* timeline = LayoutLoader::createTimeline("csb/facebook_failed1.csb")) {
        layout->runAction(timeline);
        timeline->play(0, 35, false);
    }
    Node* panel = find("link_1");
    if (!panel) log("FBLoginFailLayer: the layout has no link_1");
    // Without link_1 the lookup is skipped, and both names are logged as missing too.
    for (const char* name : {"Button_3", "Button_2"}) {
        auto* button = panel ? LayoutLoader::seek<Widget>(panel, name) : nullptr;
        if (button) onButton(button, [this] { close(); }, Feedback::Shrink);
        else log("FBLoginFailLayer: link_1 has no %s", name);
    }
}
