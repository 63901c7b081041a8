#pragma once
#include "core/PopupLayer.h"

namespace eng {
class Button;
class Timeline;
} // namespace eng

// A cross-promotion popup for another game: its own picture and button, or a
// native ad panel (6) when one is ready. No flow of the game opens it.
class NewGame : public PopupLayer {
public:
    static constexpr int kNativePanel = 6;

    static NewGame* create();
    bool init() override;
    void initUi();

    // Nothing calls these three.
    // The day's reset of "Map_Video_Num" to 3, read into videoNum.
    void initData();
    // A video watched: the go button is off and one map video is used up.
    void videoResult();
    // 0: the go button is off.
    void hasVideo(int available);

    // "Button_1" of "diban_4".
    eng::Button* goButton = nullptr;
    // A native panel was ready when the popup opened.
    bool nativeShown = false;
    int videoNum = 3;
    // The layout's animation: frames 0-30 open it, 52-67 close it.
    eng::Timeline* timeline = nullptr;

protected:
    // Hides the native panel and plays the closing frames; the popup goes at
    // their "close" event.
    void popOut(std::function<void()> done) override;

private:
    void frameEvent(const std::string& event);

    std::function<void()> closeDone_;
};
