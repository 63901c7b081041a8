/*
 * Carries out the booster steps of a pre-level screen for a caller that passes in its layer and a
 * Row pointing at its own arrays. setUpTool and keepChoice prepare each booster, then handOutOne
 * may start a tour that runs through showGift, revealTool, spotTool, endSpot and playTour, with
 * the caller's callbacks linking the steps. endSpot finds what spotTool built by node name, so
 * those names must match. Stock is kept in PropSystem, choices in LevelScene and the hand-out
 * flags in Store.
 */
#include "level/PreLevelSteps.h"
#include "core/AudioUtils.h"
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
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "level/PropLayer.h"
#include "meta/LevelScene.h"
#include <memory>

using namespace eng;

// Returns a reference to the live counter, so writing through it changes the stock. An index other
// than 0 or 1 gives the third booster.
int& PreLevelSteps::stockOf(int tool) {
    auto* stock = PropSystem::getInstance();
    return tool == 0 ? stock->outTool1 : tool == 1 ? stock->outTool2 : stock->outTool3;
}

// The keys count from 1: booster 0 has "out_tool_grade_1". The flag is true once that booster has
// been handed out.
std::string PreLevelSteps::gradeKey(int tool) { return format("out_tool_grade_%d", tool + 1); }

Sprite* PreLevelSteps::pointingHand() {
    auto* hand = Sprite::create("ani/hand/hand001.png");
    // endSpot looks the hand up by this name. Placing it and adding it to a parent is left to the
    // caller.
    hand->setName("grade_hand");
    hand->runAction(RepeatForever::create(Sequence::create({
        Delay::create(0.2f),
        FrameAnimation::create({"ani/hand/hand001.png", "ani/hand/hand002.png", "ani/hand/hand003.png"}, 0.1f),
    })));
    return hand;
}

bool PreLevelSteps::setUpTool(Node* layer, const Row& row, int i, const char* who) {
    static const char* const nums[3] = {"Text_1", "Text_1_0", "Text_1_1"};
    row.buttons[i] = dynamic_cast<Button*>(LayoutLoader::seekByName(layer, format("Button_tool%d", i + 1)));
    row.badges[i] = dynamic_cast<Sprite*>(LayoutLoader::seekByName(layer, format("lan_%d", i + 1)));
    row.nums[i] = dynamic_cast<Text*>(LayoutLoader::seekByName(layer, nums[i]));
    Button* button = row.buttons[i];
    Sprite* badge = row.badges[i];
    Text* num = row.nums[i];
    // On false the row may be partly filled with null entries, so the caller has to skip this
    // booster, and later steps test each pointer.
    if (!button || !badge || !num) {
        log("%s: the widgets of booster %d are missing from its layout", who, i + 1);
        return false;
    }
    num->setString(format("%d", row.counts[i]));
    // Not handed out yet: the button stays in view but cannot be pressed, and its badge and count
    // are hidden until revealTool.
    if (!Store::instance().getBool(gradeKey(i), false)) {
        button->setEnabled(false);
        button->setTouchEnabled(false);
        badge->setVisible(false);
        num->setVisible(false);
    }
    // With no stock, a plus takes the place of the count. Changing the texture does not show a
    // badge hidden above, so a locked booster gets no plus.
    if (row.counts[i] == 0) {
        num->setVisible(false);
        badge->setTexture("ui/play/add.png");
    }
    return true;
}

// Restores a choice only while there is stock. Otherwise the mark is wiped, so that a booster used
// up since then is not still listed as brought.
void PreLevelSteps::keepChoice(const Row& row, int i) {
    if (row.counts[i] > 0 && LevelScene::g_bringBoots[i]) {
        row.selected[i] = true;
        showChoice(row, i, true);
    } else {
        LevelScene::g_bringBoots[i] = false;
    }
}

