#pragma once
#include "Widget.h"
#include "engine/Renderer.h"

namespace eng {

// A text as a widget. Its size follows the text (as a label's does) unless a
// text area is set, which wraps the text and fixes the size.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& font, float size);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return style_.font; }
    void setFontSize(float size);
    float getFontSize() const { return style_.size; }
    void setTextColor(const Color4B& c);
    Color4B getTextColor() const { return Color4B(style_.color, textAlpha_); }
    void setTextAreaSize(const Size& size);
    Size getTextAreaSize() const { return area_; }
    void setTextHorizontalAlignment(TextAlign a) { style_.align = a; }
    void setTextVerticalAlignment(TextVAlign a) { style_.valign = a; }
    void enableOutline(const Color4B& color, int width = 1);
    const TextStyle& getStyle() const { return style_; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& r, const Affine& transform) override;

private:
    void relayout();

    std::string text_;
    TextStyle style_;
    uint8_t textAlpha_ = 255;
    Size area_;
};

} // namespace eng
