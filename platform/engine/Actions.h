/*
 * Declares the actions that change a node, either at once or over time. Instant actions do their
 * work in execute(). Interval actions keep what they need in fields and turn progress into a
 * change in update(t), while startWithTarget is where values that depend on the node can first be
 * taken. A "To" class built on a "By" class, or the other way round, replaces just the start and
 * shares the update. Composites hold other actions and override stop and cancel as well as start
 * and update, so that however they end, the held actions can be told.
 */
#pragma once
#include "Action.h"
#include "Geometry.h"
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace eng {

// ---------------------------------------------------------------- instant

// Runs a function.
class Call : public InstantAction {
public:
    // The function object may outlive the scope that made it, so whatever it captures by reference
    // or pointer must still exist when the action runs.
    static Call* create(std::function<void()> fn);
    // Succeeds without any setup of its own; the function is the only state.
    bool init() override { return true; }
protected:
    void execute() override;
private:
    std::function<void()> fn_;
};

// Removes its node from the parent (with cleanup).
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create();
protected:
    void execute() override;
};

// Like Hide and ToggleVisibility it has no fields: create takes no arguments, and what happens
// depends only on the target.
class Show : public InstantAction {
public:
    static Show* create();
protected:
    void execute() override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
protected:
    void execute() override;
};

class ToggleVisibility : public InstantAction {
public:
    static ToggleVisibility* create();
protected:
    void execute() override;
};

// Sets the position at once.
class Place : public InstantAction {
public:
    static Place* create(const Vec2& p);
protected:
    void execute() override;
private:
    Vec2 pos_;
};

// ---------------------------------------------------------------- interval

class Delay : public IntervalAction {
public:
    // Overrides neither the start nor the update: the wait is just its duration passing, which
    // holds back the next step of a Sequence.
    static Delay* create(float seconds);
};

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    // Protected because MoveTo shares them through the update it inherits.
    Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& end);
    // The distance depends on where the node stands, which create cannot know. MoveBy::update
    // knows nothing of end_, so the end has to become a delta here, before the first update.
    void startWithTarget(Node* t) override;
private:
    Vec2 end_;
};

class ScaleTo : public IntervalAction {
public:
    // Uniform form: create(1, 2) is create(1, 2, 2), the same scale on both axes.
    static ScaleTo* create(float duration, float s) { return create(duration, s, s); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    // Needed although ScaleTo has the same short form: declaring any create here hides the
    // inherited ones, and a two-argument call would not compile without it.
    static ScaleBy* create(float duration, float s) { return create(duration, s, s); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;
private:
    // Kept apart from endX_ and endY_, since the end scale depends on the node's scale at the
    // start. The inherited update works from the ScaleTo fields, so the start has to fill those.
    float byX_ = 1, byY_ = 1;
};

class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    float start_ = 0, diff_ = 0, end_ = 0;
};

// Adds no fields: the angle is stored in those of RotateTo, and only the start treats it
// differently.
class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* t) override;
};

class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    // Bytes, 0 to 255. A difference such as 0 - 255 is computed as int and stays -255, but put
    // back into a uint8_t it would wrap to 1.
    uint8_t from_ = 255, to_ = 255;
};

// Supplies only a create without an opacity; start and update are those of FadeTo, as for FadeOut.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

// A parabolic hop (or several) by a distance.
class JumpBy : public IntervalAction {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    Vec2 delta_, start_, previous_;
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& end, float height, int jumps);
    // As in MoveTo, the end becomes a distance only once the node is known; the hops then run
    // through JumpBy::update.
    void startWithTarget(Node* t) override;
private:
    Vec2 end_;
};

// A cubic Bezier curve from the start through two control points to the end.
struct BezierPath {
    Vec2 control1, control2, end;
};

class BezierBy : public IntervalAction {
public:
    static BezierBy* create(float duration, const BezierPath& path);
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    // Two paths, so the one given to create can stay as it was while rel_ serves the current run.
    BezierPath path_, rel_;
    Vec2 start_, previous_;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierPath& path);
    // The only difference from BezierBy: no field is added, so the inherited update must find its
    // data in the same form for both.
    void startWithTarget(Node* t) override;
};

class TintTo : public IntervalAction {
public:
    static TintTo* create(float duration, const Color3B& to);
    void startWithTarget(Node* t) override;
    void update(float t) override;
protected:
    Color3B from_, to_;
};

class TintBy : public IntervalAction {
public:
    static TintBy* create(float duration, int dr, int dg, int db);
    void startWithTarget(Node* t) override;
    void update(float t) override;
private:
    // Signed ints rather than a Color3B, so a channel can go down as well as up.
    int dr_ = 0, dg_ = 0, db_ = 0;
    Color3B from_;
};

