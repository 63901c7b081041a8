#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace desktop {

class FontBook;

// A colour with its opacity, each 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    static Rgba of(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }
    Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Towards white (amount > 0) or black (amount < 0).
    Rgba lighter(float amount) const;
    Rgba mix(const Rgba& o, float t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t}; }
};

struct P {
    float x = 0, y = 0;
};

// Signed distances in pixels (negative inside), the shapes the stand-in
// pictures are made of. y runs down, as in the picture.
namespace sdf {
float circle(P p, P c, float r);
float ellipse(P p, P c, float rx, float ry);
// A rectangle of half sizes hx, hy with corners rounded by r.
float box(P p, P c, float hx, float hy, float r);
float segment(P p, P a, P b, float halfWidth);
float polygon(P p, const std::vector<P>& v);
// The n corners of a regular polygon, the first at angle `turn` (radians, 0 = up).
std::vector<P> regular(P c, float r, int n, float turn = 0);
// A star of n points between the radii.
std::vector<P> star(P c, float outer, float inner, int n, float turn = 0);
} // namespace sdf

// A picture drawn in code: shapes given by their distance functions, filled
// with a one-pixel soft edge and laid over what is already there.
class Canvas {
public:
    using Shape = std::function<float(P)>;
    using Paint = std::function<Rgba(P)>;

    Canvas(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }
    // Half the shorter side: the unit the pictures are measured in.
    float unit() const { return 0.5f * float(w_ < h_ ? w_ : h_); }
    P centre() const { return {w_ / 2.f, h_ / 2.f}; }

    void fill(const Shape& shape, Rgba colour);
    void fill(const Shape& shape, const Paint& paint);
    // The outline of a shape, `width` pixels wide, centred on its edge.
    void stroke(const Shape& shape, float width, Rgba colour);
    // One line of text centred on the point, at most `maxWidth` wide (shrunk to
    // fit), with a dark outline when `outline` > 0. Bold uses the bold fallback.
    void text(FontBook& fonts, const std::string& line, P centre, float size, float maxWidth, Rgba colour,
              float outline = 0, bool bold = true);

    // Another picture laid over this one with its top-left corner at (x, y).
    void image(SDL_Surface* s, int x, int y) { blit(s, x, y, 1); }

    // The picture as a new RGBA surface (the caller frees it); null when none can be made.
    SDL_Surface* surface() const;

private:
    void over(int x, int y, const Rgba& c, float coverage);
    void blit(SDL_Surface* s, int x, int y, float alpha);

    int w_, h_;
    std::vector<Rgba> px_;
};

} // namespace desktop
