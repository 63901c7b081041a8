#include "level/GameScene.h"
#include "core/AudioUtils.h"
#include "board/GameKernel.h"
#include "engine/ui/Button.h"
#include "meta/LevelScene.h"

GameScene* GameScene::myGameScene = nullptr;
int& GameScene::g_sceneType = Screens::levelKind;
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
    if (!initScreen("GameScene")) return false;
    gameState = kPlaying;
    myGameScene = this;
    LevelScene::myLevelScene = nullptr;
    AudioUtils::playGameMusic();
    return true;
}

eng::Node* GameScene::coinBarNode() const { return coinBar; }

GameKernel* GameScene::levelBoard() const { return GameKernel::myGameKernel; }
