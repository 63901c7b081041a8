/*
 * Resolves a picture name to a sprite frame or an image file, then maps that picture onto a
 * widget's box.
 */
#include "WidgetImage.h"
#include "engine/Files.h"
#include "engine/ImageSizes.h"
#include "engine/SpriteFrames.h"

namespace eng {

void WidgetImage::load(const std::string& name, TextureResType type) {
    name_ = name;
    frame_.reset();
    size_ = Size();
    if (name.empty()) return;
    const SpriteFrame* f = SpriteFrames::instance().find(name);
    // A frame is used when asked for, or when no file has that name; a Plist name without a frame
    // falls through to the file.
    if (f && (type == TextureResType::Plist || !Files::instance().exists(name))) {
        frame_ = *f;
        size_ = f->originalSize;
        return;
    }
    size_ = ImageSizes::instance().sizeOf(name);
}

ImageDraw WidgetImage::drawOver(const Size& box, Color3B tint, uint8_t opacity) const {
    ImageDraw d;
    d.tint = tint;
    d.opacity = opacity;
    float sx = size_.width > 0 ? box.width / size_.width : 1;
    float sy = size_.height > 0 ? box.height / size_.height : 1;
    if (frame_) {
        d.image = frame_->image;
        d.source = frame_->sourceRect();
        d.rotated = frame_->rotated;
        Rect r = frame_->destRect();
        // The frame's rectangle is scaled with the whole picture: original size 100 by 50 in a box
        // of 200 by 50 turns (10, 5, 80, 40) into (20, 5, 160, 40).
        d.dest = Rect(r.origin.x * sx, r.origin.y * sy, r.size.width * sx, r.size.height * sy);
    } else {
        d.image = name_;
        d.dest = Rect(Vec2(), box);
    }
    return d;
}

} // namespace eng
