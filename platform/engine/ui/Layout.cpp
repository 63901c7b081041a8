/*
 * Draws a panel's colour, then its picture on top, and can confine its subtree to its rectangle by
 * wrapping the normal visit in a pushClip and popClip pair, which must stay balanced.
 */
#include "Layout.h"

namespace eng {

Layout* Layout::create() { return makeRef<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0, 0});
    return true;
}

void Layout::setBackGroundImage(const std::string& image, TextureResType type) { bgImage_.load(image, type); }

void Layout::visit(Renderer& r, const Affine& parentTransform) {
    if (!isVisible()) return;
    if (!clipping_) {
        Widget::visit(r, parentTransform);
        return;
    }
    // The panel's own transform is worked out for the clip only; Widget::visit still takes the
    // parent's.
    Affine t = parentTransform * getNodeToParentTransform();
    const Size& s = getContentSize();
    r.pushClip(t.applyRect(Rect(0, 0, s.width, s.height)), false);
    Widget::visit(r, parentTransform);
    r.popClip();
}

void Layout::draw(Renderer& r, const Affine& transform) {
    uint8_t opacity = getDisplayedOpacity();
    if (bgType_ != BackGroundColorType::None && opacity > 0 && bgOpacity_ > 0) {
        Color3B tint = getDisplayedColor();
        // Each channel is scaled by the tint over 255: 200 tinted by 128 gives 25600 / 255 = 100.
        Color3B c(uint8_t(bgColor_.r * tint.r / 255), uint8_t(bgColor_.g * tint.g / 255),
                  uint8_t(bgColor_.b * tint.b / 255));
        r.fillRect(transform, getContentSize(), Color4B(c, uint8_t(unsigned(bgOpacity_) * opacity / 255)));
    }
    if (!bgImage_.empty() && opacity > 0)
        r.drawImagePart(transform, bgImage_.drawOver(getContentSize(), getDisplayedColor(), opacity));
}

} // namespace eng
