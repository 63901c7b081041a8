// The goal intro at the start of a moves level: the screen dims, a card and the
// guide character show the goals large with their counts, and the icons then
// jump up into their boxes on the goal panel, which pop in. From "maxlevel" 37
// the card also offers two more moves for a video. The banner of the
// play-against-the-computer mode lives here too; no flow starts that mode.
#include "board/GameKernel.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/ButtonWiring.h"
#include "core/MyUtils.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/TouchListener.h"
#include "engine/ui/Button.h"
#include "meta/LevelScene.h"
#include <algorithm>

namespace {
const char* const kFont = "fonts/PoetsenOne-Regular.ttf";

// The large icons' x offsets from the centre, by the number of goals.
float introOffset(int count, int i) {
    // The offsets are symmetric about the centre. Three goals stand at -120, 0 and 120; four at
    // -180, -60, 60 and 180. One goal, or none, falls to the default and stays in the middle.
    switch (count) {
    case 2: return -70.f + 140.f * float(i);
    case 3: return -120.f + 120.f * float(i);
    case 4: return -180.f + 120.f * float(i);
    default: return 0;
    }
}
} // namespace

// Every condition must hold, and the saved level and the chosen boosters are tested before the SDK
// is asked for a video. A store without "maxlevel" reads as 1, so a new player gets the plain
// intro.
bool GameKernel::startOfferShown() const {
    if (eng::Store::instance().getInt("maxlevel", 1) < 37) return false;
    if (LevelScene::freeBoots != 0) return false;
    for (bool chosen : LevelScene::g_bringBoots)
        if (chosen) return false;
    return SDKUtil::getInstance()->hasVideo();
}

// Builds the intro hidden or flat and leaves the rest to timed actions. Both branches end in
// targetJump(): the plain intro gets there by a timer at 2.6 s, the offer through takeStartOffer()
// or dismissStartOffer().
void GameKernel::showTarget(float) {
    if (mode != 1) return;
    float w = visibleSize.width, h = visibleSize.height;
    eng::Vec2 centre(w / 2, h / 2);

    auto* backdrop = eng::Sprite::create("game/bluebg.png");
    backdrop->setName("target_bg");
    backdrop->setPosition(centre);
    // The scale never drops below 2 and grows with screens wider than 720: a width of 1080 gives
    // 3.
    backdrop->setScale(w > 720 ? 2 * w / 720 : 2);
    backdrop->setOpacity(0);
    addChild(backdrop, 7);
    backdrop->runAction(eng::Sequence::create({eng::Delay::create(0.2f), eng::FadeTo::create(0.2f, 250)}));
    // This reference also marks the intro as open: closeIntroBackdrop() clears it, and the offer
    // adds its touch listener only while it is set.
    introBackdrop = backdrop;

    introCaptain = skeletonFromCache("haidaochuanzhang");
    introCard = skeletonFromCache("target_exp");
    // Either skeleton may be missing from the cache. The intro then runs without it, which is why
    // later uses test the pointer again.
    for (eng::SkeletonNode* s : {introCaptain, introCard}) {
        if (!s) continue;
        s->setPosition(centre);
        s->setScale(boardScale);
        s->setVisible(false);
        addChild(s, 51);
    }
    if (introCard) introCard->setCascadeOpacityEnabled(true);
    runLater(0.1f, [this] {
        if (introCard) {
            introCard->setVisible(true);
            introCard->setAnimation(0, "animation1", false);
        }
        if (introCaptain) {
            introCaptain->setVisible(true);
            introCaptain->setAnimation(0, "pingchang1", false);
        }
    });

    if (startOfferShown()) {
        showStartOffer();
    } else {
        runLater(1.3f, [] { AudioUtils::playSound("music/target_1.mp3"); });
        runLater(2.6f, [this] {
            closeIntroBackdrop(0);
            AudioUtils::playSound("music/target_2.mp3");
            targetJump();
        });
    }

    // The same clamp as in targetJump(), so both loops cover the same slots and never go past
    // four.
    int count = std::clamp(targetCount, 0, 4);
    for (int i = 0; i < count; ++i) {
        // The counters keep what the goal panel set 0.5 s ago: nothing is
        // collected before play begins, and writing them again could only undo a count.
        std::string image = MyUtils::getNameByTarget(targets[i].code);
        // An icon that is missing or has no size leaves introIcons[i] unset, and targetJump() then
        // uses a timer for that goal. The size test also keeps the divisions below from dividing
        // by zero.
        eng::Sprite* icon = image.empty() ? nullptr : eng::Sprite::create(image);
        eng::Size size = icon ? icon->getContentSize() : eng::Size();
        if (!icon || size.width <= 0 || size.height <= 0) {
            // Its box still pops in when the others jump.
            eng::log("goal intro: goal %d (code %d) has no icon to show", i + 1, targets[i].code);
            continue;
        }
        // Makes the icon 66 wide before the board scale. The height is capped at 80 separately:
        // for a 100 x 200 image a is 0.66, but the vertical scale becomes 80 / 200 = 0.4, so a
        // tall icon is squeezed rather than narrowed.
        float a = 66 / size.width;
        eng::Vec2 at(w / 2 + introOffset(count, i), h / 2 + 15);
        icon->setName(eng::format("intro_icon_%d", i));
        icon->setPosition(at);
        // Starts with no height, so the icon unfolds vertically when its delay ends.
        icon->setScale(a * boardScale, 0);
        addChild(icon, 100);
        icon->runAction(eng::Sequence::create(
            {eng::Delay::create(1.3f),
             eng::ScaleTo::create(0.2f, a * boardScale, std::min(a, 80 / size.height) * boardScale)}));
        introIcons[i] = icon;

        eng::Label* label = eng::Label::createWithTTF(eng::format("x%d", targets[i].num), kFont, 30);
        label->setTextColor({112, 58, 20, 255});
        label->setPosition(at - eng::Vec2(0, 50));
        label->setScale(a * boardScale, 0);
        addChild(label, 100);
        label->runAction(eng::Sequence::create({eng::Delay::create(1.4f), eng::ScaleTo::create(0.1f, boardScale)}));
        introLabels[i] = label;
    }
}

