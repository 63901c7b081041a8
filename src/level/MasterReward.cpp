#include "level/MasterReward.h"
#include "engine/Log.h"

MasterReward* MasterReward::create() { return eng::makeRef<MasterReward>(); }

bool MasterReward::init() {
    if (!initPopup("MasterReward")) return false;
    eng::log("MasterReward: not built yet");
    return true;
}
