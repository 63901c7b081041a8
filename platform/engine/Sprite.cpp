#include "Sprite.h"
#include "Renderer.h"

namespace eng {

namespace {
Size defaultSize(const std::string& image) { return image.empty() ? Size() : Size(78, 78); }
Sprite::SizeLookup g_lookup = &defaultSize;
} // namespace

void Sprite::setSizeLookup(SizeLookup lookup) { g_lookup = lookup ? lookup : &defaultSize; }

Sprite* Sprite::create() { return makeRef<Sprite>(); }

Sprite* Sprite::create(const std::string& image) {
    auto* s = create();
    if (s) s->setImage(image);
    return s;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Sprite::setImage(const std::string& image) {
    image_ = image;
    setContentSize(g_lookup(image));
}

void Sprite::draw(Renderer& r, const Affine& transform) {
    if (image_.empty()) return;
    r.drawImage(transform, image_, getContentSize(), getDisplayedColor(), getDisplayedOpacity());
}

} // namespace eng
