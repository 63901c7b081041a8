/*
 * Queues touch, key and text events into the stage's input phase and hands them to listeners when
 * the stage runs the queued calls. The start of a touch asks the listeners in an order worked out
 * from the current scene; those that accept go into claimed_, and only they hear the moves and the
 * end. Keys other than Back go to a reachable text focus first, the rest to key listeners by
 * drawing order. Removal clears a listener's registered_ flag before dropping it, so a dispatch
 * walking its own copy of a list skips it.
 */
#include "Input.h"
#include "Log.h"
#include "Node.h"
#include "Scene.h"
#include "Stage.h"
#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace eng {

Input& Input::instance() {
    // Never destroyed: nodes may unregister while the program exits.
    static Input* in = new Input();
    return *in;
}

// ---- events

void Input::touchBegan(float x, float y) {
    // The point is captured by value because the call runs later, when x and y are gone.
    Stage::instance().postInput([p = Vec2(x, y)] { instance().dispatchBegan(p); });
}
void Input::touchMoved(float x, float y) {
    Stage::instance().postInput([p = Vec2(x, y)] { instance().dispatchMoved(p); });
}
void Input::touchEnded(float x, float y) {
    Stage::instance().postInput([p = Vec2(x, y)] { instance().dispatchEnded(p, false); });
}
void Input::touchCancelled(float x, float y) {
    Stage::instance().postInput([p = Vec2(x, y)] { instance().dispatchEnded(p, true); });
}
void Input::keyReleased(KeyCode key) {
    Stage::instance().postInput([key] { instance().dispatchKey(key); });
}
void Input::textInput(const std::string& text) {
    // Captured as a copy: the caller's string may no longer exist when the queued call runs.
    Stage::instance().postInput([text] { instance().dispatchText(text); });
}

// ---- listeners

void Input::addTouchListener(TouchListener* listener, Node* node) {
    // A listener belongs to one node or one priority at a time, so it must be removed before it
    // can be added elsewhere.
    if (!listener || !node || listener->registered_) {
        log("input: touch listener not added (null, or already registered)");
        return;
    }
    // A plain pointer that does not keep the node alive: removeListenersFor must run before the
    // node is gone, or dispatch would follow a dangling pointer.
    listener->node_ = node;
    listener->registered_ = true;
    touchListeners_.emplace_back(listener);
}

void Input::addTouchListener(TouchListener* listener, int fixedPriority) {
    if (!listener || listener->registered_) {
        log("input: touch listener not added (null, or already registered)");
        return;
    }
    // A null node marks a fixed-priority listener: touchOrder then sorts it by priority_ and
    // active() asks nothing about the scene.
    listener->node_ = nullptr;
    listener->priority_ = fixedPriority;
    listener->registered_ = true;
    touchListeners_.emplace_back(listener);
}

void Input::addKeyListener(KeyListener* listener, Node* node) {
    if (!listener || !node || listener->registered_) {
        log("input: key listener not added (null, or already registered)");
        return;
    }
    listener->node_ = node;
    listener->registered_ = true;
    keyListeners_.emplace_back(listener);
}

void Input::removeListener(Ref* listener) {
    if (!listener) return;
    for (auto& l : touchListeners_)
        if (l.get() == listener) l->registered_ = false;
    for (auto& l : keyListeners_)
        if (l.get() == listener) l->registered_ = false;
    purge();
}

void Input::removeListenersFor(const Node* node) {
    if (!node) return;
    for (auto& l : touchListeners_)
        if (l->node_ == node) {
            // The flag goes together with the node: a null node_ alone would make a dispatch that
            // still holds this listener take it for a fixed-priority one.
            l->registered_ = false;
            l->node_ = nullptr;
        }
    for (auto& l : keyListeners_)
        if (l->node_ == node) {
            l->registered_ = false;
            l->node_ = nullptr;
        }
    // The focus owner is a plain pointer too, so it must not outlive the node.
    if (focus_ == node) clearTextFocus(node);
    purge();
}

size_t Input::listenerCount() const {
    size_t n = 0;
    // Each flag adds 0 or 1. Disabled listeners are counted as well.
    for (auto& l : touchListeners_) n += l->registered_;
    for (auto& l : keyListeners_) n += l->registered_;
    return n;
}

