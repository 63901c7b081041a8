/*
 * Draws a picture cut off at a percentage of its width, measured from the left or the right side.
 * The percentage is limited when it is set, through setPercent or the progress interface, and draw
 * turns it into matching cuts of source and destination.
 */
#include "LoadingBar.h"
#include <algorithm>

namespace eng {

LoadingBar* LoadingBar::create() { return makeRef<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& image, float percent) {
    return create(image, TextureResType::Local, percent);
}

LoadingBar* LoadingBar::create(const std::string& image, TextureResType type, float percent) {
    auto* b = create();
    if (!b) return nullptr;
    b->loadTexture(image, type);
    b->setPercent(percent);
    return b;
}

void LoadingBar::loadTexture(const std::string& image, TextureResType type) {
    image_.load(image, type);
    // Without adaptation the box keeps its size and the picture is drawn over it.
    if (adaptToContent_) setContentSize(image_.size());
}

void LoadingBar::setPercent(float percent) { percent_ = std::clamp(percent, 0.f, 100.f); }

void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore) setContentSize(image_.size());
}

void LoadingBar::draw(Renderer& r, const Affine& transform) {
    if (image_.empty() || percent_ <= 0) return;
    const Size& box = getContentSize();
    ImageDraw d = image_.drawOver(box, getDisplayedColor(), getDisplayedOpacity());
    float share = percent_ / 100.f;
    // The shown share of the picture, from the chosen side.
    Rect src = d.source;
    // A source without an area means the whole picture; a share can only be cut from real sizes.
    if (src.size.width <= 0 || src.size.height <= 0) src = Rect(Vec2(), image_.size());
    bool fromLeft = direction_ == Direction::Left;
    if (!d.rotated) {
        float w = src.size.width * share;
        d.source = Rect(fromLeft ? src.origin.x : src.getMaxX() - w, src.origin.y, w, src.size.height);
    }
    float w = d.dest.size.width * share;
    // At 40 percent a destination 200 wide starting at 0 becomes 80 wide, placed at 0 from the
    // left or at 120 from the right.
    d.dest = Rect(fromLeft ? d.dest.origin.x : d.dest.getMaxX() - w, d.dest.origin.y, w, d.dest.size.height);
    r.drawImagePart(transform, d);
}

} // namespace eng
