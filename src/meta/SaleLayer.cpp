/*
 * Puts up a sale popup with an animated banner behind its layout and one button that closes it.
 * The banner is optional: without the skeleton the button still works.
 */
#include "meta/SaleLayer.h"
#include "engine/ui/Button.h"
#include "engine/SkeletonNode.h"
#include "meta/CachedSkeleton.h"
#include "meta/LevelScene.h"

SaleLayer* SaleLayer::create() { return eng::makeRef<SaleLayer>(); }

bool SaleLayer::init() {
    // No pop-in: the layout stands at once, scaled down on a narrow window.
    if (!initPopup("SaleLayer", "ui/sale_layer.csb", Entrance::Fit)) return false;
    initUi();
    return true;
}

void SaleLayer::initUi() {
    saleAnim = CachedSkeleton::make("exp_sale", "SaleLayer");
    if (saleAnim) {
        saleAnim->setPosition(0, 50);
        getLayout()->addChild(saleAnim, -1);
        saleAnim->setAnimation(0, "Totems1", false);
        saleAnim->addAnimation(0, "Totems2", true);
    }
    onButton("Button_2", [this] { close(); });
}

void SaleLayer::popOut(std::function<void()> done) {
    // Lowered before the base pop-out starts, so the flag is already down while the popup leaves.
    LevelScene::popLayer = false;
    PopupLayer::popOut(std::move(done));
}
