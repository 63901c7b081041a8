#include "meta/LevelScene.h"
#include "core/TargetUtils.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "meta/LevelScroll.h"
#include "modes/event/Carnival.h"

int LevelScene::curLevel = 1;
int LevelScene::MAX_LEVEL = 500;
LevelScene* LevelScene::myLevelScene = nullptr;
bool LevelScene::popLayer = false;
bool LevelScene::rewarding = false;
bool LevelScene::g_bringBoots[3] = {false, false, false};
int LevelScene::freeBoots = 0;
bool LevelScene::g_gameRate = false;
std::function<eng::Node*(eng::Node*, int, int)> LevelScene::showEventInvitation;

eng::Scene* LevelScene::createScene() {
    auto* scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->setName("LevelScene");
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

LevelScene* LevelScene::create() { return eng::makeRef<LevelScene>(); }

LevelScene::~LevelScene() {
    // A newer map layer may already have taken the pointer.
    if (myLevelScene == this) myLevelScene = nullptr;
}

bool LevelScene::init() {
    if (!initScreen("LevelScene")) return false;
    GameScene::myGameScene = nullptr;
    GameScene::g_sceneType = GameScene::kNormal;
    Carnival::m_isPlay = false;
    Carnival::m_playNext = false;
    popLayer = false;
    MAX_LEVEL = TargetUtils::Max_Levels;
    myLevelScene = this;
    maxLevel = eng::Store::instance().getInt("maxlevel", 1);
    // The level road, its bottom centre on the screen's, scaled to the width.
    if (auto* road = LevelScroll::create()) {
        road->setAnchorPoint({0.5f, 0});
        road->setScale(winSize.width / 720 * 0.78f);
        addChild(road, 0);
    }
    JumpScene::enterUi(this);
    return true;
}

void LevelScene::setSpinCount(int count) {
    if (!spinCountLabel) {
        eng::log("map: no wheel icon to show %d spins on", count);
        return;
    }
    if (count < 1) {
        if (auto* dot = spinCountLabel->getParent()) dot->setVisible(false);
        return;
    }
    spinCountLabel->setString(eng::format("%d", count));
}
