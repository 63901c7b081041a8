/*
 * Runs the screen after a won level: it pays a first clear, counts the coins up, shows progress
 * towards the next card chest and leads on. init builds the widgets with input locked, and setData
 * must follow, as it pays and times the rest: count-up, optional video offer, chest, then ready.
 * ready adds the tap listener and unlocks input, unless a dig chance must be used first. inputLock
 * guards the ways out and the chest, while progressLevel drives the rewards, the ring and the
 * label.
 */
#include "level/WinLayer.h"
#include "modes/dig/NewWorldLayer.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "core/SpinAnimation.h"
#include "core/TimeRecorder.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "level/PlayLayer.h"
#include "meta/CardLayer.h"
#include "meta/LevelScene.h"
#include <algorithm>

using namespace eng;

namespace {

constexpr const char* kFont = "fonts/PoetsenOne-Regular.ttf";
// The name under which the count-up is scheduled, both after the win and after a video, and by
// which it is stopped.
constexpr const char* kCountUp = "updataCoin";

// The cached skeleton `key`, or a plain node in its place, so that what hangs
// on it (labels, coin bars) and what it runs still come.
Node* skeletonOrStandIn(const char* key, const char* holds) {
    if (SkeletonData* data = SpinAnimation::getInstance()->getSkeletonData(key))
        if (auto* s = SkeletonNode::create(data)) return s;
    log("WinLayer: the skeleton %s is not in the cache; a plain node stands in for it under %s", key, holds);
    return Node::create();
}

void play(Node* n, const char* animation, bool loop) {
    // A plain node standing in for a skeleton fails the cast, so the call does nothing and callers
    // needn't check.
    if (auto* s = dynamic_cast<SkeletonNode*>(n)) s->setAnimation(0, animation, loop);
}

void queue(Node* n, const char* animation, bool loop) {
    // Unlike play, this waits for the animation already running on the track.
    if (auto* s = dynamic_cast<SkeletonNode*>(n)) s->addAnimation(0, animation, loop);
}

void leaveForMap() {
    // The map scene is built inside the callback, when leaveUi runs it, and not at the moment of
    // the call.
    JumpScene::leaveUi([] { Stage::instance().replaceScene(LevelScene::createScene()); });
}

} // namespace

WinLayer* WinLayer::create() { return makeRef<WinLayer>(); }

bool WinLayer::init() {
    if (!initPopup("WinLayer", "ui/win_layer.csb", Entrance::Fit)) return false;
    if (GameScene::myGameScene) GameScene::myGameScene->gameState = GameScene::kWon;
    // Still the value from before this win; setData compares the level with it to recognise a
    // first clear.
    progressLevel = Store::instance().getInt("maxlevel", 1);
    // Stays on through the opening sequence, so an early press can't leave the screen or open the
    // chest.
    inputLock = true;
    digChance = false;
    initUi();
    auto* sdk = SDKUtil::getInstance();
    sdk->finishLevel(LevelScene::curLevel);
    setCascadeOpacityEnabled(true);
    watchVideo(kDoubleVideo);
    // The count is raised at once and copied into the action, while progressLevel is read a second
    // later and may by then include this win.
    const int win = ++sdk->winCount;
    // Every second win of a run, once the player is past the first levels.
    runAction(Sequence::create({Delay::create(1), Call::create([this, win] {
                                    if (progressLevel > kInterstitialAbove && win % 2 == 0)
                                        SDKUtil::getInstance()->addInterstitialEvent(kInterstitial);
                                })}));
    return true;
}

void WinLayer::initUi() {
    Node* layout = getLayout();
    glow = find("winbgguang_1");
    // A full turn each minute, six degrees a second.
    if (glow) glow->runAction(RepeatForever::create(RotateBy::create(60, 360)));

    winSkeleton = skeletonOrStandIn("exp_win", "the coin label");
    winSkeleton->setName("exp_win");
    winSkeleton->setPosition(0, 30);
    layout->addChild(winSkeleton, 0);

    mapButton = onButton("Button_2", [this] { mapPressed(); }, Feedback::Screen);
    videoButton = onButton("Button_1", [this] { videoPressed(); }, Feedback::ScreenLight);
    tapText = find<Text>("Text_1");
    if (videoButton) {
        // Shown again only by hasVideo, when there is an offer.
        videoButton->setVisible(false);
        videoButton->setLocalZOrder(100);
    }
    if (mapButton) mapButton->setVisible(false);
    if (tapText) tapText->setVisible(false);
}

