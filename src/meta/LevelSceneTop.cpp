// The map's top bar (lives and coins) and its settings drawer.
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/LifeSystem.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "meta/LevelScene.h"
#include "meta/LibaoLayer.h"
#include "meta/LifeLayer.h"
#include "meta/ShopLayer.h"
#include "meta/StartScene.h"

using namespace eng;

namespace {

constexpr const char* kFont = "fonts/PoetsenOne-Regular.ttf";
constexpr float kDrawerX = 80, kDrawerY = 75;

Button* pictureButton(const std::string& image) { return Button::create(image, image); }

// One of the bars of the top bar, with its plus.
Button* topBarButton(const char* name, const char* image, float plusX) {
    Button* bar = pictureButton(image);
    bar->setName(name);
    auto* add = Sprite::create("level/add.png");
    add->setName("add");
    add->setPosition(plusX, bar->getContentSize().height * 0.5f + 5);
    bar->addChild(add, 2);
    return bar;
}

} // namespace

// ---- the top bar

void LevelScene::initTop() {
    const float w = winSize.width, h = winSize.height;
    const float s = MyUtils::windowScale();

    livesButton = topBarButton("livesButton", "level/top_tiao_1.png", 260);
    livesButton->setPosition(170, h - 60);
    livesButton->setScale(s);
    addChild(livesButton, kTopBarZ);
    const float barH = livesButton->getContentSize().height;

    livesLabel = Label::createWithBMFont("fonts/heart.fnt", "5");
    livesLabel->setName("livesLabel");
    livesLabel->setPosition(48, barH * 0.5f + 5);
    livesButton->addChild(livesLabel, 10);

    livesTimeLabel = Label::createWithTTF("Full", kFont, 38);
    livesTimeLabel->setName("livesTimeLabel");
    livesTimeLabel->setTextColor(Color4B(255, 255, 255, 255));
    livesTimeLabel->setPosition(160, barH * 0.5f + 8);
    livesButton->addChild(livesTimeLabel, 10);

    onButton(
        livesButton,
        [this] {
            // Out of lives the gift pack comes first; the lives screen follows it.
            Node* popup = Store::instance().getInt("life", 5) != 0 ? static_cast<Node*>(LifeLayer::create())
                                                                    : static_cast<Node*>(LibaoLayer::create());
            addPopup(popup, kLivesTag);
        },
        Feedback::ScreenLight);

    coinButton = topBarButton("coinButton", "level/top_tiao_2.png", 255);
    coinButton->setPosition(w - 170, h - 60);
    coinButton->setScale(s);
    addChild(coinButton, kTopBarZ);
    topBar = coinButton;

    shownCoin = PropSystem::getInstance()->coin;
    coinLabel = Label::createWithTTF(format("%d", shownCoin), kFont, 38);
    coinLabel->setName("coinLabel");
    coinLabel->setPosition(165, coinButton->getContentSize().height * 0.5f + 8);
    coinButton->addChild(coinLabel, 10);

    onButton(coinButton, [this] { addPopup(ShopLayer::create(), kPopupTag); }, Feedback::ScreenLight);

    updata(0);
}

void LevelScene::updata(float) {
    showLives();
}

void LevelScene::showLives() {
    if (!livesLabel || !livesTimeLabel) return;
    LifeSystem* life = LifeSystem::getInstance();
    if (life->isTimeOne) {
        livesLabel->setString(format("%d", Store::instance().getInt("life", 0)));
        if (life->getLife() <= 4) {
            // Counting toward the next life; at 0 the last text stays.
            if (life->timeNow != 0) {
                int left = life->recoverTime - life->timeNow;
                livesTimeLabel->setString(format("%02d:%02d", left / 60, left % 60));
            }
        } else {
            livesTimeLabel->setString("Full");
            greyLivesBar();
        }
        return;
    }
    // Unlimited lives.
    livesLabel->setString("&");
    if (life->timeNow != 0) {
        int left = life->timeOver - life->timeNow;
        if (left < 3600) {
            livesTimeLabel->setScale(1);
            livesTimeLabel->setString(format("%02d:%02d", left / 60, left % 60));
        } else {
            livesTimeLabel->setScale(0.85f);
            livesTimeLabel->setString(format("%02d:%02d:%02d", left / 3600, left % 3600 / 60, left % 60));
        }
    } else {
        livesTimeLabel->setString(format("%02d:%02d", 0, 0));
    }
    greyLivesBar();
}

void LevelScene::greyLivesBar() {
    // Once greyed the bar stays so for the visit, even when a life is spent.
    if (!livesButton->isTouchEnabled()) return;
    livesButton->setTouchEnabled(false);
    if (auto* add = dynamic_cast<Sprite*>(livesButton->getChildByName("add"))) add->setTexture("level/add_hui.png");
}

// ---- the settings drawer

