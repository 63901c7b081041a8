#pragma once
#include "core/PopupLayer.h"
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Button;
class Node;
class Timeline;
} // namespace eng

// A two-tier bonus: a player far enough past the week's reference level claims
// a first and then a second tier of goods, under a countdown. No flow of the
// game opens it: nothing creates a WeekReward, so it has no effect on play.
class WeekReward : public PopupLayer {
public:
    static WeekReward* create();
    bool init() override;
    void onExit() override;

    // Reads the tiers from the store.
    void initData();
    void initUi();
    // The countdown, once a second.
    void update(float dt) override;
    void getReward();
    void getReward2();
    // The screen after a claim of tier 1 or tier 2.
    void setState();
    void setState2();

    // The tiers' levels are reached, whether claimed or not.
    bool reached1 = false, reached2 = false;
    // A tier can be claimed: reached and not claimed yet.
    bool ready1 = false, ready2 = false;
    bool claimed1 = false, claimed2 = false;
    // The map keeps no week countdown (it writes 0 under "week-time" whenever
    // it goes), so this starts at 0.
    int secondsLeft = 0;
    eng::Button* actionButton = nullptr;  // "Button_2"
    eng::Timeline* timeline = nullptr;

protected:
    // The closing frames of the layout's timeline; the popup goes on its "close" event.
    void popOut(std::function<void()> done) override;
    // The pre-level screen, when the play button closed the popup.
    void closed() override;

private:
    eng::Node* widget(const std::string& name);
    void showTime();
    // A full-window black layer that takes every touch for `hold` seconds, then fades.
    void blackout(float hold);
    // One goods picture shown over the screen at `delay`; `after` runs once it has stood.
    void present(const std::string& image, float delay, std::function<void()> after);

    bool playAfterClose_ = false;
};
