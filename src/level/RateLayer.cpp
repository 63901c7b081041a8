#include "level/RateLayer.h"
#include "engine/Log.h"

RateLayer* RateLayer::create() { return eng::makeRef<RateLayer>(); }

bool RateLayer::init() {
    if (!initPopup("RateLayer")) return false;
    eng::log("RateLayer: not built yet");
    return true;
}
