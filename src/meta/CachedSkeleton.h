#pragma once
#include <string>

namespace eng {
class SkeletonNode;
} // namespace eng

// A skeletal animation made from the skeleton cache for a popup's banner. A key
// the cache does not hold costs only the animation: null, and one log line
// naming the popup.
class CachedSkeleton {
public:
    static eng::SkeletonNode* make(const std::string& key, const std::string& popup);
};
