#pragma once
#include "ImageKinds.h"
#include <string>

struct SDL_Surface;

namespace desktop {

class FontBook;

// What the frame tells of a picture beyond its name.
struct StandInHints {
    // The node draws words of its own over the picture (a titled button, a
    // picture with a label): a button then leaves its words out.
    bool ownText = false;
    // The words drawn over the picture: 1 light ones, -1 dark ones, 2 both, 0
    // none. A panel, a plate or a background then takes a tone they can be
    // read on (a middle one for both).
    int textTone = 0;
    bool operator<(const StandInHints& o) const {
        return ownText != o.ownText ? ownText < o.ownText : textTone < o.textTone;
    }
};

// Draws the stand-in of a picture the game does not ship, by its kind: gems
// in six shapes and colours, beams, bombs, blockers with their level, buttons
// with their words, soft backgrounds, and a box with the short name for a
// picture of no known kind.
class StandInPainter {
public:
    // The picture at this many pixels (the caller frees it; null when none can be made).
    static SDL_Surface* paint(const ImageKind& kind, const std::string& name, int width, int height,
                              FontBook& fonts, const StandInHints& hints = {});
    // The colour of gem colour 1..8 (the dye colours: yellow, orange, red, blue,
    // green, purple, light blue, pink), grey for any other.
    static void gemColour(int colour, uint8_t& r, uint8_t& g, uint8_t& b);
};

} // namespace desktop
