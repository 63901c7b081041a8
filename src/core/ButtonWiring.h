#pragma once
#include "engine/ui/Widget.h"
#include <functional>

// The one place that ties a button's press feedback to what it does: every
// screen and popup wires its buttons through here (PopupLayer::onButton,
// ScreenLayer::onButton), so a button always gives its feedback first and acts
// only when the touch ends on it.
class ButtonWiring {
public:
    // The press feedbacks of the game.
    enum class Feedback {
        Popup,        // BaseLayer::TouchCallBack: a tint and a squash (popup buttons)
        PopupLight,   // BaseLayer::TouchCallBack2: a tint and a slight swell
        Screen,       // MyUtils::TouchCallBack: a tint and a squash (buttons outside popups)
        ScreenLight,  // MyUtils::TouchCallBack2: a tint and a fade that leaves actions alone
        Shrink,       // scale 0.95 while pressed, nothing else (the social panels)
    };

    // The touch handler of a feedback.
    static eng::Widget::TouchCallback feedbackOf(Feedback feedback);
    // Replaces the widget's touch handler: the feedback on every phase, then
    // `onRelease` when a touch ends on it, unless `acts` is given and answers false.
    static void wire(eng::Widget* widget, Feedback feedback, std::function<void()> onRelease,
                     std::function<bool()> acts = {});
};
