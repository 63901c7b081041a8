#pragma once
#include "Geometry.h"

namespace eng {

class Node;

// One finger (or the mouse) on the screen, in world space: design points with
// the origin at the bottom left and y up.
class Touch {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // The location in a node's own space (lower-left corner, or its anchor for AR).
    Vec2 getLocationInNode(const Node* node) const;
    Vec2 getLocationInNodeAR(const Node* node) const;

    // Used by the dispatcher.
    void begin(int id, Vec2 p);
    void moveTo(Vec2 p);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

} // namespace eng
