/*
 * Shows part of a larger inner container and moves it by jumps, timed scrolls and drags. These all
 * end in moveInnerTo, which sets the position and reports it through send. A drag comes in through
 * the view's own touch handlers or, for widgets inside, through interceptTouch; when it ends,
 * dragEnd may start a timed scroll to bounce back or glide, which update then carries out frame by
 * frame. Once init has made the container, the child methods work on it instead of on the view
 * itself.
 */
#include "ScrollView.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/Touch.h"
#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Seconds of movement that set the speed a released drag glides on with.
constexpr double kSpeedWindow = 0.1;
constexpr float kGlideTime = 0.6f;
constexpr float kBounceBackTime = 0.3f;
// Over the speed window this is 5 points of movement; anything slower stops where it is released.
constexpr float kMinGlideSpeed = 50;  // points per second
} // namespace

ScrollView* ScrollView::create() { return makeRef<ScrollView>(); }

ScrollView::~ScrollView() = default;

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    inner_ = Layout::create();
    inner_->setAnchorPoint({0, 0});
    // Called on Layout by name: inner_ is already set, so the view's own addChild would try to add
    // the container to itself.
    Layout::addChild(inner_, 0);
    scheduleUpdate();
    return true;
}

// ---- sizes and places

Vec2 ScrollView::minPosition() const {
    // The lowest position allowed, with 0 the highest. A view 100 high over a container 300 high
    // gives y -200, where the container's top edge shows; at y 0 its bottom edge shows. An axis on
    // which the content fits gives 0 and cannot scroll.
    const Size& view = Node::getContentSize();
    const Size& in = inner_->getContentSize();
    return {std::min(0.f, view.width - in.width), std::min(0.f, view.height - in.height)};
}

Vec2 ScrollView::clamp(Vec2 p) const {
    Vec2 lo = minPosition();
    return {std::clamp(p.x, lo.x, 0.f), std::clamp(p.y, lo.y, 0.f)};
}