// Updates the shared choice and the pictures but not row.selected, which the caller keeps in step.
// For booster 0 the button shows "tool_select1.png" when chosen and "out_tool1.png" when not.
void PreLevelSteps::showChoice(const Row& row, int tool, bool chosen) {
    LevelScene::g_bringBoots[tool] = chosen;
    if (row.nums[tool]) row.nums[tool]->setVisible(!chosen);
    if (row.badges[tool]) row.badges[tool]->setTexture(chosen ? "ui/play/gouqi.png" : "ui/play/blue.png");
    std::string image = format(chosen ? "ui/play/tool_select%d.png" : "ui/play/out_tool%d.png", tool + 1);
    if (row.buttons[tool]) row.buttons[tool]->loadTextures(image, image);
}

// Gives at most one booster per call, the first without a flag. With levels 9, 17 and 21 and
// "maxlevel" 18, the first opening gives booster 0, the next booster 1, and a third nothing.
// Stopping at the first level not reached relies on the levels rising.
void PreLevelSteps::handOutOne(const int (&unlockLevel)[3], const std::function<void(int)>& give) {
    auto& store = Store::instance();
    const int maxLevel = store.getInt("maxlevel", 1);
    for (int i = 0; i < 3; ++i) {
        if (store.getBool(gradeKey(i), false)) continue;
        if (maxLevel < unlockLevel[i]) return;
        give(i);
        store.setBool(gradeKey(i), true);
        store.flush();
        return;
    }
}

void PreLevelSteps::showGift(int tool, const GiftLook& look, std::function<void()> reveal) {
    AudioUtils::playSound("music/daoju_1.mp3");
    // Blocks the screen's close button while the gift and the tour run; the caller clears it at
    // the end.
    LevelScene::rewarding = true;

    Node* scene = Stage::instance().getRunningScene();
    if (!scene) return;
    const Size win = Stage::instance().getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);

    auto* cover = Layout::create();
    cover->setContentSize(win);
    cover->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    cover->setBackGroundColor(Color3B(0, 0, 0));
    cover->setOpacity(100);
    cover->setScale(look.coverScale);
    // Keeps touches off the screen below while the gift shows.
    cover->setTouchEnabled(true);
    scene->addChild(cover, 1200);
    // The cover is gone after 1.6 + 0.2 = 1.8 s, the same moment at which the gift calls reveal
    // (0.2 + 0.1 + 1.5), so the spotlight does not start under it.
    cover->runAction(Sequence::create({Delay::create(1.6f), FadeOut::create(0.2f), RemoveSelf::create()}));

    auto* shine = Armature::create("jiangpingzhanshi02");
    shine->setPosition(centre);
    shine->playByIndex(0, Armature::Loop::Forever);
    if (look.shineGrows) shine->setScale(0.2f);
    scene->addChild(shine, 1221);
    // Both forms start to fade at 1.8 s: the growing one spends 0.3 s of that on its scale.
    if (look.shineGrows) {
        shine->runAction(Sequence::create(
            {ScaleTo::create(0.3f, 1), Delay::create(1.5f), FadeOut::create(0.3f), RemoveSelf::create()}));
    } else {
        shine->runAction(Sequence::create({Delay::create(1.8f), FadeOut::create(0.3f), RemoveSelf::create()}));
    }

    auto* gift = Sprite::create(format("game/out_tool_%d.png", tool + 1));
    gift->setPosition(centre);
    gift->setCascadeOpacityEnabled(true);
    Label* three = nullptr;
    if (look.showsCount) {
        three = Label::createWithBMFont("daoju/font_shu.fnt", "x3");
        three->setPosition(gift->getContentSize().width / 2, 0);
        gift->addChild(three, 25);
    }
    scene->addChild(gift, 1221);

    gift->runAction(Sequence::create({
        ScaleTo::create(0.2f, 1.25f),
        ScaleTo::create(0.1f, 1),
        Delay::create(1.5f),
        Call::create([three, reveal] {
            if (three) three->removeFromParent();
            reveal();
        }),
        FadeOut::create(0.2f),
        RemoveSelf::create(),
    }));
}

