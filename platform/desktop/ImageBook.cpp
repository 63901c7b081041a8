#include "ImageBook.h"
#include "FontBook.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

uint32_t fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

eng::Color3B fromHsv(float h, float s, float v) {
    float c = v * s;
    float hp = std::fmod(h / 60.f, 6.f);
    float x = c * (1 - std::fabs(std::fmod(hp, 2.f) - 1));
    float r = 0, g = 0, b = 0;
    if (hp < 1) { r = c; g = x; }
    else if (hp < 2) { r = x; g = c; }
    else if (hp < 3) { g = c; b = x; }
    else if (hp < 4) { g = x; b = c; }
    else if (hp < 5) { r = x; b = c; }
    else { r = c; b = x; }
    float m = v - c;
    auto to8 = [](float f) { return uint8_t(std::clamp(std::lround(f * 255), 0L, 255L)); };
    return {to8(r + m), to8(g + m), to8(b + m)};
}

// Coverage of a pixel by a rounded rectangle, 0..1, with a one-pixel soft edge.
float roundedCoverage(float x, float y, float w, float h, float radius) {
    float cx = std::clamp(x, radius, w - radius);
    float cy = std::clamp(y, radius, h - radius);
    float d = std::hypot(x - cx, y - cy);
    return std::clamp(radius - d + 0.5f, 0.f, 1.f);
}

} // namespace

ImageBook::~ImageBook() { clear(); }

void ImageBook::clear() {
    for (auto& [_, img] : files_)
        if (img.texture) SDL_DestroyTexture(img.texture);
    for (auto& [_, img] : placeholders_)
        if (img.texture) SDL_DestroyTexture(img.texture);
    files_.clear();
    placeholders_.clear();
}

const ImageBook::Image* ImageBook::file(const std::string& name) {
    auto it = files_.find(name);
    if (it == files_.end()) {
        Image img;
        std::string path = eng::Files::instance().fullPath(name);
        if (!path.empty()) {
            SDL_Surface* s = IMG_Load(path.c_str());
            if (!s) {
                eng::log("window: cannot read image %s: %s", path.c_str(), IMG_GetError());
            } else {
                img.texture = SDL_CreateTextureFromSurface(renderer_, s);
                img.width = s->w;
                img.height = s->h;
                SDL_FreeSurface(s);
                if (img.texture) SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
            }
        }
        it = files_.emplace(name, img).first;
    }
    return it->second.texture ? &it->second : nullptr;
}

eng::Color3B ImageBook::colourFor(const std::string& name) {
    uint32_t h = fnv1a(name);
    float hue = float(h % 360);
    float sat = 0.45f + float((h >> 9) % 30) / 100.f;
    float val = 0.70f + float((h >> 17) % 25) / 100.f;
    return fromHsv(hue, sat, val);
}

std::string ImageBook::shortName(const std::string& name) {
    size_t slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
    return base;
}

SDL_Surface* ImageBook::drawPlaceholder(const std::string& name, int width, int height, FontBook& fonts) {
    int w = std::clamp(width, 1, 2048), h = std::clamp(height, 1, 2048);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    eng::Color3B fill = colourFor(name);
    eng::Color3B edge{uint8_t(fill.r * 0.6f), uint8_t(fill.g * 0.6f), uint8_t(fill.b * 0.6f)};
    float radius = std::min(w, h) * 0.18f;
    float border = std::max(1.f, std::min(w, h) * 0.04f);
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float outer = roundedCoverage(px, py, float(w), float(h), radius);
            float inner = roundedCoverage(px - border, py - border, w - 2 * border, h - 2 * border,
                                          std::max(0.f, radius - border));
            eng::Color3B c = inner > 0.5f ? fill : edge;
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = uint8_t(std::lround(outer * 255));
        }
    }
    SDL_UnlockSurface(s);

    // The short name, as large as fits, dark or light to stand out.
    std::string label = shortName(name);
    if (!label.empty() && w >= 12 && h >= 8) {
        eng::TextStyle style;
        float lum = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
        style.color = lum > 150 ? eng::Color3B(20, 20, 30) : eng::Color3B(250, 250, 250);
        style.font = "placeholder.fnt";  // the bold fallback
        float size = std::min(h * 0.28f, 1.7f * (w - 2 * border) / float(std::max<size_t>(label.size(), 1)));
        style.size = std::max(6.f, size);
        SDL_Surface* text = fonts.renderLine(label, style, 1.f);
        float room = w - 4 * border;
        if (text && text->w > room && room > 4) {
            // Too wide: once more, smaller by as much as it is too wide.
            style.size = std::max(5.f, style.size * room / float(text->w));
            SDL_FreeSurface(text);
            text = fonts.renderLine(label, style, 1.f);
        }
        if (text) {
            SDL_Rect at{(w - text->w) / 2, (h - text->h) / 2, text->w, text->h};
            SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(text, nullptr, s, &at);
            SDL_FreeSurface(text);
        }
    }
    return s;
}

const ImageBook::Image* ImageBook::placeholder(const std::string& name, int width, int height) {
    // Sizes are rounded so that a node that scales smoothly does not make a texture each frame.
    auto bucket = [](int v) { return v <= 64 ? std::max(v, 1) : (v + 15) / 16 * 16; };
    int w = std::clamp(bucket(width), 1, 2048), h = std::clamp(bucket(height), 1, 2048);
    auto key = std::make_tuple(name, w, h);
    auto it = placeholders_.find(key);
    if (it != placeholders_.end()) return it->second.texture ? &it->second : nullptr;
    if (placeholders_.size() > 2000) {
        for (auto& [_, img] : placeholders_)
            if (img.texture) SDL_DestroyTexture(img.texture);
        placeholders_.clear();
    }
    Image img;
    if (SDL_Surface* s = drawPlaceholder(name, w, h, fonts_)) {
        img.texture = SDL_CreateTextureFromSurface(renderer_, s);
        img.width = w;
        img.height = h;
        SDL_FreeSurface(s);
        if (img.texture) SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
    }
    it = placeholders_.emplace(key, img).first;
    return it->second.texture ? &it->second : nullptr;
}

} // namespace desktop
