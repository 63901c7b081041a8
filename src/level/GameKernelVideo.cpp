// Rewarded videos inside a level: the +1-move bubble offered at 16, 6 and 2
// moves left, and the rewards of the board's own video types (3 one move,
// 5 the continue discount, 6 the two-move continue, 7 the start offer's two
// moves). Every other type belongs to another screen.
#include "board/GameKernel.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/ButtonWiring.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include <vector>

namespace {
// hasVideo finds the bubble still on the board by this name, so a bubble that has been pressed
// must give the name up.
const char* const kBubbleName = "video_free";
} // namespace

// ---- which reward

void GameKernel::videoResult(void*) {
    // The type is read from the SDK wrapper when the result arrives; the argument is ignored. A
    // type without a case here falls through to default and changes nothing.
    VideoType type = SDKUtil::getInstance()->videoType;
    switch (type) {
    case 3:
        videoResultStep1();
        break;
    case 5:
        // A late answer, after the screen has gone, grants nothing.
        if (outScreen == OutScreen::First) videoResultChange();
        else eng::log("video 5: the continue screen has gone; no discount");
        break;
    case 6:
        if (outScreen == OutScreen::SecondChance && !SDKUtil::getInstance()->videoFuhuoUsed) videoFuhuoStep2();
        else eng::log("video 6: the second chance has gone or was used; no moves");
        break;
    // No screen is checked here, because add2WhenIdle decides later whether the level can still
    // take the moves.
    case 7:
        videoTargetStep3();
        break;
    default:
        break;  // another screen's video
    }
}

// ---- the +1-move bubble

bool GameKernel::hasVideo(int available) {
    // The result is true on both paths, so a caller can't tell from it whether a bubble was put
    // up. With no moves left, or any value but 1, the stage counter stays as it is too.
    if (available != 1 || moves <= 0) return true;
    ++videoGiftStage;
    float w = visibleSize.width, h = visibleSize.height;
    // This lookup has to come before the new bubble is named, since both carry the same name. The
    // reference keeps the old node valid until the sequence below removes it, even if a press
    // takes it off the board first.
    eng::RefPtr<eng::Node> earlier = getChildByName(kBubbleName);

    auto* bubble = eng::Layout::create();
    bubble->setContentSize({80, 80});
    bubble->setAnchorPoint({0.5f, 0.5f});
    bubble->setCascadeOpacityEnabled(true);
    bubble->setTouchEnabled(true);
    bubble->setName(kBubbleName);
    bubble->setPosition(w / 2, h / 2);
    addChild(bubble, 21);
    // Without the skeleton the bubble still works as a bare 80 by 80 touch area.
    if (eng::SkeletonNode* look = effectSkeleton("daoju_ad", "animation", false, bubble, {40, 20}, 0, 0))
        look->addAnimation(0, "animation2", true);
    bubble->setScale(0);
    AudioUtils::playSound("music/spin_1.mp3");
    // The old bubble goes only when the new one has arrived, 0.4 + 0.3 + 0.5 = 1.2 s after the
    // start.
    bubble->runAction(eng::Sequence::create({eng::ScaleTo::create(0.4f, 1), eng::Delay::create(0.3f),
                                             eng::MoveTo::create(0.5f, {w / 2 - 130, 920}),
                                             eng::Call::create([earlier] {
                                                 if (earlier) earlier->removeFromParent();
                                             })}));
    ButtonWiring::wire(
        bubble, ButtonWiring::Feedback::ScreenLight,
        [this, bubble] {
            SDKUtil::getInstance()->playVideo(this, nullptr, 3);
            // It goes once its touch has been handled.
            bubble->setName("");
            // Hiding it and turning touch off take effect at once, so the bubble can't be pressed
            // again while its removal waits for the action to run.
            bubble->setVisible(false);
            bubble->setTouchEnabled(false);
            bubble->runAction(eng::RemoveSelf::create());
        },
        [this] { return canTouch; });
    return true;
}

// ---- type 3: one move

void GameKernel::videoResultStep1() {
    float w = visibleSize.width;
    // The sparkle appears where the bubble came to rest, and rewardGift starts its sprite at the
    // same point; the three positions must change together.
    if (eng::ParticleSystem* sparkle = effectParticle("lizi/qiqiu.plist", this, {w / 2 - 130, 920}, 20000))
        sparkle->setCascadeOpacityEnabled(true);
    runLater(0.1f, [this] {
        SDKUtil::getInstance()->addUserEvent("bonus", "video_add_step_1");
        rewardGift(1);
    });
}

