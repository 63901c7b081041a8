#pragma once
#include "core/ScreenLayer.h"
#include <functional>

namespace eng {
class Label;
} // namespace eng

// The world map's layer, built anew on every visit. Its class-wide state is how
// the level screens and popups find the map and hand each other the current
// level, the boosters for the next level and the one-popup-per-visit flag.
class LevelScene : public ScreenLayer {
public:
    // A new scene holding one new map layer.
    static eng::Scene* createScene();
    static LevelScene* create();
    bool init() override;

    // The normal level chosen or being played (1-based).
    static int curLevel;
    // Number of playable levels, copied from the level configuration on every visit.
    static int MAX_LEVEL;
    // The live map layer, or null; a map layer clears it when destroyed, if it
    // still points to that layer.
    static LevelScene* myLevelScene;
    // An automatic or queued popup was opened during this visit.
    static bool popLayer;
    // A reward animation of the pre-level screen is running.
    static bool rewarding;
    // Pre-level boosters 1 to 3 chosen for the next level.
    static bool g_bringBoots[3];
    // 1 while free boosters won by a video are owed to the next level.
    static int freeBoots;
    // The rate screen was offered during this run.
    static bool g_gameRate;
    // Opens the event invitation (the event's unlock popup, in `mode`) on
    // `host` at z `z` and returns it, or null when none opens. Set by the
    // event's screens; until then nothing opens and a line is logged.
    static std::function<eng::Node*(eng::Node* host, int z, int mode)> showEventInvitation;

    // "maxlevel" read when the map is built.
    int maxLevel = 1;
    // The coins and lives counters at the top (lifted above the goods popup).
    eng::Node* topBar = nullptr;

    eng::Node* coinBarNode() const override { return topBar; }

    // The number of spins on the wheel icon, on its red dot; null until the
    // map builds its icons.
    eng::Label* spinCountLabel = nullptr;
    // Shows `count` on the wheel icon, or hides its red dot when it is below 1.
    void setSpinCount(int count);

protected:
    ~LevelScene() override;
};