// Undoes the locked look from setUpTool. row.counts must already hold the new stock, as the number
// is printed from it.
void PreLevelSteps::revealTool(const Row& row, int tool) {
    if (Button* b = row.buttons[tool]) {
        b->setVisible(true);
        b->setEnabled(true);
        b->setTouchEnabled(true);
    }
    if (Sprite* badge = row.badges[tool]) {
        badge->setVisible(true);
        badge->setTexture("ui/play/blue.png");
    }
    if (Text* num = row.nums[tool]) {
        num->setVisible(true);
        num->setString(format("%d", row.counts[tool]));
    }
    AudioUtils::playSound("music/daoju_2.mp3");
}

void PreLevelSteps::spotTool(Node* layer, Node* layout, Sprite* panel, Button* button, bool fitsNarrow,
                             bool ringHolder, std::function<void()> ready) {
    const float w = Stage::instance().getWinSize().width;
    const bool fit = fitsNarrow && w < 720;
    // t is the final scale of the hole. On a window 640 wide that needs fitting, the node is
    // scaled by 640 / 720 = 0.89 and t drops from 2 to 1.78.
    float t = 2;
    auto* node = Node::create();
    node->setName("grade_node");
    node->setPosition(layout->getPosition());
    if (fit) {
        node->setScale(w / 720);
        t = 2 * w / 720;
    }
    layer->addChild(node, 110);

    auto* dark = ColorLayer::create(Color4B(0, 0, 0, 0));
    dark->runAction(FadeTo::create(0.2f, 150));
    dark->setScale(2);
    // Shifts the dark layer to match the scaled node: at a width of 640 that is -80 across and
    // about -142 down.
    if (fit) dark->setPosition(w - 720, (1 - w / 720) * -1280);

    // Shared by the ring's action and the touch filter, both of which run after this function has
    // returned.
    auto grown = std::make_shared<bool>(false);
    // Goes from the panel's space through world space into the node's, so the hole lands on the
    // button even when the node is scaled.
    const Vec2 at = node->convertToNodeSpace(panel->convertToWorldSpace(button->getPosition()));
    auto* stencil = Sprite::create("grade/fang.png");
    stencil->setPosition(at);
    stencil->setScale(6 * t);
    stencil->runAction(ScaleTo::create(0.5f, t));
    auto* clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(dark);
    node->addChild(clip, 100, "grade_clip");

    auto* circle = Sprite::create("grade/circle3.png");
    circle->setPosition(at);
    circle->setOpacity(0);
    circle->setScale(6 * t);
    circle->runAction(FadeTo::create(0.2f, 150));
    // Runs with the same 0.5 s as the stencil, so ring and hole shrink together. Its end marks the
    // spotlight as grown and tells the caller.
    circle->runAction(Sequence::create({ScaleTo::create(0.5f, t), Call::create([grown, ready] {
                                            *grown = true;
                                            if (ready) ready();
                                        })}));
    // In both forms the child of the node carries the name "grade_cicle"; only the extra holder
    // differs.
    if (ringHolder) {
        auto* ring = Node::create();
        ring->setName("grade_cicle");
        node->addChild(ring, 200);
        ring->addChild(circle, 200);
    } else {
        circle->setName("grade_cicle");
        node->addChild(circle, 200);
    }

    auto* hand = pointingHand();
    hand->setPosition(button->getPosition() + Vec2(30, -30));
    // The hand hangs on the panel, not on the spotlight node, which is why endSpot removes it
    // separately.
    panel->addChild(hand, 100);

    auto* filter = TouchListener::create();
    filter->setSwallowTouches(true);
    // Swallows touches while the hole is closing in. After that, a touch inside the hole turns
    // swallowing off and so goes on to the booster button below; a touch outside it does not. The
    // stencil's box is compared in the clip's space, where the stencil is placed.
    filter->onTouchBegan = [filter, clip, stencil, grown](Touch* touch) {
        if (!*grown) return true;
        if (stencil->getBoundingBox().containsPoint(clip->convertToNodeSpace(touch->getLocation())))
            filter->setSwallowTouches(false);
        return true;
    };
    Input::instance().addTouchListener(filter, dark);
}

