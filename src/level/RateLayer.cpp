/*
 * Asks for a rating of one to five stars and then hands over to the win screen. After a short
 * delay a hand demonstrates the stars by calling setStar in a loop; a touch that begins on a star
 * removes the hand and calls setStar itself, so both write the same rating. Submit reads that
 * rating, chooses between the store page and a thank-you panel, sets how long closing waits, and
 * closes. closed then puts the win screen on the level.
 */
#include "level/RateLayer.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/MyLabel.h"
#include "core/SpinAnimation.h"
#include "engine/Actions.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/Touch.h"
#include "engine/TouchListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "level/GameScene.h"
#include "level/WinLayer.h"

using namespace eng;

namespace {
constexpr const char* kLit = "ui/rate/star.png";
constexpr const char* kUnlit = "ui/rate/starbg.png";
// In the layout's coordinates; each sweep of the demo hand starts here and comes back here.
const Vec2 kHandHome(-180, -200);
} // namespace

RateLayer* RateLayer::create() { return makeRef<RateLayer>(); }

bool RateLayer::init() {
    if (!initPopup("RateLayer", "ui/rate_layer.csb", Entrance::PopIn)) return false;
    // The level is over: a return from the background must not pause it.
    if (GameScene::myGameScene) GameScene::myGameScene->gameState = GameScene::kWon;
    initUi();
    return true;
}

void RateLayer::initUi() {
    Node* layout = getLayout();
    skeleton = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("exp_rate"));
    if (skeleton) {
        skeleton->setName("exp_rate");
        skeleton->setPosition(0, 30);
        layout->addChild(skeleton, -1);
        // The opening plays once with "animation2" queued behind it, and the end of that one
        // starts the alternation below.
        skeleton->setAnimation(0, "animation1", false);
        skeleton->addAnimation(0, "animation2", false);
        // The listener belongs to the skeleton, so the plain pointer it captures is valid whenever
        // it runs.
        SkeletonNode* s = skeleton;
        // After the opening, the two idle animations take turns for good.
        skeleton->setCompleteListener([s](int track, const std::string& animation) {
            log("--index: %d -- animation name: %s", track, animation.c_str());
            if (animation == "animation2") s->setAnimation(0, "animation3", false);
            else if (animation == "animation3") s->setAnimation(0, "animation2", false);
        });
    }
    for (int k = 0; k < kStars; ++k) {
        // Layout names count from 1 and the array from 0. A star that is missing stays null, and
        // the loops over the stars skip it.
        stars[k] = find<ImageView>(format("starbg_%d", k + 1));
        if (!stars[k]) log("RateLayer: the layout has no starbg_%d", k + 1);
    }
    submitButton = onButton("Button_1", [this] { submit(); });
    if (submitButton) {
        // Hidden until a touch has ended; the pulse below already runs meanwhile.
        submitButton->setVisible(false);
        submitButton->runAction(
            RepeatForever::create(Sequence::create({ScaleTo::create(0.8f, 1.06f), ScaleTo::create(0.8f, 1)})));
    }
    demoCount = 0;
    runAction(Sequence::create({Delay::create(kDemoDelay), Call::create([this] { startDemo(); })}));

    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t) {
        touchStars(t->getLocation(), true);
        // Claiming the touch is what brings its moves and its end to the two handlers below.
        return true;
    };
    listener->onTouchMoved = [this](Touch* t) { touchStars(t->getLocation(), false); };
    listener->onTouchEnded = [this](Touch*) {
        if (submitButton && !isClosing()) submitButton->setVisible(true);
    };
    Input::instance().addTouchListener(listener, layout);
}

void RateLayer::setStar(int k) {
    // With k = 2 the images 0, 1 and 2 are lit and 3 and 4 are not; with -1 none is lit.
    rating = k;
    for (int i = 0; i < kStars; ++i)
        if (stars[i]) stars[i]->loadTexture(i <= k ? kLit : kUnlit);
}