void LevelScene::initSetting() {
    auto& store = Store::instance();
    soundOn = store.getBool("sound", true);
    musicOn = store.getBool("music", true);

    auto drawerButton = [this](const char* name, const std::string& image) {
        Button* b = pictureButton(image);
        b->setName(name);
        b->setPosition(kDrawerX, kDrawerY);
        b->setScale(0.6f);
        b->setTouchEnabled(false);
        addChild(b, kDrawerZ);
        return b;
    };
    musicButton = drawerButton("musicButton", musicOn ? "ui/setting/btn_music.png" : "ui/setting/btn_music_x.png");
    soundButton = drawerButton("soundButton", soundOn ? "ui/setting/btn_sound.png" : "ui/setting/btn_sound_x.png");
    quitButton = drawerButton("quitButton", "ui/setting/btn_quit.png");
    onButton(musicButton, [this] { toggleMusic(); });
    onButton(soundButton, [this] { toggleSound(); });
    onButton(quitButton, [this] { quit(); });

    settingButton = pictureButton("level/btn_setting.png");
    settingButton->setName("settingButton");
    settingButton->setPosition(kDrawerX, kDrawerY);
    addChild(settingButton, kDrawerZ);
    onButton(settingButton, [this] {
        if (drawerBusy) return;
        if (drawerOpen) closeDrawer();
        else openDrawer();
    });

    drawerShade = Layout::create();
    drawerShade->setName("drawerShade");
    drawerShade->setContentSize(winSize);
    drawerShade->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    drawerShade->setBackGroundColor(Color3B(0, 0, 0));
    drawerShade->setBackGroundColorOpacity(200);
    drawerShade->setVisible(false);
    drawerShade->setTouchEnabled(false);
    drawerShade->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::Ended && drawerOpen && !drawerBusy) closeDrawer();
    });
    addChild(drawerShade, kDrawerZ - 1);
}

void LevelScene::drawerTouches(bool on) {
    drawerShade->setTouchEnabled(on);
    musicButton->setTouchEnabled(on);
    soundButton->setTouchEnabled(on);
    quitButton->setTouchEnabled(on);
}

void LevelScene::openDrawer() {
    drawerBusy = true;
    drawerOpen = true;
    SDKUtil::getInstance()->addNativeEvent(kDrawerPanel);
    drawerShade->setVisible(true);
    drawerTouches(true);
    musicButton->runAction(Sequence::create({
        Spawn::create({MoveBy::create(0.2f, {180, 0}), ScaleTo::create(0.2f, 1)}),
        MoveBy::create(0.1f, {-20, 0}),
    }));
    soundButton->runAction(Sequence::create({
        Delay::create(0.1f),
        Spawn::create({MoveBy::create(0.2f, {130, 130}), ScaleTo::create(0.2f, 1)}),
        MoveBy::create(0.1f, {-15, -15}),
    }));
    quitButton->runAction(Sequence::create({
        Delay::create(0.2f),
        Spawn::create({MoveBy::create(0.2f, {0, 180}), ScaleTo::create(0.2f, 1)}),
        MoveBy::create(0.1f, {0, -20}),
        Call::create([this] { drawerBusy = false; }),
    }));
}

void LevelScene::closeDrawer() {
    // The shade's close is as busy as the toggle's until the buttons are home,
    // so that the toggle cannot start an opening from halfway.
    drawerBusy = true;
    drawerOpen = false;
    SDKUtil::getInstance()->hideNative(kDrawerPanel);
    drawerShade->setVisible(false);
    drawerTouches(false);
    const Vec2 rest(kDrawerX, kDrawerY);
    musicButton->runAction(Sequence::create({
        Delay::create(0.2f),
        MoveBy::create(0.1f, {20, 0}),
        Spawn::create({MoveTo::create(0.2f, rest), ScaleTo::create(0.2f, 0.6f)}),
        Call::create([this] { drawerBusy = false; }),
    }));
    soundButton->runAction(Sequence::create({
        Delay::create(0.1f),
        MoveBy::create(0.1f, {15, 15}),
        Spawn::create({MoveTo::create(0.2f, rest), ScaleTo::create(0.2f, 0.6f)}),
    }));
    quitButton->runAction(Sequence::create({
        MoveBy::create(0.1f, {0, 20}),
        Spawn::create({MoveTo::create(0.2f, rest), ScaleTo::create(0.2f, 0.6f)}),
    }));
}

void LevelScene::toggleMusic() {
    AudioUtils::playClickSound();
    const std::string image = musicOn ? "ui/setting/btn_music_x.png" : "ui/setting/btn_music.png";
    musicButton->loadTextures(image, image);
    musicOn = !musicOn;
    AudioUtils::music = musicOn;
    AudioUtils::playLevelMusic();
    Store::instance().setBool("music", musicOn);
}

void LevelScene::toggleSound() {
    AudioUtils::playClickSound();
    const std::string image = soundOn ? "ui/setting/btn_sound_x.png" : "ui/setting/btn_sound.png";
    soundButton->loadTextures(image, image);
    soundOn = !soundOn;
    AudioUtils::sound = soundOn;
    Store::instance().setBool("sound", soundOn);
}

void LevelScene::quit() {
    AudioUtils::playClickSound();
    // Straight to the title, without the iris.
    Stage::instance().replaceScene(StartScene::createScene());
    SDKUtil::getInstance()->hideNative(kDrawerPanel);
}
