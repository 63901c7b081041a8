/*
 * Reveals a text by growing a prefix of it in update(), which typeType() starts and which stops
 * itself one frame after the last byte.
 */
#include "core/MyLabel.h"
#include "core/AudioUtils.h"
#include "engine/Label.h"

MyLabel* MyLabel::create(const std::string& text) { return eng::makeRef<MyLabel>(std::string(text)); }

bool MyLabel::init() {
    label_ = eng::Label::createWithTTF(text_, "fonts/PoetsenOne-Regular.ttf", 24, eng::Size(360, 0));
    if (!label_) return false;
    label_->setTextColor(eng::Color4B(173, 125, 90, 255));
    label_->setLineHeight(40);
    label_->setPosition(0, 10);
    addChild(label_);
    setCascadeOpacityEnabled(true);
    return true;
}

void MyLabel::typeType() {
    label_->setString("");
    AudioUtils::playSound("music/keyborad.mp3");
    scheduleUpdate();
}

void MyLabel::update(float) {
    // On the first typing, a text of 3 bytes is whole on the third frame; the fourth sets shown_
    // to 4 and ends the updates.
    ++shown_;
    if (shown_ <= text_.size()) {
        label_->setString(text_.substr(0, shown_));
        return;
    }
    // A label retyped after it had finished would otherwise stay empty.
    label_->setString(text_);
    unscheduleUpdate();
}
