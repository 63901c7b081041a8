/*
 * Builds the actions that change a node's position, scale, rotation, opacity, colour, image or
 * visibility, and the composites that order, join, repeat or reshape them. Settings are stored by
 * create(), while startWithTarget() reads the node's state when the action begins, so one action
 * can be started again from wherever the node then is. Sequence, Spawn and Repeat turn their
 * progress into seconds and drive their children through update(); RepeatForever steps its child
 * instead. Composites retain their children until destroyed, and those with a loop watch
 * cancelled_, because a child may remove the node.
 */
#include "Actions.h"
#include "Node.h"
#include "Sprite.h"
#include "Timing.h"
#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Hands the creation reference to autorelease, so whoever wants to keep the action must retain it,
// as the composites below do.
template <class T> T* pooled(T* a) {
    a->autorelease();
    return a;
}
constexpr float kPi = 3.14159265358979f;
} // namespace

// ---------------------------------------------------------------- instant

Call* Call::create(std::function<void()> fn) {
    auto* a = new Call();
    a->fn_ = std::move(fn);
    return pooled(a);
}
void Call::execute() {
    if (fn_) fn_();
}

RemoveSelf* RemoveSelf::create() { return pooled(new RemoveSelf()); }
void RemoveSelf::execute() {
    // Removing the node may cancel this very action and the composite around it, which is why
    // composites test cancelled_ right after updating a child.
    if (target_) target_->removeFromParent();
}

Show* Show::create() { return pooled(new Show()); }
void Show::execute() {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return pooled(new Hide()); }
void Hide::execute() {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return pooled(new ToggleVisibility()); }
void ToggleVisibility::execute() {
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& p) {
    auto* a = new Place();
    a->pos_ = p;
    return pooled(a);
}
void Place::execute() {
    if (target_) target_->setPosition(pos_);
}

// ---------------------------------------------------------------- interval

Delay* Delay::create(float seconds) {
    auto* a = new Delay();
    a->setDuration(seconds);
    return pooled(a);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->setDuration(duration);
    a->delta_ = delta;
    return pooled(a);
}
void MoveBy::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    start_ = previous_ = t->getPosition();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Stacks with other moves running on the same node.
    Vec2 cur = target_->getPosition();
    // Whatever moved the node since the last update is added to the starting point. With start 0
    // and a delta of 100, this action leaves the node at 50 halfway; if another move then puts it
    // at 60, start_ becomes 10 and the node keeps its extra 10.
    start_ += cur - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

MoveTo* MoveTo::create(float duration, const Vec2& end) {
    auto* a = new MoveTo();
    a->setDuration(duration);
    a->end_ = end;
    return pooled(a);
}
void MoveTo::startWithTarget(Node* t) {
    MoveBy::startWithTarget(t);
    // Measured when the move begins, so in a sequence it counts from where the step before left
    // the node. Since it becomes an offset, another move running meanwhile shifts the arrival
    // point as well.
    delta_ = end_ - t->getPosition();
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->setDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return pooled(a);
}
void ScaleTo::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    // Sets the scale outright from the stored start, so unlike the moves it overwrites changes
    // made by others between two updates.
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = new ScaleBy();
    a->setDuration(duration);
    a->byX_ = sx;
    a->byY_ = sy;
    return pooled(a);
}
void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    // The factors apply to the scale found at the start: a node at 2 with a factor of 1.5 ends at
    // 3. Starting again multiplies again.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->setDuration(duration);
    a->end_ = degrees;
    return pooled(a);
}
void RotateTo::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    start_ = t->getRotation();
    // The short way round.
    start_ = std::fmod(start_, 360.f);
    // From 350 to 10 the difference is -340, which becomes 20: the node turns on through 360 and
    // ends at 370, the same heading as 10.
    diff_ = end_ - start_;
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->setDuration(duration);
    a->diff_ = degrees;
    return pooled(a);
}
void RotateBy::startWithTarget(Node* t) {
    // The angle in diff_ stays as create() set it, without the wrapping RotateTo does, so a turn
    // of 720 degrees keeps its direction and both rounds.
    IntervalAction::startWithTarget(t);
    start_ = t->getRotation();
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->setDuration(duration);
    a->to_ = opacity;
    return pooled(a);
}
void FadeTo::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    // Rounded, not cut off: from 0 to 255, halfway is 127.5 and gives 128. The difference is taken
    // as float so that fading down works with a negative value.
    if (target_) target_->setOpacity(uint8_t(std::lround(from_ + (float(to_) - from_) * t)));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->setDuration(duration);
    a->to_ = 255;
    return pooled(a);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->setDuration(duration);
    a->to_ = 0;
    return pooled(a);
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->setDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return pooled(a);
}
void JumpBy::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    start_ = previous_ = t->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    // The place within the current hop, from 0 to 1. With two jumps, t = 0.25 gives 0.5, the top
    // of the first hop, where 4 * 0.5 * 0.5 is 1 and the node is at full height.
    float frac = std::fmod(t * jumps_, 1.0f);
    // At the end the hop adds nothing, so the node lands on the plain offset.
    if (t >= 1) frac = 0;
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    float x = delta_.x * t;
    Vec2 cur = target_->getPosition();
    // Takes in outside movement the same way MoveBy does.
    start_ += cur - previous_;
    Vec2 p = start_ + Vec2(x, y);
    target_->setPosition(p);
    previous_ = p;
}

