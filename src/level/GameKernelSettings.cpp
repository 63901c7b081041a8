// The settings button in the bottom-left corner of a level, the dark backdrop
// behind the panels, the settings panel (music, sound, continue, leave, remove
// the ads) and the quit confirmation of a normal level, which costs a life.
// The return from the background opens the same settings panel.
#include "board/GameKernel.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/ButtonWiring.h"
#include "core/GameApp.h"
#include "core/LifeSystem.h"
#include "core/MyUtils.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "meta/LevelScene.h"
#include "modes/event/Carnival.h"

namespace {
const char* const kSettingsName = "set_layer";
const char* const kQuitName = "quit_layer";
const char* const kRemoveAdName = "welcome_back";
constexpr int kPanelZ = 521;
constexpr int kRemoveAdZ = 522;

eng::Button* button(eng::Node* panel, const char* name) { return eng::LayoutLoader::seek<eng::Button>(panel, name); }

void setLevelState(int state) {
    if (GameScene::myGameScene) GameScene::myGameScene->gameState = state;
}

// Leaves the level for a scene `make` builds, through the iris.
void leaveFor(eng::Scene* (*make)(), const char* what) {
    JumpScene::leaveUi([make, what] {
        if (eng::Scene* next = make()) eng::Stage::instance().replaceScene(next);
        else eng::log("settings: %s could not be built", what);
    });
}
} // namespace

// ---- the button and the backdrop

void GameKernel::initPause() {
    settingButton = eng::Button::create("level/btn_setting.png", "level/btn_setting.png");
    settingButton->setName("setting_button");
    settingButton->setPosition(55, 55);
    addChild(settingButton, 6);
    // While the board is busy the tap does nothing.
    ButtonWiring::wire(settingButton, ButtonWiring::Feedback::Screen, [this] { initSetting(); },
                       [this] { return canTouch; });

    settingMask = eng::Layout::create();
    settingMask->setName("setting_mask");
    settingMask->setContentSize(visibleSize);
    settingMask->setBackGroundColorType(eng::Layout::BackGroundColorType::Solid);
    settingMask->setBackGroundColor({0, 0, 0});
    settingMask->setBackGroundColorOpacity(200);
    settingMask->setVisible(false);
    settingMask->setTouchEnabled(false);
    addChild(settingMask, 22);
}

void GameKernel::showSettingMask(bool on) {
    if (!settingMask) return;
    settingMask->setVisible(on);
    settingMask->setTouchEnabled(on);
}

eng::Node* GameKernel::openPanel(const char* layout, const char* name) {
    eng::Node* panel = eng::LayoutLoader::createNode(layout);
    if (!panel) {
        eng::log("settings: %s could not be loaded; the level goes on", layout);
        return nullptr;
    }
    panel->setName(name);
    panel->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(panel, kPanelZ);
    MyUtils::popLayer(panel);
    return panel;
}

void GameKernel::closePanel(const char* name) {
    // Gone at once, so nothing finds it again.
    if (eng::Node* panel = getChildByName(name)) panel->removeFromParent();
}

void GameKernel::resumeFromPanel(const char* name) {
    showSettingMask(false);
    closePanel(name);
    setLevelState(GameScene::kPlaying);
}

// ---- the settings panel

void GameKernel::initSetting() {
    // One panel at a time (the return from the background may come while one is open).
    if (getChildByName(kSettingsName) || getChildByName(kQuitName)) return;
    eng::Node* panel = openPanel("ui/set_layer.csb", kSettingsName);
    if (!panel) return;
    setLevelState(GameScene::kSettingsOpen);
    showSettingMask(true);

    auto& store = eng::Store::instance();
    soundOn = store.getBool("sound", true);
    musicOn = store.getBool("music", true);
    eng::Button* music = button(panel, "Button_3");
    eng::Button* sound = button(panel, "Button_2");
    if (music && !musicOn) music->loadTextureNormal("ui/setting/btn_music_x.png");
    if (sound && !soundOn) sound->loadTextureNormal("ui/setting/btn_sound_x.png");

    auto wire = [panel](const char* name, std::function<void()> fn) {
        if (eng::Button* b = button(panel, name)) ButtonWiring::wire(b, ButtonWiring::Feedback::Screen, std::move(fn));
        else eng::log("settings: the panel has no %s", name);
    };
    wire("Button_3", [this, music] {
        if (music) music->loadTextureNormal(musicOn ? "ui/setting/btn_music_x.png" : "ui/setting/btn_music.png");
        musicOn = !musicOn;
        AudioUtils::music = musicOn;
        AudioUtils::playGameMusic();
        eng::Store::instance().setBool("music", musicOn);
    });
    wire("Button_2", [this, sound] {
        AudioUtils::playClickSound();
        if (sound) sound->loadTextureNormal(soundOn ? "ui/setting/btn_sound_x.png" : "ui/setting/btn_sound.png");
        soundOn = !soundOn;
        AudioUtils::sound = soundOn;
        eng::Store::instance().setBool("sound", soundOn);
    });
    wire("Button_4", [this] {
        resumeFromPanel(kSettingsName);
        SDKUtil::getInstance()->addInterstitialEvent(1);
    });
    wire("Button_1", [this] {
        if (GameScene::g_sceneType == GameScene::kTimed) {
            leaveFor(&LevelScene::createScene, "the map");
        } else if (GameScene::g_sceneType == GameScene::kEvent) {
            leaveFor(&Carnival::createScene, "the event route");
        } else {
            // The backdrop stays for the confirmation.
            closePanel(kSettingsName);
            showQuit();
            SDKUtil::getInstance()->addUserEvent("bonus", "game_exit");
        }
    });
    wire("Button_5", [this] {
        resumeFromPanel(kSettingsName);
        GameScene* level = GameScene::myGameScene;
        if (!level || level->getChildByName(kRemoveAdName)) return;
        eng::Node* offer = GameApp::makeRemoveAdOffer ? GameApp::makeRemoveAdOffer() : nullptr;
        if (offer) level->addChild(offer, kRemoveAdZ, kRemoveAdName);
        else eng::log("settings: no remove-ads offer to show");
    });
}

// ---- the quit confirmation

void GameKernel::showQuit() {
    eng::Node* panel = openPanel("ui/quit_layer.csb", kQuitName);
    if (!panel) {
        // No confirmation to show: the level goes on.
        resumeFromPanel(kQuitName);
        return;
    }
    if (eng::SkeletonNode* heart = skeletonFromCache("xinsui")) {
        panel->addChild(heart);
        heart->setAnimation(0, "animation", false);
    }
    if (eng::Button* stay = button(panel, "Button_3"))
        ButtonWiring::wire(stay, ButtonWiring::Feedback::Screen, [this] {
            resumeFromPanel(kQuitName);
        });
    if (eng::Button* quit = button(panel, "Button_1"))
        ButtonWiring::wire(quit, ButtonWiring::Feedback::Screen, [quit] {
            quit->setTouchEnabled(false);
            // Leaving a normal level costs a life, unless lives are unlimited now.
            LifeSystem* lives = LifeSystem::getInstance();
            if (GameScene::g_sceneType == GameScene::kNormal && lives->isTimeOne) lives->takeLife();
            SDKUtil::getInstance()->popJnhRequest = true;
            leaveFor(&LevelScene::createScene, "the map");
        });
}
