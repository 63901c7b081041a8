#include "ReleasePool.h"
#include "Ref.h"
#include <algorithm>

namespace eng {

ReleasePool& ReleasePool::instance() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::drain() {
    // Destructors may autorelease more objects; keep going until it is empty.
    while (!items_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(items_);
        for (Ref* r : batch) r->release();
    }
}

bool ReleasePool::contains(const Ref* r) const {
    return std::find(items_.begin(), items_.end(), r) != items_.end();
}

} // namespace eng
