/*
 * Draws a share of a sprite that it holds a reference to but does not add as a child. The setters
 * clamp their input, so barFraction works with shares from 0 to 1. draw takes the sprite's own
 * ImageDraw and either hands it on with the percentage for a radial sweep or cuts source and
 * destination down to barFraction for a bar.
 */
#include "ProgressTimer.h"
#include "Renderer.h"
#include "Sprite.h"
#include <algorithm>

namespace eng {

namespace {
float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = makeRef<ProgressTimer>();
    if (p) p->setSprite(sprite);
    return p;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

bool ProgressTimer::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == sprite_) return;
    // The new sprite is retained first, in case releasing the old one would drop the last other
    // reference to it.
    if (sprite) sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(const Vec2& m) { midpoint_ = Vec2(clamp01(m.x), clamp01(m.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& r) { rate_ = Vec2(clamp01(r.x), clamp01(r.y)); }

void ProgressTimer::setPercentage(float percent) { percent_ = std::clamp(percent, 0.f, 100.f); }

Rect ProgressTimer::barFraction() const {
    float a = percent_ / 100.f;
    // Per axis: the shown share, kept around the midpoint.
    auto axis = [a](float rate, float mid) {
        // At 25 percent, rate 1 and midpoint 0.5, the share is 0.25 and starts at 0.375, so it
        // ends at 0.625. Rate 0 gives share 1 from 0 at any percentage.
        float share = 1 - rate + rate * a;
        float lo = mid * (1 - share);
        return std::pair<float, float>(lo, share);
    };
    auto [x, w] = axis(rate_.x, midpoint_.x);
    auto [y, h] = axis(rate_.y, midpoint_.y);
    return {x, y, w, h};
}

void ProgressTimer::draw(Renderer& r, const Affine& transform) {
    if (!sprite_ || sprite_->getImageName().empty() || percent_ <= 0) return;
    ImageDraw d = sprite_->imageDraw();
    Size size = getContentSize();
    d.opacity = uint8_t(unsigned(d.opacity) * getDisplayedOpacity() / 255);
    if (type_ == Type::Radial) {
        r.drawRadialImage(transform, d, Vec2(midpoint_.x * size.width, midpoint_.y * size.height), percent_,
                          reverse_);
        return;
    }
    Rect f = barFraction();
    // The part of the picture: the same share of the source (y down in the image).
    Rect src = d.source;
    // Without a source rectangle, the whole content size stands in for it.
    if (src.size.width <= 0 || src.size.height <= 0) src = Rect(Vec2(), size);
    if (!d.rotated) {
        // The bar fraction has y up and the image y down: the bottom quarter (y 0, height 0.25)
        // starts at 0.75 of the source height.
        d.source = Rect(src.origin.x + f.origin.x * src.size.width,
                        src.origin.y + (1 - f.getMaxY()) * src.size.height, f.size.width * src.size.width,
                        f.size.height * src.size.height);
    }
    Rect dest = d.dest;
    // The destination has y up like the fraction, so nothing is flipped here.
    d.dest = Rect(dest.origin.x + f.origin.x * dest.size.width, dest.origin.y + f.origin.y * dest.size.height,
                  f.size.width * dest.size.width, f.size.height * dest.size.height);
    r.drawImagePart(transform, d);
}

} // namespace eng
