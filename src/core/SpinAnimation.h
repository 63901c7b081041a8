#pragma once
#include "engine/Ref.h"
#include "engine/SkeletonData.h"
#include <map>
#include <string>

// Parsed skeleton data by name, filled while loading, so that any screen can
// make a skeletal animation without reading its files again.
class SpinAnimation {
public:
    static SpinAnimation* getInstance();

    // Reads the skeleton and keeps it under the name; a name already cached
    // keeps its first data and is not read again.
    void addSkeletonData(const std::string& name, const std::string& atlasFile, const std::string& jsonFile);
    // The data cached under the name, or null when the name was never added.
    eng::SkeletonData* getSkeletonData(const std::string& name) const;
    // Lets go of every cached skeleton (teardown only).
    void destroy();

    size_t size() const { return cache_.size(); }

private:
    SpinAnimation() = default;
    std::map<std::string, eng::RefPtr<eng::SkeletonData>> cache_;
};
