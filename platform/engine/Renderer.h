#pragma once
#include "Geometry.h"
#include <string>

namespace eng {

// What the front end draws with. Headless there is none; the window implements it.
// Each call gets the node's world transform; sizes are in the node's own space.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void fillRect(const Affine& transform, const Size& size, Color4B color) = 0;
    virtual void drawImage(const Affine& transform, const std::string& image, const Size& size,
                           Color3B tint, uint8_t opacity) = 0;
};

} // namespace eng
