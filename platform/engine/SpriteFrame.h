#pragma once
#include "Geometry.h"
#include <string>

namespace eng {

// One picture inside an atlas image.
struct SpriteFrame {
    std::string image;      // the atlas image file
    // Where the picture lies in the atlas, in pixels from the image's top left;
    // the size is the picture's own (upright) size, also when it is stored rotated.
    Rect rect;
    bool rotated = false;   // stored turned 90 degrees clockwise
    // Trimmed pictures: the centre of the kept part relative to the centre of the
    // original picture (y up), and the original size, which is the sprite's size.
    Vec2 offset;
    Size originalSize;

    // Where the kept part goes inside a sprite of the original size.
    Rect destRect() const {
        return {(originalSize.width - rect.size.width) / 2 + offset.x,
                (originalSize.height - rect.size.height) / 2 + offset.y, rect.size.width, rect.size.height};
    }
    // The part of the atlas to draw (its stored size: turned when rotated).
    Rect sourceRect() const {
        return rotated ? Rect(rect.origin, Size(rect.size.height, rect.size.width)) : rect;
    }
};

} // namespace eng
