/*
 * Keeps one picture per state and chooses among them at draw time from the enabled and highlighted
 * flags, so a change of state needs no reload. The normal picture alone drives the size and stands
 * in for a missing one. The title is drawn last, over the picture, within the full content size.
 */
#include "Button.h"

namespace eng {

Button* Button::create() { return makeRef<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    auto* b = create();
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    titleStyle_.align = TextAlign::Center;
    titleStyle_.valign = TextVAlign::Center;
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

// While adaptToContent_ is false the size is left alone, so a size given by a layout survives a
// change of picture.
void Button::fitToNormal() {
    if (adaptToContent_) setContentSize(normal_.size());
}

void Button::loadTextureNormal(const std::string& image, TextureResType type) {
    normal_.load(image, type);
    fitToNormal();
}

void Button::loadTexturePressed(const std::string& image, TextureResType type) { pressed_.load(image, type); }

void Button::loadTextureDisabled(const std::string& image, TextureResType type) { disabled_.load(image, type); }

void Button::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    fitToNormal();
}

const WidgetImage& Button::shown() const {
    // A disabled button without a picture of its own falls through to the normal one even while
    // highlighted, since the pressed test also asks for isEnabled().
    if (!isEnabled() && !disabled_.empty()) return disabled_;
    if (isEnabled() && isHighlighted() && !pressed_.empty()) return pressed_;
    return normal_;
}

const std::string& Button::getShownImage() const { return shown().name(); }

void Button::draw(Renderer& r, const Affine& transform) {
    const WidgetImage& img = shown();
    if (!img.empty())
        r.drawImagePart(transform, img.drawOver(getContentSize(), getDisplayedColor(), getDisplayedOpacity()));
    if (!title_.empty()) r.drawText(transform, title_, titleStyle_, getContentSize(), getDisplayedOpacity());
}

} // namespace eng
