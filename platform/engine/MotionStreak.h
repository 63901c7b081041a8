#pragma once
#include "BlendFunc.h"
#include "Node.h"
#include <string>
#include <vector>

namespace eng {

// Leaves a fading trail where it moves: each frame it notes its place in the
// world when it moved at least the minimum segment, and forgets places older
// than the fade time. Headless the trail is kept but nothing is drawn.
class MotionStreak : public Node {
public:
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                const std::string& texture);
    bool init() override;

    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    const std::string& getTexture() const { return texture_; }
    float getStroke() const { return stroke_; }
    float getFade() const { return fade_; }
    // Forgets the trail.
    void reset() { points_.clear(); }
    size_t getPointCount() const { return points_.size(); }

    void update(float dt) override;
    void draw(Renderer& r, const Affine& transform) override;

private:
    struct Point {
        Vec2 at;
        float age;
    };
    float fade_ = 0.5f, minSegment_ = 1, stroke_ = 10;
    std::string texture_;
    BlendFunc blend_ = BlendFunc::normal();
    std::vector<Point> points_;
};

} // namespace eng
