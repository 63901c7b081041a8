/*
 * Shows a level's goals, lets the player choose boosters and starts the level. The choice is held
 * twice, in toolSelected and in the static LevelScene::g_bringBoots, which
 * PreLevelSteps::showChoice writes together with the pictures. Order matters in initUi: initTool
 * may hand out a booster and set unlocking, which is read right after to decide on the video
 * offer. A hand-out starts a chain of gift, spotlight on the booster and tour to the play button,
 * and LevelScene::rewarding blocks closing until that chain reaches the play button.
 */
#include "level/PlayLayer.h"
#include "bridge/SDKUtil.h"
#include "core/LifeSystem.h"
#include "core/MyLabel.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "core/SpinAnimation.h"
#include "core/TargetUtils.h"
#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/TileMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/GameScene.h"
#include "level/PreLevelSteps.h"
#include "meta/LevelScene.h"
#include "meta/LibaoLayer.h"
#include <algorithm>

using namespace eng;

namespace {

// Stands in for a goal that cannot be read, so that the screen still opens.
constexpr const char* kDefaultCondition = "11:50";
constexpr const char* kFont = "fonts/PoetsenOne-Regular.ttf";
constexpr float kGoalY = 450;
constexpr const char* kWho = "pre-level screen";

} // namespace

PlayLayer* PlayLayer::create() { return makeRef<PlayLayer>(); }

// Keeps rows of one to four goals centred on x 350: two stand at 270 and 430, three at 220, 350
// and 480, four at 170, 290, 410 and 530. A single goal ignores k.
float PlayLayer::goalX(int k, int n) {
    switch (n) {
    case 1: return 350;
    case 2: return 270 + 160.f * k;
    case 3: return 220 + 130.f * k;
    default: return 170 + 120.f * k;
    }
}

bool PlayLayer::init() {
    if (!initPopup("PlayLayer", "ui/play_layer.csb", Entrance::PopIn)) return false;
    // Must be reset before initUi, which can set it again through initTool.
    unlocking = false;
    initUi();
    initTarget();
    SDKUtil::getInstance()->addUserEvent("bonus", "play_show");
    watchVideo(kFreeBoostersVideo);
    return true;
}

void PlayLayer::onExit() {
    // Cleared on exit rather than in closePressed, so that leaving by a scene change clears it
    // too.
    LevelScene::popLayer = false;
    PopupLayer::onExit();
}

Node* PlayLayer::host(bool mapFirst) {
    Node* map = LevelScene::myLevelScene;
    Node* level = GameScene::myGameScene;
    return mapFirst ? (map ? map : level) : (level ? level : map);
}

void PlayLayer::initUi() {
    if (auto* number = find<Text>("Text_2_0")) number->setString(format("%d", LevelScene::curLevel));
    panel_ = find<Sprite>("bg_1");
    if (panel_ && TargetUtils::getInstance()->getHard(LevelScene::curLevel)) panel_->setTexture("ui/play/hardbg.png");

    playButton = onButton("Button_1", [this] { playPressed(); }, Feedback::ScreenLight);
    closeButton = onButton("Button_2", [this] { closePressed(); }, Feedback::Popup);
    videoButton = find<Button>("Button_1_0");

    // Comes before the offer below, because a hand-out sets unlocking during this call.
    initTool();

    auto& store = Store::instance();
    // The video is offered from "maxlevel" 12 with at least one life stored and no booster handed
    // out in this opening. hasVideo is asked last, once the other conditions hold.
    bool offer = store.getInt("maxlevel", 1) >= kVideoLevel && store.getInt("life", 0) >= 1 && !unlocking &&
                 SDKUtil::getInstance()->hasVideo();
    hasVideo(offer ? 1 : 0);

    if (playButton) MyUtils::tantanAction(playButton, 0.2f);
}

std::string PlayLayer::readCondition() const {
    const int level = LevelScene::curLevel;
    // A Max_Levels of 0 or less switches the upper bound off, leaving only the check for levels
    // below 1.
    if (level < 1 || (TargetUtils::Max_Levels > 0 && level > TargetUtils::Max_Levels)) {
        log("pre-level screen: level %d is not in the level set of %d; its goal shows as %s", level,
            TargetUtils::Max_Levels, kDefaultCondition);
        return kDefaultCondition;
    }
    std::string file = format("map/map%d.tmx", level);
    TileMap* map = TileMap::create(file);
    if (!map) {
        log("pre-level screen: the level file %s cannot be read; its goal shows as %s", file.c_str(),
            kDefaultCondition);
        return kDefaultCondition;
    }
    std::string condition = map->getPropertyString("condition");
    return condition.empty() ? kDefaultCondition : condition;
}

