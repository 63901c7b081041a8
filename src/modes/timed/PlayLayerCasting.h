#pragma once
#include "core/PopupLayer.h"
#include "level/PreLevelSteps.h"

namespace eng {
class Button;
class Sprite;
class Text;
} // namespace eng

// A pre-level popup for the timed mode: the three pre-level boosters to bring,
// their unlock gifts, free boosters for a video, and play, which starts a
// level with scene type 2.
//
// Opened by no flow: nothing in the game creates it (the timed stages start
// from CastingMainLayer), and its play writes no stage key, so it must not be
// wired to a button as it stands.
class PlayLayerCasting : public PopupLayer {
public:
    // The free-boosters video of this screen.
    static constexpr VideoType kVideoType = 17;
    // "maxlevel" from which each booster's gift is handed out.
    static constexpr int kUnlockLevel[3] = {18, 20, 25};
    static constexpr int kVideoLevel = 12;

    static PlayLayerCasting* create();
    bool init() override;
    void onExit() override;
    // The booster shop sold booster `tool`: shown with its new count and chosen.
    void buyToolCallback(int tool);

    eng::Sprite* panel = nullptr;
    eng::Button* playButton = nullptr;
    eng::Button* closeButton = nullptr;
    eng::Button* videoButton = nullptr;
    eng::Button* toolButtons[3] = {nullptr, nullptr, nullptr};
    eng::Sprite* toolBadges[3] = {nullptr, nullptr, nullptr};
    eng::Text* toolNums[3] = {nullptr, nullptr, nullptr};
    int toolCounts[3] = {0, 0, 0};
    bool toolSelected[3] = {false, false, false};
    // An unlock gift is being shown.
    bool busy = false;

protected:
    void videoWatched(VideoType type) override;

private:
    void initUi();
    void initTool();
    void hasVideo(int offered);
    void unlockTool(int tool);
    void gradeTip(int tool);
    void gradeTip2();
    void toolPressed(int tool);
    void select(int tool, bool selected);
    // The booster row's widgets and state, for the shared steps.
    PreLevelSteps::Row tools();
    void playPressed();
    void closePressed();
    static void toLevel();
};
