/*
 * Loads the level settings from a property list into static values and a list of hard levels, and
 * counts the map files when the list gives no usable level count. initXml() has to run before the
 * values or getHard() mean anything.
 */
#include "core/TargetUtils.h"
#include "core/MyUtils.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include <cstdio>
#include <cstdlib>

int TargetUtils::Max_Levels = 0;
int TargetUtils::debug = 0;

TargetUtils* TargetUtils::getInstance() {
    static TargetUtils instance;
    return &instance;
}

int TargetUtils::countLevelFiles() {
    int n = 0;
    char name[32];
    // Stops at the first gap: with map1, map2 and map4 present the count is 2.
    for (;;) {
        std::snprintf(name, sizeof name, "map/map%d.tmx", n + 1);
        if (!eng::Files::instance().exists(name)) break;
        ++n;
    }
    return n > 0 ? n : 1;
}

void TargetUtils::initXml() {
    hard_.clear();
    auto list = eng::PropertyList::load(kFileName);
    const eng::Value* config = nullptr;
    if (list && (*list)["0"].isDict()) config = &(*list)["0"];
    if (config) {
        debug = (*config)["debug"].asInt();
        hard_ = MyUtils::split((*config)["hard"].asString(), ",");
        Max_Levels = (*config)["maxlevel"].asInt();
        // A count of 0 or less falls through to the file count, but debug and the hard list just
        // read are kept.
        if (Max_Levels > 0) return;
    } else {
        debug = 0;
    }
    // Without a level count the game could not tell where its levels end.
    Max_Levels = countLevelFiles();
    eng::log("%s: no usable level count; playing the %d level file(s) found", kFileName, Max_Levels);
}

int TargetUtils::getHard(int level) const {
    for (auto& piece : hard_)
        if (std::strtol(piece.c_str(), nullptr, 10) == level) return 1;
    return 0;
}
