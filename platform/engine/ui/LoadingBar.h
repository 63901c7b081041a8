#pragma once
#include "Widget.h"
#include "WidgetImage.h"
#include "engine/Actions.h"

namespace eng {

// A bar picture shown from one side up to a percentage (0 to 100). Progress
// actions drive it like a progress timer.
class LoadingBar : public Widget, public Progressable {
public:
    enum class Direction { Left, Right };  // the side the bar grows from

    static LoadingBar* create();
    static LoadingBar* create(const std::string& image, float percent = 0);
    static LoadingBar* create(const std::string& image, TextureResType type, float percent = 0);

    void loadTexture(const std::string& image, TextureResType type = TextureResType::Local);
    const std::string& getImageName() const { return image_.name(); }
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    float getPercentage() const override { return percent_; }
    void setPercentage(float percent) override { setPercent(percent); }

    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& r, const Affine& transform) override;

private:
    WidgetImage image_;
    float percent_ = 100;
    Direction direction_ = Direction::Left;
};

} // namespace eng
