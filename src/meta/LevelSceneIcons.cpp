// The map's feature icons (the sale, VIP, card, timed-mode, test-mode and dig
// icons; the daily, wheel and event icons come with their automatic popups in
// LevelScenePopups.cpp) and the notice that three of them share.
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/MyLabel.h"
#include "core/MyUtils.h"
#include "core/SpinAnimation.h"
#include "core/TargetUtils.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "level/GameScene.h"
#include "meta/CardLayer.h"
#include "meta/LevelScene.h"
#include "meta/SuperLayer.h"
#include "meta/VipLayer.h"

using namespace eng;

namespace {

constexpr const char* kFont = "fonts/PoetsenOne-Regular.ttf";
constexpr const char* kIconImage = "level/iconbtn.png";

} // namespace

// ---- the parts every icon shares

Node* LevelScene::iconNode(float x, float y) {
    // Only the node's contents shrink on a narrow window: at width 640 the scale is 640 / 720,
    // about 0.89. The position is used as given, so a caller whose offset must shrink too has to
    // scale it first, as initCasting does.
    auto* node = Node::create();
    node->setPosition(x, y);
    if (winSize.width < 720) node->setScale(winSize.width / 720);
    addChild(node, kIconZ);
    return node;
}

// Builds the button at the node's origin with the skeleton at z 10 and the caption above it at z
// 11. An empty skeleton or caption name leaves that part out. No animation is started here; the
// caller does that.
Button* LevelScene::iconButton(Node* node, const std::string& name, const std::string& skeleton,
                               const std::string& caption) {
    auto* button = Button::create(kIconImage, kIconImage);
    button->setName(name);
    node->addChild(button, 5);
    if (!skeleton.empty()) {
        if (auto* anim = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData(skeleton))) {
            // Callers find the skeleton again by this name, for example "saleButton" gives
            // "saleButtonAnim", so the suffix must match their lookups.
            anim->setName(name + "Anim");
            anim->setPosition(67, 68);
            anim->setScale(0.9f);
            button->addChild(anim, 10);
        }
    }
    if (!caption.empty()) {
        auto* text = Sprite::create(caption);
        text->setPosition(67, 10);
        button->addChild(text, 11);
    }
    return button;
}

// The dot joins the icon's node at z 11, above the button at z 5. Its label starts empty, and the
// caller fills it through `label`, which may be null when the text is not needed.
Sprite* LevelScene::redDot(Node* node, const std::string& name, float x, float y, Label** label,
                           const std::string& labelName) {
    auto* dot = Sprite::create("level/icontap.png");
    dot->setName(name);
    dot->setPosition(x, y);
    node->addChild(dot, 11);
    auto* text = Label::createWithTTF("", kFont, 30);
    if (!labelName.empty()) text->setName(labelName);
    text->setTextColor(Color4B(255, 255, 255, 255));
    text->setPosition(20, 25);
    dot->addChild(text);
    if (label) *label = text;
    return dot;
}

void LevelScene::addPopup(Node* popup, int tag) {
    // Callers pass the result of create() unchecked, so a popup that could not be built ends here
    // with a log line.
    if (!popup) {
        log("map: a popup could not be made; nothing opens");
        return;
    }
    if (tag < 0) addChild(popup, kPopupZ);
    else addChild(popup, kPopupZ, tag);
}

void LevelScene::openMode(const ModePopup& hook, const char* what) {
    // Calling an empty std::function would throw, so an uninstalled hook is caught first.
    if (!hook) {
        log("map: %s is not built yet; nothing opens", what);
        return;
    }
    // The hook adds the popup to the map itself, so the result is only tested for null; passing it
    // on to addPopup would add the node a second time.
    if (!hook(this, kPopupZ, kModeTag)) log("map: %s did not open", what);
}

// ---- the notice

MyLabel* LevelScene::noticeBubble(Sprite* bubble, const std::string& text, float textDx) {
    bubble->setPosition(winSize.width * 0.5f - 10, 500);
    // Lets the helper and the text follow the bubble's opacity; without it showNotice's fades
    // would change the bubble's picture alone.
    bubble->setCascadeOpacityEnabled(true);
    addChild(bubble, kNoticeZ);
    const Size size = bubble->getContentSize();
    if (auto* role = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("role4_exp"))) {
        role->setPosition(80, 100);
        role->setScale(0.5f);
        role->setAnimation(0, "pingchang_yindao", true);
        bubble->addChild(role, 1);
    }
    auto* label = MyLabel::create(text);
    label->setPosition(size.width / 2 + textDx, size.height / 2 - 10);
    bubble->addChild(label, 2);
    return label;
}

