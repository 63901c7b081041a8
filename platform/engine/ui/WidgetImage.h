#pragma once
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include <optional>
#include <string>

namespace eng {

// Where a widget's picture comes from: an image file or an atlas frame.
enum class TextureResType { Local, Plist };

// One picture of a widget (a button state, an image view, a bar), resolved to a
// file or an atlas frame the way sprites do it, with its natural size.
class WidgetImage {
public:
    // Local: file first, then frame; Plist: frame first, then file. An empty name clears.
    void load(const std::string& name, TextureResType type);
    bool empty() const { return name_.empty(); }
    const std::string& name() const { return name_; }
    const Size& size() const { return size_; }
    // The picture stretched over `box` (the widget's content), ready to draw.
    ImageDraw drawOver(const Size& box, Color3B tint, uint8_t opacity) const;

private:
    std::string name_;
    std::optional<SpriteFrame> frame_;
    Size size_;
};

} // namespace eng
