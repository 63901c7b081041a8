#pragma once
#include "core/PopupLayer.h"
#include <vector>

namespace eng {
class Timeline;
class Widget;
} // namespace eng

// A popup that gives 10 coins after an update. No flow of the game opens it.
class UpdateGift : public PopupLayer {
public:
    static constexpr int kCoins = 10;

    static UpdateGift* create();
    bool init() override;
    void initUi();
    // The gift: a short show, then 10 coins and the close.
    void getReward();

    // The layout's animation: frames 0-40 open it, 55-85 close it.
    eng::Timeline* timeline = nullptr;

protected:
    // Clears the one-popup flag and plays the closing frames; the popup goes
    // at their "close" event.
    void popOut(std::function<void()> done) override;

private:
    void frameEvent(const std::string& event);

    // "Button_1" and "Button_2" of "bg_1": either one gives the gift, once.
    std::vector<eng::Widget*> buttons_;
    bool claimed_ = false;
    std::function<void()> closeDone_;
};
