#pragma once
#include "core/PopupLayer.h"
#include <string>

namespace eng {
class Node;
} // namespace eng

// The statistics the automatic test has gathered for one level
// (LevelScene::curLevel): plays, wins, losses, the loss rate, and the wins by
// moves left and the losses by what the goals lacked. A swipe steps through
// the levels: to the right the one before (not below 1), to the left the one
// after, once per touch. Its close button brings the test console back on the
// running scene. It opens from the console's statistics button, and over the
// board when a test has used up its runs.
class AutomaticData : public PopupLayer {
public:
    static constexpr int kZ = 500;
    static constexpr int kTag = 10003;
    // A move event must go further than this (points) to change the level.
    static constexpr float kSwipe = 15;
    static constexpr int kLabels = 12;

    static AutomaticData* create();
    bool init() override;
    void initUi();
    // The swipe, on the layout's root.
    void initListener();
    // Refills every value for the current level, then pulses them.
    void updata();

    // "%.2f%%" of the losses per hundred plays, in single precision; "0.00%"
    // with no plays.
    static std::string lossRate(int plays, int wins);

    // The layout's root.
    eng::Node* root = nullptr;
    // A touch began and has not changed the level yet.
    bool swipeArmed = false;

protected:
    // The screen goes at once, without a pop-out.
    void popOut(std::function<void()> done) override { done(); }

private:
    void moved(float dx);
    void closeScreen();
};