void WinLayer::setData(int, int) {
    // A second run would schedule the sequence again and add a second coin label and chest.
    if (dataSet_) {
        log("WinLayer: setData again; the screen runs once");
        return;
    }
    dataSet_ = true;
    play(winSkeleton, "animation3", false);
    AudioUtils::playSound("music/popup_star1.mp3");
    coinTarget = coinShown = 0;

    // A first clear moves the progress on and pays; a replay changes nothing.
    const int level = LevelScene::curLevel;
    auto& store = Store::instance();
    // "maxlevel" is the next level to clear. At 7, winning level 7 stores 8 and pays; winning
    // level 5 skips the block and leaves coinTarget at 0.
    if (level >= progressLevel && level <= LevelScene::MAX_LEVEL) {
        progressLevel = level + 1;
        store.setInt("maxlevel", progressLevel);
        SDKUtil::getInstance()->addUserEvent("LEVEL", format("%d", progressLevel));
        coinTarget = kFirstClearCoins;
        auto* stock = PropSystem::getInstance();
        // The coins are banked here at once. The count-up is only display, so leaving early costs
        // the player nothing.
        stock->coin += kFirstClearCoins;
        stock->SaveData();
        // Tests the progress already raised by this win. Being inside the first-clear block, a
        // replay never gives a dig chance.
        if (progressLevel >= kDigFromProgress && store.getBool("newworld_open", true)) {
            store.setBool("newworld_dig", true);
            digChance = true;
        }
        store.flush();
    }

    coinLabel = Label::createWithBMFont("daoju/font_gold.fnt", "");
    coinLabel->setName("win_coin");
    coinLabel->setPosition(65, -95);
    // Hung on the skeleton, so its position is relative to that and not to the layout.
    winSkeleton->addChild(coinLabel, 10);
    // After two seconds the number rises by one each tenth of a second. On a replay the target is
    // 0, so the first tick shows 0 and stops.
    scheduleOnce([this](float) { schedule([this](float dt) { updataCoin(dt); }, 0.1f, kCountUp); }, 2, "countUpStart");

    // Doubling needs something to double, so a replay gets no offer even when a video is ready.
    const bool offer =
        SDKUtil::getInstance()->hasVideo() && coinTarget > 0 && progressLevel >= kVideoFromProgress;
    hasVideo(offer ? 1 : 0);
    // With an offer the chest waits 0.4 seconds longer, until the video button has faded in at
    // 3.2. Input then opens after 4.1 seconds instead of 3.7.
    const float barAt = offer ? 3.4f : 3.0f;
    runAction(Sequence::create({
        Delay::create(barAt),
        Call::create([this] { initCardBar(); }),
        Delay::create(0.7f),
        Call::create([this] { ready(); }),
    }));
    SDKUtil::getInstance()->firebaseSaveDate();
}

void WinLayer::showCoins(int value) {
    if (coinLabel) coinLabel->setString(format("%d", value));
}

void WinLayer::updataCoin(float) {
    // Goes on from the number already shown, so when a video doubles the target the count
    // continues and doesn't restart at 0.
    if (coinShown < coinTarget) showCoins(++coinShown);
    if (coinShown >= coinTarget) {
        unschedule(kCountUp);
        showCoins(coinTarget);
    }
}

void WinLayer::hasVideo(int offered) {
    log(" WinLayer::hasVideo");
    if (offered != 1) {
        if (tapText) tapText->setPositionY(-300);
        return;
    }
    if (!videoButton) return;
    // Visible but fully transparent for three seconds; a press in that time is turned away by
    // inputLock in videoPressed.
    videoButton->setVisible(true);
    videoButton->setOpacity(0);
    Button* button = videoButton;
    videoButton->runAction(Sequence::create({
        Delay::create(3),
        FadeIn::create(0.2f),
        Call::create([button] { MyUtils::videoGuang(button, "ui/win/claimx2.png", 0, 1); }),
    }));
}

void WinLayer::videoPressed() {
    if (inputLock) return;
    playVideo(kDoubleVideo);
    // With the button gone, the text takes the place it has when there is no offer.
    if (tapText) tapText->setPositionY(-300);
    if (videoButton) videoButton->setVisible(false);
}

