/*
 * Paints a picture in code for a given image kind and name and hands it back as an SDL surface.
 * The work starts in paint, which sets up a canvas and passes it to paintKind, where one switch
 * sends each kind to inline drawing or to a helper such as drawGem or drawPanel. Shapes are
 * distance functions, negative inside and positive outside, with y growing downwards, and later
 * strokes cover earlier ones. Gem colours come from one table, so pieces, bottles and wheels
 * agree. Nothing changeable is kept between calls; greying comes last because it works on finished
 * pixels.
 */
#include "StandInPainter.h"
#include "Canvas.h"
#include "FontBook.h"
#include "ImageBook.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

using sdf::box;
using sdf::circle;
using sdf::ellipse;
using sdf::polygon;
using sdf::segment;
using Shape = Canvas::Shape;

constexpr float kPi = float(M_PI);

// These three join distance functions, where below zero means inside: the smaller value is the
// union, the larger the overlap, and the larger of a and -b is a with b taken out. With a = -2 and
// b = 3 the point is inside a alone, so unite gives -2, meet gives 3 and cut gives max(-2, -3) =
// -2.
float unite(float a, float b) { return std::min(a, b); }
float cut(float a, float b) { return std::max(a, -b); }
float meet(float a, float b) { return std::max(a, b); }

// Goes through gemColour, so a number outside 1..8 comes out as the grey of entry 0 instead of
// reading past the table.
Rgba gem(int colour) {
    uint8_t r, g, b;
    StandInPainter::gemColour(colour, r, g, b);
    return Rgba::of(r, g, b);
}

const Rgba kInk = Rgba::of(35, 30, 55);
const Rgba kWhite = Rgba::of(255, 255, 255);