// Kind 1 flies a sprite to the top centre and adds one move; kind 2 turns to the booster gems; any
// other kind does nothing.
void GameKernel::rewardGift(int kind) {
    float w = visibleSize.width, h = visibleSize.height;
    if (kind == 1) {
        auto* gift = eng::Sprite::create("game/step_1.png");
        gift->setPosition(w / 2 - 130, 920);
        gift->setScale(0);
        gift->setAnchorPoint({0.5f, 0.35f});
        addChild(gift, 100);
        // The move is counted near the end of the flight, 0.2 + 0.2 + 0.4 + 0.3 + 0.06 = 1.16 s
        // after the start, so until then `moves` still holds the old number. With 6 left, it
        // becomes 7 and setMove(7) follows.
        gift->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.2f, 1), eng::Delay::create(0.2f),
             eng::Spawn::create({eng::ScaleTo::create(0.4f, 0.8f), eng::MoveTo::create(0.4f, {w / 2, h - 376})}),
             eng::Spawn::create({eng::ScaleTo::create(0.3f, 0.5f), eng::FadeOut::create(0.3f)}), eng::Delay::create(0.06f),
             eng::Call::create([this] {
                 ++moves;
                 setMove(moves);
             }),
             eng::RemoveSelf::create()}));
        return;
    }
    if (kind != 2) return;
    // No flow asks for the colour-bomb gift.
    std::vector<eng::RefPtr<BaseBox>> gems = boosterGems();
    eng::RefPtr<BaseBox> gem = pickBoosterGem(gems);
    // Leaving before canTouch is cleared matters: only the comet's callback sets it again, so
    // without a gem the board would stay locked.
    if (!gem) return;
    // Input is closed for the 0.35 s before the launch as well, not just during the flight.
    canTouch = false;
    runLater(0.35f, [this, gem, w] {
        launchBoosterComet({{w / 2, 1080}, 20, 0, 0.4f, false}, gem, 4, [this] { canTouch = true; });
    });
}

// ---- type 5: the continue discount

void GameKernel::videoResultChange() {
    // The discount is set before the screen is searched, so it holds even when the layer or its
    // button isn't found and only the visuals are skipped.
    continueDiscount = true;
    AudioUtils::playSound("music/get_coin.mp3");
    SDKUtil::getInstance()->addUserEvent("bonus", "video_result_change");
    eng::Node* screen = getChildByName("fuhuo_layer");
    eng::Button* coins = screen ? eng::LayoutLoader::seek<eng::Button>(screen, "Button_1") : nullptr;
    if (!coins) return;
    std::string image = priceImage(continuesBought, true);
    coins->loadTextures(image, image);
    auto* light = eng::Sprite::create("ui/win/winbgguang.png");
    light->setPosition(100, 40);
    light->setBlendFunc(eng::BlendFunc::additive());
    coins->addChild(light, 200);
    // The three parts of the spawn end together at 0.8 s: 0.3 + 0.5 for the scale, 0.3 + 0.5 for
    // the fade and 0.8 for the full turn. Change one and the light may be removed late or linger
    // unseen.
    light->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::Sequence::create({eng::ScaleTo::create(0.3f, 1.5f), eng::ScaleTo::create(0.5f, 0)}),
                             eng::Sequence::create({eng::Delay::create(0.3f), eng::FadeOut::create(0.5f)}),
                             eng::RotateBy::create(0.8f, 360)}),
         eng::RemoveSelf::create()}));
    coins->runAction(eng::Sequence::create(
        {eng::Delay::create(0.6f), eng::ScaleTo::create(0.2f, 1.3f), eng::ScaleTo::create(0.2f, 1)}));
}

// ---- type 6: two moves on the second chance

void GameKernel::videoFuhuoStep2() {
    // The flag goes up before the screen starts to close, so a second type 6 result arriving
    // meanwhile is turned away in videoResult. The moves themselves wait for the callback of
    // closeOutScreen.
    SDKUtil::getInstance()->videoFuhuoUsed = true;
    closeOutScreen(0.2f, [this] {
        raiseCoinBar(false);
        add2Step();
    });
    SDKUtil::getInstance()->addUserEvent("bonus", "video_fuhuo_step_2");
}

// ---- type 7: the start offer's two moves

void GameKernel::videoTargetStep3() {
    SDKUtil::getInstance()->addUserEvent("bonus", "video_target_step_2");
    // The state of the board is judged after these 2 s, not when the video ends.
    runLater(2.0f, [this] { add2WhenIdle(); });
}

void GameKernel::add2WhenIdle() {
    // The two moves land on an idle board only: in the middle of a turn they
    // wait until the board takes input again, and a level that has ended by
    // then gets none.
    auto ended = [this] { return gameOver || harvesting || levelLost; };
    // Input is closed before the moves are added, so no turn can start in between.
    auto land = [this] {
        canTouch = false;
        add2Step();
    };
    if (ended()) {
        eng::log("video 7: level %d has ended; its two moves are dropped", level);
        return;
    }
    if (canTouch) {
        land();
        return;
    }
    // The flag stays up exactly as long as the scheduled check below; both of its exits lower it.
    add2Held = true;
    // An interval of 0 runs the check every frame. The two lambdas are copied into it because the
    // locals are gone once this method returns.
    schedule(
        [this, ended, land](float) {
            // The end of the level is tested before canTouch, so a level that has ended gets no
            // moves even if input is open.
            if (ended()) {
                unschedule("add2Held");
                add2Held = false;
                eng::log("video 7: level %d has ended; its two moves are dropped", level);
                return;
            }
            if (!canTouch) return;
            // The check is taken off before the moves land, so they are granted once.
            unschedule("add2Held");
            add2Held = false;
            land();
        },
        0, "add2Held");
}
