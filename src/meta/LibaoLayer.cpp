#include "meta/LibaoLayer.h"
#include "engine/Log.h"

LibaoLayer* LibaoLayer::create() { return eng::makeRef<LibaoLayer>(); }

bool LibaoLayer::init() {
    if (!initPopup("LibaoLayer")) return false;
    eng::log("LibaoLayer: not built yet");
    return true;
}
