/*
 * Keeps one borrowed pointer to the screen that entered last and answers questions by asking that
 * screen, with false, null or a default spot when there is none. Nothing here owns or deletes a
 * screen.
 */
#include "core/Screens.h"
#include "core/ScreenLayer.h"

int Screens::levelKind = Screens::kNormalLevel;
ScreenLayer* Screens::current_ = nullptr;

void Screens::enter(ScreenLayer* screen) { current_ = screen; }

void Screens::leave(ScreenLayer* screen) {
    if (current_ == screen) current_ = nullptr;
}

ScreenLayer* Screens::current() { return current_; }

bool Screens::inLevel() { return current_ && current_->isLevel(); }

ScreenLayer* Screens::level() { return inLevel() ? current_ : nullptr; }

eng::Node* Screens::coinBar() { return current_ ? current_->coinBarNode() : nullptr; }

bool Screens::coinBarKeepsTouches() { return current_ && current_->coinBarKeepsTouches(); }

eng::Vec2 Screens::coinTarget(const eng::Size& win) {
    // The screen may name no spot; a 1000 by 600 window then gives (750, 540).
    if (current_)
        if (auto at = current_->coinTarget()) return *at;
    return {win.width - 250, win.height - 60};
}