void ScrollView::setContentSize(const Size& s) {
    Layout::setContentSize(s);
    // Applies the container size again, since a larger view may need a larger container and the
    // position limits have changed.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = Node::getContentSize();
    Size old = inner_->getContentSize();
    // The container is never smaller than the view, so it fills the view even when it has little
    // or no content.
    Size now(std::max(size.width, view.width), std::max(size.height, view.height));
    // Keep the top edge where it was in the view.
    Vec2 p = inner_->getPosition();
    // Positions count from the bottom, so growth has to push the container down. In a view 100
    // high, growing from 300 to 400 moves y from -200 to -300, which is still the top.
    p.y += old.height - now.height;
    // The size must be set before clamp, which reads it to find the limits.
    inner_->setContentSize(now);
    moveInnerTo(clamp(p));
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

// Takes the position as given, even past the ends. A timed scroll still running replaces it on its
// next step.
void ScrollView::setInnerContainerPosition(const Vec2& p) { moveInnerTo(p); }

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::send(EventType type) {
    if (!eventCallback_) return;
    // The handler may release this view or set another callback, so both the view and the function
    // being run are held until it returns.
    RefPtr<ScrollView> self(this);
    auto fn = eventCallback_;
    fn(this, type);
}

bool ScrollView::moveInnerTo(Vec2 p) {
    // Events for the ends are sent on arrival only, by comparing the old and new positions
    // exactly. Staying at an end does not repeat them, and a drag that goes past an end does not
    // count as reaching it. When the position is unchanged nothing is sent.
    Vec2 was = inner_->getPosition();
    if (p == was) return false;
    inner_->setPosition(p);
    send(EventType::ContainerMoved);
    Vec2 lo = minPosition();
    if (scrollsY()) {
        if (p.y == lo.y && was.y != lo.y) send(EventType::ScrollToTop);
        if (p.y == 0 && was.y != 0) send(EventType::ScrollToBottom);
    }
    if (scrollsX()) {
        if (p.x == 0 && was.x != 0) send(EventType::ScrollToLeft);
        if (p.x == lo.x && was.x != lo.x) send(EventType::ScrollToRight);
    }
    return true;
}

// ---- jumps

void ScrollView::jumpToBottom() {
    stopAutoScroll();
    moveInnerTo({inner_->getPositionX(), 0});
}

void ScrollView::jumpToTop() {
    stopAutoScroll();
    moveInnerTo({inner_->getPositionX(), minPosition().y});
}

void ScrollView::jumpToLeft() {
    stopAutoScroll();
    moveInnerTo({0, inner_->getPositionY()});
}

void ScrollView::jumpToRight() {
    stopAutoScroll();
    moveInnerTo({minPosition().x, inner_->getPositionY()});
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    // Zero percent is the top, so the share is inverted: with a lowest y of -200, 25 percent gives
    // -150.
    moveInnerTo({inner_->getPositionX(), minPosition().y * (1 - p)});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    // Zero percent is the left end, at x 0: with a lowest x of -200, 25 percent gives -50.
    moveInnerTo({minPosition().x * p, inner_->getPositionY()});
}

// ---- timed scrolls

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
    // Replaces any scroll under way, starting from where the container is now. The target is
    // limited to the ends here, so callers may pass one beyond them. Zero seconds finishes on the
    // first update that counts.
    autoScrolling_ = true;
    autoFrom_ = inner_->getPosition();
    autoTo_ = clamp(target);
    autoTime_ = std::max(0.f, seconds);
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
    autoFrame_ = Stage::instance().frameIndex();
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    startAutoScroll({inner_->getPositionX(), 0}, seconds, attenuated);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    startAutoScroll({inner_->getPositionX(), minPosition().y}, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    startAutoScroll({inner_->getPositionX(), minPosition().y * (1 - p)}, seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    startAutoScroll({minPosition().x * p, inner_->getPositionY()}, seconds, attenuated);
}

// Leaves the container where it is and sends no AutoscrollEnded.
void ScrollView::stopAutoScroll() { autoScrolling_ = false; }

void ScrollView::update(float dt) {
    // A scroll started during this frame starts moving on the next one.
    if (!autoScrolling_ || Stage::instance().frameIndex() == autoFrame_) return;
    autoElapsed_ += dt;
    // Done within 1e-4 s of the end, as actions are.
    float t = autoTime_ > 0 && autoElapsed_ < autoTime_ - 1e-4f ? autoElapsed_ / autoTime_ : 1.f;
    // The attenuated curve starts fast and slows to a stop: halfway through the time it has
    // covered 0.875 of the way.
    float e = autoAttenuated_ ? 1 - std::pow(1 - t, 3.f) : t;
    Vec2 p = autoFrom_ + (autoTo_ - autoFrom_) * e;
    if (t >= 1) {
        p = autoTo_;
        // Cleared before the move, so that a handler called by moveInnerTo can start a new scroll;
        // that one then keeps running and AutoscrollEnded is not sent.
        autoScrolling_ = false;
    }
    moveInnerTo(p);
    if (!autoScrolling_) send(EventType::AutoscrollEnded);
}

void ScrollView::visit(Renderer& r, const Affine& parentTransform) {
    // The content goes first so that the bar is drawn over it.
    Layout::visit(r, parentTransform);
    if (!isVisible() || !scrollBar_ || scrollBarOpacity_ == 0 || !scrollsY()) return;
    const Size& view = Node::getContentSize();
    float inH = inner_->getContentSize().height;
    if (inH <= view.height || view.height <= 0) return;
    // A thin bar at the right edge: its length is the share shown, its place the share scrolled.
    float len = std::max(20.f, view.height * view.height / inH);
    float lo = minPosition().y;
    // This is 1 at the top and 0 at the bottom. For a view 100 high over 400, the bar is 25 long
    // and sits at y 75 when scrolled to the top.
    float along = lo < 0 ? std::clamp(inner_->getPositionY() / lo, 0.f, 1.f) : 0;
    Affine t = parentTransform * getNodeToParentTransform();
    Affine at;
    at.tx = view.width - 8;
    at.ty = (view.height - len) * along;
    uint8_t a = uint8_t(unsigned(scrollBarOpacity_) * getDisplayedOpacity() / 255);
    r.fillRect(t * at, Size(4, len), Color4B(52, 65, 85, a));
}

// ---- children

void ScrollView::addChild(Node* child) {
    if (!inner_) return Layout::addChild(child);
    inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int localZ) {
    if (!inner_) return Layout::addChild(child, localZ);
    inner_->addChild(child, localZ);
}
void ScrollView::addChild(Node* child, int localZ, int tag) {
    if (!inner_) return Layout::addChild(child, localZ, tag);
    inner_->addChild(child, localZ, tag);
}
void ScrollView::addChild(Node* child, int localZ, const std::string& name) {
    if (!inner_) return Layout::addChild(child, localZ, name);
    inner_->addChild(child, localZ, name);
}
void ScrollView::removeChild(Node* child, bool cleanup) {
    // A child that is not in the container, such as the container itself, is left to Layout.
    if (inner_ && child && child->getParent() == inner_) {
        inner_->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // Empties the container but keeps it, as the rest of the class relies on it.
    if (inner_) inner_->removeAllChildrenWithCleanup(cleanup);
}
Node* ScrollView::getChildByName(const std::string& name) const {
    return inner_ ? inner_->getChildByName(name) : Node::getChildByName(name);
}
Node* ScrollView::getChildByTag(int tag) const {
    return inner_ ? inner_->getChildByTag(tag) : Node::getChildByTag(tag);
}
const std::vector<Node*>& ScrollView::getChildren() const {
    return inner_ ? inner_->getChildren() : Node::getChildren();
}
size_t ScrollView::getChildrenCount() const { return getChildren().size(); }

// ---- dragging

void ScrollView::dragBegin(Touch* t) {
    stopAutoScroll();
    dragging_ = true;
    // The drag belongs to this touch until it ends; dragMove ignores other fingers.
    dragTouch_ = t->getId();
    dragMoved_ = false;
    recent_.clear();
}

void ScrollView::dragMove(Touch* t) {
    if (!dragging_ || t->getId() != dragTouch_) return;
    // Converting both points to the view's own space gives a step in the units of the container's
    // position, even when the view is scaled.
    Vec2 d = convertToNodeSpace(t->getLocation()) - convertToNodeSpace(t->getPreviousLocation());
    if (!scrollsX()) d.x = 0;
    if (!scrollsY()) d.y = 0;
    if (d.x == 0 && d.y == 0) return;
    // ScrollingBegan waits for the first movement along a scrolling axis, and dragEnd sends
    // ScrollingEnded only after it, so a plain tap sends neither.
    if (!dragMoved_) {
        dragMoved_ = true;
        send(EventType::ScrollingBegan);
    }
    Vec2 p = inner_->getPosition() + d;
    if (bounce_) {
        // Past an end the container follows the finger at half speed.
        if (clamp(p) != p) p = inner_->getPosition() + d * 0.5f;
    } else {
        p = clamp(p);
    }
    moveInnerTo(p);
    send(EventType::Scrolling);
    double now = Stage::instance().now();
    // Records the finger's step, not the container's, which may have been halved or stopped at an
    // end.
    recent_.emplace_back(now, d);
    while (!recent_.empty() && recent_.front().first < now - kSpeedWindow) recent_.erase(recent_.begin());
}

void ScrollView::dragEnd() {
    if (!dragging_) return;
    dragging_ = false;
    dragTouch_ = -1;
    if (!dragMoved_) return;
    send(EventType::ScrollingEnded);
    Vec2 p = inner_->getPosition();
    // Bouncing back takes priority over gliding when the container was released past an end.
    if (clamp(p) != p) {
        startAutoScroll(clamp(p), kBounceBackTime, true);
        return;
    }
    if (!inertia_) return;
    Vec2 moved;
    for (auto& r : recent_) moved += r.second;
    Vec2 speed = moved / float(kSpeedWindow);
    if (speed.length() < kMinGlideSpeed) return;
    // The attenuated curve sets off at three times its average speed, so a third of the glide time
    // makes the glide begin at the speed of release. 20 points within the window is 200 per second
    // and glides 40 points.
    startAutoScroll(p + speed * (kGlideTime / 3), kGlideTime, true);
}

bool ScrollView::onTouchBegan(Touch* t) {
    // Already following this touch through a widget inside.
    if (dragging_ && t->getId() == dragTouch_) return false;
    if (!Widget::onTouchBegan(t)) return false;
    dragBegin(t);
    return true;
}

void ScrollView::onTouchMoved(Touch* t) {
    Widget::onTouchMoved(t);
    dragMove(t);
}

void ScrollView::onTouchEnded(Touch* t) {
    Widget::onTouchEnded(t);
    dragEnd();
}

void ScrollView::onTouchCancelled(Touch* t) {
    Widget::onTouchCancelled(t);
    dragEnd();
}

void ScrollView::interceptTouch(Widget* sender, TouchEventType type, Touch* t) {
    switch (type) {
    case TouchEventType::Began:
        // A second touch does not take over a drag already under way.
        if (isTouchEnabled() && isEnabled() && !dragging_) dragBegin(t);
        break;
    case TouchEventType::Moved:
        if (!dragging_ || t->getId() != dragTouch_) break;
        // Past this distance the gesture counts as a scroll, so the widget under the finger gives
        // up its press. The container follows from the first movement, before that point.
        if (t->getLocation().distance(t->getStartLocation()) > kDragStart) sender->cancelPress();
        dragMove(t);
        break;
    case TouchEventType::Ended:
    case TouchEventType::Cancelled:
        if (dragging_ && t->getId() == dragTouch_) dragEnd();
        break;
    }
}

} // namespace eng
