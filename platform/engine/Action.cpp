/*
 * Turns frame time into progress from 0 to 1 for timed actions, and lets instant ones execute once
 * per start, whether reached through step() or a direct update().
 */
#include "Action.h"
#include "Timing.h"
#include <algorithm>

namespace eng {

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void IntervalAction::step(float dt) {
    elapsed_ += dt;
    float t = duration_ <= 0 ? 1.f : float(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    // Within kTimeEpsilon of the end counts as the end, so the last update gets exactly 1.
    if (isDone()) t = 1.f;
    update(t);
}

bool IntervalAction::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

double IntervalAction::overshoot() const { return std::max(0.0, elapsed_ - duration_); }

void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float) { update(1); }

void InstantAction::update(float) {
    if (done_) return;
    done_ = true;
    execute();
}

} // namespace eng
