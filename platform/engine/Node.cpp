/*
 * Keeps the scene tree: ownership of children, their drawing order, enter and exit, transforms,
 * and the actions and schedules tied to each node. A parent retains a child in addChild and gives
 * that reference back through detachChild or its own destructor. children_ stays sorted by local z
 * because insertions go through insertChild, and visit relies on that order. The running_ flag
 * decides whether new actions and schedules start paused; onEnter and onExit flip it and resume or
 * pause what is already registered. Callbacks may change the tree, so the loops that call them
 * work on copies or on lists already detached.
 */
#include "Node.h"
#include "Action.h"
#include "ActionManager.h"
#include "Input.h"
#include "Log.h"
#include "Notifications.h"
#include "Renderer.h"
#include "Stage.h"
#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Counts from 1, so the initial arrival_ of 0 belongs to a node that was never inserted.
uint64_t nextArrival() {
    static uint64_t n = 0;
    return ++n;
}
Scheduler& sched() { return Stage::instance().getScheduler(); }
ActionManager& actions() { return Stage::instance().getActionManager(); }
} // namespace

Node::Node() = default;

// These services know the node by its raw pointer, and the scheduled update captures it too, so
// its registrations go before the memory does. Children lose their parent_ before the release
// because another holder may keep them alive, and they would then point at a destroyed parent.
Node::~Node() {
    actions().removeAllFromTarget(this);
    sched().unscheduleAll(this);
    Notifications::instance().removeAllObservers(this);
    Input::instance().removeListenersFor(this);
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
}

Node* Node::create() { return makeRef<Node>(); }

// ---- tree

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

// The other overloads end here through the virtual call, so a subclass that overrides this one
// sees their adds too. A child that has a parent must be removed from it first; it is not moved.
void Node::addChild(Node* child, int localZ) {
    if (!child) {
        log("node: addChild with a null child ignored");
        return;
    }
    if (child->parent_) {
        log("node: child '%s' already has a parent; addChild ignored", child->name_.c_str());
        return;
    }
    if (child == this) return;
    child->retain();
    child->parent_ = this;
    insertChild(child, localZ);
    // Comes last, so onEnter already finds the parent and the child's place among its siblings.
    // Under a parent that is not running, the child waits for the parent's own onEnter.
    if (running_) child->onEnter();
}

void Node::addChild(Node* child, int localZ, int tag) {
    // Set before the add, so the child's onEnter can already read its tag.
    if (child) child->tag_ = tag;
    addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (child) child->name_ = name;
    addChild(child, localZ);
}

// Expects a child that is not in children_ at the moment. With siblings at z -1, 0, 0, 2, a new
// child at z 0 goes to index 3, between the second 0 and the 2.
void Node::insertChild(Node* child, int localZ) {
    child->localZ_ = localZ;
    child->arrival_ = nextArrival();
    // After every child with the same or a lower z: stable drawing order.
    auto it = std::upper_bound(children_.begin(), children_.end(), localZ,
                               [](int z, const Node* n) { return z < n->localZ_; });
    children_.insert(it, child);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// The caller has already taken the child out of children_. onExit and cleanup run while parent_ is
// still set, so overrides can reach the parent. Without cleanup, a running child's actions and
// schedules stay registered but paused by onExit, and go on when it enters again.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // Deferred: the child may be the one whose callback is running right now.
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Erased before the callbacks run: if the child's onExit calls removeFromParent, the search
    // finds nothing and the reference is not given back twice.
    children_.erase(it);
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // children_ is empty before the first callback, so a child added by an onExit lands in the new
    // list and is kept.
    old.swap(children_);
    for (Node* c : old) detachChild(c, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Neither the reference count nor the running state changes. The child goes behind its siblings of
// equal z, even when its own z stays the same, so this also brings it to the front of its layer.
void Node::reorderChild(Node* child, int localZ) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    insertChild(child, localZ);
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        // With no list to sort, the value is just stored; addChild without a z uses it later.
        localZ_ = z;
    }
}

