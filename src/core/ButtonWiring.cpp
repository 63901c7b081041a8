/*
 * Turns a choice of press feedback into one touch handler that shows the look first and then runs
 * the button's action. feedbackOf picks the look, and wire wraps it together with the action and
 * its optional condition.
 */
#include "core/ButtonWiring.h"
#include "core/BaseLayer.h"
#include "core/MyUtils.h"

using eng::Widget;

namespace {
// Every phase other than Began and Moved restores scale 1, so a cancelled touch does not leave the
// button small.
void shrink(eng::Ref* sender, Widget::TouchEventType type) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node || type == Widget::TouchEventType::Moved) return;
    node->setScale(type == Widget::TouchEventType::Began ? 0.95f : 1.f);
}
} // namespace

Widget::TouchCallback ButtonWiring::feedbackOf(Feedback feedback) {
    switch (feedback) {
    case Feedback::Popup: return BaseLayer::TouchCallBack;
    case Feedback::PopupLight: return BaseLayer::TouchCallBack2;
    case Feedback::Screen: return MyUtils::TouchCallBack;
    case Feedback::ScreenLight: return MyUtils::TouchCallBack2;
    case Feedback::Shrink: return shrink;
    }
    return BaseLayer::TouchCallBack;
}

void ButtonWiring::wire(Widget* widget, Feedback feedback, std::function<void()> onRelease,
                        std::function<bool()> acts) {
    if (!widget) return;
    widget->addTouchEventListener([look = feedbackOf(feedback), onRelease = std::move(onRelease),
                                   acts = std::move(acts)](eng::Ref* sender, Widget::TouchEventType type) {
        look(sender, type);
        if (type != Widget::TouchEventType::Ended) return;
        // The condition is asked at each release, not at wiring time, so its answer may change
        // while the button exists.
        if (acts && !acts()) return;
        if (onRelease) onRelease();
    });
}
