/*
 * Pays an event win at once and then plays it out on screen. init() marks the game as won and
 * calls initUi(), which adds the coins to the stock, stores the next route position and prepares
 * the animation. The number shown is separate from the stock: coinTarget and coinShown drive it
 * through startCountUp() and updataCoin(). After two seconds the tap listener and the video offer
 * are set up. A watched video pays again and raises coinTarget, while leave() goes back to the
 * route.
 */
#include "modes/event/CarnivalWinLayer.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "core/SpinAnimation.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "modes/event/Carnival.h"

using namespace eng;

namespace {
constexpr const char* kCountUp = "updataCoin";
} // namespace

CarnivalWinLayer* CarnivalWinLayer::create() { return makeRef<CarnivalWinLayer>(); }

bool CarnivalWinLayer::init() {
    if (!initPopup("CarnivalWinLayer", "jiannianhua/win_layer_0.csb", Entrance::Fit)) return false;
    SDKUtil::getInstance()->hideBanner(0);
    if (GameScene::myGameScene) GameScene::myGameScene->gameState = GameScene::kWon;
    watchVideo(kDoubleVideo);
    initUi();
    runAction(Sequence::create(
        {Delay::create(0.6f), Call::create([] { SDKUtil::getInstance()->addInterstitialEvent(2); })}));
    return true;
}

// Must run once per screen, as init() does it: a second call would pay the coins again.
void CarnivalWinLayer::initUi() {
    root = getLayout();
    root->setPosition(winSize.width / 2, winSize.height / 2 + 50);

    SkeletonNode* skeleton = nullptr;
    if (SkeletonData* data = SpinAnimation::getInstance()->getSkeletonData("exp_win"))
        skeleton = SkeletonNode::create(data);
    if (skeleton) {
        winAnimation = skeleton;
    } else {
        log("CarnivalWinLayer: the skeleton exp_win is not in the cache; the coins count up at once");
        // The plain node takes the skeleton's place as parent of the coin label, so the code below
        // needs no second path.
        winAnimation = Node::create();
    }
    winAnimation->setName("exp_win");
    winAnimation->setPosition(0, -100);
    root->addChild(winAnimation);
    if (skeleton) {
        skeleton->setCompleteListener([this](int track, const std::string&) {
            log("%d complete", track);
            startCountUp();
        });
        // Played without looping, so its completion is what starts the count-up.
        skeleton->setAnimation(0, "animation4", false);
    }

    if (auto* back = onButton("Button_2", [this] { leave(); }, Feedback::Screen)) back->setLocalZOrder(10);

    // Paid at once: leaving early loses only the count-up.
    auto* stock = PropSystem::getInstance();
    stock->coin += kCoins;
    stock->SaveData();
    Carnival::m_playNext = true;
    auto& store = Store::instance();
    // Stores the position after the level just won: winning level 4 writes 5. g_curLevel itself is
    // left alone, so the user event below still reports 4.
    store.setInt("carnival-level", Carnival::g_curLevel + 1);
    store.flush();
    SDKUtil::getInstance()->addUserEvent("bonus", format("carnival_win_%d", Carnival::g_curLevel));

    videoButton = find<Button>("Button_1");
    tapText = find<Text>("Text_1");
    if (videoButton) videoButton->setVisible(false);
    if (tapText) tapText->setVisible(false);

    coinTarget = kCoins;
    coinShown = 0;
    // Empty until the first step of the count-up writes "1".
    coinLabel = Label::createWithBMFont("daoju/font_gold.fnt", "");
    coinLabel->setName("win_coin");
    coinLabel->setAnchorPoint({0, 0.5f});
    coinLabel->setAlignment(TextAlign::Left);
    coinLabel->setPosition(65, -95);
    winAnimation->addChild(coinLabel, 10);
    // Without a skeleton no completion will ever be reported, so the count has to be started here.
    if (!skeleton) startCountUp();

    // Until this fires there is no tap listener, so an early tap on the screen does not skip the
    // win; "Button_2" already works.
    scheduleOnce(
        [this](float) {
            if (tapText) tapText->setVisible(true);
            addListener();
            hasVideo(SDKUtil::getInstance()->hasVideo() ? 1 : 0);
        },
        2, "ready");
}

