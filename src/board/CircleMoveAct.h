#pragma once
// A timed action that turns its target about a centre, one step per frame,
// while its distance from the centre grows or shrinks by a factor per frame.
#include "engine/Actions.h"

class CircleMoveAct : public eng::IntervalAction {
public:
    // `angle` in degrees over the whole duration; the distance factor starts at
    // 1 and changes by `radiusChange` every frame, never below 0.
    static CircleMoveAct* create(float duration, const eng::Vec2& centre, float radiusChange, float angle);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

private:
    eng::Vec2 centre_, start_;
    float radiusChange_ = 0, angle_ = 0;
    float factor_ = 1;
    int frames_ = 0;
};
