#include "level/PlayLayer.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/LifeSystem.h"
#include "core/MyLabel.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "core/SpinAnimation.h"
#include "core/TargetUtils.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/ClippingNode.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/TileMap.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "level/PropLayer.h"
#include "meta/LevelScene.h"
#include "meta/LibaoLayer.h"
#include <algorithm>

using namespace eng;

namespace {

constexpr const char* kDefaultCondition = "11:50";
constexpr const char* kFont = "fonts/PoetsenOne-Regular.ttf";
constexpr float kGoalY = 450;

int& stockOf(int tool) {
    auto* stock = PropSystem::getInstance();
    return tool == 0 ? stock->outTool1 : tool == 1 ? stock->outTool2 : stock->outTool3;
}

std::string gradeKey(int tool) { return format("out_tool_grade_%d", tool + 1); }

// The hand that points at a spotlit button: three frames, a short rest before each pass.
Sprite* pointingHand() {
    auto* hand = Sprite::create("ani/hand/hand001.png");
    hand->setName("grade_hand");
    hand->runAction(RepeatForever::create(Sequence::create({
        Delay::create(0.2f),
        FrameAnimation::create({"ani/hand/hand001.png", "ani/hand/hand002.png", "ani/hand/hand003.png"}, 0.1f),
    })));
    return hand;
}

} // namespace

PlayLayer* PlayLayer::create() { return makeRef<PlayLayer>(); }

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
    unlocking = false;
    initUi();
    initTarget();
    SDKUtil::getInstance()->addUserEvent("bonus", "play_show");
    watchVideo(kFreeBoostersVideo);
    return true;
}

void PlayLayer::onExit() {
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

    initTool();

    auto& store = Store::instance();
    bool offer = store.getInt("maxlevel", 1) >= kVideoLevel && store.getInt("life", 0) >= 1 && !unlocking &&
                 SDKUtil::getInstance()->hasVideo();
    hasVideo(offer ? 1 : 0);

    if (playButton) MyUtils::tantanAction(playButton, 0.2f);
}

