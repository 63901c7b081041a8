/*
 * Turns a node about a centre by counting update calls and ignoring the progress value passed in,
 * so the angle reached depends on how many frames run.
 */
#include "board/CircleMoveAct.h"
#include "engine/Node.h"
#include "engine/Stage.h"
#include <algorithm>
#include <cmath>

CircleMoveAct* CircleMoveAct::create(float duration, const eng::Vec2& centre, float radiusChange, float angle) {
    auto* a = new CircleMoveAct();
    a->setDuration(duration);
    a->centre_ = centre;
    a->radiusChange_ = radiusChange;
    a->angle_ = angle;
    a->autorelease();
    return a;
}

void CircleMoveAct::startWithTarget(eng::Node* target) {
    eng::IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
    factor_ = 1;
    frames_ = 0;
}

void CircleMoveAct::update(float) {
    if (!target_) return;
    ++frames_;
    factor_ = std::max(0.f, factor_ + radiusChange_);
    double interval = eng::Stage::instance().getFrameInterval();
    // Radians per frame: 360 degrees over 2 seconds at an interval of 1/60 give 3 degrees, about
    // 0.052.
    double perFrame = duration_ > 0 ? angle_ / duration_ * interval / 57.29577951308232 : 0;
    double a = perFrame * frames_;
    // Turning the start offset afresh each time keeps rounding errors from adding up.
    eng::Vec2 d = start_ - centre_;
    float x = float(d.x * std::cos(a) - d.y * std::sin(a)), y = float(d.x * std::sin(a) + d.y * std::cos(a));
    target_->setPosition(centre_ + eng::Vec2(x, y) * factor_);
}
