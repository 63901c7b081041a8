#pragma once
#include "Widget.h"
#include "WidgetImage.h"

namespace eng {

// A picture as a widget: not touchable unless touch is enabled. Its size is the
// picture's, unless a layout gives it one (then the picture is stretched).
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& image, TextureResType type = TextureResType::Local);

    void loadTexture(const std::string& image, TextureResType type = TextureResType::Local);
    const std::string& getImageName() const { return image_.name(); }
    // Kept for layouts that ask for it; the picture is stretched either way.
    void setScale9Enabled(bool on) { scale9_ = on; }
    bool isScale9Enabled() const { return scale9_; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& r, const Affine& transform) override;

private:
    WidgetImage image_;
    bool scale9_ = false;
};

} // namespace eng