std::string PlayLayer::readCondition() const {
    const int level = LevelScene::curLevel;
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
    int n = std::min(MyUtils::getTargetNum(condition), MyUtils::getTarget(condition, parsed));
    goals.assign(parsed, parsed + std::max(n, 0));
    if (!panel_) return;

    const bool hard = TargetUtils::getInstance()->getHard(LevelScene::curLevel);
    for (int k = 0; k < n; ++k) {
        const float x = goalX(k, n);
        auto* icon = Sprite::create(MyUtils::getNameByTarget(goals[k].code));
        icon->setName(format("goal_icon_%d", k));
        icon->setAnchorPoint({0.5f, 0});
        Size s = icon->getContentSize();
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
    for (int i = 0; i < 3; ++i) {
        toolSelected[i] = false;
        toolCounts[i] = stockOf(i);
    }
    const char* nums[3] = {"Text_1", "Text_1_0", "Text_1_1"};
    auto& store = Store::instance();
    for (int i = 0; i < 3; ++i) {
        toolButtons[i] = find<Button>(format("Button_tool%d", i + 1));
        toolBadges[i] = find<Sprite>(format("lan_%d", i + 1));
        toolNums[i] = find<Text>(nums[i]);
        Button* button = toolButtons[i];
        Sprite* badge = toolBadges[i];
        Text* num = toolNums[i];
        if (!button || !badge || !num) {
            log("pre-level screen: the widgets of booster %d are missing from its layout", i + 1);
            continue;
        }
        num->setString(format("%d", toolCounts[i]));

        const float delay = 0.2f + 0.1f * i;
        MyUtils::tantanAction(button, delay);
        MyUtils::tantanAction(badge, delay + 0.1f);
        MyUtils::tantanAction(num, delay + 0.1f);

        if (!store.getBool(gradeKey(i), false)) {
            button->setEnabled(false);
            button->setTouchEnabled(false);
            badge->setVisible(false);
            num->setVisible(false);
        }
        if (toolCounts[i] == 0) {
            num->setVisible(false);
            badge->setTexture("ui/play/add.png");
        } else if (toolCounts[i] >= 10) {
            // Big counts are drawn narrower, once the count has bounced in.
            float squeeze = toolCounts[i] >= 100 ? 0.83f : 0.94f;
            num->runAction(Sequence::create(
                {Delay::create(delay + 0.1f + 0.34f), Call::create([num, squeeze] { num->setScale(squeeze, 1); })}));
        }
        if (toolCounts[i] > 0 && LevelScene::g_bringBoots[i]) {
            toolSelected[i] = true;
            num->setVisible(false);
            badge->setTexture("ui/play/gouqi.png");
            button->loadTextures(format("ui/play/tool_select%d.png", i + 1), format("ui/play/tool_select%d.png", i + 1));
        } else {
            LevelScene::g_bringBoots[i] = false;
        }
        onButton(button, [this, i] { toolPressed(i); }, Feedback::PopupLight);
    }

    // At most one booster is handed out per opening, the earliest first.
    const int maxLevel = store.getInt("maxlevel", 1);
    for (int i = 0; i < 3; ++i) {
        if (store.getBool(gradeKey(i), false)) continue;
        if (maxLevel < kUnlockLevel[i]) break;
        unlocking = true;
        if (closeButton) closeButton->setTouchEnabled(false);
        if (playButton) playButton->setTouchEnabled(false);
        unlockTool(i);
        store.setBool(gradeKey(i), true);
        store.flush();
        break;
    }
}

void PlayLayer::hasVideo(int offered) {
    if (!videoButton) return;
    if (offered == 0) {
        videoButton->setVisible(false);
        videoButton->setTouchEnabled(false);
        // The play button alone stands in the middle.
        if (playButton) playButton->setPositionX(0);
        return;
    }
    MyUtils::tantanAction(videoButton, 0.2f);
    onButton(videoButton, [this] {
        LevelScene::rewarding = false;
        videoButton->setTouchEnabled(false);
        playVideo(kFreeBoostersVideo);
    }, Feedback::ScreenLight);
    auto& store = Store::instance();
    if (store.getInt("maxlevel", 1) >= kVideoTourLevel && store.getBool("first-grade-video", true)) {
        LevelScene::rewarding = true;
        store.setBool("first-grade-video", false);
        store.flush();
        runAction(Sequence::create({Delay::create(0.3f), Call::create([this] { gradeVideo(); })}));
    }
}

void PlayLayer::unlockTool(int tool) {
    auto* stock = PropSystem::getInstance();
    if (tool == 0) stock->addOutTool1(3);
    if (tool == 1) stock->addOutTool2(3);
    if (tool == 2) stock->addOutTool3(3);
    toolCounts[tool] = stockOf(tool);
    stock->SaveData();
    AudioUtils::playSound("music/daoju_1.mp3");
    LevelScene::rewarding = true;

    Node* scene = Stage::instance().getRunningScene();
    if (!scene) return;
    const Vec2 centre(winSize.width / 2, winSize.height / 2);

    auto* cover = Layout::create();
    cover->setContentSize(winSize);
    cover->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    cover->setBackGroundColor(Color3B(0, 0, 0));
    cover->setOpacity(100);
    cover->setScale(2);
    cover->setTouchEnabled(true);
    scene->addChild(cover, 1200);
    cover->runAction(Sequence::create({Delay::create(1.6f), FadeOut::create(0.2f), RemoveSelf::create()}));

    auto* shine = Armature::create("jiangpingzhanshi02");
    shine->setPosition(centre);
    shine->playByIndex(0, Armature::Loop::Forever);
    shine->setScale(0.2f);
    scene->addChild(shine, 1221);
    shine->runAction(Sequence::create(
        {ScaleTo::create(0.3f, 1), Delay::create(1.5f), FadeOut::create(0.3f), RemoveSelf::create()}));

    auto* gift = Sprite::create(format("game/out_tool_%d.png", tool + 1));
    gift->setPosition(centre);
    gift->setCascadeOpacityEnabled(true);
    auto* three = Label::createWithBMFont("daoju/font_shu.fnt", "x3");
    three->setPosition(gift->getContentSize().width / 2, 0);
    gift->addChild(three, 25);
    scene->addChild(gift, 1221);

    RefPtr<PlayLayer> self(this);
    gift->runAction(Sequence::create({
        ScaleTo::create(0.2f, 1.25f),
        ScaleTo::create(0.1f, 1),
        Delay::create(1.5f),
        Call::create([self, tool, three] {
            three->removeFromParent();
            // The screen may have gone with its scene meanwhile.
            if (!self->isRunning()) return;
            if (Button* b = self->toolButtons[tool]) {
                b->setVisible(true);
                b->setEnabled(true);
                b->setTouchEnabled(true);
            }
            if (Sprite* badge = self->toolBadges[tool]) {
                badge->setVisible(true);
                badge->setTexture("ui/play/blue.png");
            }
            if (Text* num = self->toolNums[tool]) {
                num->setVisible(true);
                num->setString(format("%d", self->toolCounts[tool]));
            }
            AudioUtils::playSound("music/daoju_2.mp3");
            self->gradeTip(tool);
        }),
        FadeOut::create(0.2f),
        RemoveSelf::create(),
    }));
}

void PlayLayer::gradeTip(int tool) {
    Button* button = toolButtons[tool];
    if (!button || !panel_ || !getLayout()) return;
    tipReady = false;
    const float w = winSize.width;
    float t = 2;
    auto* node = Node::create();
    node->setName("grade_node");
    node->setPosition(getLayout()->getPosition());
    if (w < 720) {
        node->setScale(w / 720);
        t = 2 * w / 720;
    }
    addChild(node, 110);

    auto* dark = ColorLayer::create(Color4B(0, 0, 0, 0));
    dark->runAction(FadeTo::create(0.2f, 150));
    dark->setScale(2);
    if (w < 720) dark->setPosition(w - 720, (1 - w / 720) * -1280);

    const Vec2 at = node->convertToNodeSpace(panel_->convertToWorldSpace(button->getPosition()));
    auto* stencil = Sprite::create("grade/fang.png");
    stencil->setPosition(at);
    stencil->setScale(6 * t);
    stencil->runAction(ScaleTo::create(0.5f, t));
    auto* clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(dark);
    node->addChild(clip, 100, "grade_clip");

    auto* ring = Node::create();
    ring->setName("grade_cicle");
    node->addChild(ring, 200);
    auto* circle = Sprite::create("grade/circle3.png");
    circle->setPosition(at);
    circle->setOpacity(0);
    circle->setScale(6 * t);
    circle->runAction(FadeTo::create(0.2f, 150));
    circle->runAction(Sequence::create({ScaleTo::create(0.5f, t), Call::create([this] { tipReady = true; })}));
    ring->addChild(circle, 200);

    auto* hand = pointingHand();
    hand->setPosition(button->getPosition() + Vec2(30, -30));
    panel_->addChild(hand, 100);

    // Nothing gets through until the spotlight has grown in; then only a touch
    // on the booster, after which the spotlight lets everything through.
    auto* filter = TouchListener::create();
    filter->setSwallowTouches(true);
    filter->onTouchBegan = [this, filter, clip, stencil](Touch* touch) {
        if (!tipReady) return true;
        if (stencil->getBoundingBox().containsPoint(clip->convertToNodeSpace(touch->getLocation())))
            filter->setSwallowTouches(false);
        return true;
    };
    Input::instance().addTouchListener(filter, dark);
}

void PlayLayer::gradeTip2() {
    if (!playButton || !playButton->getParent()) return;
    const float w = winSize.width;
    auto* dark = ColorLayer::create(Color4B(0, 0, 0, 0));
    dark->setName("grade_clip");
    dark->runAction(FadeTo::create(0.2f, 160));
    dark->setScale(2);
    addChild(dark, 100);
    auto* swallow = TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](Touch*) { return true; };
    Input::instance().addTouchListener(swallow, dark);

    playButton->setVisible(false);
    auto* holder = Node::create();
    holder->setPosition(playButton->getParent()->getPosition());
    if (w < 720) holder->setScale(w / 720);
    addChild(holder, 110);
    auto* play = Button::create("ui/play/btn_play.png", "ui/play/btn_play.png");
    play->setName("gradePlayButton");
    play->setPosition(playButton->getPosition());
    holder->addChild(play, 110);
    auto* hand = pointingHand();
    hand->setPosition(260, 30);
    play->addChild(hand, 120);
    LevelScene::rewarding = false;

    // Straight into the level: the gift needs no lives check.
    onButton(play, [play] {
        play->setTouchEnabled(false);
        startLevel();
    }, Feedback::ScreenLight);
}

