/*
 * Draws the engine's pictures, texts, progress sweeps and streaks through an SDL_Renderer. Shapes
 * are brought into stage space, where y runs up, and toPixels() scales them and turns y over for
 * the output. Pictures and texts become a quad with texture coordinates, which quad() copies or,
 * failing that, draws as two triangles. Clips form a stack: a plain one narrows a rectangle, an
 * inverted one gathers the drawing in a layer until it closes. begin() has to open a frame, since
 * it sets the size, scale and frame number the rest work with, and end() closes leftover clips and
 * drops old texts.
 */
#include "SdlRenderer.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

bool endsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

float lengthOf(float x, float y) { return std::sqrt(x * x + y * y); }

SDL_Color colour(eng::Color3B c, uint8_t a) { return {c.r, c.g, c.b, a}; }

// Texture coordinates of a part of an image for an upright position (u right, v down).
struct PartMapping {
    // The part's rectangle in image pixels, then the size of the whole image, which at() divides
    // by to get coordinates from 0 to 1.
    float sx, sy, sw, sh, iw, ih;
    bool rotated, flipX, flipY;
    SDL_FPoint at(float u, float v) const {
        // Flips come before the turn, so they mirror the picture as it is seen and not as it is
        // stored. For a turned part at 10,20, stored 30 wide and 40 high in a 100 by 100 image, u
        // 0, v 0 becomes su 1, sv 0 and so (0.4, 0.2).
        if (flipX) u = 1 - u;
        if (flipY) v = 1 - v;
        float su = u, sv = v;
        // Stored turned 90 degrees clockwise: the picture's top-left is the part's top-right.
        if (rotated) {
            su = 1 - v;
            sv = u;
        }
        return {(sx + su * sw) / iw, (sy + sv * sh) / ih};
    }
};

