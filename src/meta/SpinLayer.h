#pragma once
#include "core/PopupLayer.h"
#include <string>

namespace eng {
class Button;
class Label;
class Text;
class Widget;
} // namespace eng

// The map's lucky wheel: eight segments, one drawn by weight per spin, paid
// with a wheel ticket, else 30 coins, or once an hour with a video. The prize
// comes through the goods-award popup over the wheel.
class SpinLayer : public PopupLayer {
public:
    static constexpr int kSegments = 8;
    static constexpr int kSpinCost = 30;
    static constexpr int kVideoEvery = 3600;  // seconds between two video spins
    static constexpr VideoType kVideo = 8;

    struct Segment {
        int weight;  // out of 100
        int goods;   // GoodsType id
        int amount;
    };
    static const Segment kWheel[kSegments];
    // The draw list: entry `position` (0 to 99) of the segment indexes in
    // order, each repeated as often as its weight.
    static int segmentAt(int position);
    // The countdown to the next video spin as the wheel shows it, "%02d:%02d".
    static std::string countdownString(int seconds);

    static SpinLayer* create();
    bool init() override;
    void onExit() override;

    void initData();
    void initUi();
    // The 1 s tick of the countdown and the coin label.
    void update(float dt) override;
    void spin();
    // Draws the segment of the next spin into resultIndex.
    void doResult();
    // The video spin, once its video was watched.
    void videoResult();

    eng::Button* spinButton = nullptr;
    eng::Button* videoButton = nullptr;
    eng::Widget* closeButton = nullptr;
    eng::Node* wheel = nullptr;
    eng::Node* pointer = nullptr;
    // The video spin was due when the wheel opened; cleared once it is used.
    bool freeReady = false;
    eng::Label* ticketLabel = nullptr;
    int resultIndex = 0;
    eng::Text* countdownText = nullptr;
    int countdown = 0;
    int tickets = 1;
    eng::Label* coinLabel = nullptr;

protected:
    // The wheel goes at once, without a closing animation.
    void popOut(std::function<void()> done) override { done(); }
    void videoWatched(VideoType type) override;

private:
    void onSpinTouch(eng::Widget::TouchEventType type);
    void spinPressed();
    void endSpin(float wheelStart, int extra);
    void showCoins();
    void showCountdown();
    // The number of spins on the map's wheel icon.
    static void showSpinsOnMap(int count);
};
