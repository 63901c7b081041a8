#include "modes/timed/PlayLayerCasting.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/MyUtils.h"
#include "core/PropSystem.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/ClippingNode.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "level/PropLayer.h"
#include "meta/LevelScene.h"

using namespace eng;

namespace {

int& stockOf(int tool) {
    auto* stock = PropSystem::getInstance();
    return tool == 0 ? stock->outTool1 : tool == 1 ? stock->outTool2 : stock->outTool3;
}

std::string gradeKey(int tool) { return format("out_tool_grade_%d", tool + 1); }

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

PlayLayerCasting* PlayLayerCasting::create() { return makeRef<PlayLayerCasting>(); }

bool PlayLayerCasting::init() {
    if (!initPopup("PlayLayerCasting", "casting/play_layer_casting.csb", Entrance::PopIn)) return false;
    busy = false;
    initUi();
    SDKUtil::getInstance()->addUserEvent("bonus", "play_casting_show");
    watchVideo(kVideoType);
    return true;
}

void PlayLayerCasting::onExit() {
    LevelScene::popLayer = false;
    PopupLayer::onExit();
}

void PlayLayerCasting::initUi() {
    panel = find<Sprite>("bg_1");
    playButton = onButton("Button_1", [this] { playPressed(); }, Feedback::ScreenLight);
    closeButton = onButton("Button_2", [this] { closePressed(); });
    videoButton = find<Button>("Button_1_0");
    if (playButton)
        playButton->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.8f, 1.04f), ScaleTo::create(0.8f, 1)})));
    initTool();
    auto& store = Store::instance();
    bool offer = store.getInt("maxlevel", 1) >= kVideoLevel && store.getInt("life", 0) >= 1 && !busy;
    hasVideo(offer && SDKUtil::getInstance()->hasVideo() ? 1 : 0);
}

void PlayLayerCasting::initTool() {
    const char* nums[3] = {"Text_1", "Text_1_0", "Text_1_1"};
    auto& store = Store::instance();
    for (int i = 0; i < 3; ++i) {
        toolCounts[i] = stockOf(i);
        toolSelected[i] = false;
        toolButtons[i] = find<Button>(format("Button_tool%d", i + 1));
        toolBadges[i] = find<Sprite>(format("lan_%d", i + 1));
        toolNums[i] = find<Text>(nums[i]);
        Button* button = toolButtons[i];
        Sprite* badge = toolBadges[i];
        Text* num = toolNums[i];
        if (!button || !badge || !num) {
            log("PlayLayerCasting: the widgets of booster %d are missing from its layout", i + 1);
            continue;
        }
        num->setString(format("%d", toolCounts[i]));
        if (!store.getBool(gradeKey(i), false)) {
            button->setEnabled(false);
            button->setTouchEnabled(false);
            badge->setVisible(false);
            num->setVisible(false);
        }
        if (toolCounts[i] == 0) {
            num->setVisible(false);
            badge->setTexture("ui/play/add.png");
        } else if (toolCounts[i] >= 100) {
            num->setScale(0.83f, 1);
        } else if (toolCounts[i] >= 10) {
            num->setScale(0.94f, 1);
        }
        if (toolCounts[i] > 0 && LevelScene::g_bringBoots[i]) select(i, true);
        else LevelScene::g_bringBoots[i] = false;
        onButton(button, [this, i] { toolPressed(i); }, Feedback::PopupLight);
    }

    // At most one gift per opening, the first that applies.
    const int maxLevel = store.getInt("maxlevel", 1);
    for (int i = 0; i < 3; ++i) {
        if (store.getBool(gradeKey(i), false)) continue;
        if (maxLevel < kUnlockLevel[i]) break;
        if (playButton) playButton->setTouchEnabled(false);
        if (closeButton) closeButton->setTouchEnabled(false);
        busy = true;
        unlockTool(i);
        store.setBool(gradeKey(i), true);
        store.flush();
        break;
    }
}

void PlayLayerCasting::select(int tool, bool selected) {
    toolSelected[tool] = selected;
    LevelScene::g_bringBoots[tool] = selected;
    if (toolNums[tool]) toolNums[tool]->setVisible(!selected);
    if (toolBadges[tool]) toolBadges[tool]->setTexture(selected ? "ui/play/gouqi.png" : "ui/play/blue.png");
    std::string image = format(selected ? "ui/play/tool_select%d.png" : "ui/play/out_tool%d.png", tool + 1);
    if (toolButtons[tool]) toolButtons[tool]->loadTextures(image, image);
}

