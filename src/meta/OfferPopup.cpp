/*
 * Sets up the common body of a sale popup; a subclass calls initOffer from its init, and the name
 * it passes serves both the popup and its banner skeleton.
 */
#include "meta/OfferPopup.h"
#include "engine/ui/Button.h"
#include "engine/SkeletonNode.h"
#include "meta/CachedSkeleton.h"
#include "meta/LevelScene.h"

bool OfferPopup::initOffer(const std::string& name, const std::string& first, const std::string& loop) {
    if (!initPopup(name, "ui/sale_layer.csb", Entrance::PopIn)) return false;
    // The offer's contents are pictures of the layout; only the banner moves.
    saleAnim = CachedSkeleton::make("exp_sale", name);
    if (saleAnim) {
        saleAnim->setPosition(0, 50);
        getLayout()->addChild(saleAnim, -1);
        // Both animations use track 0, so the loop waits there until the first has ended.
        saleAnim->setAnimation(0, first, false);
        saleAnim->addAnimation(0, loop, true);
    }
    onButton("Button_2", [this] { close(); });
    return true;
}

void OfferPopup::closed() { LevelScene::popLayer = false; }
