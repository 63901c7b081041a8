#pragma once

namespace eng {
class Node;
} // namespace eng
class LevelScene;

// What the map's popups share when they hand over to the pre-level screen of
// the highest level reached.
class MapPopups {
public:
    // "maxlevel" kept within the levels that exist: once every level is won it
    // is one past the last, and the pre-level screen must not ask for a level
    // file that is not there.
    static int levelToPlay();
    // The live map, while it is part of the running scene (not while its scene
    // is being replaced); else null.
    static LevelScene* runningMap();
    // `node` is running and part of the running scene (not of one being replaced).
    static bool onRunningScene(const eng::Node* node);
    // Opens the pre-level screen of levelToPlay() on the running map (z 500,
    // tag 10000); false when no map is running.
    static bool openPlayLayer();
    // After the map's automatic popup of the visit: clears the flag and opens
    // the pre-level screen. Does nothing while the flag is clear or when no map
    // is running (the flag then stays as it is).
    static bool followAutomaticPopup();

    // It goes in at this z with PlayLayer::kTag.
    static constexpr int kPlayLayerZ = 500;
};
