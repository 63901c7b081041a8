/*
 * Plays animations as clocks only: tracks advance in time, report completions and move on to
 * queued entries, while draw() shows the atlas page as a still picture. update() scales the frame
 * time and passes it to advance() for each track, which reports through complete() before it
 * switches entries. Listeners run in the middle of this and may replace or clear tracks, so a
 * track is looked up again after each report, and the entry's serial shows whether it is still the
 * same one.
 */
#include "SkeletonNode.h"
#include "Log.h"
#include "Renderer.h"
#include "Stage.h"
#include "Timing.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {
// A frame so long that it would finish thousands of rounds reports only this many.
constexpr int kMaxRoundsPerFrame = 100;
} // namespace

SkeletonNode* SkeletonNode::create(SkeletonData* data) {
    // Later methods use data_ without a null check, so null is turned away here.
    if (!data) {
        log("skeleton: no skeleton data; nothing is shown");
        return nullptr;
    }
    auto* node = makeRef<SkeletonNode>();
    if (node) node->data_ = data;
    return node;
}

SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile) {
    return create(SkeletonData::load(atlasFile, jsonFile));
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    // Removing with cleanup drops the update; coming back brings it again.
    scheduleUpdate();
}

bool SkeletonNode::makeEntry(const std::string& name, bool loop, Entry& out) const {
    auto length = data_->getAnimationLength(name);
    if (!length) {
        log("skeleton: %s has no animation '%s'", data_->getJsonFile().c_str(), name.c_str());
        return false;
    }
    out = Entry{};
    out.name = name;
    out.loop = loop;
    out.length = *length;
    out.createdFrame = Stage::instance().frameIndex();
    return true;
}

bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    Entry e;
    // Checked before the track is touched, so an unknown name leaves the current animation
    // playing.
    if (!makeEntry(name, loop, e)) return false;
    e.serial = nextSerial_++;
    Track& t = tracks_[track];
    // Whatever was queued or playing is dropped without a completion report.
    t.queue.clear();
    t.current = std::move(e);
    t.hasCurrent = true;
    t.idle = 0;
    return true;
}

bool SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    Entry e;
    if (!makeEntry(name, loop, e)) return false;
    e.serial = nextSerial_++;
    Track& t = tracks_[track];
    const Entry* last = !t.queue.empty() ? &t.queue.back() : (t.hasCurrent ? &t.current : nullptr);
    if (!last) {
        if (delay <= 0) {
            t.current = std::move(e);
            t.hasCurrent = true;
            t.idle = 0;
            return true;
        }
        // With nothing to follow, the entry waits in the queue while advance() counts the track's
        // idle time.
        e.delay = delay;
        t.idle = 0;
    } else {
        // The delay is measured on the previous entry's clock. After an entry of length 2, a delay
        // of 3 switches at 3, a delay of 0 at 2, and -0.5 at 1.5.
        e.delay = delay > 0 ? double(delay) : std::max(0.0, last->length + delay);
    }
    t.queue.push_back(std::move(e));
    return true;
}

void SkeletonNode::clearTrack(int track) { tracks_.erase(track); }
void SkeletonNode::clearTracks() { tracks_.clear(); }

std::string SkeletonNode::getCurrentAnimation(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.hasCurrent ? it->second.current.name : std::string();
}

float SkeletonNode::getTrackTime(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.hasCurrent ? float(it->second.current.time) : 0.f;
}

void SkeletonNode::setMix(const std::string& from, const std::string& to, float seconds) {
    mixes_[{from, to}] = seconds;
}

float SkeletonNode::getMix(const std::string& from, const std::string& to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? 0.f : it->second;
}

// Reports `times` completions of `e`; false when a listener replaced or cleared the track.
bool SkeletonNode::complete(int index, const Entry& e, int times) {
    // Copied up front so that nothing depends on `e` once a listener has run.
    const uint64_t serial = e.serial;
    const std::string name = e.name;
    for (int i = 0; i < times; ++i) {
        if (onComplete_) {
            CompleteListener fn = onComplete_;  // the listener may replace itself
            fn(index, name);
        }
        // The serial is compared, not the name, since a listener may start the same animation
        // again.
        auto it = tracks_.find(index);
        if (it == tracks_.end() || !it->second.hasCurrent || it->second.current.serial != serial) return false;
    }
    return true;
}

