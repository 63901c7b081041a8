/*
 * Sets up the layer of one level and keeps its coin counter running. The scene type and the
 * automatic flag are statics that must be set before create(), because init() picks the board from
 * them. init() seeds the random numbers, publishes the layer in myGameScene, builds the board and
 * then the coin bar, and last starts a repeating tick. That tick compares the number shown with
 * the coin stock in PropSystem and rewrites the label when they differ.
 */
#include "level/GameScene.h"
#include "board/GameKernel.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/PropSystem.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/WallClock.h"
#include "engine/ui/Button.h"
#include "level/JumpScene.h"
#include "meta/LevelScene.h"
#include "meta/ShopLayer.h"
#include "modes/event/CarnivalGame.h"
#include "modes/test/AutomaticGame.h"
#include "modes/timed/CastingGame.h"

GameScene* GameScene::myGameScene = nullptr;
int& GameScene::g_sceneType = Screens::levelKind;
bool GameScene::g_automaticMode = false;
bool GameScene::keepSeed = false;

const CoinChase GameScene::kCoinChase{{{1000, 500}, {500, 100}, {100, 20}, {50, 10}}, 0, 0};

eng::Scene* GameScene::createScene() {
    auto* scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->setName("GameScene");
    // If the layer can't be built, the caller still gets a scene, but an empty one.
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
    // Seeding comes before initUi, so the board built there already draws from the new seed.
    if (!keepSeed) eng::Random::instance().seed((unsigned long long)eng::WallClock::instance().now());
    gameState = kPlaying;
    auto* sdk = SDKUtil::getInstance();
    sdk->loadInterstitial(3);
    sdk->loadInterstitial(2);
    // The pointer is set before the board is built, so code that runs during the build can reach
    // this layer; coinBar, however, stays null until initTop.
    myGameScene = this;
    LevelScene::myLevelScene = nullptr;
    ++sdk->gameCount;
    initUi();
    initTop();
    AudioUtils::playGameMusic();
    schedule([this](float dt) { updataCoin(dt); }, kCoinTick, "updataCoin");
    return true;
}

void GameScene::initUi() {
    GameKernel* board = nullptr;
    // The automatic test wins over the scene type.
    if (g_automaticMode) {
        AutomaticGame::runStarting();
        board = AutomaticGame::create();
        if (!board) AutomaticGame::levelNotLoaded(this);
    } else if (g_sceneType == kTimed) {
        board = CastingGame::create();
    } else if (g_sceneType == kEvent) {
        board = CarnivalGame::create();
    } else if (g_sceneType == kNormal) {
        board = GameKernel::create();
    } else {
        eng::log("GameScene: scene type %d builds no board", g_sceneType);
    }
    // A board whose level could not be loaded was dropped by create().
    if (board) {
        // This is set after create() has returned, so the board can't rely on it while it is being
        // created.
        board->automaticTest = g_automaticMode;
        addChild(board, kBoardZ);
    }
    // The iris opens and the start is reported even when no board was built.
    JumpScene::enterUi(this);
    SDKUtil::getInstance()->startLevel(LevelScene::curLevel);
}

void GameScene::initTop() {
    coinBar = eng::Button::create("level/top_tiao_2.png", "level/top_tiao_2.png");
    coinBar->setName("coinBar");
    coinBar->setPosition(winSize.width - 170, winSize.height - 60);
    addChild(coinBar, kCoinBarZ);
    const eng::Size bar = coinBar->getContentSize();

    auto* add = eng::Sprite::create("level/add.png");
    add->setPosition(255, bar.height / 2 + 5);
    coinBar->addChild(add, 2);

    // The handler captures nothing and goes through myGameScene, hence the null check.
    onButton(coinBar, [] {
        if (!myGameScene) return;
        if (auto* shop = ShopLayer::create()) myGameScene->addChild(shop, kShopZ, kShopTag);
    });
    // Touch starts disabled, so the bar doesn't open the shop until it is enabled elsewhere.
    coinBar->setTouchEnabled(false);

    // The counter starts at the stock itself, so nothing is chased until the stock changes.
    shownCoin = PropSystem::getInstance()->coin;
    coinLabel = eng::Label::createWithTTF(eng::format("%d", shownCoin), "fonts/PoetsenOne-Regular.ttf", 38);
    coinLabel->setName("coinLabel");
    coinLabel->setPosition(165, bar.height / 2 + 8);
    coinBar->addChild(coinLabel, 10);
}

void GameScene::updataCoin(float) {
    int next = kCoinChase.next(shownCoin, PropSystem::getInstance()->coin);
    if (next == shownCoin) return;
    shownCoin = next;
    showCoin();
}

void GameScene::showCoin() {
    if (coinLabel) coinLabel->setString(eng::format("%d", shownCoin));
}

eng::Node* GameScene::coinBarNode() const { return coinBar; }

GameKernel* GameScene::levelBoard() const { return GameKernel::myGameKernel; }