JumpTo* JumpTo::create(float duration, const Vec2& end, float height, int jumps) {
    auto* a = new JumpTo();
    a->setDuration(duration);
    a->end_ = end;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return pooled(a);
}
void JumpTo::startWithTarget(Node* t) {
    JumpBy::startWithTarget(t);
    delta_ = end_ - t->getPosition();
}

namespace {
// One coordinate of a cubic Bezier curve: a at t = 0, d at t = 1, with b and c pulling the curve
// between them. The callers pass 0 for a because their points are offsets from the start.
float bezier(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
} // namespace

BezierBy* BezierBy::create(float duration, const BezierPath& path) {
    auto* a = new BezierBy();
    a->setDuration(duration);
    a->path_ = path;
    return pooled(a);
}
void BezierBy::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    start_ = previous_ = t->getPosition();
    // A working copy, so that BezierTo can replace it on each start while path_ keeps the points
    // given to create().
    rel_ = path_;
}
void BezierBy::update(float t) {
    if (!target_) return;
    float x = bezier(0, rel_.control1.x, rel_.control2.x, rel_.end.x, t);
    float y = bezier(0, rel_.control1.y, rel_.control2.y, rel_.end.y, t);
    Vec2 cur = target_->getPosition();
    start_ += cur - previous_;
    Vec2 p = start_ + Vec2(x, y);
    target_->setPosition(p);
    previous_ = p;
}

BezierTo* BezierTo::create(float duration, const BezierPath& path) {
    auto* a = new BezierTo();
    a->setDuration(duration);
    a->path_ = path;
    return pooled(a);
}
void BezierTo::startWithTarget(Node* t) {
    BezierBy::startWithTarget(t);
    Vec2 s = t->getPosition();
    // The path holds positions here, so each point is turned into an offset from the node. A
    // control point at 120 with the node at 100 becomes 20.
    rel_ = {path_.control1 - s, path_.control2 - s, path_.end - s};
}

TintTo* TintTo::create(float duration, const Color3B& to) {
    auto* a = new TintTo();
    a->setDuration(duration);
    a->to_ = to;
    return pooled(a);
}
void TintTo::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = t->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    // The subtraction is done in float, so a channel can fall as well as rise: from 200 to 100, a
    // quarter of the way gives 175.
    auto mix = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (float(b) - a) * t)); };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

