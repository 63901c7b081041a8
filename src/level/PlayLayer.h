#pragma once
#include "core/CollectTarget.h"
#include "core/PopupLayer.h"
#include "level/PreLevelSteps.h"
#include <vector>

namespace eng {
class Button;
class Sprite;
class Text;
} // namespace eng

// The pre-level screen: the level's number and goals, the three boosters to
// bring (each handed out once for free when it unlocks, with a spotlight that
// walks the player through it), free boosters for a video, and play, which
// checks the lives and starts the level through the iris. Its opener adds it
// at z 500 with tag 10000 to the map or to the level layer.
class PlayLayer : public PopupLayer {
public:
    static constexpr int kTag = 10000;
    // The video that starts the level with free boosters.
    static constexpr VideoType kFreeBoostersVideo = 11;
    // "maxlevel" from which each booster is handed out.
    static constexpr int kUnlockLevel[3] = {9, 17, 21};
    static constexpr int kVideoLevel = 12;
    static constexpr int kVideoTourLevel = 28;

    static PlayLayer* create();
    bool init() override;
    void onExit() override;

    // The booster shop sold booster `tool`: it is shown with its new count and chosen.
    void buyToolCallback(int tool);
    // The free-boosters video was watched: the level starts with them.
    void videoResult();

    // Booster i is chosen for the level (mirrors LevelScene::g_bringBoots while open).
    bool toolSelected[3] = {false, false, false};
    // A booster was handed out during this opening; no video offer then.
    bool unlocking = false;
    eng::Button* toolButtons[3] = {nullptr, nullptr, nullptr};
    eng::Sprite* toolBadges[3] = {nullptr, nullptr, nullptr};
    eng::Text* toolNums[3] = {nullptr, nullptr, nullptr};
    int toolCounts[3] = {0, 0, 0};
    eng::Button* playButton = nullptr;
    eng::Button* closeButton = nullptr;
    eng::Button* videoButton = nullptr;
    // The booster spotlight has grown in and lets a touch through to the booster.
    bool tipReady = false;
    // The goals shown, as read from the level file.
    std::vector<CollectTarget> goals;

    // Where the icon of goal k of n stands on the panel (x; y is 450).
    static float goalX(int k, int n);

protected:
    void videoWatched(VideoType type) override;

private:
    void initUi();
    void initTarget();
    void initTool();
    void hasVideo(int offered);
    void unlockTool(int tool);
    void gradeTip(int tool);
    void gradeTip2();
    void gradeVideo();

    // The goals text of the current level; "11:50" when it cannot be read.
    std::string readCondition() const;
    void toolPressed(int tool);
    // The booster row's widgets and state, for the shared steps.
    PreLevelSteps::Row tools();
    void playPressed();
    void closePressed();
    // Leaves for the level through the iris.
    static void startLevel();
    // The live map layer, else the live level layer, else null.
    static eng::Node* host(bool mapFirst);

    eng::Sprite* panel_ = nullptr;
};
