/*
 * Shows one picture as a widget, taking the picture's size on loading while adaptToContent_ is set
 * and otherwise stretching it over the content size.
 */
#include "ImageView.h"

namespace eng {

ImageView* ImageView::create() { return makeRef<ImageView>(); }

ImageView* ImageView::create(const std::string& image, TextureResType type) {
    auto* v = create();
    if (v) v->loadTexture(image, type);
    return v;
}

void ImageView::loadTexture(const std::string& image, TextureResType type) {
    image_.load(image, type);
    if (adaptToContent_) setContentSize(image_.size());
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    // Turning adapting on takes the size of the picture already loaded, without waiting for the
    // next load.
    if (ignore) setContentSize(image_.size());
}

void ImageView::draw(Renderer& r, const Affine& transform) {
    if (image_.empty()) return;
    r.drawImagePart(transform, image_.drawOver(getContentSize(), getDisplayedColor(), getDisplayedOpacity()));
}

} // namespace eng