TintBy* TintBy::create(float duration, int dr, int dg, int db) {
    auto* a = new TintBy();
    a->setDuration(duration);
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return pooled(a);
}
void TintBy::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    from_ = t->getColor();
}
void TintBy::update(float t) {
    if (!target_) return;
    // Clamped before it is narrowed to a byte: 250 with a change of 20 stays at 255 instead of
    // wrapping round to 14.
    auto add = [t](uint8_t a, int d) { return uint8_t(std::clamp(int(std::lround(a + d * t)), 0, 255)); };
    target_->setColor({add(from_.r, dr_), add(from_.g, dg_), add(from_.b, db_)});
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* a = new ProgressFromTo();
    a->setDuration(duration);
    a->from_ = fromPercent;
    a->to_ = toPercent;
    return pooled(a);
}
void ProgressFromTo::update(float t) {
    // A target that is not Progressable is left alone, and so is a null one, since the cast gives
    // null for both.
    if (auto* p = dynamic_cast<Progressable*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}

ProgressTo* ProgressTo::create(float duration, float toPercent) {
    auto* a = new ProgressTo();
    a->setDuration(duration);
    a->to_ = toPercent;
    return pooled(a);
}
void ProgressTo::startWithTarget(Node* t) {
    ProgressFromTo::startWithTarget(t);
    // Begins from the percentage shown at that moment, read anew on each start.
    if (auto* p = dynamic_cast<Progressable*>(t)) from_ = p->getPercentage();
}

FrameAnimation* FrameAnimation::create(const std::vector<std::string>& images, float delayPerFrame,
                                       bool restoreOriginal) {
    auto* a = new FrameAnimation();
    a->images_ = images;
    a->restore_ = restoreOriginal;
    // Each image gets an equal share of the time: four images at 0.1 s make 0.4 s.
    a->setDuration(delayPerFrame * float(images.size()));
    return pooled(a);
}
void FrameAnimation::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    // No image has index -1, so the first update sets one even when it is image 0.
    shown_ = -1;
    if (auto* s = dynamic_cast<Sprite*>(t)) original_ = s->getImageName();
}
void FrameAnimation::update(float t) {
    auto* s = dynamic_cast<Sprite*>(target_);
    if (!s || images_.empty()) return;
    int n = int(images_.size());
    // With four images, t = 0.5 shows index 2. At t = 1 the product is 4, one past the last, so it
    // is held at 3.
    int i = std::min(n - 1, int(t * n));
    if (i != shown_) {
        shown_ = i;
        s->setImage(images_[size_t(i)]);
    }
}
void FrameAnimation::stop() {
    // The image must be put back before the base stop(), which clears target_.
    if (restore_)
        if (auto* s = dynamic_cast<Sprite*>(target_)) s->setImage(original_);
    IntervalAction::stop();
}

// ---------------------------------------------------------------- composite

namespace {
// Null entries are dropped, so the composites can use their children without checking. Each
// reference taken here is given back by releaseAll() in the destructor.
std::vector<FiniteTimeAction*> retained(const std::vector<FiniteTimeAction*>& in) {
    std::vector<FiniteTimeAction*> out;
    for (auto* a : in)
        if (a) {
            a->retain();
            out.push_back(a);
        }
    return out;
}
void releaseAll(std::vector<FiniteTimeAction*>& v) {
    for (auto* a : v) a->release();
    v.clear();
}
} // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    s->actions_ = retained(actions);
    double t = 0;
    for (auto* a : s->actions_) {
        // Each child's start is the sum of the lengths before it: lengths 1, 0 and 2 give starts
        // 0, 1 and 1, and a total of 3.
        s->starts_.push_back(t);
        t += a->getDuration();
    }
    s->setDuration(float(t));
    return pooled(s);
}

Sequence::~Sequence() { releaseAll(actions_); }

void Sequence::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    index_ = 0;
    started_ = false;
}