void PlayLayerCasting::unlockTool(int tool) {
    auto* stock = PropSystem::getInstance();
    stockOf(tool) = std::max(stockOf(tool), 0) + 3;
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
    cover->setTouchEnabled(true);
    scene->addChild(cover, 1200);
    cover->runAction(Sequence::create({Delay::create(1.6f), FadeOut::create(0.2f), RemoveSelf::create()}));

    auto* shine = Armature::create("jiangpingzhanshi02");
    shine->setPosition(centre);
    shine->playByIndex(0, Armature::Loop::Forever);
    scene->addChild(shine, 1221);
    shine->runAction(Sequence::create({Delay::create(1.8f), FadeOut::create(0.3f), RemoveSelf::create()}));

    auto* gift = Sprite::create(format("game/out_tool_%d.png", tool + 1));
    gift->setPosition(centre);
    gift->setCascadeOpacityEnabled(true);
    scene->addChild(gift, 1221);
    RefPtr<PlayLayerCasting> self(this);
    gift->runAction(Sequence::create({
        ScaleTo::create(0.2f, 1.25f),
        ScaleTo::create(0.1f, 1),
        Delay::create(1.5f),
        Call::create([self, tool] {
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

void PlayLayerCasting::gradeTip(int tool) {
    Button* button = toolButtons[tool];
    if (!button || !panel || !getLayout()) return;
    auto* node = Node::create();
    node->setName("grade_node");
    node->setPosition(getLayout()->getPosition());
    addChild(node, 110);

    const Vec2 at = node->convertToNodeSpace(panel->convertToWorldSpace(button->getPosition()));
    auto* dark = ColorLayer::create(Color4B(0, 0, 0, 0));
    dark->runAction(FadeTo::create(0.2f, 150));
    dark->setScale(2);
    auto* stencil = Sprite::create("grade/fang.png");
    stencil->setPosition(at);
    stencil->setScale(12);
    auto* clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(dark);
    node->addChild(clip, 100, "grade_clip");

    auto* circle = Sprite::create("grade/circle3.png");
    circle->setName("grade_cicle");
    circle->setPosition(at);
    circle->setOpacity(0);
    circle->setScale(12);
    circle->runAction(FadeTo::create(0.2f, 150));
    node->addChild(circle, 200);

    auto* hand = pointingHand();
    hand->setPosition(button->getPosition() + Vec2(30, -30));
    panel->addChild(hand, 100);

    // Until the highlight has scaled in nothing gets through; then only a
    // touch on the booster, after which everything does.
    auto ready = std::make_shared<bool>(false);
    stencil->runAction(ScaleTo::create(0.5f, 2));
    circle->runAction(Sequence::create({ScaleTo::create(0.5f, 2), Call::create([ready] { *ready = true; })}));
    auto* filter = TouchListener::create();
    filter->setSwallowTouches(true);
    filter->onTouchBegan = [filter, clip, stencil, ready](Touch* touch) {
        if (*ready && stencil->getBoundingBox().containsPoint(clip->convertToNodeSpace(touch->getLocation())))
            filter->setSwallowTouches(false);
        return true;
    };
    Input::instance().addTouchListener(filter, dark);
}

void PlayLayerCasting::gradeTip2() {
    if (!playButton || !playButton->getParent()) return;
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
    addChild(holder, 110);
    auto* play = Button::create("ui/play/btn_play.png", "ui/play/btn_play.png");
    play->setName("gradePlayButton");
    play->setPosition(playButton->getPosition());
    holder->addChild(play, 110);
    auto* hand = pointingHand();
    hand->setPosition(260, 30);
    play->addChild(hand, 120);
    onButton(play, [play] {
        play->setTouchEnabled(false);
        toLevel();
    }, Feedback::ScreenLight);
}

void PlayLayerCasting::toolPressed(int tool) {
    if (panel) {
        if (Node* hand = panel->getChildByName("grade_hand")) {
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
        auto* shop = PropLayer::create();
        if (!shop) return;
        RefPtr<PlayLayerCasting> self(this);
        shop->setTools(tool, [self](int bought) { self->buyToolCallback(bought); });
        if (LevelScene::myLevelScene) LevelScene::myLevelScene->addChild(shop, 500, PropLayer::kPreLevelTag);
        else if (GameScene::myGameScene) GameScene::myGameScene->addChild(shop, 500, PropLayer::kPreLevelTag);
        else log("PlayLayerCasting: no map or level to show the booster shop on");
        return;
    }
    select(tool, !toolSelected[tool]);
}

void PlayLayerCasting::buyToolCallback(int tool) {
    if (tool < 0 || tool > 2) return;
    log("buy tool success : %d", tool);
    for (int i = 0; i < 3; ++i) toolCounts[i] = stockOf(i);
    if (toolNums[tool]) {
        toolNums[tool]->setString(format("%d", toolCounts[tool]));
        toolNums[tool]->setVisible(true);
    }
    select(tool, true);
}

void PlayLayerCasting::hasVideo(int offered) {
    if (!videoButton) return;
    if (offered == 0) {
        videoButton->setVisible(false);
        videoButton->setTouchEnabled(false);
        if (playButton) playButton->setPositionX(0);
        return;
    }
    MyUtils::videoGuang(videoButton, "ui/play/video_play.png", 3, 1);
    onButton(videoButton, [this] {
        LevelScene::rewarding = false;
        videoButton->setTouchEnabled(false);
        playVideo(kVideoType);
    }, Feedback::ScreenLight);
}

void PlayLayerCasting::videoWatched(VideoType type) {
    if (type != kVideoType) return;
    toLevel();
    // The flag the board reads is a count of owed boosters: 1.
    LevelScene::freeBoots = 1;
    SDKUtil::getInstance()->addUserEvent("bonus", "play_boots_video");
}

void PlayLayerCasting::playPressed() {
    LevelScene::rewarding = false;
    SDKUtil::getInstance()->addUserEvent("bonus", "play_casting");
    if (playButton) playButton->setTouchEnabled(false);
    GameScene::g_sceneType = GameScene::kTimed;
    toLevel();
}

void PlayLayerCasting::closePressed() {
    if (GameScene::myGameScene) {
        JumpScene::leaveUi([] { Stage::instance().replaceScene(LevelScene::createScene()); });
        return;
    }
    close();
}

void PlayLayerCasting::toLevel() {
    JumpScene::leaveUi([] { Stage::instance().replaceScene(GameScene::createScene()); });
}
