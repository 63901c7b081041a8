#pragma once
#include "Widget.h"
#include "engine/Renderer.h"

namespace eng {

// A one-line text the player can type into. A tap gives it the text focus:
// typed text is added (up to the maximum length, in characters, when one is
// set), Backspace takes the last character away, Enter gives the focus up.
// Without text it shows its placeholder. Its size follows the text shown unless
// a layout gives it one.
class TextField : public Widget {
public:
    enum class EventType { AttachWithIme, DetachWithIme, InsertText, DeleteBackward };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& font, float size);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& c) { placeholderColor_ = c; }
    void setTextColor(const Color4B& c) { style_.color = Color3B(c.r, c.g, c.b); }
    void setFontName(const std::string& font);
    void setFontSize(float size);
    const TextStyle& getStyle() const { return style_; }
    void setMaxLengthEnabled(bool on) { maxLengthOn_ = on; }
    void setMaxLength(int n) { maxLength_ = n; }
    int getMaxLength() const { return maxLength_; }
    bool isMaxLengthEnabled() const { return maxLengthOn_; }

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const;
    void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }

    void ignoreContentAdaptWithSize(bool ignore) override;
    void onExit() override;
    void draw(Renderer& r, const Affine& transform) override;

protected:
    void onTouchEnded(Touch* t) override;

private:
    void relayout();
    void insert(const std::string& text);
    void deleteBackward();
    void send(EventType type);

    std::string text_, placeholder_;
    TextStyle style_;
    Color4B placeholderColor_{166, 166, 166, 255};
    bool maxLengthOn_ = false;
    int maxLength_ = 0;
    EventCallback eventCallback_;
};

} // namespace eng