// Finishes every child whose end has been reached, in order, then gives the current one its part.
// With lengths 1 and 2, t = 0.5 is 1.5 s: the first child gets its final 1 and the second gets
// 0.25. One long frame can thus pass through several children without skipping their last update.
void Sequence::update(float t) {
    double time = t >= 1 ? double(duration_) : double(t) * duration_;
    while (index_ < actions_.size() && !cancelled_) {
        FiniteTimeAction* a = actions_[index_];
        if (!started_) {
            // Started when its turn comes and not with the sequence, so it reads the state the
            // child before it left on the node.
            a->startWithTarget(target_);
            started_ = true;
        }
        double d = a->getDuration();
        double end = starts_[index_] + d;
        // At t = 1 all remaining children are run to their end, whatever rounding did to the sums.
        // A child of length zero is due as soon as the one before it ends.
        if (t >= 1 || time + kTimeEpsilon >= end) {
            a->update(1);
            // The child may have removed the node and so cancelled this sequence; nothing more is
            // done to either.
            if (cancelled_) return;
            a->stop();
            ++index_;
            started_ = false;
            continue;
        }
        a->update(float(std::clamp((time - starts_[index_]) / d, 0.0, 1.0)));
        return;
    }
}

void Sequence::stop() {
    // Finished children were stopped in update() and later ones have not started, so the one in
    // progress is the one to stop.
    if (started_ && index_ < actions_.size()) actions_[index_]->stop();
    started_ = false;
    IntervalAction::stop();
}

void Sequence::cancel() {
    IntervalAction::cancel();
    // Passed on to the children so that a composite nested at any depth leaves its own loop too.
    for (auto* a : actions_) a->cancel();
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    s->actions_ = retained(actions);
    float d = 0;
    for (auto* a : s->actions_) d = std::max(d, a->getDuration());
    s->setDuration(d);
    return pooled(s);
}

Spawn::~Spawn() { releaseAll(actions_); }

void Spawn::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    finished_.assign(actions_.size(), false);
    // All children start together and read the same state of the node, unlike those of a sequence.
    for (auto* a : actions_) a->startWithTarget(t);
}

