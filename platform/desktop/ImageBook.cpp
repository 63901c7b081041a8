#include "ImageBook.h"
#include "FontBook.h"
#include "engine/ImageSizes.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

// 32-bit FNV-1a. Unlike std::hash it gives the same value with each standard library, so a name
// keeps its colour across builds.
uint32_t fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Hue is in degrees, saturation and value run from 0 to 1. The strongest channel gets c, the
// middle one x, and m lifts all three: hue 120 with s = v = 1 gives hp 2, x 0 and so pure green.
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
    // Different bits of one hash feed the three parts, with saturation kept in 0.45..0.74 and
    // value in 0.70..0.94.
    float hue = float(h % 360);
    float sat = 0.45f + float((h >> 9) % 30) / 100.f;
    float val = 0.70f + float((h >> 17) % 25) / 100.f;
    return fromHsv(hue, sat, val);
}

std::string ImageBook::shortName(const std::string& name) {
    size_t slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    // A dot in first place is part of the name, not the start of an extension.
    if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
    return base;
}

SDL_Surface* ImageBook::drawPlaceholder(const std::string& name, int width, int height, FontBook& fonts,
                                       const StandInHints& hints) {
    int w = std::clamp(width, 1, 2048), h = std::clamp(height, 1, 2048);
    return StandInPainter::paint(classifyImage(name, eng::ImageSizes::instance().find(name)), name, w, h, fonts,
                                 hints);
}

void ImageBook::setHints(std::map<std::string, StandInHints> hints) { hints_ = std::move(hints); }

const ImageBook::Image* ImageBook::placeholder(const std::string& name, int width, int height) {
    // Sizes are rounded so that a node that scales smoothly does not make a texture each frame.
    auto bucket = [](int v) { return v <= 64 ? std::max(v, 1) : (v + 15) / 16 * 16; };
    // Up to 64 pixels a size is exact; above that it goes up to a multiple of 16, so 100 becomes
    // 112.
    int w = std::clamp(bucket(width), 1, 2048), h = std::clamp(bucket(height), 1, 2048);
    auto found = hints_.find(name);
    StandInHints hints = found != hints_.end() ? found->second : StandInHints{};
    // The hints are part of the key, so changed words over a picture get a new texture instead of
    // the old one.
    auto key = std::make_tuple(name, w, h, hints);
    auto it = placeholders_.find(key);
    if (it != placeholders_.end()) return it->second.texture ? &it->second : nullptr;
    // Emptying the cache ends the images handed out before, so a caller must finish with one
    // before asking for the next.
    if (placeholders_.size() > 2000) {
        for (auto& [_, img] : placeholders_)
            if (img.texture) SDL_DestroyTexture(img.texture);
        placeholders_.clear();
    }
    Image img;
    if (SDL_Surface* s = drawPlaceholder(name, w, h, fonts_, hints)) {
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
