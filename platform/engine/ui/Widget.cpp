/*
 * Turns raw touches into press states and reports for a widget. The listener made in init() calls
 * the onTouch handlers, which update pressing_ and the highlight, show the touch to the nearest
 * enclosing scroll view and then report to the callbacks. pressing_ is the gate: once it is
 * cleared, the rest of that touch still reaches the scroll view but is no longer reported.
 */
#include "Widget.h"
#include "Layout.h"
#include "ScrollView.h"
#include "engine/Input.h"
#include "engine/Touch.h"

namespace eng {

Widget* Widget::create() { return makeRef<Widget>(); }

bool Widget::init() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    listener_ = TouchListener::create();
    listener_->onTouchBegan = [this](Touch* t) {
        bool claimed = onTouchBegan(t);
        // Read after began: a handler may have changed it.
        listener_->setSwallowTouches(swallow_);
        return claimed;
    };
    listener_->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    Input::instance().addTouchListener(listener_, this);
    return true;
}

void Widget::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!on) {
        // Both flags are set directly, so the look is updated once, by the call below. The press
        // ends without a Cancelled report.
        highlighted_ = false;
        pressing_ = false;
    }
    onPressStateChanged();
}

void Widget::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    onPressStateChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) { adaptToContent_ = ignore; }

// Testing in the node's own space lets the rectangle follow the widget's position, scale and
// rotation.
bool Widget::hitTest(const Vec2& world) const {
    Vec2 p = convertToNodeSpace(world);
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& world) const {
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* panel = dynamic_cast<const Layout*>(n);
        if (panel && panel->isClippingEnabled() && !panel->hitTest(world)) return false;
    }
    return true;
}

ScrollView* Widget::enclosingScrollView() const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* s = dynamic_cast<ScrollView*>(n)) return s;
    return nullptr;
}

void Widget::propagate(TouchEventType type, Touch* t) {
    if (!propagate_) return;
    if (ScrollView* s = enclosingScrollView()) s->interceptTouch(this, type, t);
}

// The touch callback runs before the click callback, and only Ended leads to a click. Each is
// called through a copy, so a handler may replace itself.
void Widget::report(TouchEventType type) {
    // Keep the widget alive while its handlers run, whatever they remove.
    RefPtr<Widget> self(this);
    if (touchCallback_) {
        auto fn = touchCallback_;
        fn(this, type);
    }
    if (type == TouchEventType::Ended && clickCallback_) {
        auto fn = clickCallback_;
        fn(this);
    }
}

void Widget::cancelPress() {
    if (!pressing_) return;
    // Cleared before the report, so a handler that calls cancelPress() again does not cause a
    // second one.
    pressing_ = false;
    setHighlighted(false);
    report(TouchEventType::Cancelled);
}

bool Widget::onTouchBegan(Touch* t) {
    if (!touchEnabled_ || !enabled_ || !isVisibleInTree()) return false;
    Vec2 p = t->getLocation();
    if (!hitTest(p) || !isClippingParentContainsPoint(p)) return false;
    beganAt_ = movedAt_ = p;
    pressing_ = true;
    setHighlighted(true);
    propagate(TouchEventType::Began, t);
    // The press may have been ended while the scroll view handled the touch; Began is then left
    // out, but the touch stays claimed.
    if (pressing_) report(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* t) {
    movedAt_ = t->getLocation();
    // Sliding out drops the highlight and sliding back in restores it, as long as the press lasts.
    if (pressing_) setHighlighted(hitTest(movedAt_));
    propagate(TouchEventType::Moved, t);
    if (pressing_) report(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* t) {
    endedAt_ = t->getLocation();
    propagate(TouchEventType::Ended, t);
    if (!pressing_) return;
    pressing_ = false;
    // Where it ends counts, also when no move came before.
    bool inside = highlighted_ && hitTest(endedAt_) && isClippingParentContainsPoint(endedAt_);
    setHighlighted(false);
    report(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::onTouchCancelled(Touch* t) {
    endedAt_ = t->getLocation();
    propagate(TouchEventType::Cancelled, t);
    if (!pressing_) return;
    pressing_ = false;
    setHighlighted(false);
    report(TouchEventType::Cancelled);
}

void Widget::setVisible(bool v) {
    if (!v) {
        // pressing_ is cleared by hand because cancelPress() would report Cancelled.
        pressing_ = false;
        setHighlighted(false);
    }
    Node::setVisible(v);
}

void Widget::onExit() {
    // A press does not survive leaving the tree.
    pressing_ = false;
    setHighlighted(false);
    Node::onExit();
}

} // namespace eng
