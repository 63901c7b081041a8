#pragma once
#include "Geometry.h"
#include "Ref.h"
#include <string>

namespace eng {

// An image known to the image cache: its name and size. Pixels are the
// window's business; headless nothing is decoded.
class Texture : public Ref {
public:
    static Texture* create(const std::string& name, const Size& size);
    bool init() { return true; }
    const std::string& getName() const { return name_; }
    const Size& getContentSize() const { return size_; }
    float getPixelsWide() const { return size_.width; }
    float getPixelsHigh() const { return size_.height; }

private:
    std::string name_;
    Size size_;
};

} // namespace eng
