#pragma once
#include "Widget.h"
#include "WidgetImage.h"
#include "engine/Renderer.h"

namespace eng {

// A button with a picture per state: normal, pressed (while highlighted) and
// disabled (while not enabled); a missing picture shows the normal one. It
// takes touches from the start. Its size is the normal picture's. It may carry
// a title text, drawn centred on it.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::Local);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "",
                      TextureResType type = TextureResType::Local);
    void loadTextureNormal(const std::string& image, TextureResType type = TextureResType::Local);
    void loadTexturePressed(const std::string& image, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(const std::string& image, TextureResType type = TextureResType::Local);
    const std::string& getNormalImage() const { return normal_.name(); }
    const std::string& getPressedImage() const { return pressed_.name(); }
    const std::string& getDisabledImage() const { return disabled_.name(); }
    // The picture showing now.
    const std::string& getShownImage() const;

    void setTitleText(const std::string& text) { title_ = text; }
    const std::string& getTitleText() const { return title_; }
    void setTitleFontName(const std::string& font) { titleStyle_.font = font; }
    void setTitleFontSize(float size) { titleStyle_.size = size; }
    void setTitleColor(const Color3B& c) { titleStyle_.color = c; }
    // An outline around the title's letters (width 0: none).
    void setTitleOutline(const Color4B& color, int width) {
        titleStyle_.outlineColor = color;
        titleStyle_.outlineWidth = width;
    }
    const TextStyle& getTitleStyle() const { return titleStyle_; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& r, const Affine& transform) override;

private:
    const WidgetImage& shown() const;
    void fitToNormal();

    WidgetImage normal_, pressed_, disabled_;
    std::string title_;
    TextStyle titleStyle_;
};

} // namespace eng
