/*
 * Caches loaded skeletons by name in one shared instance. The map's references hold the data until
 * destroy() drops them, while lookups hand out plain pointers.
 */
#include "core/SpinAnimation.h"

SpinAnimation* SpinAnimation::getInstance() {
    static SpinAnimation instance;
    return &instance;
}

void SpinAnimation::addSkeletonData(const std::string& name, const std::string& atlasFile,
                                    const std::string& jsonFile) {
    if (cache_.count(name)) return;
    cache_.emplace(name, eng::RefPtr<eng::SkeletonData>(eng::SkeletonData::load(atlasFile, jsonFile)));
}

eng::SkeletonData* SpinAnimation::getSkeletonData(const std::string& name) const {
    // find() adds no empty entry on a miss, which would make addSkeletonData() skip that name.
    auto it = cache_.find(name);
    return it == cache_.end() ? nullptr : it->second.get();
}

void SpinAnimation::destroy() { cache_.clear(); }
