/*
 * Holds the distance functions and the pixel work behind drawn pictures. A shape gives a distance
 * for a point, fill turns that distance into coverage, and over blends the covered colour into the
 * pixel store. Text arrives as a surface from the font book and goes through the same blending by
 * way of blit. Later calls lie on top of earlier ones, so the order of drawing matters. Pixels
 * stay as floats until surface copies them out as bytes.
 */
#include "Canvas.h"
#include "FontBook.h"
#include <SDL.h>
#include <algorithm>

namespace desktop {

// Moves each channel by a share of its way to the end: 0.2 becomes 0.6 at t = 0.5 and 0.1 at t =
// -0.5. Opacity is kept.
Rgba Rgba::lighter(float t) const {
    if (t >= 0) return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
    return {r * (1 + t), g * (1 + t), b * (1 + t), a};
}

namespace sdf {

float circle(P p, P c, float r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }

float ellipse(P p, P c, float rx, float ry) {
    float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
    // Good near the edge, which is all a soft edge needs.
    float k = std::hypot(dx, dy);
    // Scaling by the shorter radius makes this an estimate. With radii 20 and 10, a point 22 to
    // the right gives 1 where the true distance is 2.
    return (k - 1) * std::min(rx, ry);
}

float box(P p, P c, float hx, float hy, float r) {
    // A radius above the shorter half side would turn the corner inside out, so it is cut to that.
    r = std::min(r, std::min(hx, hy));
    float qx = std::fabs(p.x - c.x) - hx + r, qy = std::fabs(p.y - c.y) - hy + r;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    // The first term counts outside the inner, unrounded box, the second inside it. For half sizes
    // 10 and r = 2, a point 11 to the right has qx = 3, so 3 - 2 = 1.
    return outside + std::min(std::max(qx, qy), 0.f) - r;
}

float segment(P p, P a, P b, float halfWidth) {
    float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    float len = bx * bx + by * by;
    // len is the squared length. A segment of no length keeps t at 0 and becomes a disc around a,
    // with no division by zero.
    float t = len > 0 ? std::clamp((px * bx + py * by) / len, 0.f, 1.f) : 0.f;
    return std::hypot(px - bx * t, py - by * t) - halfWidth;
}

float polygon(P p, const std::vector<P>& v) {
    size_t n = v.size();
    // Too few corners for an area: the huge distance leaves every pixel uncovered.
    if (n < 3) return 1e9f;
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = p.x - v[i].x, wy = p.y - v[i].y;
        float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        // Each edge that passes the point's height on one side of it flips the sign, so an odd
        // number of crossings means inside. This holds for concave outlines such as stars too.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    // d was kept squared through the loop, so one root is enough.
    return s * std::sqrt(d);
}

std::vector<P> regular(P c, float r, int n, float turn) {
    std::vector<P> v;
    for (int i = 0; i < n; ++i) {
        float a = turn + float(i) * 2.f * float(M_PI) / float(n);
        // Minus the cosine, because y runs down: with turn 0 the first corner is straight above
        // the centre.
        v.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
    }
    return v;
}

std::vector<P> star(P c, float outer, float inner, int n, float turn) {
    std::vector<P> v;
    for (int i = 0; i < 2 * n; ++i) {
        float a = turn + float(i) * float(M_PI) / float(n);
        // Even corners lie on the outer radius and odd ones on the inner, half a point's angle
        // apart.
        float r = i % 2 ? inner : outer;
        v.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
    }
    return v;
}

} // namespace sdf

Canvas::Canvas(int width, int height)
    : w_(std::max(1, width)), h_(std::max(1, height)), px_(size_t(w_) * size_t(h_), Rgba{0, 0, 0, 0}) {}

// Blends with colours not multiplied by their opacity, hence the division by out. Half opaque over
// half opaque gives out = 0.75, two thirds new colour and one third old. Coordinates are not
// checked here; callers keep them inside the picture.
void Canvas::over(int x, int y, const Rgba& c, float coverage) {
    float a = std::clamp(c.a * coverage, 0.f, 1.f);
    if (a <= 0) return;
    Rgba& d = px_[size_t(y) * size_t(w_) + size_t(x)];
    float out = a + d.a * (1 - a);
    if (out <= 0) return;
    float keep = d.a * (1 - a);
    d.r = (c.r * a + d.r * keep) / out;
    d.g = (c.g * a + d.g * keep) / out;
    d.b = (c.b * a + d.b * keep) / out;
    d.a = out;
}

void Canvas::fill(const Shape& shape, Rgba colour) {
    fill(shape, [colour](P) { return colour; });
}

void Canvas::fill(const Shape& shape, const Paint& paint) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            P p{x + 0.5f, y + 0.5f};
            // Sampled at the pixel's middle: distance 0 gives half coverage, -0.5 or less full,
            // 0.5 or more none.
            float cover = std::clamp(0.5f - shape(p), 0.f, 1.f);
            if (cover > 0) over(x, y, paint(p), cover);
        }
    }
}