// Hue is in degrees and wraps; saturation, value and alpha run from 0 to 1. Callers rely on the
// wrapping when they add an offset to a hue or multiply a number into one.
Rgba hsv(float h, float s, float v, float a = 1) {
    // The inner fmod keeps the sign of its input, so 360 is added and the remainder taken again:
    // -30 becomes 330, and 385 becomes 25.
    h = std::fmod(std::fmod(h, 360.f) + 360.f, 360.f);
    // c is the spread between the strongest and weakest channel, x the middle channel and m the
    // amount added to all three at the end. For h = 120, s = 0.5, v = 0.8: c = 0.4, hp = 2, x = 0,
    // m = 0.4, which gives (0.4, 0.8, 0.4).
    float c = v * s, hp = h / 60.f, x = c * (1 - std::fabs(std::fmod(hp, 2.f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    if (hp < 1) { r = c; g = x; }
    else if (hp < 2) { r = x; g = c; }
    else if (hp < 3) { g = c; b = x; }
    else if (hp < 4) { g = x; b = c; }
    else if (hp < 5) { r = x; b = c; }
    else { r = c; b = x; }
    return {r + m, g + m, b + m, a};
}

// A hue that stays with the name.
float hueOf(const std::string& name) {
    // An FNV-1a hash written out here, so the hue is the same on each run and platform. The
    // multiplication may overflow, which is well defined for unsigned numbers, and reading the
    // bytes as unsigned char keeps non-ASCII names independent of whether char is signed.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return float(h % 360);
}

// Lighter at the top of [top, bottom], darker at its foot.
Canvas::Paint shaded(Rgba base, float top, float bottom, float amount = 0.3f) {
    // Everything is captured by value because the returned paint is used after this call's
    // parameters are gone.
    return [=](P p) {
        // t runs from 0 at the top to 1 at the foot, so the change runs from +amount through 0 in
        // the middle to -amount. With amount 0.3, a point a quarter of the way down gets 0.3 *
        // 0.25 * 2 = 0.15. The lower bound of 1 prevents a division by zero when top and bottom
        // meet.
        float t = std::clamp((p.y - top) / std::max(1.f, bottom - top), 0.f, 1.f);
        return base.lighter(amount * (0.5f - t) * 2);
    };
}

// The points are taken by value, since they are moved here and the result keeps its own copy. The
// centre c must lie inside the polygon, because the corners are pulled towards it.
Shape rounded(std::vector<P> v, P c, float r) {
    // Pulled in by r, then grown by r: the corners come out round.
    for (P& q : v) {
        float dx = q.x - c.x, dy = q.y - c.y, len = std::hypot(dx, dy);
        // Corners within r of the centre stay where they are, which also avoids dividing by a zero
        // length.
        if (len > r) {
            // The pull is 1.3 r along the line to the centre, a little more than the growth that
            // follows. A corner 10 away with r = 1 moves to 8.7 and, once grown, reaches 9.7.
            q.x -= dx / len * r * 1.3f;
            q.y -= dy / len * r * 1.3f;
        }
    }
    // Taking r off a distance moves the zero line outwards by r, and around a corner that line is
    // an arc.
    return [v, r](P p) { return polygon(p, v) - r; };
}

// The shape of gem colour 1..8: one shape a colour, so the colour is never all
// that tells them apart.
Shape gemShape(int colour, P c, float s) {
    // s is roughly half the height of the shape, and each one is laid out in fractions of it
    // around c. The shapes capture by value because they outlive this call.
    switch (colour) {
    case 1: return rounded(sdf::star({c.x, c.y + 0.08f * s}, 1.05f * s, 0.52f * s, 5), c, 0.06f * s);
    // A plus sign: one wide and one tall bar, given by their half sizes, joined so that an outline
    // follows the whole cross.
    case 2:
        return [c, s](P p) {
            return unite(box(p, c, 0.9f * s, 0.34f * s, 0.14f * s), box(p, c, 0.34f * s, 0.9f * s, 0.14f * s));
        };
    case 3: return [c, s](P p) { return circle(p, c, 0.86f * s); };
    case 4:
        return rounded({{c.x, c.y - 1.0f * s}, {c.x + 0.8f * s, c.y}, {c.x, c.y + 1.0f * s}, {c.x - 0.8f * s, c.y}}, c,
                       0.07f * s);
    case 5: return [c, s](P p) { return box(p, c, 0.76f * s, 0.76f * s, 0.2f * s); };
    case 6: return rounded(sdf::regular({c.x, c.y + 0.16f * s}, 1.05f * s, 3), c, 0.1f * s);
    // A drop: a disc in the lower part with a triangle rising from it. The triangle's lower
    // corners are about 0.59 s from the disc's centre, inside its radius of 0.64 s, so they do not
    // stick out.
    case 7: {
        std::vector<P> tip{{c.x, c.y - 1.0f * s}, {c.x + 0.56f * s, c.y + 0.1f * s}, {c.x - 0.56f * s, c.y + 0.1f * s}};
        return [c, s, tip](P p) { return unite(circle(p, {c.x, c.y + 0.3f * s}, 0.64f * s), polygon(p, tip)); };
    }
    // A heart: two discs side by side over a triangle that points down. The triangle's upper
    // corners lie about 0.494 s from the nearer disc's centre, just within its radius of 0.5 s;
    // widening the triangle alone would make them show.
    case 8: {
        std::vector<P> tip{{c.x - 0.9f * s, c.y - 0.12f * s}, {c.x + 0.9f * s, c.y - 0.12f * s}, {c.x, c.y + 0.92f * s}};
        return [c, s, tip](P p) {
            float lobes = unite(circle(p, {c.x - 0.44f * s, c.y - 0.3f * s}, 0.5f * s),
                                circle(p, {c.x + 0.44f * s, c.y - 0.3f * s}, 0.5f * s));
            return unite(lobes, polygon(p, tip));
        };
    }
    // Numbers without a shape of their own, such as 0 for a colourless piece or 9 for a bottle,
    // get a plain disc.
    default: return [c, s](P p) { return circle(p, c, 0.8f * s); };
    }
}

// A shiny solid: the shape shaded, outlined and lit at its upper left.
void solid(Canvas& cv, const Shape& shape, Rgba base, P c, float s, float outline = 0.08f) {
    // Here s must match the real half height of the shape: it sets the range of the shading, the
    // width of the outline and the place of the highlight. That is why callers pass the radius of
    // a disc and not the size of the whole picture.
    cv.fill(shape, shaded(base, c.y - s, c.y + s, 0.35f));
    // Outlines shrink with the shape but stay at least one pixel wide: s = 40 gives 3.2 pixels,
    // while s = 10 would give 0.8 and is raised to 1.
    cv.stroke(shape, std::max(1.f, outline * s), base.lighter(-0.55f));
    P hl{c.x - 0.3f * s, c.y - 0.42f * s};
    // Adding 0.15 s to the distance shrinks the shape by that much, so the highlight stays clear
    // of the outline. With s = 40 it is kept 6 pixels inside the edge.
    cv.fill([&](P p) { return meet(ellipse(p, hl, 0.32f * s, 0.17f * s), shape(p) + 0.15f * s); },
            kWhite.withAlpha(0.5f));
}

// A numbered disc; the rim and the digits scale with r, so the caller only picks a place and a
// radius.
void badge(Canvas& cv, FontBook& fonts, int number, P at, float r, Rgba back) {
    cv.fill([&](P p) { return circle(p, at, r); }, back);
    cv.stroke([&](P p) { return circle(p, at, r); }, std::max(1.f, 0.14f * r), kWhite.withAlpha(0.9f));
    cv.text(fonts, std::to_string(number), at, 1.35f * r, 1.7f * r, kWhite, 0, true);
}

void drawGem(Canvas& cv, int colour, P c, float s) { solid(cv, gemShape(colour, c, s), gem(colour), c, s); }

// A beam lying along x (or along y when `down`): a striped capsule with arrows at both ends.
void drawBeam(Canvas& cv, P c, float s, bool down) {
    // Swaps x and y around c for an upright beam. The body, bands and arrows are described once,
    // lying down, and the point is turned instead of the shape: with c at (50, 50), the point (50,
    // 80) is tested as (80, 50).
    auto turn = [c, down](P p) { return down ? P{c.x + (p.y - c.y), c.y + (p.x - c.x)} : p; };
    float hx = 1.0f * s, hy = 0.46f * s;
    // The corner radius equals the half height, which makes both ends half circles.
    Shape body = [=](P p) { return box(turn(p), c, hx, hy, hy); };
    Rgba red = Rgba::of(232, 62, 52), cream = Rgba::of(252, 246, 232);
    cv.fill(body, [=](P p) {
        P q = turn(p);
        // Splits the beam's thickness into five lengthwise bands, red on the even ones, so both
        // outer bands are red. With s = 50 the half height is 23 and a band is 9.2 pixels. A point
        // just past the edge gives band -1 or 5; both have a nonzero remainder and count as cream.
        int band = int(std::floor((q.y - (c.y - hy)) / (2 * hy / 5)));
        return band % 2 ? cream : red;
    });
    cv.stroke(body, std::max(1.f, 0.08f * s), kInk);
    for (int side : {-1, 1}) {
        // The tip lies 0.98 s from the centre and its base 0.55 s, multiplied by side so that the
        // two arrows point away from each other. They are built lying down too, and turn places
        // them.
        std::vector<P> tip{{c.x + side * 0.98f * s, c.y}, {c.x + side * 0.55f * s, c.y - 0.34f * s},
                           {c.x + side * 0.55f * s, c.y + 0.34f * s}};
        Shape arrow = [=](P p) { return polygon(turn(p), tip); };
        cv.fill(arrow, Rgba::of(255, 214, 60));
        cv.stroke(arrow, std::max(1.f, 0.05f * s), kInk);
    }
}

void drawBomb(Canvas& cv, P c, float s) {
    // The ring goes first so that the ball, fuse and spark lie over it.
    cv.stroke([&](P p) { return circle(p, c, 0.88f * s); }, 0.16f * s, Rgba::of(255, 180, 40));
    P ball{c.x, c.y + 0.06f * s};
    solid(cv, [&](P p) { return circle(p, ball, 0.6f * s); }, Rgba::of(60, 58, 80), ball, 0.6f * s);
    // The fuse starts about 0.58 s from the ball's centre, just inside its 0.6 s radius, so no gap
    // shows between them.
    cv.fill([&](P p) { return segment(p, {c.x + 0.32f * s, c.y - 0.42f * s}, {c.x + 0.5f * s, c.y - 0.72f * s}, 0.06f * s); },
            Rgba::of(210, 170, 110));
    // The spark is centred a little beyond the upper end of the fuse; moving one means moving the
    // other.
    auto spark = sdf::star({c.x + 0.55f * s, c.y - 0.8f * s}, 0.22f * s, 0.09f * s, 6);
    cv.fill([&](P p) { return polygon(p, spark); }, Rgba::of(255, 240, 90));
}

void drawColourBomb(Canvas& cv, P c, float s) {
    Shape ball = [&](P p) { return circle(p, c, 0.86f * s); };
    cv.fill(ball, [&](P p) {
        // With the arguments in this order the angle is 0 straight up and grows clockwise; adding
        // pi makes it run from 0 to 2 pi, starting at the bottom.
        float a = std::atan2(p.x - c.x, c.y - p.y) + kPi;
        // Six sectors of 60 degrees. The remainder catches an angle of exactly 2 pi, which would
        // otherwise be sector 6. A point straight above the centre has angle pi, so it is in
        // sector 3 and takes gem colour 4.
        int part = int(a / (2 * kPi) * 6) % 6;
        return gem(part + 1).lighter(0.1f);
    });
    cv.stroke(ball, 0.1f * s, kInk);
    solid(cv, [&](P p) { return circle(p, c, 0.3f * s); }, kWhite, c, 0.3f * s, 0.15f);
    cv.fill([&](P p) { return meet(ellipse(p, {c.x - 0.35f * s, c.y - 0.45f * s}, 0.3f * s, 0.15f * s), ball(p)); },
            kWhite.withAlpha(0.45f));
}

// Borrows the shape of gem 8 but not its colour, which the caller chooses.
void drawHeart(Canvas& cv, P c, float s, Rgba colour) { solid(cv, gemShape(8, c, s), colour, c, s); }

void drawStar(Canvas& cv, P c, float s, float turn = 0) {
    auto v = sdf::star({c.x, c.y + 0.08f * s}, s, 0.48f * s, 5, turn);
    solid(cv, rounded(v, c, 0.05f * s), Rgba::of(255, 204, 40), c, s, 0.07f);
}

void drawCoin(Canvas& cv, P c, float s) {
    // The disc's own radius, 0.82 s, is passed as the size so that the shading spans the coin
    // exactly.
    solid(cv, [&](P p) { return circle(p, c, 0.82f * s); }, Rgba::of(250, 196, 40), c, 0.82f * s);
    cv.stroke([&](P p) { return circle(p, c, 0.58f * s); }, 0.08f * s, Rgba::of(205, 140, 20));
    auto v = sdf::star(c, 0.36f * s, 0.16f * s, 5);
    cv.fill([&](P p) { return polygon(p, v); }, Rgba::of(255, 236, 140));
}

void drawCheck(Canvas& cv, P c, float s) {
    P a{c.x - 0.6f * s, c.y}, b{c.x - 0.15f * s, c.y + 0.48f * s}, e{c.x + 0.65f * s, c.y - 0.52f * s};
    // Makes the same tick at a chosen thickness. It captures by value because w is gone when the
    // inner function runs.
    auto mark = [&](float w) {
        return [=](P p) { return unite(segment(p, a, b, w), segment(p, b, e, w)); };
    };
    // The thicker white tick goes first and shows as a rim around the green one.
    cv.fill(mark(0.2f * s), kWhite);
    cv.fill(mark(0.12f * s), Rgba::of(60, 185, 70));
}

void drawBottle(Canvas& cv, FontBook& fonts, const ImageKind& k, bool sugar) {
    float w = float(cv.width()), h = float(cv.height());
    P body{w / 2, 0.64f * h};
    float bx = 0.4f * w, by = 0.31f * h;
    // Body and neck overlap, from 0.33 h to 0.38 h, so their union is one outline with no line
    // across the shoulder.
    Shape glass = [=](P p) {
        return unite(box(p, body, bx, by, 0.35f * bx), box(p, {w / 2, 0.24f * h}, 0.17f * w, 0.14f * h, 0.04f * w));
    };
    cv.fill(glass, Rgba::of(235, 245, 255, 0.45f));
    // A level outside 1..4 is pulled to the nearest end, and both the liquid and the badge use the
    // result, so they agree.
    int charge = std::clamp(k.level, 1, 4);
    // The liquid's surface, in quarters of the body measured up from its floor. With h = 100 the
    // body spans 33 to 95: charge 1 puts the surface at 79.5 and charge 4 at 33, the very top.
    float surface = body.y + by - 2 * by * float(charge) / 4.f;
    // Colour 9 is not in the gem table and would come out grey, so it has its own dark red here.
    Rgba liquid = sugar ? Rgba::of(250, 190, 215) : k.colour == 9 ? Rgba::of(150, 25, 75) : gem(k.colour);
    // The second term is negative below the surface, so the overlap keeps the lower part of the
    // body. The box is 2 pixels smaller on each side than the glass, which leaves a gap along the
    // wall.
    cv.fill([=](P p) { return meet(box(p, body, bx - 2, by - 2, 0.35f * bx), surface - p.y); },
            shaded(liquid, surface, body.y + by, 0.25f));
    cv.stroke(glass, std::max(1.f, 0.035f * w), kInk.withAlpha(0.8f));
    cv.fill([=](P p) { return box(p, {w / 2, 0.08f * h}, 0.2f * w, 0.06f * h, 0.03f * w); }, Rgba::of(165, 110, 60));
    P label{w / 2, body.y + 0.05f * h};
    if (sugar) {
        // Five dots in a row, shifted up and down by turns through the parity of i.
        for (int i = 0; i < 5; ++i)
            cv.fill([=](P p) { return circle(p, {label.x + (i - 2) * 0.13f * w, label.y + (i % 2 ? 0.05f : -0.05f) * h}, 0.04f * w); },
                    kWhite);
    } else {
        float s = 0.2f * w;
        Shape mark = gemShape(k.colour == 9 ? 0 : k.colour, label, s);
        cv.fill(mark, liquid.lighter(0.2f));
        cv.stroke(mark, std::max(1.f, 0.18f * s), kWhite);
    }
    badge(cv, fonts, charge, {0.8f * w, 0.38f * h}, 0.12f * w, kInk.withAlpha(0.85f));
}

void drawObstacle(Canvas& cv, FontBook& fonts, const ImageKind& k) {
    P c = cv.centre();
    float u = cv.unit();
    // For obstacles the colour number selects the type, not a tint. Numbers without a case, 4
    // among them, are drawn as stone.
    switch (k.colour) {
    case 1: {  // a wooden case
        Shape crate = [&](P p) { return box(p, c, 0.9f * u, 0.9f * u, 0.1f * u); };
        cv.fill(crate, shaded(Rgba::of(140, 88, 46), c.y - u, c.y + u, 0.2f));
        for (float y : {-0.3f, 0.3f})
            cv.fill([&](P p) { return box(p, {c.x, c.y + y * u}, 0.88f * u, 0.03f * u, 0); }, Rgba::of(90, 55, 28));
        // The diagonal plank is cut to the crate, since its ends could pass the rounded corners.
        // The outline comes after it and frames both.
        cv.fill([&](P p) { return meet(segment(p, {c.x - 0.8f * u, c.y + 0.8f * u}, {c.x + 0.8f * u, c.y - 0.8f * u}, 0.09f * u), crate(p)); },
                Rgba::of(185, 130, 75));
        cv.stroke(crate, 0.12f * u, Rgba::of(70, 45, 25));
        for (float x : {-0.72f, 0.72f})
            for (float y : {-0.72f, 0.72f})
                cv.fill([&](P p) { return circle(p, {c.x + x * u, c.y + y * u}, 0.08f * u); }, Rgba::of(200, 200, 210));
        break;
    }
    case 2: {  // a sweet ring, a layer a level
        int layers = std::clamp(k.level, 1, 3);
        // Rings are painted from the largest to the smallest, with radii 0.92, 0.76 and 0.60 u, so
        // each smaller one leaves a band of the one before visible. The hole stays at 0.32 u; a
        // fourth layer of 0.44 u would leave little ring.
        for (int i = 0; i < layers; ++i) {
            float r = (0.92f - 0.16f * i) * u;
            Rgba icing = i % 2 ? Rgba::of(250, 235, 180) : Rgba::of(245, 130, 175);
            Shape ring = [=](P p) { return cut(circle(p, c, r), circle(p, c, 0.32f * u)); };
            cv.fill(ring, shaded(icing, c.y - r, c.y + r, 0.25f));
            cv.stroke(ring, 0.05f * u, Rgba::of(150, 70, 90));
        }
        for (int i = 0; i < 7; ++i) {
            // Seven sprinkles evenly spaced around the ring, with 0.3 radians added so that none
            // sits exactly at the top.
            float a = i * 2 * kPi / 7 + 0.3f, r = 0.62f * u;
            P at{c.x + r * std::sin(a), c.y - r * std::cos(a)};
            cv.fill([&](P p) { return segment(p, at, {at.x + 0.1f * u, at.y + 0.05f * u}, 0.035f * u); }, gem(i % 8 + 1));
        }
        break;
    }
    case 3: {  // a heap of soil
        // Joined into one shape before painting, so the shading runs through the whole heap and
        // the outline has no seams where the parts overlap.
        Shape heap = [&](P p) {
            return unite(unite(circle(p, {c.x, c.y - 0.1f * u}, 0.62f * u), circle(p, {c.x - 0.45f * u, c.y + 0.3f * u}, 0.5f * u)),
                         unite(circle(p, {c.x + 0.45f * u, c.y + 0.3f * u}, 0.5f * u),
                               box(p, {c.x, c.y + 0.6f * u}, 0.9f * u, 0.3f * u, 0.2f * u)));
        };
        cv.fill(heap, shaded(Rgba::of(140, 92, 52), c.y - 0.7f * u, c.y + 0.9f * u, 0.25f));
        cv.stroke(heap, 0.07f * u, Rgba::of(80, 50, 25));
        for (P at : {P{-0.4f, 0.5f}, P{0.3f, 0.1f}, P{0.5f, 0.6f}, P{-0.1f, -0.3f}})
            cv.fill([&](P p) { return circle(p, {c.x + at.x * u, c.y + at.y * u}, 0.08f * u); }, Rgba::of(190, 160, 130));
        break;
    }
    case 5: {  // a cloud
        Shape cloud = [&](P p) {
            float a = unite(circle(p, {c.x - 0.42f * u, c.y + 0.15f * u}, 0.45f * u), circle(p, {c.x + 0.45f * u, c.y + 0.12f * u}, 0.48f * u));
            float b = unite(circle(p, {c.x, c.y - 0.2f * u}, 0.55f * u), box(p, {c.x, c.y + 0.4f * u}, 0.85f * u, 0.3f * u, 0.3f * u));
            return unite(a, b);
        };
        cv.fill(cloud, shaded(Rgba::of(236, 240, 252), c.y - 0.8f * u, c.y + 0.7f * u, 0.15f));
        cv.stroke(cloud, 0.07f * u, Rgba::of(130, 140, 170));
        break;
    }
    case 6: {  // ink
        Shape blob = [&](P p) {
            float a = box(p, c, 0.88f * u, 0.8f * u, 0.35f * u);
            float drip = unite(segment(p, {c.x - 0.4f * u, c.y + 0.5f * u}, {c.x - 0.4f * u, c.y + 0.9f * u}, 0.12f * u),
                               segment(p, {c.x + 0.3f * u, c.y + 0.5f * u}, {c.x + 0.3f * u, c.y + 0.85f * u}, 0.1f * u));
            return unite(a, drip);
        };
        cv.fill(blob, shaded(Rgba::of(55, 50, 120), c.y - u, c.y + u, 0.3f));
        cv.fill([&](P p) { return ellipse(p, {c.x - 0.35f * u, c.y - 0.4f * u}, 0.25f * u, 0.12f * u); }, kWhite.withAlpha(0.35f));
        break;
    }
    default: {  // a stone
        // The octagon is turned by pi / 8, half the angle between two corners, which puts flat
        // sides instead of corners on the axes.
        Shape stone = rounded(sdf::regular(c, 0.98f * u, 8, kPi / 8), c, 0.08f * u);
        cv.fill(stone, shaded(Rgba::of(150, 150, 160), c.y - u, c.y + u, 0.25f));
        cv.stroke(stone, 0.08f * u, Rgba::of(80, 80, 90));
        break;
    }
    }
    // Shared by the obstacle types above and painted last, over their middle. A level of 0 or less
    // shows no badge.
    if (k.level >= 1) badge(cv, fonts, k.level, c, 0.3f * u, kInk.withAlpha(0.8f));
}

void drawPanel(Canvas& cv, const std::string& name, int variant, int tone = 0) {
    float w = float(cv.width()), h = float(cv.height());
    // Corners take 8 percent of the shorter side up to 48 pixels. A 400 by 300 panel gets a radius
    // of 24 and an edge of 7.5.
    float r = std::min(0.08f * std::min(w, h), 48.f);
    // The hue depends on the name alone, so two panels of the same name match whatever their size.
    float hue = hueOf(name);
    float edge = std::max(2.f, std::min(w, h) * 0.025f);
    // Inset by half the edge width to leave room for the stroke drawn along this outline.
    Shape back = [=](P p) { return box(p, {w / 2, h / 2}, w / 2 - edge / 2, h / 2 - edge / 2, r); };
    // Light words need a deep panel; dark words (or none) a light one.
    bool deep = tone == 1, middle = tone == 2;
    // Variant 2 is tested first, so a brown panel keeps its colours whatever the text tone is; the
    // fill's foot and the edge follow the same order.
    Rgba top = variant == 2 ? Rgba::of(150, 110, 70)
             : deep         ? hsv(hue, 0.5f, 0.6f)
             : middle       ? hsv(hue, 0.42f, 0.8f)
                            : hsv(hue, 0.16f, 0.99f);
    Rgba foot = variant == 2 ? Rgba::of(110, 75, 45)
              : deep         ? hsv(hue, 0.6f, 0.42f)
              : middle       ? hsv(hue, 0.5f, 0.7f)
                             : hsv(hue, 0.28f, 0.9f);
    cv.fill(back, [=](P p) { return top.mix(foot, p.y / h); });
    cv.stroke(back, edge, variant == 2 ? Rgba::of(70, 45, 25) : deep ? hsv(hue, 0.35f, 0.9f) : hsv(hue, 0.55f, 0.5f));
    cv.stroke([=](P p) { return box(p, {w / 2, h / 2}, w / 2 - 2.2f * edge, h / 2 - 2.2f * edge, std::max(0.f, r - edge)); },
              std::max(1.f, edge / 3), kWhite.withAlpha(0.6f));
}

void drawButton(Canvas& cv, FontBook& fonts, const ImageKind& k, bool ownText) {
    float w = float(cv.width()), h = float(cv.height());
    static const Rgba bases[] = {Rgba::of(82, 190, 72), Rgba::of(62, 140, 230), Rgba::of(250, 160, 40),
                                 Rgba::of(150, 84, 210), Rgba::of(222, 72, 62)};
    // Colours outside the table take its nearest end, so 7 uses the last entry.
    Rgba base = bases[std::clamp(k.colour, 0, 4)];
    float r = std::min(0.42f * h, 0.5f * w);
    float drop = std::max(2.f, 0.08f * h);
    // The same pill twice, the darker one lower, so that a lip shows under the face. With h = 100
    // the drop is 8: the face spans 1 to 91 and the lower pill 9 to 99. Words are centred on the
    // face, not on the canvas.
    Shape under = [=](P p) { return box(p, {w / 2, h / 2 + drop / 2}, w / 2 - 1, h / 2 - drop / 2 - 1, r); };
    Shape face = [=](P p) { return box(p, {w / 2, h / 2 - drop / 2}, w / 2 - 1, h / 2 - drop / 2 - 1, r); };
    cv.fill(under, base.lighter(-0.45f));
    cv.fill(face, shaded(base, 0, h - drop, 0.3f));
    cv.stroke(face, std::max(1.f, 0.03f * h), base.lighter(-0.35f));
    cv.fill([=](P p) { return meet(box(p, {w / 2, 0.3f * h}, w / 2 - r * 0.6f, 0.12f * h, 0.12f * h), face(p)); },
            kWhite.withAlpha(0.3f));
    // When the caller puts its own words on the button, it is left blank, or two texts would
    // overlap.
    if (ownText || k.text.empty()) return;
    P mid{w / 2, h / 2 - drop / 2};
    float size = 0.42f * h;
    // Digits are compared directly, so a sign, a point or a space makes the text count as words.
    bool number = !k.text.empty() && std::all_of(k.text.begin(), k.text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    // Colour 2 alone does not make a price: "120" gets a coin on its left and is moved right to
    // make room, while words on the same colour are centred as usual.
    if (k.colour == 2 && number) {
        // A price: a coin before the number.
        float s = 0.3f * h;
        drawCoin(cv, {mid.x - 0.25f * w, mid.y}, s);
        cv.text(fonts, k.text, {mid.x + 0.1f * w, mid.y}, size, 0.55f * w, kWhite, std::max(1.f, 0.04f * h));
        return;
    }
    std::string words = k.colour == 3 ? "\u25b6 " + k.text : k.text;
    cv.text(fonts, words, mid, size, 0.84f * w, kWhite, std::max(1.f, 0.04f * h), k.colour != 3);
}

void drawIconButton(Canvas& cv, FontBook& fonts, const ImageKind& k, bool ownText) {
    P c = cv.centre();
    float u = cv.unit();
    Rgba base = k.colour == 1 ? Rgba::of(82, 190, 72) : k.colour == 3 ? Rgba::of(222, 72, 62)
              : k.colour == 4 ? Rgba::of(60, 90, 165) : Rgba::of(70, 130, 220);
    Shape disc = [&](P p) { return circle(p, c, 0.9f * u); };
    solid(cv, disc, base, c, 0.9f * u, 0.06f);
    cv.stroke(disc, 0.08f * u, kWhite);
    // Ends before the symbol and also before the bar of variant 1, so with the caller's own text
    // the disc is all that is drawn.
    if (ownText) return;
    // "speaker" is a keyword for a drawn picture; other texts are written on the disc as they are.
    if (k.text == "speaker") {
        std::vector<P> cone{{c.x - 0.45f * u, c.y - 0.2f * u}, {c.x - 0.2f * u, c.y - 0.2f * u}, {c.x + 0.1f * u, c.y - 0.48f * u},
                            {c.x + 0.1f * u, c.y + 0.48f * u}, {c.x - 0.2f * u, c.y + 0.2f * u}, {c.x - 0.45f * u, c.y + 0.2f * u}};
        cv.fill([&](P p) { return polygon(p, cone); }, kWhite);
        // Sound waves: the absolute distance to a circle, less 0.045 u, is negative in a thin band
        // on both sides of its edge, and the second term keeps the part more than 0.18 u right of
        // the centre.
        for (float r : {0.32f, 0.5f})
            cv.fill([&](P p) { return meet(std::fabs(circle(p, {c.x + 0.1f * u, c.y}, r * u)) - 0.045f * u, c.x + 0.18f * u - p.x); },
                    kWhite);
    } else {
        cv.text(fonts, k.text, {c.x, c.y + 0.04f * u}, 1.15f * u, 1.4f * u, kWhite, 0, k.text == "+" || k.text == "f");
    }
    // Painted last so that the bar crosses the symbol.
    if (k.variant == 1)
        cv.fill([&](P p) { return segment(p, {c.x - 0.55f * u, c.y - 0.55f * u}, {c.x + 0.55f * u, c.y + 0.55f * u}, 0.09f * u); },
                Rgba::of(230, 40, 40));
}

void drawGoods(Canvas& cv, FontBook& fonts, const ImageKind& k) {
    P c = cv.centre();
    float u = cv.unit(), s = 0.78f * u;
    // The colour number is the item's identity here. Items 1 and 11 share a picture and differ in
    // their label.
    switch (k.colour) {
    case 1:
    case 11: {
        solid(cv, [&](P p) { return circle(p, c, 0.85f * u); }, Rgba::of(82, 190, 72), c, 0.85f * u);
        cv.text(fonts, k.colour == 1 ? "+3" : "+1", c, 0.9f * u, 1.4f * u, kWhite, 0.06f * u);
        break;
    }
    case 2:
        drawBeam(cv, {c.x + 0.2f * u, c.y - 0.35f * u}, 0.55f * u, false);
        drawBomb(cv, {c.x - 0.3f * u, c.y + 0.3f * u}, 0.6f * u);
        break;
    case 3: drawColourBomb(cv, c, s); break;
    case 4:
        solid(cv, [&](P p) { return circle(p, c, 0.85f * u); }, Rgba::of(110, 170, 240), c, 0.85f * u);
        cv.text(fonts, "\u2702", c, 1.2f * u, 1.5f * u, kWhite, 0, false);
        break;
    case 5:
        drawBeam(cv, c, 0.7f * u, false);
        drawBeam(cv, c, 0.7f * u, true);
        break;
    case 6: {
        Shape drop = gemShape(7, c, s);
        // Six level stripes from the top down, in gem colours 1 to 6. At the height of c the
        // quotient is 0.5, which gives stripe 3 and gem 4; the remainder keeps the very bottom
        // from becoming a seventh stripe.
        cv.fill(drop, [&](P p) { return gem(int((p.y - (c.y - s)) / (2 * s) * 6) % 6 + 1); });
        cv.stroke(drop, 0.08f * s, kInk);
        break;
    }
    case 7:
        // Counts down so that the upper right coin is painted first and the lower left one ends up
        // in front.
        for (int i = 2; i >= 0; --i) drawCoin(cv, {c.x + (i - 1) * 0.3f * u, c.y + (1 - i) * 0.18f * u}, 0.6f * u);
        break;
    case 8:
        drawHeart(cv, c, s, Rgba::of(235, 55, 75));
        cv.text(fonts, "\u221e", {c.x, c.y - 0.05f * u}, 0.9f * u, 1.2f * u, kWhite, 0, true);
        break;
    case 9: drawHeart(cv, c, s, Rgba::of(235, 55, 75)); break;
    case 10: {
        Shape ticket = [&](P p) {
            float t = box(p, c, 0.92f * u, 0.55f * u, 0.1f * u);
            // Takes a half-round notch out of each short side by cutting a disc centred on that
            // edge.
            return cut(cut(t, circle(p, {c.x - 0.92f * u, c.y}, 0.18f * u)), circle(p, {c.x + 0.92f * u, c.y}, 0.18f * u));
        };
        solid(cv, ticket, Rgba::of(250, 150, 50), c, 0.6f * u);
        cv.text(fonts, "SPIN", c, 0.5f * u, 1.4f * u, kWhite, 0.05f * u);
        break;
    }
    default:
        // An item without a picture still gets a hue 47 degrees from its neighbour's and shows its
        // number. Item 12 gives 564, which hsv wraps to 204.
        solid(cv, [&](P p) { return circle(p, c, 0.85f * u); }, hsv(float(k.colour) * 47, 0.5f, 0.85f), c, 0.85f * u);
        cv.text(fonts, std::to_string(k.colour), c, 0.8f * u, 1.4f * u, kWhite, 0.05f * u);
        break;
    }
    // The mark for variant 2 is added after the switch, so it works on each item. Variant 1 is
    // dealt with in paint, by greying the whole picture.
    if (k.variant == 2) {
        P at{c.x + 0.6f * u, c.y + 0.6f * u};
        cv.fill([&](P p) { return circle(p, at, 0.3f * u); }, kWhite);
        drawCheck(cv, at, 0.25f * u);
    }
}

void drawWord(Canvas& cv, FontBook& fonts, const ImageKind& k) {
    float w = float(cv.width()), h = float(cv.height());
    Rgba colour = k.colour == 2 ? Rgba::of(235, 55, 75) : k.colour == 1 ? Rgba::of(255, 236, 120) : Rgba::of(255, 214, 60);
    // Text size follows the height, but a narrow picture limits it by its width.
    float size = std::min(0.62f * h, 0.9f * w);
    cv.text(fonts, k.text, {w / 2, h / 2}, size, 0.94f * w, colour, std::max(1.f, 0.06f * size), k.colour != 2);
}

void drawUnknown(Canvas& cv, FontBook& fonts, const std::string& name) {
    float w = float(cv.width()), h = float(cv.height());
    eng::Color3B f = ImageBook::colourFor(name);
    Rgba fill = Rgba::of(f.r, f.g, f.b);
    float r = std::min(w, h) * 0.18f, border = std::max(1.f, std::min(w, h) * 0.04f);
    cv.fill([=](P p) { return box(p, {w / 2, h / 2}, w / 2, h / 2, r); }, fill.lighter(-0.4f));
    // The smaller box over the dark one leaves the border visible. The corner radius shrinks by
    // the border width, which keeps both curves parallel, and stops at 0.
    cv.fill([=](P p) { return box(p, {w / 2, h / 2}, w / 2 - border, h / 2 - border, std::max(0.f, r - border)); }, fill);
    std::string label = ImageBook::shortName(name);
    // A skeleton's page is mostly "skeleton.png": its folder says more.
    size_t slash = name.find_last_of('/');
    // A name that begins with the slash has no folder before it, so the label stays as it is.
    if (label == "skeleton" && slash != std::string::npos && slash > 0)
        label = ImageBook::shortName(name.substr(0, slash));
    // The coloured box is already painted, so a picture too small for lettering still shows its
    // colour.
    if (label.empty() || w < 12 || h < 8) return;
    // A weighted brightness, since green looks brighter than red and red brighter than blue. A
    // fill of (200, 180, 60) gives about 172, above 150, so its label is dark.
    float lum = 0.299f * f.r + 0.587f * f.g + 0.114f * f.b;
    Rgba ink = lum > 150 ? Rgba::of(20, 20, 30) : Rgba::of(250, 250, 250);
    // Longer labels get smaller letters. At 100 by 100 the border is 4, so eight letters get 1.7 *
    // 92 / 8 = 19.6 instead of the 28 the height allows. The next call raises sizes below 6.
    float size = std::min(h * 0.28f, 1.7f * (w - 2 * border) / float(std::max<size_t>(label.size(), 1)));
    cv.text(fonts, label, {w / 2, h / 2}, std::max(6.f, size), w - 4 * border, ink, 0, true);
}

// Expects four bytes a pixel with the alpha in the fourth; that byte is left alone, so the outline
// and soft edges survive.
void greyOut(SDL_Surface* s) {
    // SDL requires the lock before the pixels of some surfaces may be touched directly, and it
    // must be matched by the unlock below.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are found by pitch and not by width, because SDL may pad the end of a row.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            uint8_t* q = row + x * 4;
            // Red, green and blue are weighed 30, 59 and 11 percent, then squeezed from 0..255
            // into 30..234, which lowers the contrast. The sum is stored before the bytes are
            // overwritten, since it needs all three.
            auto g = uint8_t((q[0] * 30 + q[1] * 59 + q[2] * 11) / 100 * 0.8f + 30);
            q[0] = q[1] = q[2] = g;
        }
    }
    SDL_UnlockSurface(s);
}

void paintKind(Canvas& cv, FontBook& fonts, const ImageKind& k, const std::string& name, const StandInHints& hints) {
    const bool ownText = hints.ownText;
    const int tone = hints.textTone;
    float w = float(cv.width()), h = float(cv.height());
    P c = cv.centre();
    float u = cv.unit();
    // The meaning of colour, level and variant changes from kind to kind, so check the case before
    // reusing one. There is no default: a kind added without a case here leaves the canvas
    // unpainted.
    switch (k.kind) {
    case Kind::Gem: drawGem(cv, k.colour, c, 0.8f * u); break;
    case Kind::SugaredGem: {
        float s = 0.8f * u;
        Shape shape = gemShape(k.colour, c, s);
        // Colour 0 is a sugared piece of no gem colour: it gets pink, where the gem table would
        // give grey.
        if (k.colour == 0) solid(cv, shape, Rgba::of(250, 175, 205), c, s);
        else drawGem(cv, k.colour, c, s);
        cv.stroke(shape, 0.16f * s, kWhite.withAlpha(0.9f));
        static const P dots[] = {{-0.3f, -0.2f}, {0.25f, -0.3f}, {0.05f, 0.1f}, {-0.25f, 0.35f}, {0.35f, 0.3f}, {0, -0.55f}};
        // Grains are placed in fractions of s and cut to the shape, because narrow shapes do not
        // reach out to each of them.
        for (P d : dots)
            cv.fill([&](P p) { return meet(circle(p, {c.x + d.x * s, c.y + d.y * s}, 0.08f * s), shape(p)); }, kWhite);
        break;
    }
    // Uses the same 0.8 u as the gem itself, so the shadow has the gem's exact outline.
    case Kind::SwapShadow: cv.fill(gemShape(k.colour, c, 0.8f * u), gem(k.colour).withAlpha(0.4f)); break;
    case Kind::Jam: {
        float s = 0.8f * u;
        solid(cv, [&](P p) { return box(p, {c.x, c.y + 0.15f * s}, 0.72f * s, 0.7f * s, 0.22f * s); }, Rgba::of(150, 28, 78),
              c, s);
        cv.fill([&](P p) { return box(p, {c.x, c.y - 0.68f * s}, 0.62f * s, 0.18f * s, 0.08f * s); }, Rgba::of(232, 190, 120));
        cv.fill([&](P p) { return box(p, {c.x, c.y + 0.2f * s}, 0.45f * s, 0.28f * s, 0.08f * s); }, Rgba::of(250, 240, 220));
        cv.text(fonts, "JAM", {c.x, c.y + 0.2f * s}, 0.32f * s, 0.8f * s, Rgba::of(150, 28, 78), 0, true);
        break;
    }
    case Kind::Crate: {
        float s = 0.8f * u;
        Shape crate = [&](P p) { return box(p, c, 0.84f * s, 0.84f * s, 0.12f * s); };
        cv.fill(crate, shaded(Rgba::of(214, 162, 92), c.y - s, c.y + s, 0.2f));
        cv.fill([&](P p) { return meet(box(p, c, 0.84f * s, 0.13f * s, 0), crate(p)); }, Rgba::of(236, 204, 140));
        cv.stroke(crate, 0.09f * s, Rgba::of(130, 85, 40));
        // Level 0 is shown here too, unlike the badges of floors, cages and obstacles, which start
        // at 1; a negative level hides it.
        if (k.level >= 0) badge(cv, fonts, k.level, c, 0.4f * s, Rgba::of(130, 85, 40));
        break;
    }
    case Kind::Beam: drawBeam(cv, c, 0.86f * u, k.variant == 1); break;
    case Kind::Bomb: drawBomb(cv, c, 0.86f * u); break;
    case Kind::ColourBomb: drawColourBomb(cv, c, 0.86f * u); break;
    case Kind::Floor: {
        static const Rgba kinds[] = {Rgba::of(120, 190, 120), Rgba::of(175, 40, 90), Rgba::of(225, 185, 90),
                                     Rgba::of(200, 150, 80), Rgba::of(150, 120, 210), Rgba::of(165, 222, 250),
                                     Rgba::of(240, 150, 120)};
        Rgba tile = kinds[std::clamp(k.colour, 0, 6)];
        Shape shape = [&](P p) { return box(p, c, w / 2 - 1, h / 2 - 1, 0.14f * u); };
        cv.fill(shape, shaded(tile.withAlpha(0.92f), 0, h, 0.2f));
        // One inner frame for each level above the first, each 0.14 u further in: level 3 draws
        // two. Beyond level 4 no frames are added, though the badge still gives the real number.
        for (int i = 1; i < std::clamp(k.level, 1, 4); ++i)
            cv.stroke([&](P p) { return box(p, c, w / 2 - 1 - i * 0.14f * u, h / 2 - 1 - i * 0.14f * u, 0.1f * u); },
                      0.06f * u, kWhite.withAlpha(0.75f));
        if (k.colour == 5)
            cv.fill([&](P p) { return meet(segment(p, {c.x - 0.9f * u, c.y + 0.2f * u}, {c.x + 0.2f * u, c.y - 0.9f * u}, 0.1f * u), shape(p)); },
                    kWhite.withAlpha(0.6f));
        cv.stroke(shape, 0.06f * u, tile.lighter(-0.45f));
        if (k.level >= 1) badge(cv, fonts, k.level, {0.3f * u, 0.3f * u}, 0.2f * u, tile.lighter(-0.5f));
        break;
    }
    case Kind::SugarFloor: {
        Shape shape = [&](P p) { return box(p, c, w / 2 - 1, h / 2 - 1, 0.14f * u); };
        cv.fill(shape, Rgba::of(250, 175, 205, 0.85f));
        // A grid of three by three dots with the middle row shifted right by a tenth of the width.
        // Dot 4 is in column 1 of row 1, so it lies at 0.6 w, 0.5 h.
        for (int i = 0; i < 9; ++i)
            cv.fill([&](P p) { return circle(p, {(0.2f + 0.3f * (i % 3)) * w + (i / 3 % 2) * 0.1f * w, (0.2f + 0.3f * (i / 3)) * h}, 0.05f * u); },
                    kWhite);
        break;
    }
    case Kind::Cage: {
        Rgba metal = Rgba::of(160, 168, 185);
        // The inside is not filled, so whatever is drawn beneath the cage shows between its bars.
        cv.stroke([&](P p) { return box(p, c, 0.88f * u, 0.88f * u, 0.16f * u); }, 0.14f * u, metal);
        for (float x : {-0.45f, 0.f, 0.45f})
            cv.fill([&](P p) { return segment(p, {c.x + x * u, c.y - 0.85f * u}, {c.x + x * u, c.y + 0.85f * u}, 0.05f * u); }, metal);
        // A crossbar for each level above the first.
        int bars = std::clamp(k.level, 1, 4) - 1;
        for (int i = 1; i <= bars; ++i) {
            // Divides the height into bars + 1 equal gaps. Level 3 means two crossbars, at a third
            // and two thirds of the 1.7 u, or 0.28 u above and below the centre.
            float y = c.y - 0.85f * u + 1.7f * u * float(i) / float(bars + 1);
            cv.fill([&](P p) { return segment(p, {c.x - 0.85f * u, y}, {c.x + 0.85f * u, y}, 0.05f * u); }, metal);
        }
        cv.stroke([&](P p) { return box(p, c, 0.88f * u, 0.88f * u, 0.16f * u); }, 0.03f * u, Rgba::of(70, 75, 90));
        if (k.level >= 1) badge(cv, fonts, k.level, {w - 0.3f * u, 0.3f * u}, 0.22f * u, Rgba::of(70, 75, 95));
        break;
    }
    case Kind::Bubble: {
        Shape disc = [&](P p) { return circle(p, c, 0.9f * u); };
        cv.fill(disc, (k.colour == 2 ? Rgba::of(190, 255, 215) : Rgba::of(175, 222, 255)).withAlpha(0.35f));
        // The rim thickens with each level.
        cv.stroke(disc, 0.06f * u * float(std::clamp(k.level, 1, 4)), kWhite.withAlpha(0.85f));
        cv.fill([&](P p) { return ellipse(p, {c.x - 0.38f * u, c.y - 0.42f * u}, 0.24f * u, 0.13f * u); }, kWhite.withAlpha(0.75f));
        if (k.level >= 1) badge(cv, fonts, k.level, {c.x + 0.55f * u, c.y + 0.55f * u}, 0.2f * u, Rgba::of(60, 130, 200, 0.9f));
        break;
    }
    case Kind::BubbleMaker:
        cv.stroke([&](P p) { return circle(p, c, 0.9f * u); }, 0.08f * u, Rgba::of(120, 200, 255, 0.8f));
        for (int i = 0; i < 8; ++i) {
            float a = i * kPi / 4;
            P at{c.x + 0.9f * u * std::sin(a), c.y - 0.9f * u * std::cos(a)};
            cv.fill([&](P p) { return circle(p, at, 0.13f * u); }, Rgba::of(200, 235, 255, 0.9f));
        }
        break;
    case Kind::Obstacle: drawObstacle(cv, fonts, k); break;
    // Painted in the base colour of the ink obstacle and without an outline, so it blends with ink
    // beside it.
    case Kind::ObstacleJoin: cv.fill([&](P p) { return box(p, c, w / 2, h / 2, 0.2f * std::min(w, h)); }, Rgba::of(55, 50, 120)); break;
    case Kind::GiftOpen: {
        static const Rgba wraps[] = {Rgba::of(220, 60, 60), Rgba::of(60, 120, 220), Rgba::of(70, 170, 80), Rgba::of(150, 80, 200)};
        // Colours 1 to 4 pick the wraps in order and higher ones start again, so 5 looks like 1.
        // Zero and negative numbers count as 1, which keeps the index from going below zero.
        Rgba wrap = wraps[(std::max(1, k.colour) - 1) % 4];
        solid(cv, [&](P p) { return box(p, {c.x, c.y + 0.15f * u}, 0.78f * u, 0.62f * u, 0.08f * u); }, wrap, c, 0.8f * u);
        cv.fill([&](P p) { return box(p, {c.x, c.y - 0.5f * u}, 0.9f * u, 0.17f * u, 0.06f * u); }, wrap.lighter(-0.2f));
        cv.fill([&](P p) { return box(p, {c.x, c.y + 0.05f * u}, 0.12f * u, 0.75f * u, 0); }, Rgba::of(255, 215, 80));
        for (int side : {-1, 1})
            cv.fill([&](P p) { return ellipse(p, {c.x + side * 0.25f * u, c.y - 0.75f * u}, 0.25f * u, 0.14f * u); }, Rgba::of(255, 215, 80));
        break;
    }
    case Kind::Bottle: drawBottle(cv, fonts, k, false); break;
    case Kind::SugarBottle: drawBottle(cv, fonts, k, true); break;
    case Kind::SugarBox: {
        float s = 0.8f * u;
        Shape cube = [&](P p) { return box(p, c, 0.8f * s, 0.8f * s, 0.2f * s); };
        solid(cv, cube, Rgba::of(245, 140, 185), c, s);
        // Icing: keeps the part of the cube above a sine wave, since the second term is negative
        // for points higher than the wave.
        cv.fill([&](P p) { return meet(cube(p), p.y - (c.y - 0.25f * s + 0.1f * s * std::sin((p.x - c.x) / s * 6))); }, Rgba::of(255, 250, 250));
        for (int i = 0; i < 5; ++i)
            cv.fill([&](P p) { return segment(p, {c.x + (i - 2) * 0.3f * s, c.y + 0.3f * s}, {c.x + (i - 2) * 0.3f * s + 0.1f * s, c.y + 0.45f * s}, 0.04f * s); },
                    gem(i + 1));
        break;
    }
    case Kind::SugarCube:
        solid(cv, [&](P p) { return box(p, c, 0.7f * u, 0.7f * u, 0.2f * u); }, Rgba::of(252, 250, 255), c, 0.7f * u);
        break;
    case Kind::Popcorn: {
        float s = 0.8f * u;
        // Order matters: the puff in the middle is last, so it covers the inner edges of the
        // others.
        static const P puffs[] = {{0, -0.45f}, {-0.45f, -0.05f}, {0.45f, -0.05f}, {-0.2f, 0.4f}, {0.25f, 0.4f}, {0, 0}};
        for (P q : puffs) {
            P at{c.x + q.x * s, c.y + q.y * s};
            solid(cv, [&](P p) { return circle(p, at, 0.42f * s); }, Rgba::of(255, 244, 205), at, 0.42f * s, 0.1f);
        }
        break;
    }
    case Kind::PopcornMachine: {
        std::vector<P> bucket{{c.x - 0.7f * u, c.y - 0.2f * u}, {c.x + 0.7f * u, c.y - 0.2f * u}, {c.x + 0.5f * u, c.y + 0.92f * u},
                              {c.x - 0.5f * u, c.y + 0.92f * u}};
        cv.fill([&](P p) { return polygon(p, bucket); }, [&](P p) {
            // Stripes 0.25 u wide, counted from an even 10 at the centre line: the one just right
            // of it is white, the next, 11, is red.
            return int(std::floor((p.x - c.x) / (0.25f * u) + 10)) % 2 ? Rgba::of(230, 50, 50) : kWhite;
        });
        cv.stroke([&](P p) { return polygon(p, bucket); }, 0.06f * u, Rgba::of(120, 20, 20));
        // Painted after the bucket so that the popcorn spills over its upper edge.
        for (P q : {P{-0.4f, -0.35f}, P{0.4f, -0.35f}, P{0, -0.55f}, P{-0.15f, -0.25f}, P{0.2f, -0.2f}}) {
            P at{c.x + q.x * u, c.y + q.y * u};
            solid(cv, [&](P p) { return circle(p, at, 0.25f * u); }, Rgba::of(255, 244, 205), at, 0.25f * u, 0.1f);
        }
        break;
    }
    case Kind::Egg: {
        P at{c.x, c.y + 0.05f * u};
        Shape egg = [&](P p) { return ellipse(p, at, 0.7f * u, 0.9f * u); };
        solid(cv, egg, Rgba::of(250, 238, 210), at, 0.9f * u);
        int stage = std::clamp(k.level, 1, 4);
        // Stage 1 is an unbroken egg; each later stage adds a crack 0.3 u below the one before.
        for (int i = 1; i < stage; ++i) {
            float y = c.y - 0.35f * u + 0.3f * u * float(i - 1);
            std::vector<P> zig;
            // Seven points 0.2 u apart, alternately low and high, make the six strokes of a
            // zigzag. The strokes are cut to the egg, so the line may be wider than the shell.
            for (int j = 0; j <= 6; ++j) zig.push_back({c.x - 0.6f * u + j * 0.2f * u, y + (j % 2 ? 0.12f : -0.08f) * u});
            for (size_t j = 0; j + 1 < zig.size(); ++j)
                cv.fill([&](P p) { return meet(segment(p, zig[j], zig[j + 1], 0.035f * u), egg(p)); }, Rgba::of(120, 90, 60));
        }
        // Shows the stages still to go and not the level: 3 at stage 1, and 0 at stage 4.
        badge(cv, fonts, 4 - stage, {c.x + 0.55f * u, c.y + 0.65f * u}, 0.22f * u, Rgba::of(160, 120, 70));
        break;
    }
    case Kind::Crack:
        cv.fill([&](P p) { return circle(p, c, 0.95f * u); }, [&](P p) {
            float d = std::hypot(p.x - c.x, p.y - c.y) / (0.95f * u);
            return Rgba::of(255, 170, 60, std::clamp(1 - d, 0.f, 1.f));
        });
        break;
    case Kind::Jelly: {
        // The armature's square is 100 points with the piece's centre 12 points above its middle.
        P at = k.variant == 1 ? P{0.53f * w, 0.38f * h} : c;
        // Variant 1 is sized from the canvas to fit its raised centre: in a square picture the
        // blob reaches 0.88 * 0.35 = 0.31 of the side upwards, which fits in the 0.38 above it.
        float s = k.variant == 1 ? 0.35f * std::min(w, h) : 0.86f * u;
        Shape blob = [&](P p) {
            return unite(box(p, {at.x, at.y + 0.15f * s}, 0.88f * s, 0.7f * s, 0.45f * s), circle(p, {at.x, at.y - 0.2f * s}, 0.68f * s));
        };
        cv.fill(blob, shaded(Rgba::of(110, 215, 120, 0.82f), at.y - s, at.y + s, 0.3f));
        cv.stroke(blob, 0.08f * s, Rgba::of(40, 120, 55));
        cv.fill([&](P p) { return ellipse(p, {at.x - 0.35f * s, at.y - 0.45f * s}, 0.25f * s, 0.13f * s); }, kWhite.withAlpha(0.7f));
        break;
    }
    case Kind::Coin: drawCoin(cv, c, u); break;
    case Kind::Carrot: {
        std::vector<P> root{{c.x - 0.42f * u, c.y - 0.3f * u}, {c.x + 0.42f * u, c.y - 0.3f * u}, {c.x, c.y + 0.95f * u}};
        solid(cv, rounded(root, c, 0.08f * u), Rgba::of(245, 130, 30), c, 0.8f * u);
        for (float a : {-0.5f, 0.f, 0.5f})
            cv.fill([&](P p) { return ellipse(p, {c.x + a * 0.5f * u, c.y - 0.6f * u}, 0.12f * u, 0.32f * u); }, Rgba::of(70, 170, 60));
        break;
    }
    case Kind::Milk: {
        Shape barrel = [&](P p) { return box(p, c, 0.66f * u, 0.88f * u, 0.28f * u); };
        solid(cv, barrel, Rgba::of(246, 246, 250), c, 0.88f * u);
        for (float y : {-0.45f, 0.45f})
            cv.fill([&](P p) { return meet(box(p, {c.x, c.y + y * u}, 0.7f * u, 0.09f * u, 0), barrel(p)); }, Rgba::of(70, 130, 220));
        cv.text(fonts, "MILK", c, 0.34f * u, 1.1f * u, Rgba::of(70, 130, 220), 0, true);
        break;
    }
    case Kind::MilkBall:
        solid(cv, [&](P p) { return circle(p, c, 0.8f * u); }, Rgba::of(250, 250, 255), c, 0.8f * u);
        break;
    case Kind::Ball: solid(cv, [&](P p) { return circle(p, c, 0.8f * u); }, Rgba::of(190, 35, 75), c, 0.8f * u); break;
    case Kind::BigObstacle: {
        Shape pizza = [&](P p) { return circle(p, c, 0.94f * u); };
        cv.fill(pizza, shaded(Rgba::of(220, 165, 85), c.y - u, c.y + u, 0.2f));
        cv.fill([&](P p) { return circle(p, c, 0.78f * u); }, Rgba::of(205, 65, 40));
        for (P q : {P{-0.3f, -0.2f}, P{0.35f, -0.1f}, P{0, 0.35f}, P{-0.1f, -0.5f}, P{0.4f, 0.4f}, P{-0.45f, 0.3f}})
            cv.fill([&](P p) { return circle(p, {c.x + q.x * u, c.y + q.y * u}, 0.16f * u); }, Rgba::of(250, 212, 95));
        for (P q : {P{0.15f, -0.35f}, P{-0.45f, 0}, P{0.45f, 0.15f}, P{-0.1f, 0.55f}})
            cv.fill([&](P p) { return circle(p, {c.x + q.x * u, c.y + q.y * u}, 0.1f * u); }, Rgba::of(150, 30, 30));
        // Four full diameters 45 degrees apart cut the disc into eight slices, so half a turn is
        // enough.
        for (int i = 0; i < 4; ++i) {
            float a = i * kPi / 4;
            cv.fill([&](P p) { return segment(p, {c.x - 0.78f * u * std::sin(a), c.y - 0.78f * u * std::cos(a)},
                                              {c.x + 0.78f * u * std::sin(a), c.y + 0.78f * u * std::cos(a)}, 0.015f * u); },
                    Rgba::of(150, 100, 50, 0.7f));
        }
        cv.stroke(pizza, 0.05f * u, Rgba::of(130, 85, 40));
        break;
    }
    case Kind::Car: {
        solid(cv, [&](P p) { return box(p, {c.x, c.y - 0.05f * u}, 0.86f * u, 0.45f * u, 0.14f * u); }, Rgba::of(60, 120, 210), c, 0.6f * u);
        cv.fill([&](P p) { return box(p, {c.x, c.y - 0.2f * u}, 0.6f * u, 0.16f * u, 0.06f * u); }, Rgba::of(200, 230, 255));
        for (int side : {-1, 1})
            solid(cv, [&](P p) { return circle(p, {c.x + side * 0.5f * u, c.y + 0.5f * u}, 0.22f * u); }, Rgba::of(50, 50, 60),
                  {c.x + side * 0.5f * u, c.y + 0.5f * u}, 0.22f * u);
        break;
    }
    case Kind::Portal:
        cv.fill([&](P p) { return ellipse(p, c, 0.48f * w, 0.45f * h); }, [&](P p) {
            // Dividing by the two half axes makes d equal 1 along the ellipse at any width and
            // height, so the glow follows its shape, from opacity 0.3 in the middle to 1 at the
            // rim.
            float d = std::hypot((p.x - c.x) / (0.48f * w), (p.y - c.y) / (0.45f * h));
            return Rgba::of(170, 90, 240, std::clamp(0.3f + 0.7f * d, 0.f, 1.f));
        });
        cv.stroke([&](P p) { return ellipse(p, c, 0.46f * w, 0.42f * h); }, std::max(1.f, 0.12f * h), Rgba::of(240, 210, 255));
        break;
    case Kind::Cell: {
        Shape cell = [&](P p) { return box(p, c, w / 2 - 1, h / 2 - 1, 0.12f * u); };
        cv.fill(cell, k.colour == 1 ? Rgba::of(130, 40, 80, 0.55f) : Rgba::of(28, 40, 92, 0.55f));
        cv.stroke(cell, std::max(1.f, 0.04f * u), kWhite.withAlpha(0.15f));
        break;
    }
    case Kind::Hollow: cv.stroke([&](P p) { return circle(p, c, 0.85f * u); }, 0.14f * u, kInk.withAlpha(0.65f)); break;
    case Kind::Conveyor: {
        cv.fill([&](P p) { return box(p, c, w / 2 - 1, h / 2 - 1, 0.1f * u); }, Rgba::of(75, 80, 96, 0.9f));
        // Two arrowheads pointing right, each made of two strokes that meet at mid height.
        for (float x : {-0.4f, 0.25f})
            for (int side : {-1, 1})
                cv.fill([&](P p) { return segment(p, {c.x + x * u, c.y + side * 0.45f * u}, {c.x + (x + 0.3f) * u, c.y}, 0.06f * u); },
                        Rgba::of(200, 205, 215, 0.8f));
        break;
    }
    case Kind::Task: {
        static const Rgba tones[] = {Rgba::of(250, 200, 80), Rgba::of(150, 210, 110), Rgba::of(120, 180, 240), Rgba::of(240, 140, 170)};
        static const char* const marks[] = {"\u2605", "\u2665", "\u2666", "\u2663"};
        // The colour number carries two facts: its tens pick the tone and symbol, and its parity
        // says whether the tile is lightened. So 24 is the second symbol, lightened, and 31 the
        // third, in its plain tone. Numbers below 10 use the first.
        int kind = std::clamp(k.colour / 10, 1, 4) - 1;
        bool shown = k.colour % 2 == 0;
        solid(cv, [&](P p) { return box(p, c, 0.86f * u, 0.86f * u, 0.2f * u); }, tones[kind].lighter(shown ? 0.2f : 0), c, 0.86f * u);
        cv.text(fonts, marks[kind], c, 1.1f * u, 1.5f * u, kWhite, 0.05f * u, false);
        break;
    }
    case Kind::DoubleTile:
        cv.fill([&](P p) { return box(p, c, w / 2 - 1, h / 2 - 1, 0.14f * u); }, Rgba::of(245, 205, 90, 0.8f));
        cv.text(fonts, "x2", c, 0.8f * u, 1.5f * u, kWhite.withAlpha(0.55f), 0, true);
        break;
    case Kind::Dye: {
        float s = 0.42f * std::min(w, h);
        Rgba tone = k.colour == 10 ? Rgba::of(220, 185, 100) : k.colour == 11 ? Rgba::of(245, 245, 250) : gem(k.colour);
        cv.stroke([&](P p) { return circle(p, c, s); }, 0.2f * s, tone);
        cv.stroke([&](P p) { return circle(p, c, s); }, 0.04f * s, kInk.withAlpha(0.6f));
        // Gem colours 1 to 8 repeat their shape inside the ring; the other dyes have no shape to
        // show and stay empty.
        if (k.colour >= 1 && k.colour <= 8) cv.stroke(gemShape(k.colour, c, 0.45f * s), 0.1f * s, tone);
        break;
    }
    case Kind::Background: {
        float hue = hueOf(name);
        Rgba top = tone == 1 ? hsv(hue, 0.45f, 0.6f) : hsv(hue, 0.32f, 0.93f);
        // Adding 25 may take the hue past 360, which hsv wraps.
        Rgba foot = tone == 1 ? hsv(hue + 25, 0.6f, 0.36f) : hsv(hue + 25, 0.5f, 0.62f);
        // A distance of -1 everywhere puts every pixel inside, so the whole canvas is painted,
        // corners included.
        cv.fill([&](P) { return -1.f; }, [&](P p) { return top.mix(foot, p.y / h); });
        cv.fill([&](P p) { return ellipse(p, {w / 2, 0}, 0.8f * w, 0.5f * h); }, [&](P p) {
            float d = std::hypot((p.x - w / 2) / (0.8f * w), p.y / (0.5f * h));
            return kWhite.withAlpha(0.18f * std::clamp(1 - d, 0.f, 1.f));
        });
        break;
    }
    case Kind::Scenery: {
        float hue = 95 + 37.f * float(k.colour);
        cv.fill([&](P) { return -1.f; }, [&](P p) { return Rgba::of(150, 205, 245).mix(Rgba::of(225, 240, 250), p.y / h); });
        for (int band = 0; band < 3; ++band) {
            // Three hills from back to front, their middle lines at 0.45, 0.65 and 0.85 of the
            // height, each darker and over the one before. The colour number shifts the wave, so
            // scenes differ in outline as well as hue.
            float base = (0.45f + 0.2f * band) * h, amp = 0.08f * h, phase = float(k.colour) + band * 1.7f;
            Rgba tone = hsv(hue + band * 12, 0.45f, 0.78f - 0.12f * band);
            // The value is negative below the wave line, so the hill is filled down to the bottom
            // of the canvas.
            cv.fill([&](P p) { return base + amp * std::sin(p.x / w * 2 * kPi + phase) - p.y; }, tone);
        }
        break;
    }
    case Kind::Panel: drawPanel(cv, name, k.colour, tone); break;
    case Kind::Plate: {
        float r = std::min(0.45f * h, 0.45f * w);
        Shape plate = [&](P p) { return box(p, c, w / 2 - 1, h / 2 - 1, r); };
        // Dark, for light words, unless the words on it are dark.
        cv.fill(plate, tone < 0 ? Rgba::of(252, 244, 222, 0.92f) : Rgba::of(36, 44, 88, 0.82f));
        cv.stroke(plate, std::max(1.5f, 0.04f * std::min(w, h)), tone < 0 ? Rgba::of(150, 110, 70) : kWhite.withAlpha(0.45f));
        if (!k.text.empty()) cv.text(fonts, k.text, {w / 2, 0.2f * h}, 0.16f * h, 0.8f * w, Rgba::of(200, 215, 255), 0, true);
        break;
    }
    case Kind::Bar: {
        Rgba tone = k.colour == 1 ? Rgba::of(110, 210, 90) : k.colour == 2 ? Rgba::of(90, 170, 70) : Rgba::of(70, 60, 130);
        // Colour 1 has round ends; the others are square, so they can run to the edges of the
        // picture, and get a light strip on top and a dark one at the foot.
        float r = k.colour == 1 ? 0.5f * h : 0;
        Shape bar = [&](P p) { return box(p, c, w / 2, h / 2, r); };
        cv.fill(bar, shaded(tone, 0, h, 0.3f));
        if (k.colour != 1) {
            cv.fill([&](P p) { return box(p, {w / 2, 0.06f * h}, w / 2, 0.06f * h, 0); }, kWhite.withAlpha(0.25f));
            cv.fill([&](P p) { return box(p, {w / 2, 0.95f * h}, w / 2, 0.05f * h, 0); }, kInk.withAlpha(0.35f));
        }
        break;
    }
    case Kind::Button: drawButton(cv, fonts, k, ownText); break;
    case Kind::CloseButton: {
        Shape disc = [&](P p) { return circle(p, c, 0.88f * u); };
        solid(cv, disc, Rgba::of(225, 62, 60), c, 0.88f * u, 0.06f);
        cv.stroke(disc, 0.08f * u, kWhite);
        for (int side : {-1, 1})
            cv.fill([&](P p) { return segment(p, {c.x - 0.36f * u, c.y - side * 0.36f * u}, {c.x + 0.36f * u, c.y + side * 0.36f * u}, 0.1f * u); },
                    kWhite);
        break;
    }
    case Kind::IconButton: drawIconButton(cv, fonts, k, ownText); break;
    case Kind::LevelNode: {
        static const Rgba states[] = {Rgba::of(150, 150, 162), Rgba::of(80, 170, 240), Rgba::of(225, 70, 95), Rgba::of(252, 190, 50)};
        // The variant is the state of the node and picks its colour; 0 also gets a padlock and 3
        // an extra bright ring just outside the disc.
        Rgba tone = states[std::clamp(k.variant, 0, 3)];
        P at{w / 2, h / 2};
        float r = 0.45f * std::min(w, h);
        Shape disc = [&](P p) { return circle(p, at, r); };
        solid(cv, disc, tone, at, r, 0.07f);
        cv.stroke(disc, 0.08f * r, kWhite);
        if (k.variant == 3) cv.stroke([&](P p) { return circle(p, at, r * 1.08f); }, 0.08f * r, Rgba::of(255, 240, 150));
        if (k.variant == 0) {
            cv.fill([&](P p) { return box(p, {at.x, at.y + 0.15f * r}, 0.38f * r, 0.3f * r, 0.06f * r); }, Rgba::of(90, 90, 100));
            // The padlock's shackle: the overlap keeps the part of the circle above a level line,
            // and the stroke draws its outline.
            cv.stroke([&](P p) { return meet(circle(p, {at.x, at.y - 0.15f * r}, 0.24f * r), p.y - (at.y - 0.1f * r)); }, 0.1f * r,
                      Rgba::of(90, 90, 100));
        }
        break;
    }
    case Kind::Goods: drawGoods(cv, fonts, k); break;
    case Kind::Star: {
        std::string s = ImageBook::shortName(name);
        // The name decides the tilt: star_l and star_r lean 0.3 radians in opposite directions,
        // other names stand straight.
        float turn = s == "star_l" ? -0.3f : s == "star_r" ? 0.3f : 0;
        drawStar(cv, c, 0.95f * u, turn);
        break;
    }
    case Kind::Check: drawCheck(cv, c, 0.9f * u); break;
    case Kind::Glow: {
        Rgba tone = k.colour == 2 ? Rgba::of(140, 220, 110) : k.colour == 3 ? Rgba::of(255, 220, 120) : Rgba::of(255, 250, 225);
        cv.fill([&](P p) { return ellipse(p, c, w / 2, h / 2); }, [&](P p) {
            float d = std::hypot((p.x - c.x) / (w / 2), (p.y - c.y) / (h / 2));
            float a = std::clamp(1 - d, 0.f, 1.f);
            // Squaring the falloff makes the light fade quickly near the middle and softly at the
            // rim: halfway out the opacity is 0.85 * 0.25 = 0.21.
            return tone.withAlpha(0.85f * a * a);
        });
        break;
    }
    case Kind::White: cv.fill([](P) { return -1.f; }, kWhite); break;
    case Kind::Spark: {
        Rgba tone = k.colour >= 1 && k.colour <= 8 ? gem(k.colour) : k.colour == 5 ? Rgba::of(120, 200, 90) : Rgba::of(255, 245, 200);
        // One name is special: it gets the outline of a disc with its left part cut away, and the
        // break leaves the switch before the round glow is painted.
        if (name == "loading.png") {
            cv.stroke([&](P p) { return meet(circle(p, c, 0.7f * u), -(p.x - c.x) - 0.1f * u); }, 0.16f * u, kWhite.withAlpha(0.9f));
            break;
        }
        cv.fill([&](P p) { return circle(p, c, 0.95f * u); }, [&](P p) {
            float d = std::hypot(p.x - c.x, p.y - c.y) / (0.95f * u);
            return tone.lighter(0.3f * (1 - d)).withAlpha(std::clamp(1 - d, 0.f, 1.f));
        });
        break;
    }
    case Kind::Word: drawWord(cv, fonts, k); break;
    case Kind::Hand: cv.text(fonts, "\u261d", {c.x, c.y}, 1.7f * u, 1.9f * u, kWhite, 0.08f * u, false); break;
    case Kind::Avatar: {
        Rgba back = hsv(hueOf(name), 0.45f, 0.8f);
        Shape disc = [&](P p) { return circle(p, c, 0.92f * u); };
        cv.fill(disc, back);
        // Head and shoulders are cut to the disc, because the shoulders reach below it.
        cv.fill([&](P p) { return meet(unite(circle(p, {c.x, c.y - 0.2f * u}, 0.35f * u), ellipse(p, {c.x, c.y + 0.75f * u}, 0.65f * u, 0.5f * u)), disc(p)); },
                Rgba::of(250, 235, 215));
        cv.stroke(disc, 0.07f * u, kWhite);
        break;
    }
    case Kind::Disc: cv.fill([&](P p) { return circle(p, c, u - 0.5f); }, kWhite); break;
    case Kind::Shade: cv.fill([](P) { return -1.f; }, k.colour == 1 ? Rgba::of(12, 22, 58, 0.72f) : Rgba::of(0, 0, 0, 0.62f)); break;
    case Kind::Wheel: {
        Shape wheel = [&](P p) { return circle(p, c, 0.96f * u); };
        cv.fill(wheel, [&](P p) {
            // The same angle as in drawColourBomb, from the bottom clockwise, here split into
            // eight sectors for the eight gem colours.
            float a = std::atan2(p.x - c.x, c.y - p.y) + kPi;
            return gem(int(a / (2 * kPi) * 8) % 8 + 1);
        });
        cv.stroke(wheel, 0.07f * u, Rgba::of(250, 200, 60));
        // Sixteen lamps at 22.5 degree steps, so every second one sits on the border between two
        // sectors.
        for (int i = 0; i < 16; ++i) {
            float a = i * kPi / 8;
            cv.fill([&](P p) { return circle(p, {c.x + 0.96f * u * std::sin(a), c.y - 0.96f * u * std::cos(a)}, 0.025f * u); }, kWhite);
        }
        solid(cv, [&](P p) { return circle(p, c, 0.14f * u); }, Rgba::of(250, 200, 60), c, 0.14f * u);
        break;
    }
    case Kind::Pointer: {
        std::vector<P> arrow{{c.x - 0.45f * w, 0.25f * h}, {c.x + 0.45f * w, 0.25f * h}, {c.x, 0.98f * h}};
        solid(cv, [&](P p) { return unite(polygon(p, arrow), circle(p, {c.x, 0.22f * h}, 0.45f * w)); }, Rgba::of(230, 60, 60),
              c, 0.5f * h);
        break;
    }
    case Kind::Ship: {
        // Points are fractions of the width and height, so the ship stretches with a picture that
        // is not square.
        std::vector<P> hull{{0.08f * w, 0.62f * h}, {0.92f * w, 0.62f * h}, {0.78f * w, 0.85f * h}, {0.22f * w, 0.85f * h}};
        std::vector<P> sail{{0.5f * w, 0.12f * h}, {0.5f * w, 0.58f * h}, {0.18f * w, 0.58f * h}};
        std::vector<P> jib{{0.54f * w, 0.2f * h}, {0.54f * w, 0.58f * h}, {0.82f * w, 0.58f * h}};
        cv.fill([&](P p) { return segment(p, {0.52f * w, 0.08f * h}, {0.52f * w, 0.62f * h}, 0.015f * w); }, Rgba::of(110, 70, 40));
        cv.fill([&](P p) { return polygon(p, sail); }, Rgba::of(250, 248, 235));
        cv.fill([&](P p) { return polygon(p, jib); }, Rgba::of(240, 236, 220));
        solid(cv, [&](P p) { return polygon(p, hull); }, Rgba::of(150, 90, 50), {w / 2, 0.73f * h}, 0.12f * h);
        break;
    }
    case Kind::Card: {
        Shape card = [&](P p) { return box(p, c, w / 2 - 2, h / 2 - 2, 0.12f * std::min(w, h)); };
        cv.fill(card, shaded(Rgba::of(115, 75, 195), 0, h, 0.3f));
        cv.stroke(card, std::max(2.f, 0.04f * std::min(w, h)), Rgba::of(250, 205, 70));
        drawStar(cv, c, 0.45f * u);
        break;
    }
    case Kind::ShopRow: {
        drawPanel(cv, name, 0, 0);
        float s = 0.32f * h;
        P icon{0.14f * w, h / 2};
        if (k.variant == 1) drawColourBomb(cv, icon, s);
        else for (int i = 0; i < std::min(3, k.colour); ++i) drawCoin(cv, {icon.x + (i - 1) * 0.25f * s, icon.y - i * 0.15f * s}, s);
        std::string words = (k.variant == 1 ? "Gem pack " : "Coin pack ") + std::to_string(k.colour);
        cv.text(fonts, words, {0.48f * w, h / 2}, 0.26f * h, 0.45f * w, Rgba::of(90, 60, 40), 0, true);
        ImageKind buy;
        buy.text = "Buy";
        // The button is painted on a canvas of its own because drawButton fills the canvas it is
        // given. It is then placed at 0.74 of the width and, being 0.22 wide, ends at 0.96.
        Canvas pill(int(0.22f * w), int(0.5f * h));
        drawButton(pill, fonts, buy, false);
        // The surface belongs to this code and is freed once it has been copied into the row. If
        // there is none, the row is left without its button.
        SDL_Surface* ps = pill.surface();
        if (ps) {
            cv.image(ps, int(0.74f * w), int(0.25f * h));
            SDL_FreeSurface(ps);
        }
        break;
    }
    case Kind::Unknown: drawUnknown(cv, fonts, name); break;
    }
}

} // namespace

void StandInPainter::gemColour(int colour, uint8_t& r, uint8_t& g, uint8_t& b) {
    static const uint8_t colours[9][3] = {{170, 170, 180}, {250, 214, 40}, {244, 118, 20}, {226, 48, 48}, {40, 112, 232},
                                          {58, 186, 72},   {152, 72, 206}, {86, 204, 236}, {242, 112, 184}};
    // Entry 0 is the grey for numbers outside 1..8, so negative or large colours never index past
    // the table.
    int i = colour >= 1 && colour <= 8 ? colour : 0;
    r = colours[i][0];
    g = colours[i][1];
    b = colours[i][2];
}

// The caller owns the returned surface and must free it; it may be null when the canvas has none
// to give.
SDL_Surface* StandInPainter::paint(const ImageKind& kind, const std::string& name, int width, int height,
                                   FontBook& fonts, const StandInHints& hints) {
    // Both sides are held between 1 and 2048 separately, so the surface can differ from the size
    // asked for, in proportion too: 3000 by 100 becomes 2048 by 100. Callers must read the size
    // from the surface.
    Canvas cv(std::clamp(width, 1, 2048), std::clamp(height, 1, 2048));
    paintKind(cv, fonts, kind, name, hints);
    SDL_Surface* s = cv.surface();
    // Variant 1 means greyed out for buttons and goods alone; elsewhere it has other meanings,
    // such as an upright beam, so the kind must be tested as well.
    bool grey = kind.variant == 1 && (kind.kind == Kind::Button || kind.kind == Kind::Goods);
    if (s && grey) greyOut(s);
    return s;
}

} // namespace desktop
