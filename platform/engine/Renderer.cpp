/*
 * Gives the fallbacks for optional drawing calls and measures text when no font is at hand. Image
 * parts come down to drawImage() and stencils to pushClip(), while measureText() prefers an
 * installed measurer over the estimate.
 */
#include "Renderer.h"
#include <algorithm>

namespace eng {

namespace {
TextMeasurer& measurer() {
    static TextMeasurer m;
    return m;
}

// Headless estimate: every character half the font size wide, lines of 1.2 x the size.
Size estimate(const std::string& text, const TextStyle& style) {
    float charW = style.size * 0.5f;
    float lineH = style.lineHeight > 0 ? style.lineHeight : style.size * 1.2f;
    float widest = 0, line = 0;
    int lines = text.empty() ? 0 : 1;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;  // continuation byte of a UTF-8 character
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        // Breaks between characters, not words. At size 24 a character is 12 wide, so a wrap width
        // of 30 holds two, and the third would reach 36 and starts a new line.
        if (style.wrapWidth > 0 && line + charW > style.wrapWidth) {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        line += charW;
    }
    widest = std::max(widest, line);
    return {widest, lines * lineH};
}
} // namespace

void Renderer::drawImagePart(const Affine& transform, const ImageDraw& d) {
    // drawImage() takes no source rectangle, so a part would come out as the whole image.
    if (d.source.size.width > 0 || d.source.size.height > 0) return;
    Affine t = transform;
    if (d.dest.origin.x != 0 || d.dest.origin.y != 0) {
        Affine shift;
        shift.tx = d.dest.origin.x;
        shift.ty = d.dest.origin.y;
        // The shift stands on the right so that it moves the image in the node's own space.
        t = transform * shift;
    }
    drawImage(t, d.image, d.dest.size, d.tint, d.opacity);
}

void Renderer::pushStencil(const std::vector<StencilShape>& shapes, float /*alphaThreshold*/, bool inverted) {
    Rect box;
    bool any = false;
    for (auto& s : shapes) {
        Rect r = s.transform.applyRect(s.dest);
        if (!any) {
            box = r;
            any = true;
            continue;
        }
        float minX = std::min(box.getMinX(), r.getMinX()), minY = std::min(box.getMinY(), r.getMinY());
        float maxX = std::max(box.getMaxX(), r.getMaxX()), maxY = std::max(box.getMaxY(), r.getMaxY());
        box = Rect(minX, minY, maxX - minX, maxY - minY);
    }
    // Runs even for an empty list, so that the caller's popClip() stays paired.
    pushClip(box, inverted);
}

void setTextMeasurer(TextMeasurer m) { measurer() = std::move(m); }

Size measureText(const std::string& text, const TextStyle& style) {
    return measurer() ? measurer()(text, style) : estimate(text, style);
}

} // namespace eng
