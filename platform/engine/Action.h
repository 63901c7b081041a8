#pragma once
#include "Ref.h"

namespace eng {

class Node;

// Something that changes a node over time. The action manager steps it once a
// frame, from the frame after it was started.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual bool init() { return true; }
    virtual void startWithTarget(Node* target) { target_ = target; cancelled_ = false; }
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const { return true; }
    // Advances by dt seconds of engine time.
    virtual void step(float dt) = 0;
    // Sets progress, 0 at start and 1 at the end.
    virtual void update(float /*t*/) {}
    // Marks the action (and what it holds) as removed, so that a composite
    // stops at once when a step inside it removed its node.
    virtual void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
    bool cancelled_ = false;
};

// An action with a known length.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d < 0 ? 0 : d; }

protected:
    float duration_ = 0;
};

// Runs over a duration; progress is elapsed / duration.
class IntervalAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }
    // Seconds stepped past the end (what a repeat carries into its next round).
    double overshoot() const;

protected:
    double elapsed_ = 0;
};

// Happens at once, on its first step.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void update(float t) override;

protected:
    virtual void execute() = 0;
    bool done_ = false;
};

} // namespace eng