void LevelScene::showNotice(const std::string& text, float textDx) {
    auto* notice = Sprite::create("grade/grade_bg2.png");
    notice->setName("notice");
    notice->setOpacity(50);
    noticeBubble(notice, text, textDx);
    // Runs 0.3 + 1.0 + 0.2 = 1.5 s, then the bubble removes itself together with its children, so
    // nobody has to keep a pointer to it.
    notice->runAction(
        Sequence::create({FadeIn::create(0.3f), Delay::create(1.0f), FadeOut::create(0.2f), RemoveSelf::create()}));
}

// ---- the sale icon

void LevelScene::initGift() {
    Node* node = iconNode(80, 680);
    saleButton = iconButton(node, "saleButton", "icon_sale", "level/icon_text_sale.png");
    if (auto* anim = dynamic_cast<SkeletonNode*>(saleButton->getChildByName("saleButtonAnim"))) {
        anim->setPosition(75, 50);
        anim->setAnimation(0, "super sale2", true);
    }
    onButton(saleButton, [this] { addPopup(SuperLayer::create(), kPopupTag); });
    // The icon is built at every level and only hidden up to level 15, so saleButton is set
    // whether or not it shows.
    node->setVisible(maxLevel > 15);
}

// ---- the VIP icon

void LevelScene::initVip() {
    // The network date: known already, or asked for (the answer comes to getDate).
    if (SDKUtil::getInstance()->networkTime != 0) getDate();
    else SDKUtil::getInstance()->getNetworkTime();

    Node* node = iconNode(80, 1080);
    vipButton = iconButton(node, "vipButton", "icon_vip", "");
    if (auto* anim = dynamic_cast<SkeletonNode*>(vipButton->getChildByName("vipButtonAnim")))
        anim->setAnimation(0, "animation", true);
    onButton(vipButton, [this] { tapVip(); });
}

void LevelScene::tapVip() {
    // Checked at the tap, not when the icon is built, because the network date may arrive while
    // the map is already open.
    if (!networkOk) {
        showNotice("   No Network!");
        return;
    }
    VipLayer* vip = VipLayer::create();
    // The popup gets the network time before it is added to the map; a null popup skips this and
    // is logged by addPopup.
    if (vip) vip->initData(SDKUtil::getInstance()->networkTime);
    addPopup(vip, kModeTag);
}

// ---- the card chest

void LevelScene::initCard() {
    Node* node = iconNode(winSize.width - 80, 1080);
    cardButton = iconButton(node, "cardButton", "", "");
    cardAnim = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("win_card"));
    if (cardAnim) {
        cardAnim->setPosition(65, 85);
        cardAnim->setCascadeOpacityEnabled(true);
        cardButton->addChild(cardAnim, 10);
    }
    cardLabel = Label::createWithTTF("", kFont, 24);
    cardLabel->setName("cardLabel");
    cardLabel->enableOutline(Color4B(93, 47, 20, 255), 2);
    // Relative to the chest, which stands at (65, 85) on the button, so the text lands at (65, 9).
    // The branch without a chest computes that same point directly.
    cardLabel->setPosition(0, -76);
    // On the chest when there is one, else where the chest would stand.
    if (cardAnim) {
        cardAnim->addChild(cardLabel);
    } else {
        cardLabel->setPosition(65, 85 - 76);
        cardButton->addChild(cardLabel, 10);
    }
    // Needs cardLabel to exist, since it writes the text without a null check; cardAnim may be
    // null.
    refreshCard();
    onButton(cardButton, [this] { tapCard(); });
}

void LevelScene::refreshCard() {
    cardIndex = CardLayer::chestIndex();
    // Chests stand ten levels apart: index 0 gives level 5, index 3 gives level 35.
    cardChestLevel = cardIndex * 10 + 5;
    // The first number is maxLevel - 1, so the chest opens when it reaches the second. With index
    // 0, maxLevel 5 shows "lv. 4 / 5" and stays locked, while maxLevel 6 shows "lv. 5 / 5" and
    // passes the test below.
    cardLabel->setString(format("lv. %d / %d ", maxLevel - 1, cardChestLevel));
    if (!cardAnim) return;
    if (cardChestLevel < maxLevel) cardAnim->setAnimation(0, "animation2", true);
    else cardAnim->setAnimation(0, "animation", false);
}