void PlayLayer::initTarget() {
    std::string condition = readCondition();
    CollectTarget parsed[MyUtils::kMaxTargets];
    // Takes the smaller of the announced and the parsed number, so the loop below does not reach
    // past the goals that were really read. The goals are stored even when there is no panel to
    // draw them on.
    int n = std::min(MyUtils::getTargetNum(condition), MyUtils::getTarget(condition, parsed));
    goals.assign(parsed, parsed + std::max(n, 0));
    if (!panel_) return;

    const bool hard = TargetUtils::getInstance()->getHard(LevelScene::curLevel);
    for (int k = 0; k < n; ++k) {
        const float x = goalX(k, n);
        auto* icon = Sprite::create(MyUtils::getNameByTarget(goals[k].code));
        icon->setName(format("goal_icon_%d", k));
        // Anchored at the bottom centre, so icons of different heights stand on one line at kGoalY
        // with their counts 25 below.
        icon->setAnchorPoint({0.5f, 0});
        Size s = icon->getContentSize();
        // Fits the icon to a width of 70 and a height of at most 86. A 140 x 100 picture is halved
        // to 70 x 50; a 100 x 200 one gets 0.7 across and 0.43 down, so it is squeezed to 70 x 86.
        // An empty size is skipped to avoid dividing by zero.
        if (s.width > 0 && s.height > 0) {
            icon->setScaleX(70 / s.width);
            icon->setScaleY(std::min(70 / s.width, 86 / s.height));
        }
        icon->setPosition(x, kGoalY);
        panel_->addChild(icon, 52);

        auto* count = Label::createWithTTF(format("x%d", goals[k].num), kFont, 32);
        count->setName(format("goal_num_%d", k));
        count->setTextColor(hard ? Color4B(255, 255, 255, 255) : Color4B(125, 78, 36, 255));
        count->setPosition(x, kGoalY - 25);
        panel_->addChild(count, 52);
    }
}

void PlayLayer::initTool() {
    // All counts are filled before the row is used, since setUpTool and keepChoice both read them.
    for (int i = 0; i < 3; ++i) {
        toolSelected[i] = false;
        toolCounts[i] = PreLevelSteps::stockOf(i);
    }
    const PreLevelSteps::Row row = tools();
    for (int i = 0; i < 3; ++i) {
        // A booster whose widgets were not all found gets no animation, no restored choice and no
        // touch handler; the others go on as usual.
        if (!PreLevelSteps::setUpTool(this, row, i, kWho)) continue;
        Button* button = toolButtons[i];
        Text* num = toolNums[i];
        const float delay = 0.2f + 0.1f * i;
        MyUtils::tantanAction(button, delay);
        MyUtils::tantanAction(toolBadges[i], delay + 0.1f);
        MyUtils::tantanAction(num, delay + 0.1f);
        if (toolCounts[i] >= 10) {
            // Big counts are drawn narrower, once the count has bounced in.
            float squeeze = toolCounts[i] >= 100 ? 0.83f : 0.94f;
            // The count of booster i starts its bounce at delay + 0.1. For i = 1 that is 0.4 s, so
            // the narrowing comes at 0.74 s.
            num->runAction(Sequence::create(
                {Delay::create(delay + 0.1f + 0.34f), Call::create([num, squeeze] { num->setScale(squeeze, 1); })}));
        }
        // Brings back a choice still marked in g_bringBoots, provided there is stock for it.
        PreLevelSteps::keepChoice(row, i);
        onButton(button, [this, i] { toolPressed(i); }, Feedback::PopupLight);
    }

    // The callback runs inside this call and at most once. Close and play stay disabled until
    // PreLevelSteps::endSpot turns them on again, which holds the player to the tour.
    PreLevelSteps::handOutOne(kUnlockLevel, [this](int tool) {
        unlocking = true;
        if (closeButton) closeButton->setTouchEnabled(false);
        if (playButton) playButton->setTouchEnabled(false);
        unlockTool(tool);
    });
}

// The row points into this screen's own arrays and copies nothing: when setUpTool fills
// row.buttons[i], it fills toolButtons[i].
PreLevelSteps::Row PlayLayer::tools() { return {toolButtons, toolBadges, toolNums, toolCounts, toolSelected}; }

