/*
 * Finds fonts, breaks text into lines and renders single lines. A style's font name is resolved to
 * a path, and path, pixel size and outline then pick an open font from a cache; layout and
 * renderLine both take this route. Layout works at one pixel per design point, while renderLine
 * scales the size first. Open fonts belong to the book, but rendered surfaces pass to the caller.
 */
#include "FontBook.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

bool endsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    if (s.size() < t.size()) return false;
    // Compares from the last character back, ignoring case, so "A.TTF" matches ".ttf". The casts
    // matter because tolower is undefined for negative char values.
    return std::equal(t.rbegin(), t.rend(), s.rbegin(),
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

// Width in the font's pixels, without outline. A failed measurement counts as 0, so such text is
// treated as fitting.
int textWidth(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits at UTF-8 character boundaries.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        unsigned char c = (unsigned char)s[i];
        // The lead byte tells the length. Cutting it to what is left keeps a truncated last
        // character within the string, and a stray byte passes as one character, so the loop
        // always advances.
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

SDL_Color sdl(eng::Color3B c) { return {c.r, c.g, c.b, 255}; }

} // namespace

// Must run before TTF_Quit, as the fonts are closed through SDL_ttf. Failed opens are stored as
// null and skipped.
FontBook::~FontBook() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

std::string FontBook::resolve(const std::string& font) {
    auto it = resolved_.find(font);
    if (it != resolved_.end()) return it->second;
    std::string path;
    bool bitmap = endsWith(font, ".fnt");
    if (endsWith(font, ".ttf") || endsWith(font, ".otf") || endsWith(font, ".ttc"))
        path = eng::Files::instance().fullPath(font);
    // Bitmap font names always land here, since only TrueType and OpenType endings are looked up.
    // A missing bold fallback gives way to the plain one.
    if (path.empty()) {
        const char* fallback = bitmap ? kFallbackBold : kFallback;
        if (eng::Files::fileExists(fallback)) path = fallback;
        else if (eng::Files::fileExists(kFallback)) path = kFallback;
        else eng::log("window: no font for '%s' and no DejaVu font (fonts-dejavu-core); text is not drawn",
                      font.c_str());
    }
    // An empty result is remembered too, so the message appears once per name and a font installed
    // later is not noticed.
    resolved_[font] = path;
    return path;
}

TTF_Font* FontBook::font(const std::string& path, int pixelSize, int outline) {
    if (path.empty()) return nullptr;
    // Clamped before the key is built, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    outline = std::clamp(outline, 0, 64);
    auto key = std::make_tuple(path, pixelSize, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        // Logged once per path, however many sizes fail.
        if (failed_.insert(path).second) eng::log("window: cannot open font %s: %s", path.c_str(), TTF_GetError());
    } else if (outline > 0) {
        // The outline is a setting of the open font itself, which is why it is part of the key:
        // outlined and plain text need separate fonts.
        TTF_SetFontOutline(f, outline);
    }
    // Null is stored as well, so a file that failed is not opened again at this size and outline.
    fonts_[key] = f;
    return f;
}

// Fills each line with as many words as fit, measuring the whole candidate line each time. A wrap
// of 0 or less means no wrapping.
void FontBook::wrapParagraph(TTF_Font* f, const std::string& para, float wrap, std::vector<std::string>& out) {
    if (wrap <= 0 || textWidth(f, para) <= wrap) {
        out.push_back(para);
        return;
    }
    std::string line;
    size_t i = 0;
    while (i <= para.size()) {
        size_t space = para.find(' ', i);
        std::string word = para.substr(i, space == std::string::npos ? std::string::npos : space - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (textWidth(f, candidate) <= wrap) {
            line = candidate;
        } else {
            if (!line.empty()) out.push_back(line);
            line.clear();
            if (textWidth(f, word) <= wrap) {
                line = word;
            } else {
                // A word wider than the box breaks between characters.
                for (auto& ch : characters(word)) {
                    // A character wider than the box still gets a line of its own; without the
                    // check for an empty line, blank lines would be added. The tail of the word
                    // stays in line, so the next word can join it.
                    if (!line.empty() && textWidth(f, line + ch) > wrap) {
                        out.push_back(line);
                        line.clear();
                    }
                    line += ch;
                }
            }
        }
        if (space == std::string::npos) break;
        // After a trailing space i equals the length, which the loop allows: the last word is then
        // empty.
        i = space + 1;
    }
    out.push_back(line);
}

std::optional<FontBook::Layout> FontBook::layout(const std::string& text, const eng::TextStyle& style) {
    TTF_Font* f = font(resolve(style.font), int(std::lround(style.size)));
    if (!f) return std::nullopt;
    Layout l;
    float outline = float(std::max(0, style.outlineWidth));
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Widths are measured without outline, so both sides are taken off first: a wrap width of
        // 200 with outline 3 leaves 194. Each newline starts a new paragraph, and an empty one
        // still takes a line's height.
        wrapParagraph(f, para, style.wrapWidth > 0 ? style.wrapWidth - 2 * outline : 0, l.lines);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    l.lineHeight = style.lineHeight > 0 ? style.lineHeight : float(TTF_FontLineSkip(f)) + 2 * outline;
    for (auto& line : l.lines) {
        float w = line.empty() ? 0 : float(textWidth(f, line)) + 2 * outline;
        l.widths.push_back(w);
        l.width = std::max(l.width, w);
    }
    l.height = l.lineHeight * float(l.lines.size());
    return l;
}

eng::Size FontBook::measure(const std::string& text, const eng::TextStyle& style) {
    if (text.empty()) return {};
    auto l = layout(text, style);
    if (!l) {
        // No font at all: a rough size, half the font size per character.
        size_t chars = 0, widest = 0, lines = 1;
        for (unsigned char c : text) {
            if (c == '\n') {
                ++lines;
                chars = 0;
            } else if ((c & 0xC0) != 0x80) {
                // Continuation bytes are skipped, so characters are counted, not bytes. "ab" and
                // "cde" on two lines at size 20 give 3 * 10 = 30 wide and 2 * 24 = 48 high.
                widest = std::max(widest, ++chars);
            }
        }
        return {float(widest) * style.size * 0.5f, float(lines) * style.size * 1.2f};
    }
    return {l->width, l->height};
}

SDL_Surface* FontBook::renderLine(const std::string& line, const eng::TextStyle& style, float pixelScale) {
    if (line.empty()) return nullptr;
    std::string path = resolve(style.font);
    int px = int(std::lround(style.size * pixelScale));
    TTF_Font* f = font(path, px);
    if (!f) return nullptr;
    SDL_Surface* fill = TTF_RenderUTF8_Blended(f, line.c_str(), sdl(style.color));
    if (!fill) return nullptr;
    // A wanted outline never rounds away at small scales: it stays at least one pixel.
    int outline = style.outlineWidth > 0 ? std::max(1, int(std::lround(style.outlineWidth * pixelScale))) : 0;
    if (outline == 0 || style.outlineColor.a == 0) return fill;
    TTF_Font* of = font(path, px, outline);
    SDL_Surface* out = of ? TTF_RenderUTF8_Blended(of, line.c_str(),
                                                   {style.outlineColor.r, style.outlineColor.g,
                                                    style.outlineColor.b, style.outlineColor.a})
                          : nullptr;
    // Without the outline picture the plain text is still returned.
    if (!out) return fill;
    // The fill goes over the outline, which is `outline` pixels larger on every side.
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_Rect at{outline, outline, fill->w, fill->h};
    // The shift by the outline's width centres the letters in the larger picture. After this only
    // out is left to free.
    SDL_BlitSurface(fill, nullptr, out, &at);
    SDL_FreeSurface(fill);
    return out;
}

} // namespace desktop