// Three things can end the offer: the button, a touch elsewhere once the listener exists, and the
// 5.6 s timer. Whichever comes first sets startOfferDecided, and the others then return without
// effect.
void GameKernel::showStartOffer() {
    // The offer stands on the card; without a card it stands where the card would.
    eng::Node* host = introCard ? static_cast<eng::Node*>(introCard) : this;
    float cw = introCard ? introCard->getContentSize().width : 0;
    // On the card the origin is in the card's own coordinates, the middle of its bottom edge; on
    // the board it is the centre of the screen. The z base changes with it, because on the board
    // the offer must stand above the backdrop at 7.
    eng::Vec2 origin = introCard ? eng::Vec2(cw / 2, 0) : eng::Vec2(visibleSize.width / 2, visibleSize.height / 2);
    int z = introCard ? 0 : 51;

    auto* picture = eng::Sprite::create("game/target_add3.png");
    picture->setPosition(origin + eng::Vec2(0, -230));
    picture->setScale(0);
    host->addChild(picture, z + 1);
    auto* light = eng::Sprite::create("game/target_light.png");
    eng::Size ps = picture->getContentSize();
    light->setPosition(ps.width / 2, ps.height / 2);
    // As a child of the picture the light scales with it, and the negative order draws it behind.
    picture->addChild(light, -1);
    light->runAction(eng::RepeatForever::create(eng::RotateBy::create(3, 360)));
    offerPicture = picture;

    auto* watch = eng::Button::create("game/target_watch.png", "game/target_watch.png");
    watch->setName("target_watch");
    watch->setPosition(origin + eng::Vec2(0, -400));
    watch->setScale(0);
    host->addChild(watch, z + 20);
    ButtonWiring::wire(watch, ButtonWiring::Feedback::Screen, [this] { takeStartOffer(); });
    offerButton = watch;

    // The listener is added after 1.8 + 0.2 + 0.6 = 2.6 s, so an early tap cannot dismiss an offer
    // that has barely appeared.
    picture->runAction(eng::Sequence::create(
        {eng::Delay::create(1.8f), eng::ScaleTo::create(0.2f, 1), eng::Delay::create(0.6f), eng::Call::create([this] {
             // From now on a touch anywhere dismisses the offer, and every touch
             // is swallowed until the backdrop has gone.
             if (startOfferDecided || !introBackdrop) return;
             auto* listener = eng::TouchListener::create();
             listener->setSwallowTouches(true);
             listener->onTouchBegan = [this](eng::Touch*) {
                 dismissStartOffer();
                 return true;
             };
             // Tied to the backdrop node, so the listener's life follows the backdrop's and not
             // the offer's.
             eng::Input::instance().addTouchListener(listener, introBackdrop.get());
         })}));
    watch->runAction(eng::Sequence::create({eng::Delay::create(1.9f), eng::ScaleTo::create(0.2f, 1)}));
    // The timer runs on the board: the button's press feedback stops the button's own actions.
    runLater(5.6f, [this] { dismissStartOffer(); });
}

