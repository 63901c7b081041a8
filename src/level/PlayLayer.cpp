#include "level/PlayLayer.h"
#include "engine/Log.h"

PlayLayer* PlayLayer::create() { return eng::makeRef<PlayLayer>(); }

bool PlayLayer::init() {
    if (!initPopup("PlayLayer")) return false;
    eng::log("PlayLayer: not built yet");
    return true;
}