void LevelScene::tapCard() {
    if (cardChestLevel < maxLevel) {
        CardLayer* card = CardLayer::create();
        // Reads the chest index again when the card popup calls back, so the label, the animation
        // and the next tap's test move on to the new chest together.
        if (card) card->setCallBack([this] { refreshCard(); });
        addPopup(card, -1);
        return;
    }
    // A locked chest plays this once, without looping, along with the notice.
    if (cardAnim) cardAnim->setAnimation(0, "animation1_d", false);
    showNotice(format("   Unlock level %d.", cardChestLevel), 90);
}

// ---- the timed mode

void LevelScene::initCasting() {
    const float w = winSize.width;
    // The distance from the right edge shrinks with the icon: at width 640 it is 350 * 640 / 720,
    // about 311, which puts the node near x 329. From width 720 up it is a plain 350.
    Node* node = iconNode(w < 720 ? w - 350 * (w / 720) : w - 350, 100);
    const char* image = maxLevel <= 49 ? "casting/coinbtn2.png" : "casting/coinbtn.png";
    castingButton = Button::create(image, image);
    castingButton->setName("castingButton");
    node->addChild(castingButton, 5);

    if (maxLevel >= 50) {
        // The stages not played today, as stored (the entry popup resets them).
        auto& store = Store::instance();
        // A stage counts when its key is 0 or missing. One stage can count from level 50, two from
        // 80 and three from 150; at level 100 with the first played and the second not, the badge
        // shows 1. With nothing left to play no badge is made and castingBadge stays null.
        int fresh = 0;
        if (store.getInt("Casting-lv-1", 0) == 0) ++fresh;
        if (maxLevel > 79 && store.getInt("Casting-lv-2", 0) == 0) ++fresh;
        if (maxLevel > 149 && store.getInt("Casting-lv-3", 0) == 0) ++fresh;
        if (fresh >= 1) {
            Label* count = nullptr;
            castingBadge = redDot(node, "castingBadge", 70, 68, &count);
            count->setString(format("%d", fresh));
        }
    }
    onButton(castingButton, [this] {
        if (maxLevel < 50) openMode(showCastingUnlock, "the timed mode's unlock notice");
        else openMode(showCastingMainLayer, "the timed mode");
    });

    // Back from a timed level: its entry popup again.
    if (GameScene::g_sceneType == GameScene::kTimed) openMode(showCastingMainLayer, "the timed mode");
}

// ---- the test mode

void LevelScene::initAutomatic() {
    // Without the debug switch testButton stays null.
    if (!TargetUtils::debug) return;
    testButton = Button::create(kIconImage, kIconImage);
    testButton->setName("testButton");
    testButton->setPosition(90, 190);
    auto* on = Sprite::create("ai_on.png");
    on->setPosition(67, 68);
    testButton->addChild(on, 11);
    // Added straight to the map instead of through iconNode, so this button keeps its full size on
    // a narrow window.
    addChild(testButton, kIconZ);
    onButton(testButton, [this] { openMode(showAutomaticLayer, "the test mode"); });
}

// ---- the dig game

void LevelScene::initNewWorld() {
    auto* cache = SpinAnimation::getInstance();
    // The skeleton data is registered under this key only when the shared cache lacks it, so a
    // later visit that finds it there does not load it again.
    if (!cache->getSkeletonData("newworld_icon"))
        cache->addSkeletonData("newworld_icon", "newworld/icon/skeleton.atlas", "newworld/icon/skeleton.json");

    Node* node = iconNode(80, 480);
    digButton = Layout::create();
    digButton->setName("digButton");
    digButton->setContentSize({130, 130});
    digButton->setAnchorPoint({0.5f, 0.5f});
    digButton->setCascadeOpacityEnabled(true);
    // This icon is a plain Layout rather than a Button, so touch is switched on explicitly for the
    // tap handler below.
    digButton->setTouchEnabled(true);
    node->addChild(digButton, 5);
    if (auto* anim = SkeletonNode::create(cache->getSkeletonData("newworld_icon"))) {
        anim->setPosition(65, 60);
        anim->setAnimation(0, "animation", true);
        digButton->addChild(anim, 10);
    }
    onButton(digButton, [this] { openMode(showNewWorldLayer, "the dig game"); });

    auto& store = Store::instance();
    // Both flags must have been stored for this to hold: with neither key present, the defaults
    // give false, and the icon shows from level 41.
    bool allDug = store.getBool("newworld_big", false) && !store.getBool("newworld_open", true);
    node->setVisible(maxLevel > 40 && !allDug);
}
