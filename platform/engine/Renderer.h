#pragma once
#include "Geometry.h"
#include <functional>
#include <string>

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

// How a label's text looks.
struct TextStyle {
    std::string font;         // a .ttf or .fnt file name, or a system font name
    float size = 24;
    Color3B color = Color3B::white();
    Color4B outlineColor{0, 0, 0, 0};
    int outlineWidth = 0;     // 0: no outline
    float wrapWidth = 0;      // 0: no wrapping
    float lineHeight = 0;     // 0: from the font
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
};

// What the front end draws with. Headless there is none; the window implements it.
// Each call gets the node's world transform; sizes are in the node's own space.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void fillRect(const Affine& transform, const Size& size, Color4B color) = 0;
    virtual void drawImage(const Affine& transform, const std::string& image, const Size& size,
                           Color3B tint, uint8_t opacity) = 0;
    // The text laid out in a box of `box` (the label's content size).
    virtual void drawText(const Affine& transform, const std::string& text, const TextStyle& style,
                          const Size& box, uint8_t opacity) = 0;
    // Clipping: what is drawn until popClip() shows only inside the world-space rectangle
    // (or only outside it when `inverted`).
    virtual void pushClip(const Rect& worldRect, bool inverted) = 0;
    virtual void popClip() = 0;
};

// Measures text for labels' content sizes. Headless a simple estimate is used;
// the window installs one that measures with the real font.
using TextMeasurer = std::function<Size(const std::string& text, const TextStyle& style)>;
void setTextMeasurer(TextMeasurer m);
Size measureText(const std::string& text, const TextStyle& style);

} // namespace eng
