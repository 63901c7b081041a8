#include "level/LoseLayer.h"
#include "engine/Log.h"

LoseLayer* LoseLayer::create() { return eng::makeRef<LoseLayer>(); }

bool LoseLayer::init() {
    if (!initPopup("LoseLayer")) return false;
    eng::log("LoseLayer: not built yet");
    return true;
}