void WinLayer::videoWatched(VideoType type) {
    if (type == kDoubleVideo) videoResult();
}

void WinLayer::videoResult() {
    // The double is paid once, whatever answers come.
    if (doubled_) return;
    doubled_ = true;
    AudioUtils::playSound("music/get_coin.mp3");
    // The first half was paid in setData, so the display aims at twice the amount while only one
    // more share is added to the stock.
    coinTarget = 2 * kFirstClearCoins;
    auto* stock = PropSystem::getInstance();
    stock->coin += kFirstClearCoins;
    stock->SaveData();

    Node* holder = coinLabel ? coinLabel->getParent() : winSkeleton;
    const Vec2 to = (coinLabel ? coinLabel->getPosition() : Vec2()) + Vec2(-110, 0);
    // Three coin bars fly to the label, starting 0.1 seconds apart. Only the first to land, after
    // 1.1 seconds, starts the count-up.
    for (int i = 0; i < 3; ++i) {
        auto* bar = Sprite::create("daoju/jintiao.png");
        bar->setPosition(winSize.width / 2 + 200, winSize.height / 2);
        holder->addChild(bar);
        const bool first = i == 0;
        bar->runAction(Sequence::create({
            Delay::create(0.1f + 0.1f * float(i)),
            backOut(MoveTo::create(1, to)),
            Call::create([this, first] {
                if (first) schedule([this](float dt) { updataCoin(dt); }, 0.1f, kCountUp);
            }),
            RemoveSelf::create(),
        }));
    }
    SDKUtil::getInstance()->addUserEvent("bonus", "video_win_double");
}

WinLayer::Ring WinLayer::ringFor(int index, int progress) {
    Ring r;
    if (index == 0) {
        // Five levels to the first chest, 20 each.
        r.start = 20 * (progress - 2);
        r.target = 20 * (progress - 1);
    } else {
        // Ten levels to each later chest, 10 each: full when the chest opens.
        const int c = chestLevel(index);
        // With a chest at level 15, winning level 9 makes progress 10 and the ring goes from 30 to
        // 40. Winning level 15 makes it 16, from 90 to 100.
        r.start = 10 * (progress - c + 8);
        r.target = 10 * (progress - c + 9);
    }
    // Levels won past an unopened chest would give more than 100. A start capped at 100 is also
    // how initCardBar knows that the chest was full before.
    r.start = std::min(r.start, 100);
    r.target = std::min(r.target, 100);
    return r;
}

void WinLayer::initCardBar() {
    Node* layout = getLayout();
    const int index = CardLayer::chestIndex();

    chestImage = ImageView::create("ui/play/win_reward_1.png");
    chestImage->setName("card_chest");
    chestImage->setPosition(220, -108);
    chestImage->setTouchEnabled(true);
    chestImage->setCascadeOpacityEnabled(true);
    // Starts at nothing and pops in, overshooting to 1.2 before it settles.
    chestImage->setScale(0);
    chestImage->runAction(Sequence::create({ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.2f, 1)}));
    chestImage->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::Ended) chestTapped();
    });
    layout->addChild(chestImage, 0);
    AudioUtils::playSound("music/card_up.mp3");
    const Size size = chestImage->getContentSize();
    const Vec2 middle(size.width / 2, size.height / 2);

    ring = ProgressTimer::create(Sprite::create("ui/play/win_reward_2.png"));
    ring->setName("card_ring");
    ring->setType(ProgressTimer::Type::Radial);
    ring->setMidpoint(Vec2(0.5f, 0.5f));
    ring->setPosition(middle);
    // A radial timer fills from the top, so half a turn makes the ring fill from the bottom.
    ring->setRotation(180);
    chestImage->addChild(ring, 1);

    chestSkeleton = skeletonOrStandIn("win_card", "the chest label");
    chestSkeleton->setName("win_card");
    chestSkeleton->setPosition(middle);
    chestSkeleton->setCascadeOpacityEnabled(true);
    play(chestSkeleton, "animation1", false);
    chestImage->addChild(chestSkeleton, 10);

    // One less than progressLevel is the highest level cleared: with progress 8 and a chest at 15
    // it reads "lv. 7 / 15".
    chestLabel = Label::createWithTTF(format("lv. %d / %d ", progressLevel - 1, chestLevel(index)), kFont, 24);
    chestLabel->setName("card_label");
    chestLabel->enableOutline(Color4B(93, 47, 20, 255), 2);
    chestLabel->setPosition(0, -76);
    chestSkeleton->addChild(chestLabel);

    const Ring r = ringFor(index, progressLevel);
    startPercent = r.start;
    targetPercent = r.target;
    if (startPercent >= 100) {
        // Full before this win already: the chest waits to be opened.
        ring->setPercentage(100);
        play(chestSkeleton, "animation2", true);
        // Only the first chest gets a pointing hand. It jumps in place, as its offset is zero,
        // until chestTapped removes it.
        if (index == 0) {
            auto* hand = Sprite::create("ui/card/hand.png");
            hand->setName("handsp");
            hand->setPosition(200, 0);
            hand->runAction(RepeatForever::create(JumpBy::create(1.4f, Vec2(), 50, 2)));
            layout->addChild(hand, 1000);
        }
        return;
    }
    ring->setPercentage(float(startPercent));
    play(chestSkeleton, "animation", false);
    // The ring grows over half a second by the share this win added.
    ring->runAction(Sequence::create({
        ProgressTo::create(0.5f, float(targetPercent)),
        Call::create([this] {
            // Only a ring that has just filled goes on to the loop of a chest ready to open,
            // queued behind the animation now playing.
            if (targetPercent < 100) return;
            queue(chestSkeleton, "animation2", true);
            chestImage->setTouchEnabled(true);
        }),
    }));
}