bool Input::hasTouchListener(const Node* node) const {
    // Without the test for null, a null node would match the fixed-priority listeners.
    for (auto& l : touchListeners_)
        if (node && l->node_ == node && l->registered_ && l->enabled_) return true;
    return false;
}

namespace {
// Moves the unregistered listeners of `list` into `gone`.
template <class L> void takeDead(std::vector<RefPtr<L>>& list, std::vector<RefPtr<L>>& gone) {
    // Stable, so the remaining listeners keep their order of registration, which breaks ties in
    // touchOrder and dispatchKey.
    auto live = std::stable_partition(list.begin(), list.end(), [](const RefPtr<L>& l) { return l->isRegistered(); });
    std::move(live, list.end(), std::back_inserter(gone));
    list.erase(live, list.end());
}
} // namespace

void Input::purge() {
    // Dispatch walks copies of these lists, so dropping entries here is safe.
    // A listener's handlers may hold nodes, whose destruction comes back here:
    // the dropped listeners are released only once the lists are whole again.
    std::vector<RefPtr<TouchListener>> goneT;
    std::vector<RefPtr<KeyListener>> goneK;
    takeDead(touchListeners_, goneT);
    takeDead(keyListeners_, goneK);
    // A removed listener also loses the touch it had claimed. It may then be in goneT twice, which
    // only means two references to release.
    takeDead(claimed_, goneT);
}

void Input::setTextFocus(Node* owner, TextFn onText, KeyFn onKey) {
    focus_ = owner;
    focusText_ = std::move(onText);
    focusKey_ = std::move(onKey);
}

void Input::clearTextFocus(const Node* owner) {
    // A field that has already lost the focus to another may still call this without taking it
    // from the new owner.
    if (focus_ != owner) return;
    focus_ = nullptr;
    focusText_ = nullptr;
    focusKey_ = nullptr;
}

void Input::reset() {
    // Others may still hold these listeners. With the flag cleared a running dispatch skips them,
    // and they can be added again later.
    for (auto& l : touchListeners_) l->registered_ = false;
    for (auto& l : keyListeners_) l->registered_ = false;
    touchListeners_.clear();
    keyListeners_.clear();
    claimed_.clear();
    down_ = false;
    focus_ = nullptr;
    focusText_ = nullptr;
    focusKey_ = nullptr;
}

// ---- dispatch

bool Input::nodeReachable(const Node* n) {
    if (!n || !n->isRunning() || !n->isVisibleInTree()) return false;
    // Running and visible, and under the scene being shown.
    const Node* top = n;
    while (top->getParent()) top = top->getParent();
    // With no running scene this is false, since top is never null here.
    return top == Stage::instance().getRunningScene();
}

bool Input::active(const TouchListener* l) {
    if (!l->registered_ || !l->enabled_) return false;
    return !l->node_ || nodeReachable(l->node_);
}

namespace {
// Numbers the nodes in drawing order (the order Node::visit draws them), skipping
// invisible subtrees, so that a higher number is drawn later, on top.
void numberNodes(const Node* n, int& next, std::unordered_map<const Node*, int>& order) {
    if (!n->isVisible()) return;
    const auto& kids = n->getChildren();
    size_t i = 0;
    // Children with a negative z order are drawn behind their parent and so numbered before it:
    // with children at -1, 0 and 2 the node gets 1 and they get 0, 2 and 3. The loop stops at the
    // first child of zero or above, so the children must already be sorted by z order.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberNodes(kids[i], next, order);
    order[n] = next++;
    for (; i < kids.size(); ++i) numberNodes(kids[i], next, order);
}
} // namespace

