/*
 * Shows either an image file or an atlas frame. Both setters go through show(), which settles what
 * the name means and sets the content size; imageDraw() turns that state into a draw request, and
 * draw() picks the renderer call. The size lookup is one pointer shared by all sprites.
 */
#include "Sprite.h"
#include "Files.h"
#include "ImageSizes.h"
#include "Renderer.h"
#include "SpriteFrames.h"

namespace eng {

namespace {
Size imageSize(const std::string& image) { return ImageSizes::instance().sizeOf(image); }
Sprite::SizeLookup g_lookup = &imageSize;
} // namespace

void Sprite::setSizeLookup(SizeLookup lookup) { g_lookup = lookup ? lookup : &imageSize; }

Sprite* Sprite::create() { return makeRef<Sprite>(); }

Sprite* Sprite::create(const std::string& image) {
    auto* s = create();
    if (s) s->setImage(image);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frame) {
    auto* s = create();
    if (s) s->setSpriteFrame(frame);
    return s;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Sprite::show(const std::string& name, bool preferFrame) {
    image_ = name;
    frame_.reset();
    if (name.empty()) {
        setContentSize({});
        return;
    }
    // The file check runs only when a frame has this name and is not preferred; a name with no
    // frame goes to the size lookup below.
    const SpriteFrame* f = SpriteFrames::instance().find(name);
    if (f && (preferFrame || !Files::instance().exists(name))) {
        // Copied, so the sprite keeps its picture after SpriteFrames::removeAll() destroys the
        // entry f points to.
        frame_ = *f;
        setContentSize(f->originalSize);
        return;
    }
    setContentSize(g_lookup(name));
}

void Sprite::setImage(const std::string& image) { show(image, false); }

void Sprite::setSpriteFrame(const std::string& frame) { show(frame, true); }

ImageDraw Sprite::imageDraw() const {
    ImageDraw d;
    if (frame_) {
        d.image = frame_->image;
        d.source = frame_->sourceRect();
        d.rotated = frame_->rotated;
        d.dest = frame_->destRect();
    } else {
        d.image = image_;
        // A plain image stretches to the content size, while a frame's place comes from the frame
        // alone.
        d.dest = Rect(Vec2(), getContentSize());
    }
    d.tint = getDisplayedColor();
    d.opacity = getDisplayedOpacity();
    d.blend = blend_;
    d.flipX = flipX_;
    d.flipY = flipY_;
    return d;
}

void Sprite::draw(Renderer& r, const Affine& transform) {
    if (image_.empty()) return;
    ImageDraw d = imageDraw();
    bool plain = !frame_ && blend_ == BlendFunc::normal() && !flipX_ && !flipY_;
    if (plain) {
        r.drawImage(transform, image_, getContentSize(), d.tint, d.opacity);
    } else {
        r.drawImagePart(transform, d);
    }
}

} // namespace eng