// Children have their own lengths within the longest one. With lengths 1 and 4, t = 0.5 is 2 s:
// the first has had its final update and is skipped through finished_, while the second gets 0.5.
void Spawn::update(float t) {
    double time = t >= 1 ? double(duration_) : double(t) * duration_;
    for (size_t i = 0; i < actions_.size() && !cancelled_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        double d = a->getDuration();
        if (t >= 1 || time + kTimeEpsilon >= d) {
            a->update(1);
            if (cancelled_) return;
            a->stop();
            finished_[i] = true;
        } else {
            a->update(float(time / d));
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    IntervalAction::stop();
}

void Spawn::cancel() {
    IntervalAction::cancel();
    for (auto* a : actions_) a->cancel();
}

Repeat* Repeat::create(FiniteTimeAction* action, int times) {
    auto* r = new Repeat();
    r->inner_ = action;
    if (action) action->retain();
    // At least one round is run, even for zero or a negative count.
    r->times_ = std::max(1, times);
    r->setDuration(action ? action->getDuration() * float(r->times_) : 0);
    return pooled(r);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    done_ = 0;
    if (inner_) inner_->startWithTarget(t);
}

// Each round is one length of the inner action. With 0.5 s and three rounds, t = 0.5 is 0.75 s:
// the first round is finished and the second gets 0.5. Rounds passed within one frame are each
// completed in turn.
void Repeat::update(float t) {
    if (!inner_) return;
    double d = inner_->getDuration();
    double time = t >= 1 ? double(duration_) : double(t) * duration_;
    while (done_ < times_ && !cancelled_) {
        double end = (done_ + 1) * d;
        if (t >= 1 || time + kTimeEpsilon >= end) {
            inner_->update(1);
            if (cancelled_) return;
            inner_->stop();
            // Starting again makes the inner action read the node anew, so a MoveBy goes on from
            // where the last round ended. After the last round it stays stopped, which stop()
            // recognises by done_ having reached times_.
            if (++done_ < times_) inner_->startWithTarget(target_);
            continue;
        }
        inner_->update(float(std::clamp((time - done_ * d) / d, 0.0, 1.0)));
        return;
    }
}

void Repeat::stop() {
    if (inner_ && done_ < times_) inner_->stop();
    IntervalAction::stop();
}

void Repeat::cancel() {
    IntervalAction::cancel();
    if (inner_) inner_->cancel();
}

RepeatForever* RepeatForever::create(IntervalAction* action) {
    auto* r = new RepeatForever();
    r->inner_ = action;
    if (action) action->retain();
    return pooled(r);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}

// The inner action keeps its own clock here. If a 0.5 s round stands at 0.48 and dt is 0.1, it
// overshoots by 0.08, and the next round begins with those 0.08 s, so no time is lost between
// rounds.
void RepeatForever::step(float dt) {
    if (!inner_) return;
    inner_->step(dt);
    // A round that ended mid-frame starts the next with the rest of the frame.
    for (int guard = 0; guard < 64 && inner_->isDone() && !cancelled_; ++guard) {
        // Read before the restart, which sets the elapsed time back to 0.
        double rest = inner_->overshoot();
        inner_->stop();
        inner_->startWithTarget(target_);
        inner_->step(float(rest));
        // A round of zero length is done again straight away, so one restart per step is enough.
        if (inner_->getDuration() <= 0) break;
    }
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

void RepeatForever::cancel() {
    Action::cancel();
    if (inner_) inner_->cancel();
}

Ease* Ease::create(IntervalAction* action, Curve curve, float param) {
    auto* e = new Ease();
    e->inner_ = action;
    if (action) action->retain();
    e->curve_ = curve;
    e->param_ = param;
    // Lasts as long as the inner action, whose own clock is not used: it gets curved progress
    // through update() and is not stepped.
    e->setDuration(action ? action->getDuration() : 0);
    return pooled(e);
}

Ease::~Ease() {
    if (inner_) inner_->release();
}

void Ease::startWithTarget(Node* t) {
    IntervalAction::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}

void Ease::update(float t) {
    if (inner_) inner_->update(apply(curve_, param_, t));
}

void Ease::stop() {
    if (inner_) inner_->stop();
    IntervalAction::stop();
}

void Ease::cancel() {
    IntervalAction::cancel();
    if (inner_) inner_->cancel();
}

// Maps linear progress to curved progress. For In, Out and InOut, param is the exponent, and zero
// or less counts as 1, a straight line. The Back curves leave the range 0 to 1, so a move under
// them swings past its ends.
float Ease::apply(Curve curve, float param, float t) {
    switch (curve) {
    case Curve::In:
        // With an exponent of 2, halfway in time is 0.25 here, while Out gives about 0.71.
        return std::pow(t, param > 0 ? param : 1);
    case Curve::Out:
        return std::pow(t, 1 / (param > 0 ? param : 1));
    case Curve::InOut: {
        float rate = param > 0 ? param : 1;
        t *= 2;
        // Each half is a scaled power curve. With an exponent of 2, t = 0.25 gives 0.125 and t =
        // 0.75 gives 0.875, and the halves meet at 0.5.
        if (t < 1) return 0.5f * std::pow(t, rate);
        return 1.0f - 0.5f * std::pow(2 - t, rate);
    }
    case Curve::SineIn:
        return 1 - std::cos(t * kPi / 2);
    case Curve::SineOut:
        return std::sin(t * kPi / 2);
    case Curve::SineInOut:
        return -0.5f * (std::cos(kPi * t) - 1);
    case Curve::BackIn: {
        const float s = 1.70158f;
        // Dips below 0 first: t = 0.5 gives about -0.09. BackOut is the mirror image, about 1.09
        // at the same point.
        return t * t * ((s + 1) * t - s);
    }
    case Curve::BackOut: {
        const float s = 1.70158f;
        t -= 1;
        return t * t * ((s + 1) * t + s) + 1;
    }
    case Curve::ElasticInOut: {
        // The formula comes close to 0 and 1 at the ends without reaching them, so the exact
        // values are returned here.
        if (t <= 0 || t >= 1) return t <= 0 ? 0.f : 1.f;
        float period = param > 0 ? param : 0.3f * 1.5f;
        // A quarter period of shift makes the sine -1 in the middle, where both branches then give
        // 0.5 and join without a jump.
        float s = period / 4;
        t = t * 2 - 1;
        if (t < 0) return -0.5f * std::pow(2.f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
        return std::pow(2.f, -10 * t) * std::sin((t - s) * kPi * 2 / period) * 0.5f + 1;
    }
    }
    return t;
}

} // namespace eng
