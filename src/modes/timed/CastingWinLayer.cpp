/*
 * Plays a win animation while a timer counts coins up on a label, then pays them and changes the
 * scene. init starts locked; setCoin stores the amount and builds the screen, where one timer
 * starts the count-up and another, independent of it, unlocks closing. A tap goes through tapped
 * to close, and popOut launches the bars, the first of which adds the amount to the stock and
 * saves it. The locked flag ties the timer, the button and the touch listener together.
 */
#include "modes/timed/CastingWinLayer.h"
#include "core/AudioUtils.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "core/SpinAnimation.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "meta/LevelScene.h"

using namespace eng;

CastingWinLayer* CastingWinLayer::create() { return makeRef<CastingWinLayer>(); }

bool CastingWinLayer::init() {
    if (!initPopup("CastingWinLayer", "casting/win_layer_casting.csb", Entrance::Fit)) return false;
    if (GameScene::myGameScene) GameScene::myGameScene->gameState = GameScene::kWon;
    coinShown = 0;
    locked = true;
    AudioUtils::playWinMusic();
    return true;
}

void CastingWinLayer::setCoin(int coins) {
    coinTarget = coins;
    initUi();
}

void CastingWinLayer::initUi() {
    Node* root = getLayout();
    animation = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("exp_casting_win"));
    if (animation) {
        animation->setPosition(0, 0);
        root->addChild(animation, 1);
        animation->setAnimation(0, "animation1", false);
    } else {
        log("CastingWinLayer: the skeleton exp_casting_win is not in the cache");
    }

    closeButton = onButton("Button_2", [this] {
        if (!locked) tapped();
    });
    if (auto* more = onButton("Button_1", [] {})) more->setVisible(false);

    coinLabel = Label::createWithBMFont("daoju/font_gold.fnt", "");
    coinLabel->setName("winCoins");
    coinLabel->setAlignment(TextAlign::Left);
    coinLabel->setPosition(80, -165);
    // On the animation, or where it would stand.
    (animation ? static_cast<Node*>(animation) : root)->addChild(coinLabel, 10);

    // Two stages: a one-off wait, then a repeating step that carries a name so that updataCoin can
    // stop it. With 50 coins the count takes about 1 s and ends near 3 s; with 200 it takes about
    // 4 s and is still running when closing becomes possible.
    scheduleOnce([this](float) { schedule([this](float dt) { updataCoin(dt); }, kCountStep, "updataCoin"); },
                 kCountStart, "startCount");

    Node* hint = find("Text_1");
    if (closeButton) closeButton->setVisible(false);
    if (hint) hint->setVisible(false);
    scheduleOnce([this, hint](float) {
        addListener();
        if (hint) hint->setVisible(true);
        if (closeButton) closeButton->setVisible(true);
        locked = false;
    }, kClosableAt, "closable");
}

// Adds one coin per step. For a target of 3 the steps show 1, 2 and 3, and the fourth stops the
// timer; a target of 0 shows 0 on the first step and stops at once.
void CastingWinLayer::updataCoin(float) {
    if (coinShown < coinTarget) {
        ++coinShown;
        coinLabel->setString(format("%d", coinShown));
        return;
    }
    unschedule("updataCoin");
    coinLabel->setString(format("%d", coinTarget));
}

void CastingWinLayer::addListener() {
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch*) {
        if (!locked) {
            AudioUtils::playClickSound();
            tapped();
        }
        // Claims the touch even while locked, so that, with swallowing on, taps made during
        // closing do not reach what lies below.
        return true;
    };
    Input::instance().addTouchListener(listener, getLayout());
}

void CastingWinLayer::tapped() {
    // Locks before closing: popOut queues a payment each time it runs, so a second tap must not
    // get through.
    locked = true;
    close();
}

void CastingWinLayer::popOut(std::function<void()>) {
    AudioUtils::playClickSound();
    Node* running = Stage::instance().getRunningScene();
    const Size win = Stage::instance().getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    for (int k = 0; k < kBars && running; ++k) {
        auto* bar = Sprite::create("daoju/jintiao.png");
        bar->setPosition(centre);
        bar->setScale(0.7f);
        bar->setVisible(false);
        running->addChild(bar, 2000);
        Vec2 c1(centre.x + float(randomInt(-200, 200)), centre.y + 30);
        Vec2 c2(centre.x + float(randomInt(-200, 200)), centre.y + 30);
        BezierPath path{c1, c2, Vec2(win.width - 250, win.height - 60)};
        // Bar k sets off after 0.4 + 0.05k s and flies for 1 s: the first lands at 1.4 s, the
        // last, k = 9, at 1.85 s.
        std::vector<FiniteTimeAction*> steps{Delay::create(0.4f), Show::create(), Delay::create(0.05f * float(k)),
                                             sineIn(BezierTo::create(1.0f, path))};
        if (k == 0) {
            // The first bar to land pays; the screen may be gone by then.
            int coins = coinTarget;
            steps.push_back(Call::create([coins] {
                auto* stock = PropSystem::getInstance();
                stock->coin += coins;
                stock->SaveData();
            }));
        }
        steps.push_back(RemoveSelf::create());
        bar->runAction(Sequence::create(steps));
    }
    if (coinLabel) coinLabel->setVisible(false);
    getLayout()->runAction(Sequence::create({MyUtils::hideLayer(2.0f), Call::create([] {
        JumpScene::leaveUi([] { Stage::instance().replaceScene(LevelScene::createScene()); });
    })}));
}