void WinLayer::chestTapped() {
    if (inputLock || isClosing()) return;
    AudioUtils::playClickSound();
    // A chest that isn't full answers with a short animation and opens nothing.
    if (targetPercent < 100) {
        play(chestSkeleton, "animation1_d", false);
        return;
    }
    if (Node* hand = getLayout()->getChildByName("handsp")) hand->removeFromParent();
    CardLayer* card = CardLayer::create();
    if (!card) return;
    // The chest lives on this screen, so the screen outlives it.
    card->setCallBack([this] { setCardData(); });
    addChild(card, 500);
}

void WinLayer::setCardData() {
    // Asked again, because the card screen may have changed which chest is next; the label, the
    // ring and the tap check in chestTapped then follow the same chest.
    const int index = CardLayer::chestIndex();
    if (chestLabel) chestLabel->setString(format("lv. %d / %d ", progressLevel - 1, chestLevel(index)));
    targetPercent = ringFor(index, progressLevel).target;
    if (!ring) return;
    // A fill still running would overwrite the percentage set below.
    ring->stopAllActions();
    ring->setPercentage(float(targetPercent));
    if (targetPercent < 100) play(chestSkeleton, "animation", false);
    else play(chestSkeleton, "animation2", true);
}

void WinLayer::ready() {
    addListener();
    if (tapText) {
        tapText->setVisible(true);
        tapText->setOpacity(0);
        tapText->runAction(FadeIn::create(0.3f));
    }
    if (mapButton) mapButton->setVisible(true);
    // With a dig chance the lock stays on, and the button built in getDigChance releases it.
    if (digChance) getDigChance();
    else inputLock = false;
}

void WinLayer::addListener() {
    // What the route depends on is taken as the screen becomes ready.
    dailyUnclaimed_ = !TimeRecorder::isSameDate("Daily_Reward_Last_Date");
    firstSpin_ = Store::instance().getBool("first-spin", true);
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch*) {
        onTap();
        return true;
    };
    Input::instance().addTouchListener(listener, getLayout());
}

WinLayer::Route WinLayer::routeFor(int level, int maxLevel, bool dailyUnclaimed, bool firstSpin) {
    // The last level first: there is no next level to start.
    if (level >= maxLevel) return Route::Map;
    // The order of the tests decides. Level 3 goes straight on; level 6 goes to the map while the
    // daily reward is unclaimed, else to the pre-level screen. Level 10 does the same for the
    // first spin.
    if (level <= 4) return Route::NextLevel;
    if (level == 6 && dailyUnclaimed) return Route::Map;
    if (level == 10 && firstSpin) return Route::Map;
    if (level == 49 || level == 59) return Route::Map;
    return Route::PreLevel;
}

