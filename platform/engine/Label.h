#pragma once
#include "Node.h"
#include "Renderer.h"
#include <string>

namespace eng {

// A text node, centred on its position by default. Its content size comes from
// the font's metrics: measureText for TrueType and system fonts (an estimate
// headless, the real font in the window), the .fnt file for bitmap fonts.
// A width set through setWidth or setDimensions wraps the text and fixes the
// content width; a height set there fixes the content height.
class Label : public Node {
public:
    enum class Type { TrueType, Bitmap, System };

    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                const Size& dimensions = Size(), TextAlign h = TextAlign::Left,
                                TextVAlign v = TextVAlign::Top);
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextAlign h = TextAlign::Left, float maxLineWidth = 0);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float size,
                                       const Size& dimensions = Size(), TextAlign h = TextAlign::Left,
                                       TextVAlign v = TextVAlign::Top);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Type getType() const { return type_; }
    // A font change keeps the type unless the name says otherwise (.fnt: bitmap).
    void setFont(Type type, const std::string& font);
    const std::string& getFont() const { return style_.font; }
    void setFontSize(float size);
    float getFontSize() const { return style_.size; }

    // The text's own colour (the node colour tints it further); its alpha
    // multiplies the opacity.
    void setTextColor(const Color4B& c);
    Color4B getTextColor() const { return Color4B(style_.color, textAlpha_); }
    void enableOutline(const Color4B& color, int width = 1);
    void disableOutline();

    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width) { setWidth(width); }
    void setLineHeight(float h);
    float getLineHeight() const { return style_.lineHeight; }
    void setAlignment(TextAlign h);
    void setAlignment(TextAlign h, TextVAlign v);
    void setHorizontalAlignment(TextAlign h) { setAlignment(h); }
    void setVerticalAlignment(TextVAlign v) { setAlignment(style_.align, v); }

    const TextStyle& getStyle() const { return style_; }
    // The size of a text in a style: bitmap fonts (.fnt) by their metrics when the
    // file is readable, everything else through measureText.
    static Size measure(const std::string& text, const TextStyle& style);
    void draw(Renderer& r, const Affine& transform) override;

private:
    void relayout();

    Type type_ = Type::System;
    std::string text_;
    TextStyle style_;
    uint8_t textAlpha_ = 255;
    Size dimensions_;
};

} // namespace eng