// The shared end of both outcomes. The flag is set first, because the timer on the board is not
// cancelled and will still call dismissStartOffer() later.
void GameKernel::endStartOffer() {
    startOfferDecided = true;
    if (offerButton) {
        if (auto* watch = dynamic_cast<eng::Widget*>(offerButton.get())) watch->setTouchEnabled(false);
        offerButton->stopAllActions();
        offerButton->runAction(eng::ScaleTo::create(0.2f, 0));
    }
    if (offerPicture) {
        // Stopping the sequence also drops its pending call: if the button is taken at 2.2 s, the
        // touch listener is never added. It also keeps a delayed pop-in from scaling the picture
        // up again.
        offerPicture->stopAllActions();
        offerPicture->runAction(eng::Sequence::create({eng::Delay::create(0.1f), eng::ScaleTo::create(0.2f, 0)}));
    }
}

// Unlike a dismissal, this fades the backdrop without a wait and does not play the "target_2"
// sound.
void GameKernel::takeStartOffer() {
    if (startOfferDecided) return;
    SDKUtil::getInstance()->playVideo(this, nullptr, 7);
    endStartOffer();
    closeIntroBackdrop(0);
    targetJump();
}

void GameKernel::dismissStartOffer() {
    if (startOfferDecided) return;
    endStartOffer();
    closeIntroBackdrop(0.2f);
    AudioUtils::playSound("music/target_2.mp3");
    targetJump();
}

void GameKernel::closeIntroBackdrop(float wait) {
    // The local reference keeps the node usable after the member is cleared. Clearing it at once
    // makes a second call do nothing, while the node itself stays for the wait plus the 0.2 s
    // fade.
    eng::RefPtr<eng::Node> backdrop = introBackdrop;
    introBackdrop.reset();
    if (!backdrop) return;
    backdrop->runAction(eng::Sequence::create({eng::Delay::create(wait), eng::FadeOut::create(0.2f), eng::RemoveSelf::create()}));
}

