#pragma once
#include "Ref.h"
#include <functional>

namespace eng {

class Node;
class Touch;

// Listens to one touch at a time. Answering true in onTouchBegan claims the
// touch: the moves, the end or the cancel of that touch then come to this
// listener. When the listener swallows, listeners below it are not asked.
// The swallow flag may be changed inside onTouchBegan; it is read afterwards.
class TouchListener : public Ref {
public:
    static TouchListener* create();
    bool init() { return true; }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    // A disabled listener is skipped, also for a touch it has already claimed.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Set by Input when registered: the node whose place in the drawing order
    // decides when the listener is asked (null for a fixed priority).
    Node* getNode() const { return node_; }
    int getFixedPriority() const { return priority_; }
    bool isRegistered() const { return registered_; }

private:
    friend class Input;
    Node* node_ = nullptr;
    int priority_ = 0;
    bool swallow_ = false;
    bool enabled_ = true;
    bool registered_ = false;
};

} // namespace eng