// ---- lifecycle

void Node::onEnter() {
    // Set before the children are entered, so a child added during the loop enters at once through
    // addChild; the !running_ test below keeps such a child from entering twice.
    running_ = true;
    resume();
    // Copy: an onEnter may add or remove siblings.
    auto kids = children_;
    // A sibling removed in the meantime can still be read here, since its reference waits in the
    // release pool; the parent_ test then skips it.
    for (Node* c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added by one of their callbacks does not enter
    // a tree that is leaving.
    running_ = false;
    auto kids = children_;
    for (Node* c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* c : children_) c->cleanup();
}

// ---- properties

void Node::setPosition(const Vec2& p) { position_ = p; }
void Node::setAnchorPoint(const Vec2& a) { anchor_ = a; }
void Node::setContentSize(const Size& s) { size_ = s; }

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// The parent's flag decides, not the node's own, and the recursion stops at the first parent that
// does not cascade. Opacity 128 under a cascading parent shown at 128 gives 128 * 128 / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_)
        return uint8_t(unsigned(opacity_) * parent_->getDisplayedOpacity() / 255);
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        return {uint8_t(color_.r * p.r / 255), uint8_t(color_.g * p.g / 255), uint8_t(color_.b * p.b / 255)};
    }
    return color_;
}

// ---- space conversion

Affine Node::getNodeToParentTransform() const {
    Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = position_;
    if (ignoreAnchor_) pos += ap;
    float rad = -rotation_ * float(M_PI) / 180.f;  // clockwise degrees
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // Pivot about the anchor: translate(pos) * R * S * translate(-ap)
    t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, from the nearest up to the root, so a point passes
    // through the innermost transform first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

// Uses only this node's content size; children that reach beyond it do not widen the box.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

// ---- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument is true while the node is not running; resume() in onEnter then lets the
    // action go.
    actions().add(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions().removeAllFromTarget(this); }
void Node::stopAction(Action* action) { actions().remove(action); }
void Node::stopActionByTag(int tag) { actions().removeByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions().countForTarget(this); }

// ---- schedules

void Node::scheduleUpdate() {
    // The lambda holds a bare this without a reference; the destructor's unscheduleAll keeps it
    // from outliving the node.
    sched().scheduleUpdate(this, [this](float dt) { update(dt); }, !running_);
}
void Node::unscheduleUpdate() { sched().unscheduleUpdate(this); }

void Node::schedule(ScheduleFn fn, float interval, const std::string& key) {
    sched().schedule(this, key, std::move(fn), interval, Scheduler::kForever, 0, !running_);
}

void Node::schedule(ScheduleFn fn, float interval, int repeat, float delay, const std::string& key) {
    sched().schedule(this, key, std::move(fn), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(ScheduleFn fn, float delay, const std::string& key) {
    sched().scheduleOnce(this, key, std::move(fn), delay, !running_);
}

void Node::unschedule(const std::string& key) { sched().unschedule(this, key); }
void Node::unscheduleAllCallbacks() { sched().unscheduleAll(this); }
bool Node::isScheduled(const std::string& key) const { return sched().isScheduled(this, key); }

void Node::pause() {
    sched().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resume() {
    sched().resumeTarget(this);
    actions().resumeTarget(this);
}

// ---- drawing

void Node::visit(Renderer& r, const Affine& parentTransform) {
    if (!visible_) return;
    Affine t = parentTransform * getNodeToParentTransform();
    size_t i = 0;
    // Works only because children_ is sorted: the loop stops at the first z that is not negative,
    // and the second loop goes on from there. Children at -1, 0 and 3 give the order -1, this
    // node, 0, 3.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(r, t);
    draw(r, t);
    for (; i < children_.size(); ++i) children_[i]->visit(r, t);
}

} // namespace eng
