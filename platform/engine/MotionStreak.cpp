/*
 * Records world positions with their ages and draws them as a streak that fades towards its old
 * end. update, scheduled by init, ages and drops points before noting the current place; draw
 * turns each age into an opacity.
 */
#include "MotionStreak.h"
#include "Renderer.h"
#include <algorithm>

namespace eng {

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   const std::string& texture) {
    auto* m = makeRef<MotionStreak>();
    if (!m) return nullptr;
    // Kept above zero because draw divides by it.
    m->fade_ = fade > 0 ? fade : 0.01f;
    m->minSegment_ = minSegment;
    m->stroke_ = stroke;
    m->texture_ = texture;
    m->setColor(color);
    return m;
}

bool MotionStreak::init() {
    scheduleUpdate();
    return true;
}

void MotionStreak::update(float dt) {
    for (auto& p : points_) p.age += dt;
    points_.erase(std::remove_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age >= fade_; }),
                  points_.end());
    Vec2 here = convertToWorldSpaceAR(Vec2());
    if (points_.empty() || points_.back().at.distance(here) >= minSegment_) points_.push_back({here, 0});
}

// The transform is not applied because the points are already in world space.
void MotionStreak::draw(Renderer& r, const Affine& /*transform*/) {
    if (points_.size() < 2) return;
    StreakDraw s;
    s.stroke = stroke_;
    s.color = getDisplayedColor();
    s.texture = texture_;
    s.blend = blend_;
    float opacity = getDisplayedOpacity();
    for (auto& p : points_) {
        s.points.push_back(p.at);
        // update drops points once their age reaches fade_, so the factor stays above 0: age 0.125
        // with a fade of 0.5 gives 0.75, and an opacity of 200 becomes 150.
        s.opacities.push_back(uint8_t(opacity * (1 - p.age / fade_)));
    }
    r.drawStreak(s);
}

} // namespace eng
