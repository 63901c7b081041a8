#pragma once
#include "ImageKinds.h"
#include <string>

struct SDL_Surface;

namespace desktop {

class FontBook;

// Draws the stand-in of a picture the game does not ship, by its kind: gems
// in six shapes and colours, beams, bombs, blockers with their level, buttons
// with their words, soft backgrounds, and a box with the short name for a
// picture of no known kind.
class StandInPainter {
public:
    // The picture at this many pixels (the caller frees it; null when none can
    // be made). `ownText`: the node draws words of its own over the picture, so
    // a button leaves its words out.
    static SDL_Surface* paint(const ImageKind& kind, const std::string& name, int width, int height,
                              FontBook& fonts, bool ownText = false);
    // The colour of gem colour 1..8 (the dye colours: yellow, orange, red, blue,
    // green, purple, light blue, pink), grey for any other.
    static void gemColour(int colour, uint8_t& r, uint8_t& g, uint8_t& b);
};

} // namespace desktop
