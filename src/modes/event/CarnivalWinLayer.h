#pragma once
#include "core/PopupLayer.h"

namespace eng {
class Button;
class Label;
class Node;
class Text;
} // namespace eng

// The event level's win screen. When it is built it pays 3 coins, marks the
// win for the route and moves the route's position on; the coins count up once
// the win animation is over. From 2 s on a tap anywhere leads back to the
// route ("Button_2" does at any time), and a rewarded video pays 3 coins more.
// CarnivalGame adds it to itself at z 100.
class CarnivalWinLayer : public PopupLayer {
public:
    static constexpr VideoType kDoubleVideo = 16;
    static constexpr int kCoins = 3;

    static CarnivalWinLayer* create();
    bool init() override;

    void initUi();
    // From 2 s on a touch anywhere leaves.
    void addListener();
    // 1 offers the double-coins video; anything else leaves it out.
    void hasVideo(int code);
    // One step of the coin count-up.
    void updataCoin(float dt);
    // The double was watched: 3 coins more, counted on to 6.
    void videoResult();

    eng::Node* root = nullptr;
    int coinTarget = kCoins;
    int coinShown = 0;
    eng::Label* coinLabel = nullptr;      // "win_coin"
    eng::Button* videoButton = nullptr;   // Button_1
    eng::Text* tapText = nullptr;         // Text_1
    // The screen is on its way back to the route (by "Button_2" or a tap anywhere).
    bool tapped = false;
    eng::Node* winAnimation = nullptr;    // "exp_win", or a plain node when it is not cached

protected:
    void videoWatched(VideoType type) override;

private:
    void leave();
    void startCountUp();
    bool doubled_ = false;
};