void SkeletonNode::advance(int index, double dt) {
    const uint64_t frame = Stage::instance().frameIndex();
    // One frame can pass through several short entries, so the loop hands on the leftover time;
    // the guard bounds it. A negative step changes nothing.
    for (int guard = 0; guard < 1000 && dt >= 0; ++guard) {
        auto it = tracks_.find(index);
        if (it == tracks_.end()) return;
        Track& t = it->second;

        if (!t.hasCurrent) {
            if (t.queue.empty()) return;
            // A delayed first entry on an empty track.
            t.idle += dt;
            Entry& next = t.queue.front();
            if (next.createdFrame == frame || t.idle + kTimeEpsilon < next.delay) return;
            // The overshoot goes to the new entry: with delay 1 and idle time 1.2 it starts with
            // 0.2 s to play.
            double over = std::max(0.0, t.idle - next.delay);
            t.current = std::move(next);
            t.queue.pop_front();
            t.hasCurrent = true;
            t.current.time = 0;
            t.idle = 0;
            dt = over;
            continue;
        }

        Entry& cur = t.current;
        // What was set during this frame first moves in the next one.
        if (cur.createdFrame == frame) return;
        const double t0 = cur.time;
        double t1 = t0 + dt;
        bool switching = !t.queue.empty() && t1 + kTimeEpsilon >= t.queue.front().delay &&
                         t.queue.front().createdFrame != frame;
        // Time stops at the switch point: from 0.9 with a step of 0.3 and a delay of 1, it ends at
        // 1 and leaves 0.2. If that point has already passed, the switch happens at t0, so time
        // never runs back.
        double end = switching ? std::max(t0, t.queue.front().delay) : t1;

        int rounds = 0;
        // Handled apart to avoid dividing by zero; such an entry completes once, even when
        // looping.
        if (cur.length <= 0) {
            rounds = cur.completed ? 0 : 1;
        } else if (cur.loop) {
            // Counts the loop ends crossed: with length 2, going from 1.5 to 4.5 gives 2 - 0 = 2
            // rounds.
            double before = std::floor((t0 + kTimeEpsilon) / cur.length);
            double after = std::floor((end + kTimeEpsilon) / cur.length);
            rounds = int(std::min(after - before, double(kMaxRoundsPerFrame)));
        } else if (!cur.completed && end + kTimeEpsilon >= cur.length) {
            rounds = 1;
        }
        // Runs on past the length even without looping, so that a longer queued delay can be
        // reached. Stored before the report because a listener may erase the track that `cur`
        // lives in.
        cur.time = end;
        if (rounds > 0) {
            cur.completed = true;
            Entry copy = cur;
            if (!complete(index, copy, rounds)) return;
        }
        if (!switching) return;

        // `t` may be dangling after the listeners, so the track is fetched anew.
        auto again = tracks_.find(index);
        if (again == tracks_.end() || again->second.queue.empty()) return;
        Track& tr = again->second;
        double over = std::max(0.0, t1 - end);
        tr.current = std::move(tr.queue.front());
        tr.queue.pop_front();
        tr.current.time = 0;
        tr.hasCurrent = true;
        dt = over;
        // With no time left the new entry waits for the next frame, except one without length,
        // which completes right away.
        if (dt <= 0 && !(tr.current.length <= 0)) return;
    }
}

void SkeletonNode::update(float dt) {
    double step = double(dt) * timeScale_;
    // Listeners may add or erase tracks, which would upset a loop over tracks_ itself.
    std::vector<int> indices;
    for (auto& [index, track] : tracks_) indices.push_back(index);
    for (int index : indices) advance(index, step);
}

Vec2 SkeletonNode::getBonePosition(const std::string& bone) const {
    auto p = data_->getBonePosition(bone);
    return p ? *p : Vec2();
}

Rect SkeletonNode::getBoundingBox() const { return getNodeToParentTransform().applyRect(data_->getBounds()); }

void SkeletonNode::draw(Renderer& r, const Affine& transform) {
    const Rect& b = data_->getBounds();
    if (data_->getTextureName().empty() || b.size.width <= 0 || b.size.height <= 0) return;
    // Shifts the picture to the bounds' corner, so that the skeleton's origin stays on the node's.
    Affine at = transform * Affine{1, 0, 0, 1, b.origin.x, b.origin.y};
    r.drawImage(at, data_->getTextureName(), b.size, getDisplayedColor(), getDisplayedOpacity());
}

} // namespace eng
