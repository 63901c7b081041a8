/*
 * Deletes an object when its count reaches zero, or queues one release.
 */
#include "Ref.h"
#include "ReleasePool.h"

namespace eng {

Ref::~Ref() = default;

void Ref::release() {
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::instance().add(this);
    return this;
}

} // namespace eng
