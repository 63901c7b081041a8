#include "meta/ShopLayer.h"
#include "engine/Log.h"

ShopLayer* ShopLayer::create() { return eng::makeRef<ShopLayer>(); }

bool ShopLayer::init() {
    if (!initPopup("ShopLayer")) return false;
    eng::log("ShopLayer: not built yet");
    return true;
}
