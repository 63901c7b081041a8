#pragma once
#include "Actions.h"
#include "Node.h"

namespace eng {

class Sprite;

// Shows part of a sprite by a percentage. Bar: the shown part grows from the
// midpoint along the axes whose change rate is 1 (rate 0 keeps that axis whole).
// Radial: the part swept clockwise from 12 o'clock around the midpoint.
// Progress actions (ProgressTo, ProgressFromTo) drive the percentage.
class ProgressTimer : public Node, public Progressable {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool init() override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& m);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& r);
    const Vec2& getBarChangeRate() const { return rate_; }
    void setReverseDirection(bool on) { reverse_ = on; }
    bool isReverseDirection() const { return reverse_; }

    float getPercentage() const override { return percent_; }
    // Kept within 0 to 100.
    void setPercentage(float percent) override;

    // The shown part of a bar, in the unit square of the sprite (y up).
    Rect barFraction() const;
    void draw(Renderer& r, const Affine& transform) override;

private:
    Sprite* sprite_ = nullptr;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percent_ = 0;
    bool reverse_ = false;
};

} // namespace eng
