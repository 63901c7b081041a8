#pragma once
#include "Node.h"
#include <string>

namespace eng {

// A node that shows one image, centred on its position by default.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& image);
    bool init() override;
    // Changes the image; the content size follows the new image.
    virtual void setImage(const std::string& image);
    const std::string& getImageName() const { return image_; }
    void draw(Renderer& r, const Affine& transform) override;

    // Where sprites learn an image's size; the image layer replaces it.
    using SizeLookup = Size (*)(const std::string& image);
    static void setSizeLookup(SizeLookup lookup);

private:
    std::string image_;
};

} // namespace eng