void PlayLayer::hasVideo(int offered) {
    if (!videoButton) return;
    if (offered == 0) {
        PreLevelSteps::hideVideo(videoButton, playButton);
        return;
    }
    MyUtils::tantanAction(videoButton, 0.2f);
    onButton(videoButton, [this] {
        // Frees the close button if the video tour still holds it.
        LevelScene::rewarding = false;
        videoButton->setTouchEnabled(false);
        playVideo(kFreeBoostersVideo);
    }, Feedback::ScreenLight);
    auto& store = Store::instance();
    // The video tour runs once, from "maxlevel" 28. Its flag is saved before the tour starts, so
    // leaving halfway does not bring it back. rewarding blocks closing until gradeVideo ends.
    if (store.getInt("maxlevel", 1) >= kVideoTourLevel && store.getBool("first-grade-video", true)) {
        LevelScene::rewarding = true;
        store.setBool("first-grade-video", false);
        store.flush();
        runAction(Sequence::create({Delay::create(0.3f), Call::create([this] { gradeVideo(); })}));
    }
}

// The three boosters are added and saved before the animation, so leaving during the gift does not
// lose them. toolCounts is refreshed here because revealTool prints the count from the row.
void PlayLayer::unlockTool(int tool) {
    auto* stock = PropSystem::getInstance();
    if (tool == 0) stock->addOutTool1(3);
    if (tool == 1) stock->addOutTool2(3);
    if (tool == 2) stock->addOutTool3(3);
    toolCounts[tool] = PreLevelSteps::stockOf(tool);
    stock->SaveData();
    // The gift runs on nodes of the scene, not of this layer, so its callback needs its own
    // reference to the screen.
    RefPtr<PlayLayer> self(this);
    PreLevelSteps::showGift(tool, {2, true, true}, [self, tool] {
        // The screen may have gone with its scene meanwhile.
        if (!self->isRunning()) return;
        PreLevelSteps::revealTool(self->tools(), tool);
        self->gradeTip(tool);
    });
}

void PlayLayer::gradeTip(int tool) {
    Button* button = toolButtons[tool];
    if (!button || !panel_ || !getLayout()) return;
    // Stays false while the spotlight closes in and turns true when its ready callback runs.
    tipReady = false;
    PreLevelSteps::spotTool(this, getLayout(), panel_, button, true, true, [this] { tipReady = true; });
}

void PlayLayer::gradeTip2() {
    if (!playButton || !playButton->getParent()) return;
    // playTour hides the real play button and returns a copy above the dark layer. The copy has no
    // handler yet, so it is given one below.
    Button* play = PreLevelSteps::playTour(this, playButton, true);
    LevelScene::rewarding = false;

    // Straight into the level: the gift needs no lives check.
    onButton(play, [play] {
        play->setTouchEnabled(false);
        startLevel();
    }, Feedback::ScreenLight);
}

void PlayLayer::gradeVideo() {
    if (!videoButton || !getLayout()) return;
    // The button's position is relative to the layout, so the layout's own position is added to
    // get a point on this layer.
    const Vec2 p = getLayout()->getPosition() + videoButton->getPosition();

    auto* dark = ColorLayer::create(Color4B(0, 0, 0, 0));
    dark->runAction(FadeTo::create(0.1f, 120));
    dark->setScale(2);
    auto* stencil = Sprite::create("grade/fang.png");
    stencil->setPosition(p);
    stencil->setScale(50, 20);
    auto* clip = ClippingNode::create(stencil);
    // Inverted, so the dark layer is drawn everywhere except inside the stencil, which leaves a
    // lit hole over the video button.
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(dark);
    addChild(clip, 100, "grade_clip");

    auto* ring = Node::create();
    ring->setName("grade_cicle");
    addChild(ring, 200);
    auto* circle = Sprite::create("grade/circle3.png");
    circle->setPosition(p);
    circle->setOpacity(0);
    circle->setScale(50, 20);
    circle->runAction(FadeTo::create(0.1f, 120));
    ring->addChild(circle, 200);

    // Gives each node its own sequence with the same timing, so the hole and the ring around it
    // narrow and widen together. One run takes 0.1 + 0.5 + 2.2 + 0.5 = 3.3 s.
    auto narrowAndBack = [] {
        return Sequence::create({Delay::create(0.1f), ScaleTo::create(0.5f, 5, 2), Delay::create(2.2f),
                                 ScaleTo::create(0.5f, 50, 20)});
    };
    stencil->runAction(narrowAndBack());
    // When the hole is wide again, the video button starts to pulse, the overlay goes and the
    // close button works again.
    circle->runAction(Sequence::create({narrowAndBack(), Call::create([this, clip, ring] {
                                            videoButton->runAction(RepeatForever::create(Sequence::create({
                                                ScaleTo::create(0.2f, 1.05f),
                                                RotateTo::create(0.15f, 4),
                                                RotateTo::create(0.15f, -3),
                                                RotateTo::create(0.15f, 0),
                                                ScaleTo::create(0.2f, 1),
                                                Delay::create(1),
                                            })));
                                            clip->removeFromParent();
                                            ring->removeFromParent();
                                            LevelScene::rewarding = false;
                                        })}));

    auto* note = Sprite::create("grade/grade_bg2.png");
    note->setPosition(winSize.width / 2, winSize.height - 600);
    note->setOpacity(0);
    note->setCascadeColorEnabled(true);
    note->setCascadeOpacityEnabled(false);
    addChild(note, 200);
    Size ns = note->getContentSize();
    if (auto* role = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("role4_exp"))) {
        role->setPosition(80, 100);
        role->setScale(0.5f);
        role->setAnimation(0, "pingchang_yindao", true);
        note->addChild(role, 1);
    }
    auto* text = MyLabel::create("Too hard? Take free boosters to begin this level.");
    text->setPosition(ns.width / 2 + 80, ns.height / 2 - 10);
    note->addChild(text, 2);
    note->runAction(
        Sequence::create({Delay::create(0.1f), FadeIn::create(0.2f), Delay::create(2.5f), RemoveSelf::create()}));
}

