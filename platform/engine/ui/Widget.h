#pragma once
#include "engine/Node.h"
#include "engine/TouchListener.h"
#include <functional>

namespace eng {

class Touch;
class ScrollView;

// The base of the UI widgets: a node that can take touches and report them.
// A touch-enabled, enabled widget claims a touch that begins inside its content
// rectangle (and inside every clipping panel above it) and, by default,
// swallows it. It is highlighted while the touch stays inside. Ending inside
// reports Ended (and the click); ending outside, or a cancel, reports Cancelled.
// Widgets pass their opacity and colour on to their children.
class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Cancelled };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;

    virtual void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget takes no touches; a button shows its disabled picture.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    // Whether touches on this widget also drive the scroll view it sits in.
    void setPropagateTouchEvents(bool on) { propagate_ = on; }
    bool isPropagateTouchEvents() const { return propagate_; }

    void addTouchEventListener(TouchCallback fn) { touchCallback_ = std::move(fn); }
    void addClickEventListener(ClickCallback fn) { clickCallback_ = std::move(fn); }

    // Whether a world point lies in the content rectangle.
    virtual bool hitTest(const Vec2& world) const;
    // Whether every clipping panel above this widget contains the world point.
    bool isClippingParentContainsPoint(const Vec2& world) const;
    // The press in progress ends as cancelled now; the rest of that touch is ignored.
    void cancelPress();

    // Widgets of a layout file keep the size the file gives them instead of their
    // picture's or text's size when this is false.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return adaptToContent_; }

    Vec2 getTouchBeganPosition() const { return beganAt_; }
    Vec2 getTouchMovePosition() const { return movedAt_; }
    Vec2 getTouchEndPosition() const { return endedAt_; }

    void onExit() override;
    // Hiding a widget ends its press without a report, as leaving the tree does.
    void setVisible(bool v) override;

protected:
    virtual bool onTouchBegan(Touch* t);
    virtual void onTouchMoved(Touch* t);
    virtual void onTouchEnded(Touch* t);
    virtual void onTouchCancelled(Touch* t);
    // The look follows the state (buttons change their picture).
    virtual void onPressStateChanged() {}
    // A touch on a widget inside a scroll view is shown to the scroll view too.
    void propagate(TouchEventType type, Touch* t);
    ScrollView* enclosingScrollView() const;
    void report(TouchEventType type);

    bool adaptToContent_ = true;

private:
    RefPtr<TouchListener> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool pressing_ = false;
    Vec2 beganAt_, movedAt_, endedAt_;
};

} // namespace eng