// Worked out anew for each touch, as the tree may have changed. The result holds its own
// references, so handlers may remove listeners while the caller walks it.
std::vector<RefPtr<TouchListener>> Input::touchOrder() const {
    std::unordered_map<const Node*, int> order;
    int next = 0;
    // Without a running scene the map stays empty and only fixed-priority listeners are returned.
    if (const Node* scene = Stage::instance().getRunningScene()) numberNodes(scene, next, order);

    struct Item {
        int group;   // 0 fixed below zero, 1 node, 2 fixed from zero
        int key;     // fixed priority, or minus the drawing number
        size_t added;
        RefPtr<TouchListener> l;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < touchListeners_.size(); ++i) {
        const auto& l = touchListeners_[i];
        if (!l->registered_) continue;
        if (l->node_) {
            auto it = order.find(l->node_);
            if (it == order.end()) continue;
            // Negated so that the ascending sort puts the topmost node first: drawing numbers 0, 4
            // and 9 become 0, -4 and -9, and 9 is asked first.
            items.push_back({1, -it->second, i, l});
        } else {
            items.push_back({l->priority_ < 0 ? 0 : 2, l->priority_, i, l});
        }
    }
    // std::sort is not stable; comparing `added` last keeps listeners with equal keys in order of
    // registration.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.key != b.key) return a.key < b.key;
        return a.added < b.added;
    });
    std::vector<RefPtr<TouchListener>> out;
    out.reserve(items.size());
    for (auto& it : items) out.push_back(it.l);
    return out;
}

void Input::dispatchBegan(Vec2 p) {
    // The old claimants must hear their cancel, at the last known place, before touch_ is
    // overwritten.
    if (down_) dispatchEnded(touch_.getLocation(), true);
    touch_.begin(++nextTouchId_, p);
    down_ = true;
    claimed_.clear();
    for (auto& l : touchOrder()) {
        // Asked in turn; an earlier handler may have hidden or removed this one.
        if (!active(l.get()) || !l->onTouchBegan) continue;
        // A listener that declines stops nothing, even if it is set to swallow: the next one is
        // still asked.
        if (!l->onTouchBegan(&touch_)) continue;
        claimed_.push_back(l);
        if (l->swallow_) break;
    }
}

void Input::dispatchMoved(Vec2 p) {
    if (!down_) return;
    touch_.moveTo(p);
    // A handler may remove listeners, and purge would then erase from claimed_ in the middle of
    // the loop; hence the copy.
    auto claimants = claimed_;
    for (auto& l : claimants)
        if (active(l.get()) && l->onTouchMoved) l->onTouchMoved(&touch_);
}

void Input::dispatchEnded(Vec2 p, bool cancelled) {
    if (!down_) return;
    touch_.moveTo(p);
    // The touch is over before any handler runs: handlers see isTouchDown() as false and claimed_
    // as empty.
    down_ = false;
    std::vector<RefPtr<TouchListener>> claimants;
    claimants.swap(claimed_);
    for (auto& l : claimants) {
        if (!active(l.get())) continue;
        auto& fn = cancelled ? l->onTouchCancelled : l->onTouchEnded;
        if (fn) fn(&touch_);
    }
}

void Input::dispatchKey(KeyCode key) {
    // Back passes the focus by. Any other key stops at a reachable focus, even one without a key
    // handler; an unreachable owner loses the focus and the key goes on to the listeners.
    if (focus_ && key != KeyCode::Back) {
        if (nodeReachable(focus_)) {
            if (focusKey_) {
                // Called through a copy: the handler may clear or move the focus, which would
                // destroy the stored function while it runs.
                auto fn = focusKey_;
                fn(key);
            }
            return;
        }
        clearTextFocus(focus_);
    }
    std::unordered_map<const Node*, int> order;
    int next = 0;
    if (const Node* scene = Stage::instance().getRunningScene()) numberNodes(scene, next, order);
    std::vector<std::pair<int, RefPtr<KeyListener>>> items;
    for (auto& l : keyListeners_) {
        if (!l->registered_) continue;
        auto it = order.find(l->node_);
        if (it != order.end()) items.emplace_back(-it->second, l);
    }
    std::stable_sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [k, l] : items) {
        // Nothing swallows a key, so the loop goes through all listeners and checks each again, as
        // an earlier handler may have removed, disabled or hidden it.
        if (!l->registered_ || !l->enabled_ || !nodeReachable(l->node_) || !l->onKeyReleased) continue;
        l->onKeyReleased(key);
    }
}

void Input::dispatchText(const std::string& text) {
    if (!focus_) return;
    if (!nodeReachable(focus_)) {
        // Typed text has no other receiver, so it is dropped along with the focus.
        clearTextFocus(focus_);
        return;
    }
    if (focusText_) {
        auto fn = focusText_;
        fn(text);
    }
}

} // namespace eng