void PlayLayer::toolPressed(int tool) {
    // The press that ends the spotlight also moves the tour on to the play button, and then still
    // counts as a normal press, so the booster gets chosen below.
    if (PreLevelSteps::endSpot(this, panel_, playButton, closeButton)) gradeTip2();

    if (toolCounts[tool] < 1) {
        log("tan kuang!!");
        // The shop stands on the map or the level and reports back later, so its callback keeps
        // this screen alive.
        RefPtr<PlayLayer> self(this);
        PreLevelSteps::openShop(tool, [self](int bought) { self->buyToolCallback(bought); }, kWho);
        return;
    }
    toolSelected[tool] = !toolSelected[tool];
    PreLevelSteps::showChoice(tools(), tool, toolSelected[tool]);
}

void PlayLayer::buyToolCallback(int tool) {
    // Refreshes the counts and turns away an index outside 0 to 2 before it is used on the arrays
    // below.
    if (!PreLevelSteps::toolBought(tools(), tool)) return;
    if (toolBadges[tool]) toolBadges[tool]->setTexture("ui/play/blue.png");

    // The shop opens from toolPressed at a stock of 0, where the booster is not chosen, so the
    // switch turns it on. toolSelected changes at once; the picture and g_bringBoots follow after
    // the 0.4 s bounce.
    toolSelected[tool] = !toolSelected[tool];
    if (!toolSelected[tool] || !toolButtons[tool]) return;
    RefPtr<PlayLayer> self(this);
    toolButtons[tool]->runAction(Sequence::create({
        ScaleTo::create(0.2f, 1.3f),
        ScaleTo::create(0.2f, 1),
        Call::create([self, tool] { PreLevelSteps::showChoice(self->tools(), tool, true); }),
    }));
}

void PlayLayer::videoWatched(VideoType type) {
    if (type == kFreeBoostersVideo) videoResult();
}

void PlayLayer::videoResult() {
    // The video's boosters need no lives check.
    startLevel();
    LevelScene::freeBoots = 1;
    SDKUtil::getInstance()->addUserEvent("bonus", "play_boots_video");
}

void PlayLayer::playPressed() {
    LevelScene::rewarding = false;
    SDKUtil::getInstance()->addUserEvent("bonus", "play_play");
    const bool counted = LifeSystem::getInstance()->isTimeOne;
    // The gate applies only while lives are counted. Without a life the gift pack opens over this
    // screen, and play stays enabled for another try. No life is taken here.
    if (counted && Store::instance().getInt("life", 0) < 1) {
        Node* on = host(true);
        auto* gift = LibaoLayer::create();
        if (on && gift) on->addChild(gift, 500, 10005);
        return;
    }
    if (counted && playButton) playButton->setTouchEnabled(false);
    startLevel();
}

void PlayLayer::closePressed() {
    if (LevelScene::rewarding) return;
    // Inside a level leaveLevel starts the change to the map and returns true; on the map it
    // returns false and only the popup closes.
    if (!PreLevelSteps::leaveLevel()) close();
}

// Static, so the handler in gradeTip2 can call it without holding on to the screen.
void PlayLayer::startLevel() {
    PreLevelSteps::startLevel();
}
