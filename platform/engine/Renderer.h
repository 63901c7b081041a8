#pragma once
#include "BlendFunc.h"
#include "Geometry.h"
#include <functional>
#include <string>
#include <vector>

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

// One image, or a part of it, as sprites, progress bars and widgets draw it.
struct ImageDraw {
    std::string image;        // the image file (for an atlas frame: the atlas image)
    Rect source;              // the part of the image in its pixels; empty size: the whole image
    bool rotated = false;     // the part is stored turned 90 degrees clockwise in the image
    Rect dest;                // where it goes in the node's own space
    Color3B tint = Color3B::white();
    uint8_t opacity = 255;
    BlendFunc blend = BlendFunc::normal();
    bool flipX = false, flipY = false;
};

// One shape of a clipping node's stencil: what its stencil nodes would draw.
struct StencilShape {
    Affine transform;         // world transform of the shape's node
    std::string image;        // empty: a solid rectangle
    Rect source;              // as in ImageDraw
    bool rotated = false;
    Rect dest;                // in the node's own space
};

// A motion streak's trail, oldest point first, in world space.
struct StreakDraw {
    std::vector<Vec2> points;
    std::vector<uint8_t> opacities;  // one per point
    float stroke = 0;
    Color3B color = Color3B::white();
    std::string texture;
    BlendFunc blend = BlendFunc::normal();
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

    // ---- optional calls; the defaults do the nearest thing with the calls above.
    // An image or a part of one. Default: the whole image through drawImage; parts
    // and atlas frames are skipped.
    virtual void drawImagePart(const Affine& transform, const ImageDraw& d);
    // Clips to the stencil's shapes (only outside them when `inverted`) until
    // popClip(). Pixels of a shape's image count where their alpha is above
    // `alphaThreshold`. Default: pushClip with the shapes' bounding rectangle.
    virtual void pushStencil(const std::vector<StencilShape>& shapes, float alphaThreshold, bool inverted);
    // A radial progress: the part of the image swept clockwise from 12 o'clock
    // around `center` (in the node's space) by `percent`. Default: nothing.
    virtual void drawRadialImage(const Affine& /*transform*/, const ImageDraw& /*d*/, Vec2 /*center*/,
                                 float /*percent*/, bool /*counterClockwise*/) {}
    // A motion streak's trail. Default: nothing.
    virtual void drawStreak(const StreakDraw& /*s*/) {}
};

// Measures text for labels' content sizes. Headless a simple estimate is used;
// the window installs one that measures with the real font.
using TextMeasurer = std::function<Size(const std::string& text, const TextStyle& style)>;
void setTextMeasurer(TextMeasurer m);
Size measureText(const std::string& text, const TextStyle& style);

} // namespace eng