void Canvas::stroke(const Shape& shape, float width, Rgba colour) {
    float half = width / 2;
    // The absolute distance turns the edge into a band: width 4 covers distances from -2 to 2.
    fill([&shape, half](P p) { return std::fabs(shape(p)) - half; }, colour);
}

void Canvas::blit(SDL_Surface* s, int x0, int y0, float alpha) {
    // The conversion fixes the byte order as red, green, blue, alpha, which the indexing below
    // relies on. The copy is freed here; s stays the caller's.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= h_) continue;
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= w_) continue;
            const uint8_t* q = row + x * 4;
            if (q[3] == 0) continue;
            // The source's own alpha goes in as coverage and is multiplied by the alpha passed in.
            over(tx, ty, Rgba::of(q[0], q[1], q[2], alpha), q[3] / 255.f);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

void Canvas::text(FontBook& fonts, const std::string& line, P centre, float size, float maxWidth, Rgba colour,
                  float outline, bool bold) {
    if (line.empty() || size < 4) return;
    eng::TextStyle style;
    // A name the game does not ship: the bold or the plain DejaVu.
    style.font = bold ? "stand-in.fnt" : "stand-in.ttf";
    style.size = size;
    style.color = {uint8_t(std::lround(colour.r * 255)), uint8_t(std::lround(colour.g * 255)),
                   uint8_t(std::lround(colour.b * 255))};
    if (outline > 0) {
        style.outlineWidth = int(std::lround(outline));
        style.outlineColor = {30, 25, 40, 230};
    }
    SDL_Surface* s = fonts.renderLine(line, style, 1.f);
    if (s && maxWidth > 4 && s->w > maxWidth) {
        // Shrinks in proportion and renders again: size 40 at 200 wide with room for 100 becomes
        // 20, and an outline of 4 becomes 2. The floor of 5 means a very long line can still be
        // wider than maxWidth; blit then cuts it at the picture's edge.
        style.size = std::max(5.f, size * maxWidth / float(s->w));
        if (outline > 0) style.outlineWidth = std::max(1, int(std::lround(outline * style.size / size)));
        SDL_FreeSurface(s);
        s = fonts.renderLine(line, style, 1.f);
    }
    if (!s) return;
    // The style's colour carries no opacity, so it is applied here.
    blit(s, int(std::lround(centre.x - s->w / 2.f)), int(std::lround(centre.y - s->h / 2.f)), colour.a);
    SDL_FreeSurface(s);
}

SDL_Surface* Canvas::surface() const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < h_; ++y) {
        // Rows are stepped by pitch, since SDL may pad them.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w_; ++x) {
            const Rgba& c = px_[size_t(y) * size_t(w_) + size_t(x)];
            auto to8 = [](float f) { return uint8_t(std::lround(std::clamp(f, 0.f, 1.f) * 255)); };
            row[x * 4 + 0] = to8(c.r);
            row[x * 4 + 1] = to8(c.g);
            row[x * 4 + 2] = to8(c.b);
            row[x * 4 + 3] = to8(c.a);
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

} // namespace desktop
