/*
 * Lets a widget edit a UTF-8 string while it holds the text focus in Input. A tap attaches it,
 * after which Input's callbacks lead to insert() and deleteBackward(); both go through
 * setString(), so the box is measured again before the listener hears of the change. Leaving the
 * tree gives the focus back.
 */
#include "TextField.h"
#include "engine/Input.h"
#include "engine/Label.h"

namespace eng {

namespace {
// Counts the bytes that start a UTF-8 character by passing over continuation bytes (10xxxxxx), so
// C3 A9 counts as one.
size_t countChars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
} // namespace

TextField* TextField::create() { return makeRef<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& font, float size) {
    auto* f = create();
    if (!f) return nullptr;
    f->style_.font = font;
    f->style_.size = size;
    f->setPlaceHolder(placeholder);
    return f;
}

bool TextField::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    relayout();
    return true;
}

// The placeholder is measured while the text is empty, so deleting the last character resizes the
// box to the placeholder.
void TextField::relayout() {
    if (!adaptToContent_) return;
    setContentSize(Label::measure(text_.empty() ? placeholder_ : text_, style_));
}

void TextField::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    relayout();
}

void TextField::setFontName(const std::string& font) {
    style_.font = font;
    relayout();
}

void TextField::setFontSize(float size) {
    style_.size = size;
    relayout();
}

void TextField::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    relayout();
}

void TextField::send(EventType type) {
    RefPtr<TextField> self(this);
    if (eventCallback_) {
        // Called through a copy, so the listener may replace itself while it runs.
        auto fn = eventCallback_;
        fn(this, type);
    }
}

void TextField::attachWithIME() {
    if (isAttached()) return;
    Input::instance().setTextFocus(
        this, [this](const std::string& t) { insert(t); },
        [this](KeyCode k) {
            if (k == KeyCode::Backspace) deleteBackward();
            if (k == KeyCode::Enter) detachWithIME();
        });
    send(EventType::AttachWithIme);
}

void TextField::detachWithIME() {
    if (!isAttached()) return;
    Input::instance().clearTextFocus(this);
    send(EventType::DetachWithIme);
}

bool TextField::isAttached() const { return Input::instance().getTextFocus() == this; }

// Takes whole characters, their byte length read from the lead byte, and drops line breaks without
// counting them. With a limit of 5 and "abc" present, "d\nef" adds "de" and stops at the f. A
// limit of 0 or less means none, and setString() does not apply the limit. If nothing is left to
// add, no event is sent.
void TextField::insert(const std::string& text) {
    std::string add;
    size_t have = countChars(text_);
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        unsigned char c = static_cast<unsigned char>(text[i]);
        len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (text[i] == '\n' || text[i] == '\r') {
            i += len;
            continue;
        }
        if (maxLengthOn_ && maxLength_ > 0 && have >= size_t(maxLength_)) break;
        add += text.substr(i, len);
        ++have;
        i += len;
    }
    if (add.empty()) return;
    setString(text_ + add);
    send(EventType::InsertText);
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Steps back from the last byte to the start of its character: for 61 C3 A9, i goes from 2 to
    // 1 and only 61 stays.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    setString(text_.substr(0, i));
    send(EventType::DeleteBackward);
}

void TextField::onTouchEnded(Touch* t) {
    // Read first, because the base handler clears the highlight.
    bool inside = isHighlighted();
    Widget::onTouchEnded(t);
    if (inside) attachWithIME();
}

void TextField::onExit() {
    // The callbacks given to Input capture this field, so the focus is released before it leaves
    // the tree; an attached field also sends DetachWithIme here.
    detachWithIME();
    Widget::onExit();
}

void TextField::draw(Renderer& r, const Affine& transform) {
    const std::string& shown = text_.empty() ? placeholder_ : text_;
    if (shown.empty()) return;
    TextStyle s = style_;
    uint8_t opacity = getDisplayedOpacity();
    if (text_.empty()) {
        s.color = Color3B(placeholderColor_.r, placeholderColor_.g, placeholderColor_.b);
        opacity = uint8_t(unsigned(opacity) * placeholderColor_.a / 255);
    }
    r.drawText(transform, shown, s, getContentSize(), opacity);
}

} // namespace eng
