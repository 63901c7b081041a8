#pragma once
#include "engine/Geometry.h"
#include "engine/Renderer.h"
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace desktop {

// Fonts for the window, through SDL_ttf: the font a label names when it is a
// TrueType file the game ships, else DejaVu (bold for bitmap fonts). Lays text
// out in lines the same way for measuring and for drawing. Needs TTF_Init.
class FontBook {
public:
    static inline const char* kFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static inline const char* kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    struct Layout {
        std::vector<std::string> lines;
        std::vector<float> widths;  // design points, outline included
        float lineHeight = 0;
        float width = 0;
        float height = 0;
    };

    FontBook() = default;
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    // The font file a name stands for; empty when not even the fallback exists.
    std::string resolve(const std::string& font);
    // Lines and sizes in design points; nothing when no font can be had.
    std::optional<Layout> layout(const std::string& text, const eng::TextStyle& style);
    // The text's size in design points, for labels (the engine's estimate when no font can be had).
    eng::Size measure(const std::string& text, const eng::TextStyle& style);
    // One line drawn at `pixelScale` pixels per design point, in the style's
    // colours; the caller frees it. Null for an empty line or without a font.
    SDL_Surface* renderLine(const std::string& line, const eng::TextStyle& style, float pixelScale);
    // A font of that file and pixel size (cached; null when it cannot be opened).
    TTF_Font* font(const std::string& path, int pixelSize, int outline = 0);

private:
    void wrapParagraph(TTF_Font* f, const std::string& para, float wrap, std::vector<std::string>& out);

    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::map<std::string, std::string> resolved_;
    std::set<std::string> failed_;
};

} // namespace desktop
