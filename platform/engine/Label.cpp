/*
 * Keeps a text with its style and box and hands them to the renderer. The create functions fill in
 * the fields and then call relayout, which measures the text and sets the node's content size;
 * setters for text, font, outline, line height and dimensions call it again. Drawing combines the
 * label's own colour and alpha with the colour and opacity the node displays.
 */
#include "Label.h"
#include "BitmapFont.h"

namespace eng {

namespace {
bool endsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    // The sizes are compared first because s.size() - t.size() would wrap round for a shorter s.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
} // namespace

Label* Label::create() { return makeRef<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                            const Size& dimensions, TextAlign h, TextVAlign v) {
    auto* l = create();
    l->type_ = Type::TrueType;
    l->style_.font = fontFile;
    l->style_.size = size;
    l->style_.align = h;
    l->style_.valign = v;
    l->dimensions_ = dimensions;
    l->text_ = text;
    // Comes last, as it measures with the fields set above.
    l->relayout();
    return l;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextAlign h,
                               float maxLineWidth) {
    auto* l = create();
    l->type_ = Type::Bitmap;
    l->style_.font = fntFile;
    // If no font comes back, the style keeps its default size and measure falls back to
    // measureText.
    if (const BitmapFont* f = BitmapFont::get(fntFile)) l->style_.size = f->fontSize();
    l->style_.align = h;
    l->dimensions_ = Size(maxLineWidth, 0);
    l->text_ = text;
    l->relayout();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                   const Size& dimensions, TextAlign h, TextVAlign v) {
    auto* l = createWithTTF(text, font, size, dimensions, h, v);
    // Can be set after the layout because measuring goes by the font's name, not by type_.
    l->type_ = Type::System;
    return l;
}

bool Label::init() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    return true;
}

void Label::relayout() {
    style_.wrapWidth = dimensions_.width > 0 ? dimensions_.width : 0;
    Size s = measure(text_, style_);
    // A set side replaces the measured one: a text of 80 by 20 with dimensions 100 by 0 gets a
    // content size of 100 by 20.
    if (dimensions_.width > 0) s.width = dimensions_.width;
    if (dimensions_.height > 0) s.height = dimensions_.height;
    setContentSize(s);
}

Size Label::measure(const std::string& text, const TextStyle& style) {
    if (endsWith(style.font, ".fnt"))
        if (const BitmapFont* bm = BitmapFont::get(style.font))
            return bm->measure(text, style.wrapWidth, style.lineHeight);
    return measureText(text, style);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFont(Type type, const std::string& font) {
    type_ = endsWith(font, ".fnt") ? Type::Bitmap : type;
    style_.font = font;
    // A bitmap font brings its own size; if it cannot be had, the previous size stays.
    if (type_ == Type::Bitmap)
        if (const BitmapFont* f = BitmapFont::get(font)) style_.size = f->fontSize();
    relayout();
}

void Label::setFontSize(float size) {
    style_.size = size;
    relayout();
}

void Label::setTextColor(const Color4B& c) {
    style_.color = Color3B(c.r, c.g, c.b);
    // Kept apart because the style's colour has no alpha; draw applies it.
    textAlpha_ = c.a;
}

void Label::enableOutline(const Color4B& color, int width) {
    style_.outlineColor = color;
    // At least 1, since a width of 0 is how disableOutline turns the outline off.
    style_.outlineWidth = width > 0 ? width : 1;
    relayout();
}

void Label::disableOutline() {
    style_.outlineWidth = 0;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width > 0 ? width : 0, height > 0 ? height : 0);
    relayout();
}

void Label::setLineHeight(float h) {
    style_.lineHeight = h > 0 ? h : 0;
    relayout();
}

// No relayout: alignment does not enter into the content size.
void Label::setAlignment(TextAlign h) { style_.align = h; }

void Label::setAlignment(TextAlign h, TextVAlign v) {
    style_.align = h;
    style_.valign = v;
}

void Label::draw(Renderer& r, const Affine& transform) {
    if (text_.empty()) return;
    // The tint goes into a copy, or it would build up in style_ with each frame.
    TextStyle s = style_;
    Color3B tint = getDisplayedColor();
    // 255 leaves a channel as it is; 200 tinted by 128 gives 200 * 128 / 255 = 100.
    s.color = Color3B(uint8_t(s.color.r * tint.r / 255), uint8_t(s.color.g * tint.g / 255),
                      uint8_t(s.color.b * tint.b / 255));
    uint8_t opacity = uint8_t(unsigned(getDisplayedOpacity()) * textAlpha_ / 255);
    r.drawText(transform, text_, s, getContentSize(), opacity);
}

} // namespace eng
