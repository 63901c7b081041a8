#include "level/WinLayer.h"
#include "engine/Log.h"

WinLayer* WinLayer::create() { return eng::makeRef<WinLayer>(); }

bool WinLayer::init() {
    if (!initPopup("WinLayer")) return false;
    eng::log("WinLayer: not built yet");
    return true;
}
void WinLayer::setData(int, int) {}
