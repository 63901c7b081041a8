#include "modes/event/Carnival.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"

Carnival* Carnival::myCarnivalScene = nullptr;
bool Carnival::m_isPlay = false;
bool Carnival::m_playNext = false;
int Carnival::g_curLevel = 1;

eng::Scene* Carnival::createScene() {
    auto* scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->setName("Carnival");
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

Carnival* Carnival::create() { return eng::makeRef<Carnival>(); }

bool Carnival::init() {
    if (!initScreen("Carnival")) return false;
    myCarnivalScene = this;
    GameScene::myGameScene = nullptr;
    LevelScene::myLevelScene = nullptr;
    GameScene::g_sceneType = GameScene::kEvent;
    return true;
}

Carnival::~Carnival() {
    // A newer route layer may already have taken the pointer.
    if (myCarnivalScene == this) myCarnivalScene = nullptr;
}
