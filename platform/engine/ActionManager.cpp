/*
 * Holds a reference to each running action from add() until compact() drops it. Removal marks an
 * entry dead and cancels its action; the vector is shortened at once when nothing is walking it,
 * otherwise when the outermost walk ends. The counter ticking_ tells the two cases apart, which
 * lets an action's step call clear() or removeAllFromTarget(). The counts in perTarget_ and live_
 * drop as soon as an entry is marked.
 */
#include "ActionManager.h"
#include "Action.h"
#include "Node.h"
#include "Stage.h"
#include <algorithm>

namespace eng {

void ActionManager::add(Action* action, Node* target, bool paused) {
    action->retain();
    action->startWithTarget(target);
    entries_.push_back({action, target, Stage::instance().frameIndex(), false});
    ++perTarget_[target];
    ++live_;
    // The pause belongs to the node, not to this action: it also holds back the actions already
    // running on target.
    if (paused) paused_.insert(target);
}

// Cancels the action but does not call its stop(). Outside a walk compact() runs before this
// returns, so the caller must not use e, or go on iterating entries_, afterwards.
void ActionManager::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    e.action->cancel();
    auto it = perTarget_.find(e.target);
    if (it != perTarget_.end() && --it->second == 0) perTarget_.erase(it);
    --live_;
    needCompact_ = true;
    if (!ticking_) compact();
}

void ActionManager::remove(Action* action) {
    for (auto& e : entries_)
        if (e.action == action && !e.dead) {
            // Leaves the loop at once, since kill() may have erased from the vector being walked.
            kill(e);
            return;
        }
}

void ActionManager::removeAllFromTarget(const Node* target) {
    paused_.erase(target);
    if (!perTarget_.count(target)) return;
    // kill() may compact when not ticking, so collect first.
    ++ticking_;
    for (auto& e : entries_)
        if (e.target == target && !e.dead) kill(e);
    --ticking_;
    if (!ticking_ && needCompact_) compact();
}

void ActionManager::removeByTag(int tag, const Node* target) {
    for (auto& e : entries_)
        if (e.target == target && !e.dead && e.action->getTag() == tag) {
            kill(e);
            return;
        }
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
    for (auto& e : entries_)
        if (e.target == target && !e.dead && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::countForTarget(const Node* target) const {
    auto it = perTarget_.find(target);
    return it == perTarget_.end() ? 0 : it->second;
}

void ActionManager::pauseTarget(const Node* target) { paused_.insert(target); }
void ActionManager::resumeTarget(const Node* target) { paused_.erase(target); }

void ActionManager::tick(float dt, uint64_t frame) {
    ++ticking_;
    // Index loop: actions run from callbacks are appended and wait for the next frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].dead || entries_[i].createdFrame >= frame) continue;
        if (!paused_.empty() && paused_.count(entries_[i].target)) continue;
        Action* a = entries_[i].action;
        a->retain();  // the step may remove its own node and so this action
        a->step(dt);
        Entry& e = entries_[i];  // re-read: the vector may have grown
        // An action killed by its own step gets no stop(); one that ended by itself is stopped
        // while the extra reference still keeps it alive.
        if (!e.dead && a->isDone()) {
            a->stop();
            kill(e);
        }
        a->release();
    }
    --ticking_;
    if (needCompact_) compact();
}

void ActionManager::compact() {
    std::vector<Action*> doomed;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) {
                                      if (e.dead) doomed.push_back(e.action);
                                      return e.dead;
                                  }),
                   entries_.end());
    // Reset before the releases below, which may run destructors that remove further actions and
    // ask for another compaction.
    needCompact_ = false;
    // Released last: an action's destructor may drop the last reference to a node.
    for (Action* a : doomed) a->release();
}

void ActionManager::clear() {
    // Keeps kill() from compacting under this loop. When called from inside a tick, the dead
    // entries stay until that tick ends.
    ++ticking_;
    for (auto& e : entries_) kill(e);
    --ticking_;
    paused_.clear();
    if (!ticking_) compact();
}

} // namespace eng
