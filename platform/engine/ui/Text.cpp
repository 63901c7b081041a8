/*
 * Sizes and draws a styled string as a widget. Setters that can change the measured size store
 * their value and run relayout(), which asks Label for the size; a colour change skips that and
 * takes effect in draw().
 */
#include "Text.h"
#include "engine/Label.h"

namespace eng {

Text* Text::create() { return makeRef<Text>(); }

Text* Text::create(const std::string& text, const std::string& font, float size) {
    auto* t = create();
    if (!t) return nullptr;
    t->style_.font = font;
    t->style_.size = size;
    t->setString(text);
    t->relayout();
    return t;
}

// The wrap width is set even when the size is not adapted, since draw() hands it on in the style.
// An area side above 0 replaces the measured one: 200 by 0 fixes the width and leaves the height
// to the wrapped text.
void Text::relayout() {
    style_.wrapWidth = area_.width > 0 ? area_.width : 0;
    if (!adaptToContent_) return;
    Size s = Label::measure(text_, style_);
    if (area_.width > 0) s.width = area_.width;
    if (area_.height > 0) s.height = area_.height;
    setContentSize(s);
}

void Text::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void Text::setFontName(const std::string& font) {
    style_.font = font;
    relayout();
}

void Text::setFontSize(float size) {
    style_.size = size;
    relayout();
}

void Text::setTextColor(const Color4B& c) {
    style_.color = Color3B(c.r, c.g, c.b);
    textAlpha_ = c.a;
}

void Text::setTextAreaSize(const Size& size) {
    area_ = size;
    relayout();
}

void Text::enableOutline(const Color4B& color, int width) {
    style_.outlineColor = color;
    style_.outlineWidth = width > 0 ? width : 1;
    relayout();
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    relayout();
}

void Text::draw(Renderer& r, const Affine& transform) {
    if (text_.empty()) return;
    TextStyle s = style_;
    Color3B tint = getDisplayedColor();
    // Whole-number scaling by the inherited tint: a channel of 200 under a tint of 128 gives 25600
    // / 255 = 100.
    s.color = Color3B(uint8_t(s.color.r * tint.r / 255), uint8_t(s.color.g * tint.g / 255),
                      uint8_t(s.color.b * tint.b / 255));
    r.drawText(transform, text_, s, getContentSize(), uint8_t(unsigned(getDisplayedOpacity()) * textAlpha_ / 255));
}

} // namespace eng