// Nodes whose percentage the progress actions drive (progress bars and timers).
class Progressable {
public:
    virtual ~Progressable() = default;
    // Progressable does not derive from Node, so a Node* does not convert to it by itself; a
    // target has to implement both.
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float percent) = 0;
};

class ProgressFromTo : public IntervalAction {
public:
    // Both ends are given, so nothing has to be read from the target and there is no
    // startWithTarget here.
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    void update(float t) override;
protected:
    float from_ = 0, to_ = 100;
};

class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float toPercent);
    // Only the end is known at creation; the percentage to start from has to come from the target,
    // and update is inherited.
    void startWithTarget(Node* t) override;
};

// Shows a list of images one after another on a sprite.
class FrameAnimation : public IntervalAction {
public:
    static FrameAnimation* create(const std::vector<std::string>& images, float delayPerFrame,
                                  bool restoreOriginal = false);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
private:
    std::vector<std::string> images_;
    std::string original_;
    bool restore_ = false;
    // -1 matches no index, so the first image is not mistaken for one already shown.
    int shown_ = -1;
};

// ---------------------------------------------------------------- composite

// Runs its actions one after another; a step that ends mid-frame carries the rest
// of the frame into the next, so the durations add up exactly.
class Sequence : public IntervalAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    void cancel() override;
private:
    std::vector<FiniteTimeAction*> actions_;
    // One entry per step, in the order of actions_. Doubles lose less than floats when many
    // durations are added up.
    std::vector<double> starts_;
    size_t index_ = 0;
    // Needed beside index_: an index of 0 alone cannot tell a first step still waiting from one
    // already running.
    bool started_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public IntervalAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    void cancel() override;
private:
    std::vector<FiniteTimeAction*> actions_;
    // Runs parallel to actions_. Shorter actions end before the longest does, and the flag tells
    // them from those still running.
    std::vector<bool> finished_;
};

class Repeat : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, int times);
    ~Repeat() override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    void cancel() override;
private:
    FiniteTimeAction* inner_ = nullptr;
    // done_ counts rounds against times_, so it belongs to one run and not to the action's
    // settings.
    int times_ = 1, done_ = 0;
};

// An Action without a finite duration, so it cannot be passed to Sequence, Spawn or Repeat, which
// take a FiniteTimeAction. It has to be run on its own.
class RepeatForever : public Action {
public:
    static RepeatForever* create(IntervalAction* action);
    ~RepeatForever() override;
    void startWithTarget(Node* t) override;
    // Works on elapsed seconds instead of update's progress, since an endless action has no total
    // to take a fraction of.
    void step(float dt) override;
    // Never finishes by itself; it runs until it is ended from outside.
    bool isDone() const override { return false; }
    void stop() override;
    void cancel() override;
private:
    IntervalAction* inner_ = nullptr;
};

// Shapes the progress of an action.
class Ease : public IntervalAction {
public:
    // Back and elastic curves, by their usual definition, leave the range 0 to 1 on the way, so a
    // wrapped action can be given progress below 0 or above 1.
    enum class Curve { In, Out, InOut, SineIn, SineOut, SineInOut, BackIn, BackOut, ElasticInOut };
    // `param` is the rate for In/Out/InOut and the period for ElasticInOut.
    static Ease* create(IntervalAction* action, Curve curve, float param = 0);
    ~Ease() override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    void cancel() override;
    // Static and fed only by its arguments, so a curve can be evaluated without creating an
    // action.
    static float apply(Curve curve, float param, float t);
private:
    IntervalAction* inner_ = nullptr;
    Curve curve_ = Curve::In;
    float param_ = 0;
};

// Short forms.
inline Ease* easeIn(IntervalAction* a, float rate) { return Ease::create(a, Ease::Curve::In, rate); }
inline Ease* easeOut(IntervalAction* a, float rate) { return Ease::create(a, Ease::Curve::Out, rate); }
inline Ease* easeInOut(IntervalAction* a, float rate) { return Ease::create(a, Ease::Curve::InOut, rate); }
// The sine and back forms pass no param, since those curves take neither a rate nor a period.
inline Ease* sineIn(IntervalAction* a) { return Ease::create(a, Ease::Curve::SineIn); }
inline Ease* sineOut(IntervalAction* a) { return Ease::create(a, Ease::Curve::SineOut); }
inline Ease* sineInOut(IntervalAction* a) { return Ease::create(a, Ease::Curve::SineInOut); }
inline Ease* backIn(IntervalAction* a) { return Ease::create(a, Ease::Curve::BackIn); }
inline Ease* backOut(IntervalAction* a) { return Ease::create(a, Ease::Curve::BackOut); }
// The period has its own default here because the one in Ease::create is 0.
inline Ease* elasticInOut(IntervalAction* a, float period = 0.3f) {
    return Ease::create(a, Ease::Curve::ElasticInOut, period);
}

} // namespace eng
