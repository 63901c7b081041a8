/*
 * Asks the cache first and builds a node only from data it holds, so a caller must check the
 * result for null before using it.
 */
#include "meta/CachedSkeleton.h"
#include "core/SpinAnimation.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"

eng::SkeletonNode* CachedSkeleton::make(const std::string& key, const std::string& popup) {
    eng::SkeletonData* data = SpinAnimation::getInstance()->getSkeletonData(key);
    if (!data) {
        eng::log("%s: the skeleton %s is not in the cache; shown without its animation", popup.c_str(),
                 key.c_str());
        return nullptr;
    }
    return eng::SkeletonNode::create(data);
}
