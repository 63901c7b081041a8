#include "meta/LibaoLayer.h"
#include "engine/ui/Button.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "level/GameScene.h"
#include "meta/CachedSkeleton.h"
#include "meta/LevelScene.h"
#include "meta/LifeLayer.h"
#include "meta/MapPopups.h"

using namespace eng;

LibaoLayer* LibaoLayer::create() { return makeRef<LibaoLayer>(); }

bool LibaoLayer::init() {
    if (!initPopup("LibaoLayer", "ui/sale_layer.csb", Entrance::PopIn)) return false;
    initUi();
    return true;
}

void LibaoLayer::initUi() {
    saleAnim = CachedSkeleton::make("exp_sale", "LibaoLayer");
    if (saleAnim) {
        saleAnim->setPosition(0, 50);
        getLayout()->addChild(saleAnim, -1);
        // The one-shot on a track of its own; the loop starts at once under it on track 0.
        saleAnim->setAnimation(30, "refull_live1", false);
        saleAnim->addAnimation(0, "refull_live2", true, 0);
    }
    onButton("Button_2", [this] { close(); });
}

void LibaoLayer::closed() { LevelScene::popLayer = false; }

void LibaoLayer::onExit() {
    PopupLayer::onExit();
    int tag = 10002;
    Node* host = LevelScene::myLevelScene;
    if (!host) {
        host = GameScene::myGameScene;
        tag = -1;
    }
    if (!host) return;
    // Leaving with its scene (a change of scene, the app's end): the host is
    // going too, and no lives screen may be added to it.
    if (!MapPopups::onRunningScene(host)) {
        log("LibaoLayer: its scene is going; no lives screen follows");
        return;
    }
    LifeLayer* life = LifeLayer::create();
    if (!life) return;
    if (tag < 0) host->addChild(life, 500);
    else host->addChild(life, 500, tag);
}
