/*
 * Picks a level that exists, finds the map in the running scene and puts the pre-level screen on
 * it.
 */
#include "meta/MapPopups.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "level/PlayLayer.h"
#include "meta/LevelScene.h"
#include <algorithm>

int MapPopups::levelToPlay() {
    int maxLevel = eng::Store::instance().getInt("maxlevel", 1);
    // The level count is 0 until the level configuration is read.
    int last = std::max(1, LevelScene::MAX_LEVEL);
    // With 200 levels, a stored 201 gives 200. last is at least 1, as clamp needs low <= high.
    return std::clamp(maxLevel, 1, last);
}

bool MapPopups::onRunningScene(const eng::Node* node) {
    if (!node || !node->isRunning()) return false;
    const eng::Node* root = node;
    while (root->getParent()) root = root->getParent();
    return root == eng::Stage::instance().getRunningScene();
}

LevelScene* MapPopups::runningMap() {
    LevelScene* map = LevelScene::myLevelScene;
    return onRunningScene(map) ? map : nullptr;
}

// True means a map was found, even if the layer could not be made.
bool MapPopups::openPlayLayer() {
    LevelScene* map = runningMap();
    if (!map) return false;
    LevelScene::curLevel = levelToPlay();
    if (auto* play = PlayLayer::create()) map->addChild(play, kPlayLayerZ, PlayLayer::kTag);
    else eng::log("map: the pre-level screen of level %d could not be made", LevelScene::curLevel);
    return true;
}

bool MapPopups::followAutomaticPopup() {
    if (!LevelScene::popLayer || !runningMap()) return false;
    // Cleared only after both tests pass, so one popup leads to one hand-over.
    LevelScene::popLayer = false;
    return openPlayLayer();
}