// Returns true only when a spotlight was up, which tells the caller to go on to the play button.
// Play and close are enabled again only if the hand was there, so a normal booster press leaves
// them as they are.
bool PreLevelSteps::endSpot(Node* layer, Sprite* panel, Button* play, Button* close) {
    if (panel) {
        if (Node* hand = panel->getChildByName("grade_hand")) {
            hand->removeFromParent();
            if (play) play->setTouchEnabled(true);
            if (close) close->setTouchEnabled(true);
        }
    }
    Node* spot = layer->getChildByName("grade_node");
    if (!spot) return false;
    spot->removeFromParent();
    return true;
}

Button* PreLevelSteps::playTour(Node* layer, Button* playButton, bool fitsNarrow) {
    const float w = Stage::instance().getWinSize().width;
    auto* dark = ColorLayer::create(Color4B(0, 0, 0, 0));
    dark->setName("grade_clip");
    dark->runAction(FadeTo::create(0.2f, 160));
    dark->setScale(2);
    layer->addChild(dark, 100);
    // Swallows touches under the dark layer, leaving the copied play button above it as the way
    // on.
    auto* swallow = TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](Touch*) { return true; };
    Input::instance().addTouchListener(swallow, dark);

    // The real button is hidden and a copy takes its place. The holder repeats the parent's
    // position and the copy the button's own, so it stands on the same spot but at z 110, above
    // the dark layer at 100. playButton must therefore have a parent.
    playButton->setVisible(false);
    auto* holder = Node::create();
    holder->setPosition(playButton->getParent()->getPosition());
    if (fitsNarrow && w < 720) holder->setScale(w / 720);
    layer->addChild(holder, 110);
    auto* play = Button::create("ui/play/btn_play.png", "ui/play/btn_play.png");
    play->setName("gradePlayButton");
    play->setPosition(playButton->getPosition());
    holder->addChild(play, 110);
    auto* hand = pointingHand();
    hand->setPosition(260, 30);
    play->addChild(hand, 120);
    return play;
}

void PreLevelSteps::openShop(int tool, std::function<void(int)> bought, const char* who) {
    auto* shop = PropLayer::create();
    if (!shop) return;
    shop->setTools(tool, std::move(bought));
    // Prefers the map and falls back to the level; with neither, the shop is not shown and the
    // callback is not attached to anything on screen.
    Node* on = LevelScene::myLevelScene ? static_cast<Node*>(LevelScene::myLevelScene)
                                        : static_cast<Node*>(GameScene::myGameScene);
    if (!on) {
        log("%s: no map or level to show the booster shop on", who);
        return;
    }
    on->addChild(shop, 500, PropLayer::kPreLevelTag);
}

bool PreLevelSteps::toolBought(const Row& row, int tool) {
    if (tool < 0 || tool > 2) return false;
    log("buy tool success : %d", tool);
    // Rereads all three counts, but redraws only the number of the booster just bought, which was
    // hidden while its stock was 0.
    for (int i = 0; i < 3; ++i) row.counts[i] = stockOf(i);
    if (row.nums[tool]) {
        row.nums[tool]->setString(format("%d", row.counts[tool]));
        row.nums[tool]->setVisible(true);
    }
    return true;
}

// video must not be null, while play may be.
void PreLevelSteps::hideVideo(Button* video, Button* play) {
    video->setVisible(false);
    video->setTouchEnabled(false);
    // The play button alone stands in the middle.
    if (play) play->setPositionX(0);
}

// False means there is no level to leave, and the caller then closes its own popup.
bool PreLevelSteps::leaveLevel() {
    if (!GameScene::myGameScene) return false;
    JumpScene::leaveUi([] { Stage::instance().replaceScene(LevelScene::createScene()); });
    return true;
}

void PreLevelSteps::startLevel() {
    // The game scene is created inside the callback, when leaveUi runs it, not at the moment of
    // this call.
    JumpScene::leaveUi([] { Stage::instance().replaceScene(GameScene::createScene()); });
}