void RateLayer::startDemo() {
    // The popup may have begun to close during the delay.
    if (isClosing()) return;
    hand = Sprite::create("ani/hand/hand001.png");
    hand->setName("grade_hand");
    hand->setPosition(kHandHome);
    getLayout()->addChild(hand, 200);
    // The hand sweeps the stars, lighting two, three, four and then five.
    auto step = [this] { return Sequence::create({Delay::create(0.2f), Call::create([this] { setStar(++demoCount % kStars); })}); };
    // Four steps of 0.2 seconds fill the 0.8 seconds of the move. Counting from 0, they call
    // setStar with 1, 2, 3 and 4. Then all stars go dark and the hand glides home for the next
    // pass.
    hand->runAction(RepeatForever::create(Sequence::create({
        Spawn::create({MoveBy::create(0.8f, Vec2(400, 0)), Repeat::create(step(), 4)}),
        Delay::create(0.1f),
        Call::create([this] {
            // Without this the next pass would go on from 4, and its first step, 5 % 5, would
            // light a single star.
            demoCount = 0;
            setStar(-1);
        }),
        MoveTo::create(0.2f, kHandHome),
    })));
}

void RateLayer::removeHand() {
    if (!hand) return;
    // The demo's actions run on the hand, so removing it also stops the setStar calls that would
    // overwrite the player's choice.
    hand->removeFromParent();
    hand = nullptr;
}

void RateLayer::touchStars(const Vec2& world, bool began) {
    if (isClosing()) return;
    // The stars' boxes are compared in the layout's coordinates, not the screen's.
    const Vec2 at = getLayout()->convertToNodeSpace(world);
    for (int k = 0; k < kStars; ++k) {
        if (!stars[k] || !stars[k]->getBoundingBox().containsPoint(at)) continue;
        // A finger on the stars ends the demo.
        if (began) removeHand();
        // Moves come through here too, so dragging across the stars changes the rating. Where
        // boxes overlap, the later star wins, as the loop goes on.
        setStar(k);
    }
}

void RateLayer::submit() {
    if (submitButton) {
        // Disabled at once, so a second press can't submit again while the popup waits to close.
        submitButton->setTouchEnabled(false);
        submitButton->setVisible(false);
    }
    // Ratings are indices, so only 4 means five stars.
    if (rating == kStars - 1) {
        SDKUtil::getInstance()->gotoRate();
        Store::instance().setBool("has_aready_rate", true);
        Store::instance().flush();
        // The delay is set before close is called, and it is longer in the other branch to leave
        // the note on screen.
        closeDelay = 0.1f;
    } else {
        Node* scene = Stage::instance().getRunningScene();
        auto* panel = Sprite::create("grade/grade_bg2.png");
        panel->setName("rate_thanks");
        panel->setPosition(winSize.width / 2, winSize.height / 2);
        panel->setOpacity(0);
        panel->setCascadeColorEnabled(true);
        // Lets the fades of the panel carry its figure and text along.
        panel->setCascadeOpacityEnabled(true);
        const Size size = panel->getContentSize();
        if (auto* role = SkeletonNode::create(SpinAnimation::getInstance()->getSkeletonData("role4_exp"))) {
            role->setPosition(80, 100);
            role->setScale(0.5f);
            role->setAnimation(0, "pingchang_yindao", true);
            panel->addChild(role, 1);
        }
        auto* text = MyLabel::create("Thanks for your rate!");
        text->setPosition(size.width / 2 + 80, size.height / 2 - 10);
        panel->addChild(text, 2);
        panel->runAction(Sequence::create(
            {FadeIn::create(0.3f), Delay::create(0.8f), FadeOut::create(0.2f), RemoveSelf::create()}));
        // The note hangs on the running scene, so it can finish its 1.3 seconds and remove itself
        // although this popup closes.
        if (scene) scene->addChild(panel, 2000);
        closeDelay = 1.2f;
    }
    close();
}

void RateLayer::closed() {
    GameScene* level = GameScene::myGameScene;
    if (!level) return;
    AudioUtils::playWinMusic();
    if (WinLayer* win = WinLayer::create()) {
        // Both arguments are ignored by WinLayer; the call is what starts its sequence.
        win->setData(0, 0);
        level->addChild(win, 100);
    }
}
