#pragma once
#include "Widget.h"
#include "WidgetImage.h"

namespace eng {

// A panel: a rectangle of a set size, with an optional solid background colour
// (and its own background opacity) or background picture, optionally clipping
// its children to its rectangle. Its anchor is its lower-left corner. Touch is
// off by default; when on, it claims and swallows every touch on it.
class Layout : public Widget {
public:
    enum class BackGroundColorType { None, Solid, Gradient };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType t) { bgType_ = t; }
    BackGroundColorType getBackGroundColorType() const { return bgType_; }
    void setBackGroundColor(const Color3B& c) { bgColor_ = c; }
    // A gradient is drawn in its start colour.
    void setBackGroundColor(const Color3B& start, const Color3B& /*end*/) { bgColor_ = start; }
    const Color3B& getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(uint8_t o) { bgOpacity_ = o; }
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    void setBackGroundImage(const std::string& image, TextureResType type = TextureResType::Local);
    const std::string& getBackGroundImage() const { return bgImage_.name(); }

    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }

    void visit(Renderer& r, const Affine& parentTransform) override;
    void draw(Renderer& r, const Affine& transform) override;

private:
    BackGroundColorType bgType_ = BackGroundColorType::None;
    Color3B bgColor_;
    uint8_t bgOpacity_ = 255;
    WidgetImage bgImage_;
    bool clipping_ = false;
};

} // namespace eng