void CarnivalWinLayer::startCountUp() {
    // Ticks every 0.1 s under a fixed key, which updataCoin() needs to stop it.
    schedule([this](float dt) { updataCoin(dt); }, 0.1f, kCountUp);
}

void CarnivalWinLayer::updataCoin(float) {
    // With a target of 3 the ticks show 1, 2 and 3, and the fourth stops the schedule. coinShown
    // is kept, so a later start goes on from 3 instead of from 0.
    if (coinShown < coinTarget) {
        ++coinShown;
        if (coinLabel) coinLabel->setString(format("%d", coinShown));
        return;
    }
    unschedule(kCountUp);
    if (coinLabel) coinLabel->setString(format("%d", coinTarget));
}

void CarnivalWinLayer::addListener() {
    // "Button_2" and the tap share `tapped`: whichever comes first leaves, once.
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    // Leaves on touch down, without waiting for the release; returning true claims the touch.
    listener->onTouchBegan = [this](Touch*) {
        leave();
        return true;
    };
    Input::instance().addTouchListener(listener, root);
}

void CarnivalWinLayer::leave() {
    if (tapped) return;
    tapped = true;
    AudioUtils::playClickSound();
    AudioUtils::playClickSound();
    if (auto* back = find<Button>("Button_2")) back->setTouchEnabled(false);
    JumpScene::leaveUi([] {
        if (Scene* route = Carnival::createScene()) Stage::instance().replaceScene(route);
        else log("CarnivalWinLayer: the event route could not be built");
    });
}

void CarnivalWinLayer::hasVideo(int code) {
    log("code: %d", code);
    // With no video, or no button in the layout, the tap text moves to its place for a screen
    // without the offer.
    if (code != 1 || !videoButton) {
        if (tapText) tapText->setPositionY(-424);
        if (videoButton) videoButton->setVisible(false);
        return;
    }
    Button* button = videoButton;
    button->setVisible(true);
    // Starts transparent for the fade; videoGuang() is applied only once the button is fully
    // visible.
    button->setOpacity(0);
    button->setLocalZOrder(10);
    button->runAction(Sequence::create({
        FadeIn::create(0.2f),
        Call::create([button] { MyUtils::videoGuang(button, "ui/win/claimx2.png", 0, 1); }),
    }));
    button->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        // Only a release on a button still showing counts. The button is hidden after the video is
        // requested, so further taps cannot ask for it again.
        if (type != Widget::TouchEventType::Ended || !videoButton->isVisible()) return;
        playVideo(kDoubleVideo);
        videoButton->setVisible(false);
    });
}

void CarnivalWinLayer::videoWatched(VideoType type) {
    // Answers for other video types pay nothing here.
    if (type == kDoubleVideo) videoResult();
}

void CarnivalWinLayer::videoResult() {
    // The double is paid once, whatever answers come.
    if (doubled_) return;
    doubled_ = true;
    SDKUtil::getInstance()->addUserEvent("bonus", "carniva_win_video");
    auto* stock = PropSystem::getInstance();
    stock->coin += kCoins;
    stock->SaveData();
    // Only the target moves, to 6; coinShown stays, so the number climbs on from where it is.
    coinTarget = 2 * kCoins;
    Node* holder = coinLabel ? coinLabel->getParent() : winAnimation;
    if (!holder) return;
    // The bars share the label's parent, so its position can be used directly: from (65, -95) they
    // aim at (-45, -95).
    const Vec2 to = (coinLabel ? coinLabel->getPosition() : Vec2()) + Vec2(-110, 0);
    for (int i = 0; i < 3; ++i) {
        auto* bar = Sprite::create("daoju/jintiao.png");
        bar->setPosition(winSize.width / 2 + 200, winSize.height / 2);
        holder->addChild(bar);
        // The bars set off after 0.1, 0.2 and 0.3 s and fly for 1 s, so the first lands and
        // restarts the count about 1.1 s after the reward.
        bar->runAction(Sequence::create({
            Delay::create(0.1f * float(i + 1)),
            backOut(MoveTo::create(1, to)),
            Call::create([this] { startCountUp(); }),
            RemoveSelf::create(),
        }));
    }
}