void WinLayer::onTap() {
    if (inputLock || isClosing()) return;
    // Locked before curLevel moves, so a quick second tap can't skip a level.
    inputLock = true;
    if (ring) ring->setVisible(false);
    if (chestImage) chestImage->setVisible(false);
    if (videoButton) videoButton->setTouchEnabled(false);
    AudioUtils::playClickSound();
    const int level = LevelScene::curLevel;
    LevelScene::curLevel = level + 1;
    // The route depends on the level just won, not on the raised curLevel, which is for the screen
    // that comes next.
    route = routeFor(level, LevelScene::MAX_LEVEL, dailyUnclaimed_, firstSpin_);
    routeTaken = true;
    if (route == Route::Map) leaveForMap();
    else leaveByFade(route);
}

void WinLayer::leaveByFade(Route next) {
    play(winSkeleton, "animation1_shou3", false);
    // The parts that are present fade at once beside the skeleton's closing animation; the layer
    // itself follows 0.8 seconds later.
    for (Node* n : std::initializer_list<Node*>{glow, videoButton, coinLabel, mapButton, tapText})
        if (n) n->runAction(FadeOut::create(0.2f));
    // Held by the action, so the layer survives its own removal while the rest of the callback
    // runs.
    RefPtr<WinLayer> self(this);
    runAction(Sequence::create({
        Delay::create(0.8f),
        FadeOut::create(0.2f),
        Call::create([self, next] {
            self->removeFromParent();
            if (next == Route::NextLevel) {
                // Straight into the next level, without its pre-level screen.
                JumpScene::leaveUi([] { Stage::instance().replaceScene(GameScene::createScene()); });
                return;
            }
            // The next level's pre-level screen over the finished board.
            GameScene* level = GameScene::myGameScene;
            PlayLayer* playLayer = level ? PlayLayer::create() : nullptr;
            if (!playLayer) {
                log("WinLayer: no level to show the next pre-level screen on; to the map");
                leaveForMap();
                return;
            }
            // The tag lets other code find the screen on the level.
            level->addChild(playLayer, 500, PlayLayer::kTag);
        }),
    }));
}

void WinLayer::mapPressed() {
    if (inputLock) return;
    if (mapButton) mapButton->setTouchEnabled(false);
    // Unlike onTap, this leaves curLevel on the level just won.
    inputLock = true;
    leaveForMap();
}

void WinLayer::getDigChance() {
    AudioUtils::playSound("music/appear.mp3");
    // inputLock is still on here, so with the map button disabled as well, the use button is the
    // way forward.
    if (mapButton) mapButton->setTouchEnabled(false);
    auto* shade = ColorLayer::create(Color4B(0, 0, 40, 160));
    addChild(shade, 100);

    Node* dig = skeletonOrStandIn("nodig", "the dig chance");
    dig->setName("nodig");
    dig->setPosition(winSize.width / 2, winSize.height / 2 + 50);
    dig->setCascadeOpacityEnabled(true);
    // Plays its entrance once, then loops "animation6" until the button is pressed.
    play(dig, "animation5", false);
    queue(dig, "animation6", true);
    addChild(dig, 101);

    auto* use = Button::create("newworld/useit.png", "newworld/useit.png", "newworld/useit.png");
    use->setName("dig_button");
    use->setPosition(winSize.width / 2, 700);
    addChild(use, 122);
    MyUtils::tantanAction(use, 2);
    onButton(use, [this, use, shade, dig] {
        // One press only; another would run these actions again and open a second dig game.
        use->setTouchEnabled(false);
        shade->runAction(Sequence::create({Delay::create(0.5f), FadeOut::create(0.1f), RemoveSelf::create()}));
        use->runAction(Sequence::create({MyUtils::hideLayer(0.1f), RemoveSelf::create()}));
        dig->runAction(Sequence::create({
            MyUtils::hideLayer(0.1f),
            Call::create([this] {
                // The game opens before input is unlocked, so a tap can't leave this screen first.
                // The dig node runs this sequence and therefore removes itself last.
                openDigGame();
                inputLock = false;
                if (mapButton) mapButton->setTouchEnabled(true);
            }),
            RemoveSelf::create(),
        }));
    }, Feedback::Popup);
}

void WinLayer::openDigGame() {
    if (!GameScene::myGameScene) return;
    // Added to the level and not to this screen, so the game doesn't depend on this layer staying.
    if (auto* game = NewWorldLayer::create()) GameScene::myGameScene->addChild(game, 500);
}
