#pragma once
#include "BlendFunc.h"
#include "Node.h"
#include "Renderer.h"
#include "SpriteFrame.h"
#include <optional>
#include <string>

namespace eng {

// A node that shows one image, centred on its position by default. The image is
// a file, or a frame of a loaded atlas (see SpriteFrames). Its content size is
// the image's size (ImageSizes: the file, the manifest, or 78 x 78).
class Sprite : public Node {
public:
    static Sprite* create();
    // An image file; a name that is no file but a loaded atlas frame shows the frame.
    static Sprite* create(const std::string& image);
    // An atlas frame; a name that is no frame is taken as an image file.
    static Sprite* createWithSpriteFrameName(const std::string& frame);
    bool init() override;

    // Changes the image (file first, then atlas frame); the content size follows.
    virtual void setImage(const std::string& image);
    void setTexture(const std::string& image) { setImage(image); }
    // Changes to an atlas frame (frame first, then file); the content size follows.
    virtual void setSpriteFrame(const std::string& frame);
    // The name last given, whichever way.
    const std::string& getImageName() const { return image_; }
    // The frame shown, when the image is an atlas frame.
    const SpriteFrame* getSpriteFrame() const { return frame_ ? &*frame_ : nullptr; }

    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // What draw() hands the renderer (also used by progress timers and stencils).
    ImageDraw imageDraw() const;
    void draw(Renderer& r, const Affine& transform) override;

    // Where sprites learn an image file's size. The default is ImageSizes; tests
    // may put another in (null restores the default).
    using SizeLookup = Size (*)(const std::string& image);
    static void setSizeLookup(SizeLookup lookup);

private:
    void show(const std::string& name, bool preferFrame);

    std::string image_;
    std::optional<SpriteFrame> frame_;
    BlendFunc blend_ = BlendFunc::normal();
    bool flipX_ = false, flipY_ = false;
};

} // namespace eng
