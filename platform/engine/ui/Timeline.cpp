/*
 * Turns elapsed time into a frame position, sets node properties from key-framed tracks and fires
 * named events. play() fixes the range and resets the clock; each step() then adds its time,
 * applies the tracks and fires the events passed since the previous step. elapsed_ counts seconds
 * from the start of the range, and fired_ is the last frame whose events have been handled, so a
 * long step skips none within the range.
 */
#include "Timeline.h"
#include "LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include <algorithm>
#include <cmath>

namespace eng {

Timeline* Timeline::create(int frameCount, float fps) {
    auto* t = new Timeline();
    t->frames_ = std::max(0, frameCount);
    t->fps_ = fps > 0 ? fps : 60;
    t->autorelease();
    return t;
}

void Timeline::addAnimation(const std::string& name, int from, int to) { animations_[name] = {from, to}; }

void Timeline::addFrameEvent(int frame, const std::string& name) { events_.emplace(frame, name); }

void Timeline::addTrack(Track track) {
    // applyTracks() stops at the first key at or past the frame, so it depends on this order.
    std::sort(track.keys.begin(), track.keys.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
    tracks_.push_back(std::move(track));
}

void Timeline::play(int from, int to, bool loop) {
    int last = std::max(0, frames_);
    from_ = std::clamp(from, 0, last);
    to_ = std::clamp(to, from_, last);
    // A range of one frame does not loop: its span would be 0, so every step would restart it and
    // the last-frame callback would not be reached.
    loop_ = loop && to_ > from_;
    current_ = from_;
    // One before the start, so that events on the first frame fire too.
    fired_ = from_ - 1;
    elapsed_ = 0;
    playing_ = true;
}

bool Timeline::play(const std::string& animation, bool loop) {
    auto it = animations_.find(animation);
    if (it == animations_.end()) {
        log("timeline: no animation named '%s'", animation.c_str());
        return false;
    }
    play(it->second.first, it->second.second, loop);
    return true;
}

// Events on the frame shown are not fired.
void Timeline::gotoFrameAndPause(int frame) {
    current_ = std::clamp(frame, 0, std::max(0, frames_));
    playing_ = false;
    if (target_) applyTracks(float(current_));
}

// The range excludes `after` and includes `upTo`: with 3 and 6, events on frames 4, 5 and 6 fire,
// in frame order.
bool Timeline::fire(int after, int upTo) {
    if (events_.empty() || upTo <= after) return true;
    // Copy: a callback may add events or replay the timeline.
    std::vector<std::pair<int, std::string>> due;
    for (auto it = events_.upper_bound(after); it != events_.end() && it->first <= upTo; ++it) due.push_back(*it);
    for (auto& [frame, name] : due) {
        if (onEvent_) {
            auto fn = onEvent_;
            fn(name, frame);
        }
        if (isCancelled() || !target_) return false;
    }
    return true;
}

void Timeline::step(float dt) {
    if (!playing_ || !target_) return;
    elapsed_ += dt;
    // Frames reached, within a small allowance for the sum of frame steps.
    double exact = from_ + elapsed_ * fps_;
    int frame = int(std::floor(exact + 1e-3));
    if (frame < to_) {
        current_ = frame;
        applyTracks(float(exact));
        int after = fired_;
        // Stored before the callbacks run, so a play() called from one of them keeps the fired_ it
        // sets.
        fired_ = frame;
        fire(after, frame);
        return;
    }
    current_ = to_;
    applyTracks(float(to_));
    int after = fired_;
    fired_ = to_;
    if (!fire(after, to_)) return;
    if (loop_) {
        // Carry the time past the end into the next round.
        double span = double(to_ - from_) / fps_;
        // For frames 0 to 30 at 60 fps the span is 0.5 s, so an elapsed time of 0.52 s leaves 0.02
        // s. One step closes at most one round; a longer surplus is worked off in later steps.
        elapsed_ = std::max(0.0, elapsed_ - span);
        fired_ = from_ - 1;
        current_ = from_;
        return;
    }
    // Cleared before the callback, so that it can start another range.
    playing_ = false;
    if (onLastFrame_) {
        auto fn = onLastFrame_;
        fn();
    }
}

namespace {
float lerp(float a, float b, float t) { return a + (b - a) * t; }
} // namespace

void Timeline::applyTracks(float frame) {
    for (auto& tr : tracks_) {
        if (tr.keys.empty()) continue;
        Node* n = tr.node.empty() ? target_ : LayoutLoader::seekByName(target_, tr.node);
        if (!n) continue;
        // The keys around the frame; before the first and after the last the end keys hold.
        const Key* lo = &tr.keys.front();
        const Key* hi = lo;
        for (auto& k : tr.keys) {
            if (k.frame <= frame) lo = &k;
            if (k.frame >= frame) {
                hi = &k;
                break;
            }
            hi = &k;
        }
        // With keys at frames 10 and 20 valued 0 and 100, frame 15 gives t = 0.5 and a value of
        // 50. On a key, or outside the keys, lo and hi are the same key and t is 0.
        float t = hi->frame > lo->frame ? (frame - lo->frame) / float(hi->frame - lo->frame) : 0;
        t = std::clamp(t, 0.f, 1.f);
        float a = lerp(lo->a, hi->a, t), b = lerp(lo->b, hi->b, t);
        switch (tr.property) {
        case Property::Position: n->setPosition(a, b); break;
        case Property::Scale: n->setScale(a, b); break;
        case Property::Rotation: n->setRotation(a); break;
        case Property::Opacity: n->setOpacity(uint8_t(std::clamp(a, 0.f, 255.f))); break;
        // Not blended: the value of the key already reached holds until the next one.
        case Property::Visible: n->setVisible(lo->a != 0); break;
        }
    }
}

} // namespace eng