void GameKernel::targetJump() {
    // The card and the captain play out at 1.6 times speed and then leave.
    auto playOut = [](eng::SkeletonNode*& s, const char* animation) {
        // The parameter is a reference to the board's own field, so the address kept in slot stays
        // valid after this function returns. A copy of the pointer would leave the delayed call
        // writing to a dead local.
        if (!s) return;
        s->setTimeScale(1.6f);
        s->setAnimation(0, animation, false);
        // Falls back to 1 s when the data or the animation is missing. The wait is divided by the
        // time scale: an animation of 3.2 s leaves after 2 s.
        float length = s->getData() ? s->getData()->getAnimationLength(animation).value_or(1) : 1;
        eng::SkeletonNode** slot = &s;
        // The field is cleared before the node removes itself, so the board does not keep a
        // pointer to a removed skeleton.
        s->runAction(eng::Sequence::create({eng::Delay::create(length / 1.6f), eng::Call::create([slot] {
                                                *slot = nullptr;
                                            }),
                                            eng::RemoveSelf::create()}));
    };
    playOut(introCard, "animation2");
    playOut(introCaptain, "pingchang2");

    int count = std::clamp(targetCount, 0, 4);
    for (int i = 0; i < count; ++i) {
        eng::Sprite* box = goalBoxes[i];
        if (!box) continue;
        eng::Sprite* icon = introIcons[i];
        // The timer matches the jump below: goal index 2 lands after 0.2 + 0.6 = 0.8 s on either
        // path.
        if (!icon) {
            // No icon to jump: the box pops in when the icon would have landed.
            runLater(0.1f * float(i) + 0.6f, [this, i] { goalLanded(i); });
            continue;
        }
        icon->stopAllActions();
        icon->runAction(eng::Sequence::create(
            {eng::Delay::create(0.1f * float(i)), eng::Call::create([this, i] {
                 if (eng::Label* label = introLabels[i]) {
                     // Cleared before the label's removal is started, so the field never outlives
                     // the node.
                     introLabels[i] = nullptr;
                     label->runAction(eng::Sequence::create({eng::ScaleTo::create(0.1f, 1, 0), eng::RemoveSelf::create()}));
                 }
             }),
             eng::easeIn(eng::JumpTo::create(0.6f, box->getPosition(), 200, 1), 1.5f),
             eng::Call::create([this, i] { goalLanded(i); })}));
    }
}

// Swaps the large icon for the one on the goal panel. The large icon is only hidden, not removed,
// and its field stays set.
void GameKernel::goalLanded(int i) {
    if (eng::Sprite* icon = introIcons[i]) {
        icon->setLocalZOrder(16);
        icon->setVisible(false);
    }
    if (goalIcons[i]) goalIcons[i]->setVisible(true);
    eng::Sprite* box = goalBoxes[i];
    if (!box) return;
    box->setVisible(true);
    // The box drops by 80 and the move brings it back by 80, so it ends where the icon's jump was
    // aimed. A box at y 1000 starts from 920 and returns to 1000.
    box->setPosition(box->getPosition() - eng::Vec2(0, 80));
    box->runAction(eng::backOut(eng::Spawn::create({eng::MoveBy::create(0.2f, {0, 80}), eng::ScaleTo::create(0.2f, 1)})));
}

// Not reached: no flow plays a level against the computer.
void GameKernel::showPkTarget(float) {
    // The whole timeline hangs on the "vs2" picture: it reaches the centre at 0.8 s, rests until
    // 2.1 s, when the dark layer starts to fade, and is off the right side at 2.4 s.
    if (mode != 2) return;
    float w = visibleSize.width, h = visibleSize.height;
    auto* dark = eng::ColorLayer::create({0, 0, 0, 0});
    addChild(dark, 50);
    dark->runAction(eng::FadeTo::create(0.2f, 150));
    eng::Armature* pk = eng::Armature::create("PK");
    pk->setPosition(w / 2, h / 2);
    pk->setScale(2.5f);
    addChild(pk, 51);
    pk->playByIndex(0);
    auto* vs = eng::Sprite::create("game/vs2.png");
    vs->setPosition(-w / 2, h / 2);
    addChild(vs, 52);
    // The calls run on another node's sequence, so these references keep the layer and the
    // armature alive until their turn comes.
    eng::RefPtr<eng::Node> keepDark = dark, keepPk = pk;
    vs->runAction(eng::Sequence::create(
        {eng::Delay::create(0.3f), eng::easeIn(eng::MoveTo::create(0.5f, {w / 2, h / 2}), 2), eng::Delay::create(1.3f),
         eng::Call::create([keepDark] {
             AudioUtils::playSound("music/tuzi_tiao.mp3");
             keepDark->runAction(eng::Sequence::create({eng::FadeOut::create(0.2f), eng::RemoveSelf::create()}));
         }),
         eng::easeIn(eng::MoveTo::create(0.3f, {1.5f * w, h / 2}), 2),
         eng::Call::create([keepPk] { keepPk->removeFromParent(); }), eng::RemoveSelf::create()}));
}
