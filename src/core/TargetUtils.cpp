#include "core/TargetUtils.h"
#include <cstdlib>

int TargetUtils::Max_Levels = 0;
int TargetUtils::debug = 0;

TargetUtils* TargetUtils::getInstance() {
    static TargetUtils instance;
    return &instance;
}

int TargetUtils::getHard(int level) const {
    for (auto& piece : hard_)
        if (std::strtol(piece.c_str(), nullptr, 10) == level) return 1;
    return 0;
}
