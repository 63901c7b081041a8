/*
 * Charges the player for a failed level and offers the ways on from it. init takes the life before
 * it builds any widget, so the buttons and the lives bar are set up from the count after the loss.
 * From there control goes to the map scene, to a pre-level screen laid over the same level, to the
 * gift pack when lives have run out, or, after a watched video, to a fresh game scene. While the
 * screen is open, a schedule redraws the bar each second from LifeSystem's clock and the stored
 * "life" value.
 */
#include "level/LoseLayer.h"
#include "bridge/SDKUtil.h"
#include "core/LifeSystem.h"
#include "core/MyUtils.h"
#include "core/SpinAnimation.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "level/PlayLayer.h"
#include "meta/LevelScene.h"
#include "meta/LibaoLayer.h"

using namespace eng;

namespace {

constexpr const char* kBarImage = "level/top_tiao_1.png";
constexpr const char* kVideoImage = "ui/lose/loseretrywith.png";

// Lives as the gates read them: a missing key counts as none.
int storedLives() { return Store::instance().getInt("life", 0); }

// isTimeOne picks the mode of the lives clock: true while lives are spent and recover, false while
// an uncounted span runs towards timeOver.
bool livesCounted() { return LifeSystem::getInstance()->isTimeOne; }

} // namespace

LoseLayer* LoseLayer::create() { return makeRef<LoseLayer>(); }

bool LoseLayer::init() {
    // A layout that fails to load ends here, before the level is marked lost, a life is taken or
    // the failure is reported.
    if (!initPopup("LoseLayer", "ui/lose_layer.csb", Entrance::Fit)) return false;
    // Lets the fade in fadeToPlayLayer, which acts on this layer alone, reach the widgets on it.
    setCascadeOpacityEnabled(true);
    if (GameScene* level = GameScene::myGameScene) level->gameState = GameScene::kLost;
    watchVideo(kRetryVideo);
    // Never below 0: a count already at 0 stays there.
    if (livesCounted()) LifeSystem::getInstance()->takeLife();
    initUi();
    initTop();
    auto* sdk = SDKUtil::getInstance();
    sdk->popJnhRequest = true;
    sdk->failLevel(LevelScene::curLevel);
    ++sdk->loseCount;
    return true;
}

void LoseLayer::initUi() {
    Node* layout = getLayout();
    if (auto* face = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("exp_lose"))) {
        face->setPosition(0, 0);
        face->setAnimation(0, "animation", false);
        layout->addChild(face);
    }
    mapButton = onButton("Button_2", [this] { toMap(); });
    retryButton = onButton("Button_1", [this] { retry(); });
    videoButton = find<Button>("Button_3");

    // This case comes before the video check, so with no lives left the video is withheld even
    // when one is ready.
    if (livesCounted() && storedLives() < 1) {
        // Out of lives: no free retry, and the retry button stands alone.
        if (videoButton) {
            videoButton->setTouchEnabled(false);
            videoButton->setVisible(false);
        }
        if (retryButton) retryButton->setPositionX(0);
    } else if (SDKUtil::getInstance()->hasVideo()) {
        hasVideo(1);
    } else {
        hasVideo(0);
        if (retryButton) retryButton->setPositionX(0);
    }
}

// Asks nothing itself: the caller passes 1 to set the offer up or 0 to hide it. The touch handler
// is attached only for an offer.
void LoseLayer::hasVideo(int offered) {
    if (!videoButton) return;
    if (offered == 0) {
        videoButton->setTouchEnabled(false);
        videoButton->setVisible(false);
        return;
    }
    MyUtils::videoGuang(videoButton, kVideoImage, 0, 1);
    onButton(videoButton, [this] { videoRetry(); }, Feedback::ScreenLight);
    // One round lasts 1.85 s: 0.2 growing, 0.45 rocking, 0.2 shrinking and a 1 s rest.
    videoButton->runAction(RepeatForever::create(Sequence::create({
        ScaleTo::create(0.2f, 1.05f),
        RotateTo::create(0.15f, 3),
        RotateTo::create(0.15f, -2),
        RotateTo::create(0.15f, 0),
        ScaleTo::create(0.2f, 1),
        Delay::create(1),
    })));
}

void LoseLayer::initTop() {
    livesButton = Button::create(kBarImage, kBarImage);
    livesButton->setName("livesButton");
    livesButton->setPosition(180, winSize.height - 60);
    addChild(livesButton, kBarZ);
    const Size bar = livesButton->getContentSize();

    auto* add = Sprite::create("level/add_hui.png");
    add->setName("add");
    add->setPosition(260, bar.height / 2);
    livesButton->addChild(add, 2);

    livesLabel = Label::createWithBMFont("fonts/heart.fnt", "5");
    livesLabel->setName("livesLabel");
    livesLabel->setPosition(48, bar.height / 2 + 5);
    livesButton->addChild(livesLabel, 10);

    livesTimeLabel = Label::createWithTTF("Full", "fonts/PoetsenOne-Regular.ttf", 38);
    livesTimeLabel->setName("livesTimeLabel");
    livesTimeLabel->setPosition(160, bar.height / 2 + 8);
    livesButton->addChild(livesTimeLabel, 10);

    // Run once by hand so that the placeholders "5" and "Full" do not stand for the first second.
    // It has to follow the creation of both labels, because updata checks livesButton alone before
    // it uses them.
    updata(0);
    schedule([this](float dt) { updata(dt); }, 1.0f, "updata");
    livesButton->setCascadeOpacityEnabled(true);
}

