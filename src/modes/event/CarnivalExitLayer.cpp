/*
 * Builds the popup that asks before a run is given up and wires its two buttons. Confirming resets
 * the stored level and swaps in the map scene, while the other button just closes the popup.
 */
#include "modes/event/CarnivalExitLayer.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "level/JumpScene.h"
#include "meta/CachedSkeleton.h"
#include "meta/LevelScene.h"
#include "engine/SkeletonNode.h"
#include "core/SpinAnimation.h"

using namespace eng;

CarnivalExitLayer* CarnivalExitLayer::create() { return makeRef<CarnivalExitLayer>(); }

bool CarnivalExitLayer::init() {
    if (!initPopup("CarnivalExitLayer", "ui/quit_layer.csb", Entrance::PopIn)) return false;
    initUi();
    return true;
}

void CarnivalExitLayer::initUi() {
    root = getLayout();
    root->setLocalZOrder(121);
    // The heart is decoration: without its skeleton data the popup still opens with both buttons
    // working.
    if (SpinAnimation::getInstance()->getSkeletonData("xinsui")) {
        if (SkeletonNode* heart = CachedSkeleton::make("xinsui", "CarnivalExitLayer")) {
            heart->setPosition(0, 0);
            heart->setAnimation(0, "animation2", false);
            root->addChild(heart);
        }
    }
    onButton("Button_1", [this] { confirm(); });
    onButton("Button_3", [this] { close(); });
}

void CarnivalExitLayer::confirm() {
    // The popup stays up while the scene change runs, so a second press must not start another
    // one.
    if (confirmed_) return;
    confirmed_ = true;
    if (auto* quit = find<Button>("Button_1")) quit->setTouchEnabled(false);
    if (auto* stay = find<Button>("Button_3")) stay->setTouchEnabled(false);
    auto& store = Store::instance();
    // Saved before leaving; Carnival::m_isPlay is not touched here.
    store.setInt("carnival-level", 1);
    store.flush();
    // The map's build ends the run.
    JumpScene::leaveUi([] { Stage::instance().replaceScene(LevelScene::createScene()); });
}
