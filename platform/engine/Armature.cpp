/*
 * Plays an armature's animations purely as a clock: no pose is computed, and draw shows the same
 * image whether it plays or not. create copies the image and animations out of ArmatureCache, so
 * file sets must be added before it is called, and clearing the cache later does not affect the
 * node. start() resets the run, update() turns elapsed time into finished rounds and reports each
 * to the listener.
 */
#include "Armature.h"
#include "Log.h"
#include "Renderer.h"
#include "Stage.h"
#include "Timing.h"
#include <cmath>

namespace eng {

namespace {
// Limits the listener calls in one frame: a 5 s step over a loop of 1/60 s is about 300 rounds, of
// which 100 are reported.
constexpr int kMaxRoundsPerFrame = 100;
} // namespace

Armature* Armature::create(const std::string& name) {
    auto* a = makeRef<Armature>();
    if (!a) return nullptr;
    a->armatureName_ = name;
    if (const ArmatureCache::Armature* data = ArmatureCache::instance().find(name)) {
        a->known_ = true;
        a->image_ = data->image;
        a->animations_ = data->animations;
    } else {
        log("armature: unknown armature '%s'; it plays nothing", name.c_str());
    }
    return a;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

std::vector<std::string> Armature::getAnimationNames() const {
    std::vector<std::string> names;
    for (auto& a : animations_) names.push_back(a.name);
    return names;
}

bool Armature::start(const ArmatureCache::Animation& anim, Loop loop) {
    current_ = anim.name;
    length_ = anim.length;
    loop_ = loop == Loop::AsExported ? anim.loop : loop == Loop::Forever;
    time_ = 0;
    roundsDone_ = 0;
    playing_ = true;
    startFrame_ = Stage::instance().frameIndex();
    // Changes even when the same animation is restarted, which the name alone would not show;
    // update() relies on it.
    ++serial_;
    return true;
}

bool Armature::play(const std::string& animation, Loop loop) {
    for (auto& a : animations_)
        if (a.name == animation) return start(a, loop);
    // An unknown armature was already logged by create, so it is not reported again on each play.
    if (known_) log("armature: '%s' has no animation '%s'", armatureName_.c_str(), animation.c_str());
    return false;
}

bool Armature::playByIndex(int index, Loop loop) {
    if (index >= 0 && size_t(index) < animations_.size()) return start(animations_[size_t(index)], loop);
    if (known_) log("armature: '%s' has no animation %d", armatureName_.c_str(), index);
    return false;
}

// Keeps the time and name and calls no listener. There is no resume: play() begins again at 0.
void Armature::stop() { playing_ = false; }

void Armature::update(float dt) {
    // What was started during this frame first moves in the next one.
    if (!playing_ || startFrame_ == Stage::instance().frameIndex()) return;
    const double t0 = time_;
    time_ += double(dt) * speed_;
    int rounds = 0;
    if (length_ <= 0) {
        // Nothing to play through: one completion, then a loop just stands.
        rounds = roundsDone_ == 0 ? 1 : 0;
        if (!loop_) playing_ = false;
    } else if (loop_) {
        // time_ is not wrapped in a loop, so rounds are counted as multiples of the length passed.
        // With length 0.5, going from 0.4 to 1.1 gives 2 - 0 = 2 rounds.
        double before = std::floor((t0 + kTimeEpsilon) / length_);
        double after = std::floor((time_ + kTimeEpsilon) / length_);
        rounds = int(std::min(after - before, double(kMaxRoundsPerFrame)));
    } else if (time_ + kTimeEpsilon >= length_) {
        time_ = length_;
        playing_ = false;
        rounds = 1;
    }
    roundsDone_ += rounds;
    // Taken before the calls, because a listener that plays something overwrites both members.
    const uint64_t serial = serial_;
    const std::string name = current_;
    for (int i = 0; i < rounds && onComplete_; ++i) {
        // A copy, so a listener may replace onComplete_ without destroying the function being run.
        CompleteListener fn = onComplete_;
        fn(this, name);
        if (serial_ != serial) break;  // the listener started something else
    }
}

void Armature::draw(Renderer& r, const Affine& transform) {
    if (image_.empty()) return;
    Size s = getContentSize();
    if (s.width > 0 && s.height > 0) {
        r.drawImage(transform, image_, s, getDisplayedColor(), getDisplayedOpacity());
        return;
    }
    // No size of its own: a nominal square around the origin.
    constexpr float kSide = 100;
    // Shifts by half the side, so the square covers -50 to 50 on both axes.
    r.drawImage(transform * Affine{1, 0, 0, 1, -kSide / 2, -kSide / 2}, image_, Size(kSide, kSide),
                getDisplayedColor(), getDisplayedOpacity());
}

} // namespace eng
