// The map's top bar (lives and coins) and its settings drawer.
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/LifeSystem.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "meta/LevelScene.h"
#include "meta/LibaoLayer.h"
#include "meta/LifeLayer.h"
#include "meta/ShopLayer.h"
#include "meta/StartScene.h"

using namespace eng;

namespace {

constexpr const char* kFont = "fonts/PoetsenOne-Regular.ttf";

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
    // Every close holds the gear until the buttons are home, so that it cannot
    // start an opening from halfway.
    drawer.build(this, [this] { quit(); }, {}, true);
}

void LevelScene::quit() {
    AudioUtils::playClickSound();
    // Straight to the title, without the iris.
    Stage::instance().replaceScene(StartScene::createScene());
    SDKUtil::getInstance()->hideNative(kDrawerPanel);
}
