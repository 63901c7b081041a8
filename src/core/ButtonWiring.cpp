#include "core/ButtonWiring.h"
#include "core/BaseLayer.h"
#include "core/MyUtils.h"

using eng::Widget;

Widget::TouchCallback ButtonWiring::feedbackOf(Feedback feedback) {
    switch (feedback) {
    case Feedback::Popup: return BaseLayer::TouchCallBack;
    case Feedback::PopupLight: return BaseLayer::TouchCallBack2;
    case Feedback::Screen: return MyUtils::TouchCallBack;
    case Feedback::ScreenLight: return MyUtils::TouchCallBack2;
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
        if (acts && !acts()) return;
        if (onRelease) onRelease();
    });
}
