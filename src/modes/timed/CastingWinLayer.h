#pragma once
#include "core/PopupLayer.h"

namespace eng {
class Button;
class Label;
class SkeletonNode;
} // namespace eng

// The result screen of a timed stage: a short animation counts the coins
// earned up on a gold label; from 3.3 s a tap anywhere (or its button) sends
// ten coin bars to the top of the screen, credits the coins once when the
// first lands, and leads through the iris back to a new map. The time-up
// panel adds it to the level layer at z 10 right after setCoin.
class CastingWinLayer : public PopupLayer {
public:
    static constexpr int kZ = 10;
    // When the count-up starts, its step, and when the screen can be closed.
    static constexpr float kCountStart = 2.0f;
    static constexpr float kCountStep = 0.02f;
    static constexpr float kClosableAt = 3.3f;
    static constexpr int kBars = 10;

    static CastingWinLayer* create();
    bool init() override;
    // The coins to pay; builds the screen (initUi). Call right after create.
    void setCoin(int coins);
    void initUi();
    // One step of the count-up.
    void updataCoin(float dt);
    // The tap anywhere that closes the screen.
    void addListener();
    // Offers nothing: kept for the video protocol, which no one calls here.
    int hasVideo(int) { return 1; }
    void videoResult() {}

    // The coins to pay, and those counted up so far.
    int coinTarget = 0;
    int coinShown = 0;
    eng::Label* coinLabel = nullptr;
    // Taps do nothing: until 3.3 s, and again once closing has begun.
    bool locked = true;
    // "Button_2".
    eng::Button* closeButton = nullptr;
    eng::SkeletonNode* animation = nullptr;

protected:
    // The bars, the pop-out and the iris; the scene change takes the screen away.
    void popOut(std::function<void()> done) override;

private:
    void tapped();
};