// Works from its arguments alone. While lives are counted, the counter rises towards recoverTime:
// with 3 lives, recoverTime 1800 and counter 100, 1700 s are left and the text is "28:20". With
// fewer than 5 lives and a counter of 0 the time stays empty, which updata takes as keeping the
// old text.
LoseLayer::BarText LoseLayer::barText(bool counted, int lives, int counter, int recoverTime, int timeOver) {
    BarText out;
    out.lives = counted ? format("%d", lives) : "&";
    if (counted) {
        if (lives >= 5) {
            out.time = "Full";
        } else if (counter != 0) {
            int left = recoverTime - counter;
            out.time = format("%02d:%02d", left / 60, left % 60);
        }
        return out;
    }
    if (counter == 0) {
        out.time = format("%02d:%02d", 0, 0);
        return out;
    }
    // Uncounted time left: 3599 s gives "59:59", while 3725 s gives "01:02:05" at scale 0.85 so
    // that the longer text fits.
    int left = timeOver - counter;
    if (left < 3600) {
        out.time = format("%02d:%02d", left / 60, left % 60);
    } else {
        out.time = format("%02d:%02d:%02d", left / 3600, left % 3600 / 60, left % 60);
        out.timeScale = 0.85f;
    }
    return out;
}

void LoseLayer::updata(float) {
    if (!livesButton) return;
    auto* clock = LifeSystem::getInstance();
    BarText t = barText(clock->isTimeOne, storedLives(), clock->timeNow, clock->recoverTime, clock->timeOver);
    livesLabel->setString(t.lives);
    if (!t.time.empty()) livesTimeLabel->setString(t.time);
    // The hours-long form is drawn smaller; the counter at 0 leaves the size alone.
    if (!clock->isTimeOne && clock->timeNow != 0) livesTimeLabel->setScale(t.timeScale);
    // The bar only shows; it never takes a touch here.
    if (livesButton->isTouchEnabled()) livesButton->setTouchEnabled(false);
}

void LoseLayer::toMap() {
    // Disabled first, so a second tap cannot start the scene change again.
    if (mapButton) mapButton->setTouchEnabled(false);
    JumpScene::leaveUi([] { Stage::instance().replaceScene(LevelScene::createScene()); });
    SDKUtil::getInstance()->addUserEvent("bonus", "fail_close");
}

// Takes no life, since init has already done so. With none left the button stays enabled, and the
// player can press it again after the gift pack.
void LoseLayer::retry() {
    if (!livesCounted()) {
        if (retryButton) retryButton->setTouchEnabled(false);
        if (videoButton) videoButton->removeAllChildren();
        fadeToPlayLayer();
        return;
    }
    if (storedLives() < 1) {
        // The gift pack comes over this screen, which stays as it is.
        GameScene* level = GameScene::myGameScene;
        auto* gift = LibaoLayer::create();
        if (level && gift) level->addChild(gift, kPopupZ);
        return;
    }
    if (retryButton) retryButton->setTouchEnabled(false);
    fadeToPlayLayer();
    SDKUtil::getInstance()->addUserEvent("bonus", "fail_retry");
}

void LoseLayer::fadeToPlayLayer() {
    runAction(Sequence::create({
        FadeTo::create(0.1f, 0),
        Call::create([] {
            GameScene* level = GameScene::myGameScene;
            if (!level) {
                log("lose screen: no level to show the pre-level screen on");
                return;
            }
            if (auto* play = PlayLayer::create()) level->addChild(play, kPopupZ, kPlayTag);
        }),
    }));
}

void LoseLayer::videoRetry() {
    if (videoButton) videoButton->setTouchEnabled(false);
    playVideo(kRetryVideo);
}

void LoseLayer::videoWatched(VideoType type) {
    if (type == kRetryVideo) videoResult();
}

// Needs no lives check: initUi sets the video button up only when lives are not counted or at
// least one is left.
void LoseLayer::videoResult() {
    // The same level again, straight in: the pre-level boosters stay marked.
    JumpScene::leaveUi([] { Stage::instance().replaceScene(GameScene::createScene()); });
    // A static of LevelScene, so it outlasts the scene being replaced.
    LevelScene::freeBoots = 1;
    SDKUtil::getInstance()->addUserEvent("bonus", "fail_boots_retry");
}
