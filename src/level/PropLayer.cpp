#include "level/PropLayer.h"
#include "engine/Log.h"

PropLayer* PropLayer::create() { return eng::makeRef<PropLayer>(); }

bool PropLayer::init() {
    if (!initPopup("PropLayer")) return false;
    eng::log("PropLayer: not built yet");
    return true;
}
void PropLayer::setTools(int tool) { eng::log("PropLayer: the offer of tool %d is not built yet", tool); }
