#pragma once
#include "core/PopupLayer.h"
#include <string>

namespace eng {
class Button;
class Label;
} // namespace eng

// The screen of a lost normal or timed level, which the board controller adds
// to itself at z 100 when the player refuses the last out-of-moves offer. On
// opening it marks the level lost, takes a life while lives are counted, asks
// the map to consider the event invitation and reports the failure. Three ways
// on: retry through the pre-level screen, back to the map, and a retry with
// free boosters for a rewarded video. A lives bar at the top left shows the
// lives and the time to the next one.
class LoseLayer : public PopupLayer {
public:
    // The video of the retry with free boosters.
    static constexpr VideoType kRetryVideo = 9;
    // The lives bar on the popup.
    static constexpr int kBarZ = 100;
    // The pre-level screen and the gift pack on the level layer.
    static constexpr int kPopupZ = 500;
    static constexpr int kPlayTag = 10000;

    static LoseLayer* create();
    bool init() override;

    // The lives bar's tick, every 1 s.
    void updata(float dt);
    // The video retry was watched: the same level again with free boosters.
    void videoResult();

    // What the lives bar shows, from the lives clock and the stored lives.
    struct BarText {
        std::string lives;
        std::string time;  // empty: keep the text shown
        float timeScale = 1;
    };
    static BarText barText(bool counted, int lives, int counter, int recoverTime, int timeOver);

    eng::Button* retryButton = nullptr;  // "Button_1"
    eng::Button* mapButton = nullptr;    // "Button_2"
    eng::Button* videoButton = nullptr;  // "Button_3"
    eng::Button* livesButton = nullptr;
    eng::Label* livesLabel = nullptr;
    eng::Label* livesTimeLabel = nullptr;

protected:
    void videoWatched(VideoType type) override;

private:
    void initUi();
    void initTop();
    void hasVideo(int offered);
    void toMap();
    void retry();
    void videoRetry();
    // Fades the screen out, then lays a new pre-level screen over the level.
    void fadeToPlayLayer();
};
