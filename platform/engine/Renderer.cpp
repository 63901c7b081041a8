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

void setTextMeasurer(TextMeasurer m) { measurer() = std::move(m); }

Size measureText(const std::string& text, const TextStyle& style) {
    return measurer() ? measurer()(text, style) : estimate(text, style);
}

} // namespace eng
