/*
 * Tracks one finger in world space: begin sets its three points alike, so the delta starts at
 * zero, and moveTo keeps the last point as previous.
 */
#include "Touch.h"
#include "Node.h"

namespace eng {

Vec2 Touch::getLocationInNode(const Node* node) const {
    return node ? node->convertToNodeSpace(location_) : location_;
}

Vec2 Touch::getLocationInNodeAR(const Node* node) const {
    return node ? node->convertToNodeSpaceAR(location_) : location_;
}

void Touch::begin(int id, Vec2 p) {
    id_ = id;
    location_ = previous_ = start_ = p;
}

void Touch::moveTo(Vec2 p) {
    previous_ = location_;
    location_ = p;
}

} // namespace eng
