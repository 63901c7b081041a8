#include "core/GameApp.h"
#include "bridge/NativeAnswers.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/LifeSystem.h"
#include "core/ParticalPool.h"
#include "core/ScreenLayer.h"
#include "core/Screens.h"
#include "core/SpinAnimation.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "host/AppLifecycle.h"
#include <memory>

std::function<eng::Scene*()> GameApp::makeFirstScene = [] { return GameApp::plainFirstScene(); };
std::function<void(GameKernel*)> GameApp::openSettingsPanel;
std::function<eng::Node*()> GameApp::makeRemoveAdOffer;

namespace {

std::unique_ptr<GameApp>& owner() {
    static std::unique_ptr<GameApp> app;
    return app;
}

} // namespace

eng::Scene* GameApp::plainFirstScene() {
    auto* scene = eng::Scene::create();
    if (scene) scene->addChild(eng::ColorLayer::create({30, 60, 120, 255}));
    return scene;
}

GameApp* GameApp::start() {
    eng::log("main: the game's native part starts");
    // A second start replaces the first application object.
    owner().reset(new GameApp());
    NativeAnswers::install();
    auto& life = host::AppLifecycle::instance();
    life.onBackground([] {
        if (GameApp* app = get()) app->enterBackground();
    });
    life.onForeground([] {
        if (GameApp* app = get()) app->returnFromBackground();
    });
    return owner().get();
}

GameApp* GameApp::get() { return owner().get(); }

void GameApp::end() { owner().reset(); }

GameApp::~GameApp() {
    if (owner().get() == this || !owner()) {
        auto& life = host::AppLifecycle::instance();
        life.onBackground(nullptr);
        life.onForeground(nullptr);
    }
    ParticalPool::getInstance()->destroy();
    SpinAnimation::getInstance()->destroy();
}

bool GameApp::launch() {
    if (!viewMade_ && viewMaker_) {
        if (!viewMaker_(kWindowName)) {
            eng::log("main: the window could not be made");
            return false;
        }
        viewMade_ = true;
    }
    // This engine draws no statistics on the screen, so there is none to switch off.
    auto& stage = eng::Stage::instance();
    stage.setFrameInterval(kFrameInterval);
    // Fixed height: 1280 design points high, the width follows the screen.
    stage.setDesignSize(kDesignWidth, kDesignHeight);

    // The lives exist before any screen reads them.
    LifeSystem::getInstance();

    eng::Scene* first = makeFirstScene ? makeFirstScene() : nullptr;
    if (!first) {
        eng::log("main: the first scene could not be built");
        return false;
    }
    stage.runWithScene(first);
    return true;
}

void GameApp::enterBackground() {
    eng::Stage::instance().stopLoop();
    eng::log("--------Background --------");
    SDKUtil::getInstance()->inBackground = true;
    eng::Audio::instance().pauseMusic();
    // The absence is counted from now, and the app may not come back.
    LifeSystem::getInstance()->setEndTime();
    eng::Store::instance().flush();
}

bool GameApp::showRemoveAdOffer(eng::Node* host, const std::string& name) {
    if (!host) return false;
    eng::Node* offer = makeRemoveAdOffer ? makeRemoveAdOffer() : nullptr;
    if (!offer) {
        eng::log("main: no remove-ads offer to show");
        return false;
    }
    if (name.empty()) host->addChild(offer, 500);
    else host->addChild(offer, 500, name);
    return true;
}

void GameApp::returnFromBackground() {
    auto& stage = eng::Stage::instance();
    stage.startLoop();
    if (AudioUtils::music) eng::Audio::instance().resumeMusic();
    LifeSystem::getInstance()->timeAndTime();
    eng::log("-------- rForeground --------");

    auto* sdk = SDKUtil::getInstance();
    auto& store = eng::Store::instance();
    if (sdk->leaveForAd) {
        // Back from an ad, a video or a page the game opened: after the second
        // interstitial of a run, offer to remove the ads, once.
        sdk->leaveForAd = false;
        if (!store.getBool("t2-ad-offer", false) && !sdk->adOfferShown && sdk->intersCount >= 2 &&
            showRemoveAdOffer(stage.getRunningScene(), "")) {
            store.setBool("t2-ad-offer", true);
            sdk->adOfferShown = true;
        }
    } else if (ScreenLayer* level = Screens::level(); level && level->levelInPlay() && sdk->inBackground) {
        sdk->addUserEvent("bonus", "back_to_game");
        ++sdk->backGameCount;
        if (!level->getChildByName("welcome_back")) {
            if (sdk->backGameCount % 2 == 1) {
                // Back into a level in play: pause it behind the settings panel.
                if (GameKernel* board = level->levelBoard()) {
                    if (openSettingsPanel) openSettingsPanel(board);
                    else eng::log("main: no settings panel to open yet");
                }
            } else {
                showRemoveAdOffer(level, "welcome_back");
            }
        }
    }
    sdk->inBackground = false;
}