void PlayLayer::gradeVideo() {
    if (!videoButton || !getLayout()) return;
    const Vec2 p = getLayout()->getPosition() + videoButton->getPosition();

    auto* dark = ColorLayer::create(Color4B(0, 0, 0, 0));
    dark->runAction(FadeTo::create(0.1f, 120));
    dark->setScale(2);
    auto* stencil = Sprite::create("grade/fang.png");
    stencil->setPosition(p);
    stencil->setScale(50, 20);
    auto* clip = ClippingNode::create(stencil);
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

    auto narrowAndBack = [] {
        return Sequence::create({Delay::create(0.1f), ScaleTo::create(0.5f, 5, 2), Delay::create(2.2f),
                                 ScaleTo::create(0.5f, 50, 20)});
    };
    stencil->runAction(narrowAndBack());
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

void PlayLayer::showSelected(int tool) {
    if (toolNums[tool]) toolNums[tool]->setVisible(false);
    if (toolBadges[tool]) toolBadges[tool]->setTexture("ui/play/gouqi.png");
    std::string image = format("ui/play/tool_select%d.png", tool + 1);
    if (toolButtons[tool]) toolButtons[tool]->loadTextures(image, image);
    LevelScene::g_bringBoots[tool] = true;
}

void PlayLayer::showUnselected(int tool) {
    LevelScene::g_bringBoots[tool] = false;
    if (toolNums[tool]) toolNums[tool]->setVisible(true);
    if (toolBadges[tool]) toolBadges[tool]->setTexture("ui/play/blue.png");
    std::string image = format("ui/play/out_tool%d.png", tool + 1);
    if (toolButtons[tool]) toolButtons[tool]->loadTextures(image, image);
}

void PlayLayer::toolPressed(int tool) {
    if (panel_) {
        if (Node* hand = panel_->getChildByName("grade_hand")) {
            hand->removeFromParent();
            if (playButton) playButton->setTouchEnabled(true);
            if (closeButton) closeButton->setTouchEnabled(true);
        }
    }
    if (Node* spot = getChildByName("grade_node")) {
        spot->removeFromParent();
        gradeTip2();
    }

    if (toolCounts[tool] < 1) {
        log("tan kuang!!");
        openToolShop(tool);
        return;
    }
    toolSelected[tool] = !toolSelected[tool];
    if (toolSelected[tool]) showSelected(tool);
    else showUnselected(tool);
}

void PlayLayer::openToolShop(int tool) {
    auto* shop = PropLayer::create();
    if (!shop) return;
    RefPtr<PlayLayer> self(this);
    shop->setTools(tool, [self](int bought) { self->buyToolCallback(bought); });
    Node* on = host(true);
    if (!on) {
        log("pre-level screen: no map or level to show the booster shop on");
        return;
    }
    on->addChild(shop, 500, PropLayer::kPreLevelTag);
}

void PlayLayer::buyToolCallback(int tool) {
    if (tool < 0 || tool > 2) return;
    log("buy tool success : %d", tool);
    for (int i = 0; i < 3; ++i) toolCounts[i] = stockOf(i);
    if (toolNums[tool]) {
        toolNums[tool]->setString(format("%d", toolCounts[tool]));
        toolNums[tool]->setVisible(true);
    }
    if (toolBadges[tool]) toolBadges[tool]->setTexture("ui/play/blue.png");

    toolSelected[tool] = !toolSelected[tool];
    if (!toolSelected[tool] || !toolButtons[tool]) return;
    RefPtr<PlayLayer> self(this);
    toolButtons[tool]->runAction(Sequence::create({
        ScaleTo::create(0.2f, 1.3f),
        ScaleTo::create(0.2f, 1),
        Call::create([self, tool] { self->showSelected(tool); }),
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
    if (GameScene::myGameScene) {
        // Opened after a win or a loss: back to a new map.
        JumpScene::leaveUi([] { Stage::instance().replaceScene(LevelScene::createScene()); });
        return;
    }
    close();
}

void PlayLayer::startLevel() {
    JumpScene::leaveUi([] { Stage::instance().replaceScene(GameScene::createScene()); });
}
