/*
 * Loads one skeleton by looking up its name in the loading scene's tables and registering the
 * matching atlas and JSON files.
 */
#include "SkeletonCache.h"
#include "core/SpinAnimation.h"
#include "meta/LoadingScene.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace test {

void cacheSkeleton(const char* name) {
    auto& names = LoadingScene::spineNames;
    // Compares as strings, since `==` on two `const char*` would compare addresses.
    auto at = std::find_if(names.begin(), names.end(), [name](const char* n) { return std::string(n) == name; });
    ASSERT_NE(at, names.end()) << name << " is not in the loading screen's table";
    // Both tables share one index.
    std::string base = LoadingScene::spineFiles[size_t(std::distance(names.begin(), at))];
    SpinAnimation::getInstance()->addSkeletonData(name, base + ".atlas", base + ".json");
    ASSERT_NE(SpinAnimation::getInstance()->getSkeletonData(name), nullptr) << base;
}

} // namespace test
