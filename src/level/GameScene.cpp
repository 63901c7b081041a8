#include "level/GameScene.h"
#include "core/AudioUtils.h"
#include "meta/LevelScene.h"

GameScene* GameScene::myGameScene = nullptr;
int GameScene::g_sceneType = GameScene::kNormal;
bool GameScene::g_automaticMode = false;

eng::Scene* GameScene::createScene() {
    auto* scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->setName("GameScene");
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

GameScene* GameScene::create() { return eng::makeRef<GameScene>(); }

GameScene::~GameScene() {
    // A newer level layer may already have taken the pointer.
    if (myGameScene == this) myGameScene = nullptr;
}

bool GameScene::init() {
    if (!Layer::init()) return false;
    setName("GameScene");
    gameState = kPlaying;
    myGameScene = this;
    LevelScene::myLevelScene = nullptr;
    AudioUtils::playGameMusic();
    return true;
}
