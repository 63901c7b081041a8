#pragma once
#include "core/PopupLayer.h"
#include <array>

namespace eng {
class Button;
class SkeletonNode;
class ImageView;
class Sprite;
} // namespace eng

// The rate-us screen, offered after some wins: one to five stars, which a
// demo hand lights until the player touches them. Five stars open the store's
// rating page and set "has_aready_rate" for good; fewer get a thank-you note.
// When it goes, the win screen follows on the level.
class RateLayer : public PopupLayer {
public:
    static constexpr int kStars = 5;
    // Seconds the demo hand waits before it starts.
    static constexpr float kDemoDelay = 1;

    static RateLayer* create();
    bool init() override;
    // Does nothing.
    void setScore(int, int) {}
    // Lights stars 1 to k + 1 (k = -1: none) and makes k the rating.
    void setStar(int k);

    // The index of the highest lit star (0 to 4), or -1 for none.
    int rating = 0;
    int demoCount = 0;
    // The star images; they let a touch through to the screen, which rates by them.
    std::array<eng::ImageView*, kStars> stars{};
    eng::Button* submitButton = nullptr;  // Button_1
    eng::SkeletonNode* skeleton = nullptr;
    // The demo hand, while it runs.
    eng::Sprite* hand = nullptr;

protected:
    // The win screen comes next, on the level.
    void closed() override;

private:
    void initUi();
    void startDemo();
    void removeHand();
    // Rates by the stars under a touch; the first touch on a star ends the demo.
    void touchStars(const eng::Vec2& world, bool began);
    void submit();
};
