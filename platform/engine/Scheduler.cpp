/*
 * Runs callbacks once per frame from two lists, per-frame updates first and timed schedules
 * second. The lists own the timers, and index_ points into them for lookup by target and key.
 * During a tick a removed timer leaves the index at once but is only marked dead, and compact()
 * frees it when the tick is over, so callbacks may add and remove schedules freely. Pausing is
 * kept per target, not per timer.
 */
#include "Scheduler.h"
#include "Stage.h"
#include "Timing.h"
#include <algorithm>

namespace eng {

Scheduler::Timer* Scheduler::find(const void* target, const std::string& key) const {
    auto it = index_.find({target, key});
    return it == index_.end() ? nullptr : it->second;
}

void Scheduler::add(std::unique_ptr<Timer> t) {
    // Lets runList() hold the timer back until a later frame.
    t->createdFrame = Stage::instance().frameIndex();
    index_[{t->target, t->key}] = t.get();
    (t->update ? updates_ : timers_).push_back(std::move(t));
}

void Scheduler::schedule(const void* target, const std::string& key, ScheduleFn fn, float interval,
                         int repeat, float delay, bool paused) {
    // An existing timer keeps its elapsed time and fired count, and `paused` is ignored for it.
    if (Timer* t = find(target, key)) {
        t->fn = std::move(fn);
        t->interval = std::max(0.f, interval);
        t->repeat = repeat;
        t->delay = std::max(0.f, delay);
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.f, delay);
    // This pauses all of the target's timers, and passing false does not resume a paused target.
    if (paused) paused_.insert(target);
    add(std::move(t));
}

void Scheduler::scheduleOnce(const void* target, const std::string& key, ScheduleFn fn, float delay,
                             bool paused) {
    schedule(target, key, std::move(fn), 0, 0, delay, paused);
}

void Scheduler::scheduleUpdate(const void* target, ScheduleFn fn, bool paused) {
    if (Timer* t = find(target, kUpdateKey)) {
        t->fn = std::move(fn);
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = kUpdateKey;
    t->fn = std::move(fn);
    t->update = true;
    if (paused) paused_.insert(target);
    add(std::move(t));
}

void Scheduler::unscheduleUpdate(const void* target) { unschedule(target, kUpdateKey); }

void Scheduler::kill(Timer* t) {
    index_.erase({t->target, t->key});
    t->dead = true;
    needCompact_ = true;
    // During a tick runList() still holds a pointer to a timer, so freeing has to wait.
    if (!ticking_) compact();
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    if (Timer* t = find(target, key)) kill(t);
}

void Scheduler::unscheduleAll(const void* target) {
    // The index sorts by target first, so one target's entries lie side by side.
    auto it = index_.lower_bound({target, std::string()});
    std::vector<Timer*> doomed;
    for (; it != index_.end() && it->first.first == target; ++it) doomed.push_back(it->second);
    // Done in a second pass because kill() erases index entries, which would invalidate the
    // iterator above.
    for (Timer* t : doomed) kill(t);
    paused_.erase(target);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

void Scheduler::pauseTarget(const void* target) { paused_.insert(target); }
void Scheduler::resumeTarget(const void* target) { paused_.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return paused_.count(target) != 0; }

void Scheduler::runList(std::vector<std::unique_ptr<Timer>>& list, double dt, uint64_t frame) {
    // Index loop: callbacks may add timers (they land at the end and wait a frame).
    for (size_t i = 0; i < list.size(); ++i) {
        Timer* t = list[i].get();
        if (t->dead || t->createdFrame >= frame || paused_.count(t->target)) continue;
        if (t->update) {
            t->fn(float(dt));
            continue;
        }
        t->elapsed += dt;
        // Only the first firing waits for the delay. With delay 2 and interval 0.5, the timer is
        // due at 2, then every 0.5 after that.
        double due = (t->fired == 0 && t->delay > 0) ? t->delay : t->interval;
        if (t->elapsed + kTimeEpsilon < due) continue;
        double passed = t->elapsed;
        // Keep the overshoot so that intervals add up, but never more than one interval.
        t->elapsed = t->interval > 0 ? std::clamp(t->elapsed - due, 0.0, t->interval) : 0;
        // With interval 1, firing at 1.25 carries 0.25 over. At 3.5 the carry is capped at 1, so
        // the timer fires again in the next frame; one frame never fires it twice.
        ++t->fired;
        bool last = t->repeat != kForever && t->fired > t->repeat;
        // Killed before the callback runs, so that the callback can schedule the same key afresh.
        if (last) kill(t);
        // Copy: the callback may reschedule or unschedule this very timer.
        ScheduleFn fn = t->fn;
        fn(float(passed));
    }
}

void Scheduler::tick(float dt, uint64_t frame) {
    currentFrame_ = frame;
    ++ticking_;
    runList(updates_, dt, frame);
    runList(timers_, dt, frame);
    --ticking_;
    if (!ticking_ && needCompact_) compact();
}

void Scheduler::compact() {
    auto dead = [](const std::unique_ptr<Timer>& t) { return t->dead; };
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), dead), updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), dead), timers_.end());
    needCompact_ = false;
}

void Scheduler::clear() {
    index_.clear();
    paused_.clear();
    for (auto& t : updates_) t->dead = true;
    for (auto& t : timers_) t->dead = true;
    if (!ticking_) {
        updates_.clear();
        timers_.clear();
    } else {
        // The timers are already marked dead, so the running tick skips them and frees them at its
        // end.
        needCompact_ = true;
    }
}

size_t Scheduler::count() const { return index_.size(); }

} // namespace eng