PartMapping mappingFor(const eng::ImageDraw& d, int iw, int ih, bool isFile) {
    PartMapping m{0, 0, float(iw), float(ih), float(iw), float(ih), false, d.flipX, d.flipY};
    // A placeholder is made for the drawing itself, so the source rectangle and the turn, which
    // describe the file, do not apply to it. Without a source size the whole image is used.
    if (isFile && d.source.size.width > 0 && d.source.size.height > 0) {
        m.sx = d.source.origin.x;
        m.sy = d.source.origin.y;
        m.sw = d.source.size.width;
        m.sh = d.source.size.height;
        m.rotated = d.rotated;
    }
    return m;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontBook& fonts)
    : renderer_(renderer), fonts_(fonts), images_(renderer, fonts) {
    // Layers hold colours already weighted by their alpha, so they go on with
    // "one, one minus source alpha"; renderers that cannot do that blend normally.
    layerBlend_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                             SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                             SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SdlRenderer::~SdlRenderer() {
    for (auto* t : freeLayers_) SDL_DestroyTexture(t);
    // Layers of clips still open are not in freeLayers_, so they are destroyed separately.
    for (auto& c : clips_)
        if (c.layer) SDL_DestroyTexture(c.layer);
    for (auto& [_, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

void SdlRenderer::begin(eng::Color3B clear) {
    ++frame_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Layers are made at the output size; after a resize an old one would be stretched over the
    // window when laid down.
    if (w != width_ || h != height_) {
        for (auto* t : freeLayers_) SDL_DestroyTexture(t);
        freeLayers_.clear();
    }
    width_ = w;
    height_ = h;
    float designHeight = eng::Stage::instance().getWinSize().height;
    // The height alone sets the scale: 1280 pixels for a design height of 640 give 2, for x as
    // well as y.
    scale_ = designHeight > 0 ? float(h) / designHeight : 1.f;
    clip_.reset();
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::end() {
    // Popping what is left also gives the drawing target back. begin() does not reset the target
    // or the stack, so an open layer would swallow the next frame.
    if (!clips_.empty()) eng::log("window: %zu clip(s) left open at the end of a frame", clips_.size());
    while (!clips_.empty()) popClip();
    // Texts not drawn for a while are let go.
    if (texts_.size() > 600) {
        for (auto it = texts_.begin(); it != texts_.end();) {
            // In frame 100 a text last used in frame 97 goes, while one from frame 98 stays.
            if (it->second.usedFrame + 2 < frame_) {
                SDL_DestroyTexture(it->second.texture);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// With a height of 1280 and a scale of 2, the point (10, 20) lands on pixel (20, 1240).
SDL_FPoint SdlRenderer::toPixels(eng::Vec2 w) const { return {w.x * scale_, float(height_) - w.y * scale_}; }

// Gives the corners as bottom-left, bottom-right, top-right, top-left of the untransformed
// rectangle. The texture coordinates and copyRect() count on this order. Transforming the corners
// one by one lets turned and skewed shapes through.
SdlRenderer::Quad SdlRenderer::quadOf(const eng::Affine& t, const eng::Rect& r) const {
    return {toPixels(t.apply({r.getMinX(), r.getMinY()})), toPixels(t.apply({r.getMaxX(), r.getMinY()})),
            toPixels(t.apply({r.getMaxX(), r.getMaxY()})), toPixels(t.apply({r.getMinX(), r.getMaxY()}))};
}

// Tries to express the quad as one SDL_RenderCopyExF: an upright rectangle, an angle and mirror
// flags, all worked out from the corners. True means drawn or too small to see; false leaves the
// drawing to the caller.
bool SdlRenderer::copyRect(const Quad& c, const SDL_FPoint* uv, SDL_Texture* texture) {
    // The picture must be taken straight (no turn inside the texture)...
    if (uv[0].x != uv[3].x || uv[1].x != uv[2].x || uv[0].y != uv[1].y || uv[2].y != uv[3].y) return false;
    // ...and drawn as a rectangle, turned or not.
    float e1x = c[1].x - c[0].x, e1y = c[1].y - c[0].y;
    float e2x = c[3].x - c[0].x, e2y = c[3].y - c[0].y;
    float w = lengthOf(e1x, e1y), h = lengthOf(e2x, e2y);
    if (w < 1e-3f || h < 1e-3f) return true;  // nothing to see
    // The dot product divided by w * h is the cosine of the angle between the two edges, so
    // anything but a near right angle counts as skewed, which a copy cannot show.
    if (std::fabs(e1x * e2x + e1y * e2y) > 1e-3f * w * h) return false;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Smallest and largest are taken because mirrored pictures have their coordinates the other
    // way round; the flags below carry the mirroring. In a texture 256 wide, u from 0.25 to 0.5
    // gives x 64 and width 64.
    float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
    float v0 = std::min(uv[0].y, uv[3].y), v1 = std::max(uv[0].y, uv[3].y);
    SDL_Rect src{int(std::lround(u0 * tw)), int(std::lround(v0 * th)), int(std::lround((u1 - u0) * tw)),
                 int(std::lround((v1 - v0) * th))};
    if (src.w <= 0 || src.h <= 0) return false;
    int flip = SDL_FLIP_NONE;
    // The flags are toggled and not set, so that a picture flipped upside down and then mirrored
    // by the transform ends up with the two cancelled out.
    if (uv[1].x < uv[0].x) flip ^= SDL_FLIP_HORIZONTAL;
    if (uv[3].y > uv[0].y) flip ^= SDL_FLIP_VERTICAL;
    // Mirrored by the transform: the picture's top lies the other way from its bottom edge.
    if (e1x * e2y - e1y * e2x > 0) flip ^= SDL_FLIP_VERTICAL;
    // Taken from the bottom edge. With y running down in pixels a positive angle is clockwise, as
    // SDL counts it.
    double angle = std::atan2(double(e1y), double(e1x)) * 180.0 / M_PI;
    // SDL turns the copy about the middle of `dst`, and the middle of a rectangle stays put when
    // it turns, so the upright rectangle is built around the quad's centre.
    float cx = (c[0].x + c[2].x) / 2, cy = (c[0].y + c[2].y) / 2;
    SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
    return true;
}

void SdlRenderer::quad(const Quad& c, const SDL_FPoint* uv, SDL_Texture* texture, SDL_Color color,
                       SDL_BlendMode blend) {
    if (clipEmpty_ || color.a == 0) return;
    if (texture && uv) {
        // Whole pictures go through the renderer's own copy, which samples exactly.
        SDL_SetTextureBlendMode(texture, blend);
        // The copy takes its tint and opacity from the texture, not from the call. They stay with
        // the texture, which is why they go back to neutral after the attempt.
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        bool done = copyRect(c, uv, texture);
        if (!done) {
            // A part stored turned in its atlas: the same copy, starting one corner on.
            Quad turned{c[1], c[2], c[3], c[0]};
            // A turned part has the corners (0,0), (0,1), (1,1), (1,0) when it fills its image,
            // which copyRect() refuses. Starting one corner on gives (0,1), (1,1), (1,0), (0,0), a
            // straight picture, and the quarter turn moves into the angle.
            SDL_FPoint tuv[4] = {uv[1], uv[2], uv[3], uv[0]};
            done = copyRect(turned, tuv, texture);
        }
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        if (done) return;
    }
    // Plain fills and skewed pictures end up here. The colour sits in the vertices, and the two
    // triangles share the diagonal from corner 0 to corner 2.
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = c[i];
        v[i].color = color;
        v[i].tex_coord = uv ? uv[i] : SDL_FPoint{0, 0};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (texture) SDL_SetTextureBlendMode(texture, blend);
    else SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

SDL_BlendMode SdlRenderer::blendOf(const eng::BlendFunc& b) const {
    // Just the destination factor is looked at: One means adding, and anything else blends
    // normally.
    if (b.dst == eng::BlendFactor::One) return SDL_BLENDMODE_ADD;
    return SDL_BLENDMODE_BLEND;
}

void SdlRenderer::fillRect(const eng::Affine& t, const eng::Size& size, eng::Color4B c) {
    quad(quadOf(t, eng::Rect(eng::Vec2(), size)), nullptr, nullptr, {c.r, c.g, c.b, c.a}, SDL_BLENDMODE_BLEND);
}

const ImageBook::Image* SdlRenderer::imageFor(const std::string& name, const eng::Affine& t,
                                              const eng::Size& size, bool& isFile) {
    if (const ImageBook::Image* img = images_.file(name)) {
        isFile = true;
        return img;
    }
    isFile = false;
    // (a, b) and (c, d) are what the transform makes of the unit x and y steps, so their lengths
    // are the scales whatever the turn. A placeholder 50 wide under a transform scale of 1.5 and a
    // frame scale of 2 is asked for at 150 pixels.
    float sx = lengthOf(t.a, t.b) * scale_, sy = lengthOf(t.c, t.d) * scale_;
    int w = int(std::ceil(size.width * sx)), h = int(std::ceil(size.height * sy));
    if (w <= 0 || h <= 0) return nullptr;
    return images_.placeholder(name, w, h);
}

void SdlRenderer::drawImage(const eng::Affine& t, const std::string& image, const eng::Size& size,
                            eng::Color3B tint, uint8_t opacity) {
    eng::ImageDraw d;
    d.image = image;
    d.dest = eng::Rect(eng::Vec2(), size);
    d.tint = tint;
    d.opacity = opacity;
    drawImagePart(t, d);
}

void SdlRenderer::drawImagePart(const eng::Affine& t, const eng::ImageDraw& d) {
    // Sizes must be above zero, which also rules out a rectangle turned inside out.
    if (d.image.empty() || d.dest.size.width <= 0 || d.dest.size.height <= 0) return;
    bool isFile = false;
    const ImageBook::Image* img = imageFor(d.image, t, d.dest.size, isFile);
    if (!img) return;
    PartMapping m = mappingFor(d, img->width, img->height, isFile);
    // Corners bottom-left, bottom-right, top-right, top-left; v runs down the picture.
    SDL_FPoint uv[4] = {m.at(0, 1), m.at(1, 1), m.at(1, 0), m.at(0, 0)};
    quad(quadOf(t, d.dest), uv, img->texture, colour(d.tint, d.opacity), blendOf(d.blend));
}

SdlRenderer::TextTexture* SdlRenderer::textTexture(const std::string& line, const eng::TextStyle& style,
                                                   float pixelScale) {
    char head[160];
    // The key holds what shapes the pixels: font, rounded pixel size, outline and colours, with
    // the line itself last. Opacity is left out because it is applied while drawing, so a fading
    // text keeps one texture. Size 20 at a pixel scale of 1.5 is keyed as 30.
    std::snprintf(head, sizeof head, "%d|%d|%d,%d,%d|%d,%d,%d,%d|", int(std::lround(style.size * pixelScale)),
                  style.outlineWidth > 0 ? int(std::lround(style.outlineWidth * pixelScale)) : 0, style.color.r,
                  style.color.g, style.color.b, style.outlineColor.r, style.outlineColor.g, style.outlineColor.b,
                  style.outlineColor.a);
    std::string key = fonts_.resolve(style.font) + "|" + head + line;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTexture t;
        if (SDL_Surface* s = fonts_.renderLine(line, style, pixelScale)) {
            t.texture = SDL_CreateTextureFromSurface(renderer_, s);
            t.width = s->w;
            t.height = s->h;
            SDL_FreeSurface(s);
        }
        // A line that could not be rendered is stored too, without a texture, so it is not tried
        // again while its entry lasts.
        it = texts_.emplace(key, t).first;
    }
    it->second.usedFrame = frame_;
    return it->second.texture ? &it->second : nullptr;
}

void SdlRenderer::drawText(const eng::Affine& t, const std::string& text, const eng::TextStyle& style,
                           const eng::Size& box, uint8_t opacity) {
    if (text.empty() || opacity == 0 || clipEmpty_) return;
    auto layout = fonts_.layout(text, style);
    if (!layout) return;
    // The determinant is the change in area, so its root is one even scale for both directions:
    // stretching by 2 and by 0.5 gives 1. The lower limit also keeps the divisions by pixelScale
    // away from zero.
    float det = std::fabs(t.a * t.d - t.b * t.c);
    float pixelScale = std::clamp(scale_ * std::sqrt(det), 0.05f, 8.f);
    // Bitmap fonts are drawn with a stand-in font: keep them inside the box they measured.
    float squeeze = 1;
    if (endsWith(style.font, ".fnt") && layout->width > box.width && box.width > 0)
        squeeze = box.width / layout->width;

    float top = box.height;
    // `top` is the upper edge of the first line, measured up from the bottom of the box. A layout
    // 60 high centred in a box of 100 starts at 80 and ends at 20.
    if (style.valign == eng::TextVAlign::Center) top = (box.height + layout->height) / 2;
    else if (style.valign == eng::TextVAlign::Bottom) top = layout->height;

    for (size_t i = 0; i < layout->lines.size(); ++i) {
        const std::string& line = layout->lines[i];
        if (line.empty()) continue;
        TextTexture* tex = textTexture(line, style, pixelScale);
        if (!tex) continue;
        // The texture was rendered at pixelScale, so dividing by it brings the size back to design
        // units, which the transform then scales up again.
        float w = float(tex->width) / pixelScale * squeeze, h = float(tex->height) / pixelScale;
        float x = 0;
        if (style.align == eng::TextAlign::Center) x = (box.width - w) / 2;
        else if (style.align == eng::TextAlign::Right) x = box.width - w;
        float lineTop = top - float(i) * layout->lineHeight;
        // Centres the line's picture on its line. With the line top at 80, a line height of 30 and
        // a picture 36 high, y is 47 and the picture sticks out by 3 above and below.
        float y = lineTop - (layout->lineHeight + h) / 2;
        SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        // The texture already has its colours, so the tint is white and just the opacity counts.
        quad(quadOf(t, eng::Rect(x, y, w, h)), uv, tex->texture, {255, 255, 255, opacity}, SDL_BLENDMODE_BLEND);
    }
}

// ---------------------------------------------------------------- clipping

SDL_Rect SdlRenderer::pixelRect(const eng::Rect& r) const {
    // Edges are rounded outwards so that partly covered pixels stay visible. The upper edge in
    // stage space becomes the smaller pixel row: at height 1280 and scale 2, y from 100 to 200
    // covers rows 880 to 1080.
    int x0 = int(std::floor(r.getMinX() * scale_)), x1 = int(std::ceil(r.getMaxX() * scale_));
    int y0 = int(std::floor(height_ - r.getMaxY() * scale_)), y1 = int(std::ceil(height_ - r.getMinY() * scale_));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SdlRenderer::applyClip() {
    // An empty clip sets no rectangle in SDL; the drawing methods check clipEmpty_ and skip their
    // work instead.
    if (clip_ && !clipEmpty_) SDL_RenderSetClipRect(renderer_, &*clip_);
    else SDL_RenderSetClipRect(renderer_, nullptr);
}

SDL_Texture* SdlRenderer::takeLayer() {
    // A reused layer still holds its old picture; pushStencil() wipes it before drawing starts.
    if (!freeLayers_.empty()) {
        SDL_Texture* t = freeLayers_.back();
        freeLayers_.pop_back();
        return t;
    }
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!t) eng::log("window: cannot make a drawing layer: %s", SDL_GetError());
    return t;
}

void SdlRenderer::pushClip(const eng::Rect& worldRect, bool inverted) {
    if (inverted) {
        eng::StencilShape s;
        s.dest = worldRect;
        pushStencil({s}, 0, true);
        return;
    }
    Clip c;
    c.previous = clip_;
    c.previousEmpty = clipEmpty_;
    SDL_Rect r = pixelRect(worldRect);
    SDL_Rect out = r;
    // A clip inside another can only shrink it. Without any overlap it is empty, and clipEmpty_
    // then holds for the clips opened inside it until this one is popped.
    if (clip_ && !SDL_IntersectRect(&*clip_, &r, &out)) out = {0, 0, 0, 0};
    clip_ = out;
    clipEmpty_ = clipEmpty_ || out.w <= 0 || out.h <= 0;
    clips_.push_back(std::move(c));
    applyClip();
}

void SdlRenderer::pushStencil(const std::vector<eng::StencilShape>& shapes, float alphaThreshold, bool inverted) {
    if (!inverted) {
        // Inside: the stencil's bounds.
        eng::Renderer::pushStencil(shapes, alphaThreshold, false);
        return;
    }
    // Outside: draw into a layer, cut the stencil's shapes out of it when the clip
    // closes, and lay it over what was there.
    Clip c;
    c.inverted = true;
    c.previous = clip_;
    c.previousEmpty = clipEmpty_;
    // The holes are worked out now, as pixel quads, and kept until the clip closes. Each covers
    // the whole rectangle of its shape.
    for (auto& s : shapes) c.holes.push_back(quadOf(s.transform, s.dest));
    c.layer = clipEmpty_ ? nullptr : takeLayer();
    if (c.layer) {
        // The target may itself be the layer of an outer inverted clip, so it is remembered and
        // not assumed to be the window.
        c.previousTarget = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, c.layer);
        SDL_RenderSetClipRect(renderer_, nullptr);
        // With blending off, the clear really writes transparent pixels over what an earlier use
        // left behind.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // SDL does not carry the clip over from one target to the next. The layer has the size of
        // the output, so the same rectangle fits.
        applyClip();
    }
    clips_.push_back(std::move(c));
}

// Drawing onto a transparent layer multiplies colours by their alpha, and blending the layer
// normally would do so a second time. This divides the alpha out again. The layer has to be the
// target while its pixels are read, and the former target is put back afterwards.
void SdlRenderer::unweigh(SDL_Texture* layer) {
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, layer);
    std::vector<uint32_t> px(size_t(width_) * size_t(height_));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), width_ * 4) == 0) {
        for (auto& p : px) {
            uint32_t a = p >> 24;
            // Alpha 0 has no colour to recover and 255 would change nothing. Otherwise a red of 64
            // stored with alpha 128 becomes 64 * 255 / 128 = 127; the limit of 255 catches
            // rounding that would spill into the next channel.
            if (a == 0 || a == 255) continue;
            uint32_t r = std::min(255u, ((p >> 16) & 0xff) * 255 / a);
            uint32_t g = std::min(255u, ((p >> 8) & 0xff) * 255 / a);
            uint32_t b = std::min(255u, (p & 0xff) * 255 / a);
            p = (a << 24) | (r << 16) | (g << 8) | b;
        }
        SDL_UpdateTexture(layer, nullptr, px.data(), width_ * 4);
    }
    SDL_SetRenderTarget(renderer_, before);
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) {
        eng::log("window: a clip was closed that was never opened");
        return;
    }
    Clip c = std::move(clips_.back());
    clips_.pop_back();
    if (c.inverted && c.layer) {
        // Cut the holes: write clear pixels, blending nothing.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        // The holes must be cut while the layer is still the target; done after the switch below,
        // they would wipe what lies under it.
        for (auto& h : c.holes) {
            SDL_Vertex v[4];
            for (int i = 0; i < 4; ++i) v[i] = {h[i], {0, 0, 0, 0}, {0, 0}};
            static const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
        }
        SDL_SetRenderTarget(renderer_, c.previousTarget);
        clip_ = c.previous;
        clipEmpty_ = c.previousEmpty;
        applyClip();
        // SDL answers with an error when the renderer does not support the custom blend mode.
        if (SDL_SetTextureBlendMode(c.layer, layerBlend_) != 0) {
            // This renderer cannot add weighted colours: take the weights out first.
            unweigh(c.layer);
            SDL_SetTextureBlendMode(c.layer, SDL_BLENDMODE_BLEND);
        }
        // The outer target and clip are back in force here, so the layer lands pixel on pixel and
        // stays within the outer clip. It returns to the pool only once it has been laid down.
        SDL_RenderCopy(renderer_, c.layer, nullptr, nullptr);
        freeLayers_.push_back(c.layer);
        return;
    }
    clip_ = c.previous;
    clipEmpty_ = c.previousEmpty;
    applyClip();
}

// ---------------------------------------------------------------- progress and streaks

void SdlRenderer::drawRadialImage(const eng::Affine& t, const eng::ImageDraw& d, eng::Vec2 center, float percent,
                                  bool counterClockwise) {
    // The sweep is a fan of triangles from the centre to points along the rectangle's edge, so it
    // shows the picture itself and not a circle cut from it.
    if (percent <= 0 || d.dest.size.width <= 0 || d.dest.size.height <= 0 || clipEmpty_) return;
    percent = std::min(percent, 100.f);
    bool isFile = false;
    const ImageBook::Image* img = imageFor(d.image, t, d.dest.size, isFile);
    if (!img) return;
    PartMapping m = mappingFor(d, img->width, img->height, isFile);
    const eng::Rect& r = d.dest;

    // Where a ray from the centre at an angle (clockwise from 12 o'clock) leaves the rectangle.
    auto edgePoint = [&](double angle) {
        // Angle 0 points up as (0, 1), and a quarter turn points right as (1, 0). The ray is
        // measured against the sides it heads for and the nearest one wins; the small limits avoid
        // dividing by almost nothing.
        double dx = std::sin(angle), dy = std::cos(angle);
        if (counterClockwise) dx = -dx;
        double best = 1e9;
        if (dx > 1e-9) best = std::min(best, (r.getMaxX() - center.x) / dx);
        if (dx < -1e-9) best = std::min(best, (r.getMinX() - center.x) / dx);
        if (dy > 1e-9) best = std::min(best, (r.getMaxY() - center.y) / dy);
        if (dy < -1e-9) best = std::min(best, (r.getMinY() - center.y) / dy);
        if (best > 1e8) best = 0;
        return eng::Vec2(float(center.x + dx * best), float(center.y + dy * best));
    };
    const double full = 2 * M_PI * percent / 100.0;
    std::vector<double> angles;
    // Both ends are included, which makes 73 angles; for a full sweep they lie 5 degrees apart.
    for (int i = 0; i <= 72; ++i) angles.push_back(full * i / 72.0);
    // The rectangle's corners, so the sweep keeps them sharp.
    eng::Vec2 corners[4] = {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()}, {r.getMaxX(), r.getMaxY()},
                            {r.getMinX(), r.getMaxY()}};
    for (auto& k : corners) {
        // atan2 gets x before y to measure clockwise from the top, and x changes sign for the
        // other direction, just as in edgePoint. In a square around its centre the top-right
        // corner is at 45 degrees, and the top-left one comes out as -45 and is lifted to 315.
        double a = std::atan2(double(k.x - center.x) * (counterClockwise ? -1 : 1), double(k.y - center.y));
        if (a < 0) a += 2 * M_PI;
        // Corners the sweep has not reached are left out; one at its very end is already among the
        // even steps.
        if (a < full) angles.push_back(a);
    }
    // The triangles below join neighbours in the list, so the corners have to be sorted in among
    // the steps.
    std::sort(angles.begin(), angles.end());

    auto vertexAt = [&](eng::Vec2 p) {
        SDL_Vertex v;
        v.position = toPixels(t.apply(p));
        v.color = colour(d.tint, d.opacity);
        // The rectangle's y runs up and the picture's v runs down, hence the 1 minus. Going
        // through the mapping keeps flips and parts turned in their image right.
        v.tex_coord = m.at((p.x - r.getMinX()) / r.size.width, 1 - (p.y - r.getMinY()) / r.size.height);
        return v;
    };
    std::vector<SDL_Vertex> verts{vertexAt(center)};
    for (double a : angles) verts.push_back(vertexAt(edgePoint(a)));
    std::vector<int> idx;
    // Vertex 0 is the centre: four vertices give the triangles 0, 1, 2 and 0, 2, 3.
    for (size_t i = 1; i + 1 < verts.size(); ++i) {
        idx.push_back(0);
        idx.push_back(int(i));
        idx.push_back(int(i + 1));
    }
    SDL_SetTextureBlendMode(img->texture, blendOf(d.blend));
    SDL_RenderGeometry(renderer_, img->texture, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
}

void SdlRenderer::drawStreak(const eng::StreakDraw& s) {
    size_t n = s.points.size();
    // One point has no direction, and two or more also keep n - 1 below from being zero.
    if (n < 2 || s.stroke <= 0 || clipEmpty_) return;
    const ImageBook::Image* img = s.texture.empty() ? nullptr : images_.file(s.texture);
    std::vector<SDL_Vertex> verts;
    for (size_t i = 0; i < n; ++i) {
        // The direction at a point runs from the neighbour before it to the one after it, which
        // smooths the bends; the ends use themselves in place of the missing neighbour. For (0,0),
        // (10,0), (10,10) the middle point gets the diagonal (10,10).
        eng::Vec2 a = s.points[i > 0 ? i - 1 : 0], b = s.points[i + 1 < n ? i + 1 : n - 1];
        eng::Vec2 dir = b - a;
        float len = dir.length();
        // The direction turned by a quarter, at length 1. Neighbours in the same place give no
        // direction, so straight up is used instead of dividing by zero.
        eng::Vec2 normal = len > 0 ? eng::Vec2(-dir.y / len, dir.x / len) : eng::Vec2(0, 1);
        eng::Vec2 off = normal * (s.stroke / 2);
        // Points without an opacity of their own are drawn opaque.
        uint8_t alpha = i < s.opacities.size() ? s.opacities[i] : 255;
        float u = float(i) / float(n - 1);
        for (int side = 0; side < 2; ++side) {
            SDL_Vertex v;
            // Streak points are already in stage space, so no transform is applied. The two sides
            // of point i become vertices 2i and 2i + 1, which the indices below rely on.
            v.position = toPixels(side ? s.points[i] - off : s.points[i] + off);
            v.color = colour(s.color, alpha);
            v.tex_coord = {u, float(side)};
            verts.push_back(v);
        }
    }
    std::vector<int> idx;
    for (int i = 0; i + 1 < int(n); ++i) {
        int k = i * 2;
        // Two triangles fill the strip between neighbouring points: from point 1, k is 2 and they
        // are 2, 3, 4 and 3, 5, 4.
        idx.insert(idx.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
    }
    // Without a usable texture the streak is drawn in its plain colour, and the blend mode then
    // comes from the renderer and not from a texture.
    SDL_Texture* tex = img ? img->texture : nullptr;
    if (tex) SDL_SetTextureBlendMode(tex, blendOf(s.blend));
    else SDL_SetRenderDrawBlendMode(renderer_, blendOf(s.blend));
    SDL_RenderGeometry(renderer_, tex, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
}

} // namespace desktop
