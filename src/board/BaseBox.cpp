/*
 * Draws and animates one board piece. init() settles what the piece is, drawing type and level by
 * weight for a random one, and initLook() then makes the sprite. Later changes of type, sugar or
 * level go through showImage(), which keeps imageName in step for the glow clip. Scaling is split
 * over two nodes: click(), move() and willBomb() act on the piece itself, jump(), daiji() and
 * setLevel() on the sprite inside it. A special hides the sprite and shows a skeleton instead.
 * fallPath must be filled before move(), which consumes it.
 */
#include "board/BaseBox.h"
#include "board/FillRules.h"
#include "board/GameKernel.h"
#include "core/AudioUtils.h"
#include "core/SpinAnimation.h"
#include "engine/SkeletonNode.h"
#include "engine/Stage.h"
#include "engine/Actions.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include <algorithm>
#include <cstdio>

namespace {
std::string boxImage(int type) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "box/box%d.png", type);
    return buf;
}
// Type and level stand side by side without a separator: type 10 at level 3 gives box/box103.png.
std::string levelledImage(int type, int level) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "box/box%d%d.png", type, level);
    return buf;
}
std::string sugarImage(int type) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "box/sugar_%d.png", type);
    return buf;
}
} // namespace

BaseBox* BaseBox::create(int type, int col, int row) { return eng::makeRef<BaseBox>(type, col, row); }

BaseBox* BaseBox::create(BaseBox*) { return nullptr; }

// random_ has to be set before init(), which reads it to decide whether to draw type and level;
// the type 0 passed here is replaced by that draw. A failed init() releases the reference from
// new. A finished piece is autoreleased, so whoever keeps it must retain it or add it to a parent.
BaseBox* BaseBox::createRandomBox(int col, int row) {
    auto* b = new BaseBox(0, col, row);
    b->random_ = true;
    if (!b->init()) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool BaseBox::init() {
    if (!eng::Node::init()) return false;
    // move() fades this node, and the fade reaches the sprite only through cascading opacity.
    setCascadeOpacityEnabled(true);
    if (random_) {
        FillRules::Draw d = FillRules::drawRandom(GameKernel::ProbType);
        type = d.type;
        level = d.level;
    }
    // Comes after the draw, because the image name is built from type and level.
    initLook();
    return true;
}

void BaseBox::initLook() {
    sprite = eng::Sprite::create();
    addChild(sprite);
    // The foot of the image stays put while the piece squashes.
    placeSprite({0.5f, 0.f}, {0, -43}, 0.95f);
    // A level 0 piece of type 10 takes the plain name, box/box10.png.
    showImage(type >= 10 && level >= 1 ? levelledImage(type, level) : boxImage(type));
}

void BaseBox::placeSprite(const eng::Vec2& anchor, const eng::Vec2& pos, float scale) {
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(pos);
    sprite->setScale(scale);
}

void BaseBox::showImage(const std::string& image) {
    imageName = image;
    if (sprite) sprite->setImage(image);
}

// The rect is in the parent's coordinates and ignores scaling: a piece at (100, 200) covers x 61
// to 139 and y 161 to 239.
eng::Rect BaseBox::getBoxRect() {
    const eng::Vec2& p = getPosition();
    return {p.x - 39, p.y - 39, 78, 78};
}

void BaseBox::setLevel() {
    if (type < 10 || !sprite) return;
    showImage(levelledImage(type, level));
    sprite->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.15f, 0.9f),
                                             eng::ScaleTo::create(0.2f, 0.9f, 1.15f),
                                             eng::ScaleTo::create(0.2f, 0.98f)}));
}

void BaseBox::click() {
    runAction(eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.1f), eng::ScaleTo::create(0.1f, 1.f)}));
}

void BaseBox::setSpecial(int s) {
    if (sprite) sprite->removeAllChildren();
    // A piece shows one special at a time.
    removeChildByName("special");
    // The scheduled callback holds plain pointers to the skeleton and sparks just removed, so it
    // must not run again.
    unschedule("special_sparks");
    special = s;
    if (s == 0) return;
    // The sugar look has to go while type still holds the colour, since the image name is built
    // from it and the next step sets it to -1.
    if (sugared) {
        showImage(boxImage(type));
        sugared = false;
    }
    type = -1;
    // showSpecialLook() indexes its table with special - 1, so only 1 to 4 may reach it.
    if (s < 1 || s > 4) return;
    if (sprite) sprite->setVisible(false);
    showSpecialLook();
}

void BaseBox::setType(int t) {
    // Type -1 marks a special, and a new colour must not overwrite that mark.
    if (type == -1) return;
    type = t;
    showImage(sugared ? sugarImage(type) : boxImage(type));
}

void BaseBox::setSugar(bool) {
    if (type < 0 || type > 8) return;
    sugared = true;
    showImage(sugarImage(type));
}

// Turns the cell steps into one action sequence, merging neighbouring straight steps into a single
// run. b is the time of the next straight step and shrinks by a quarter after each: three of them
// take 0.12 + 0.09 + 0.0675 = 0.2775 s for 234 points. The result counts waits and steps, but not
// the 0.2 s bounce at the end.
float BaseBox::move() {
    if (fallPath.empty()) return 0;
    std::vector<eng::FiniteTimeAction*> steps;
    float b = 0.12f, delay = 0, total = 0;
    float runTime = 0;
    eng::Vec2 runMove;
    // Must run before any slide or gap step is added, or the pending straight part would play
    // after it. Without a pending run it adds nothing.
    auto closeRun = [&](float fade) {
        if (runTime <= 0) return;
        steps.push_back(eng::Spawn::create(
            {eng::MoveBy::create(runTime, runMove),
             eng::Sequence::create({eng::FadeIn::create(fade),
                                    eng::ScaleTo::create(std::max(0.f, runTime - fade), 1.f)})}));
        runTime = 0;
        runMove = {};
    };
    for (const eng::Vec2& s : fallPath) {
        int dx = int(s.x), dy = int(s.y);
        // Waits are summed into one delay ahead of the whole sequence, 0.096 s each while b is
        // still 0.12.
        if (dx == 0 && dy == 0) {  // a wait before the piece starts
            delay += 0.8f * b;
            total += 0.8f * b;
        } else if (dx == 0 && dy == -1) {  // straight down: the run speeds up
            runTime += b;
            runMove += {0, -78};
            total += b;
            b *= 0.75f;
        } else if ((dx == 1 || dx == -1) && dy == -1) {  // a slide from an upper corner
            closeRun(0.08f);
            steps.push_back(eng::MoveBy::create(0.12f, {78.f * dx, -78}));
            total += 0.12f;
            b = 0.12f;
        } else {  // through a gap or a portal: out, across, in
            closeRun(0.08f);
            // The middle move takes no time and happens while the piece is faded out. It adds 2 to
            // dy because the moves around it each go down one cell: for dy = -3 the parts are -78,
            // -78 and -78, together -234.
            steps.push_back(eng::Sequence::create(
                {eng::Spawn::create({eng::FadeOut::create(0.1f), eng::MoveBy::create(0.1f, {0, -78})}),
                 eng::MoveBy::create(0, {78.f * dx, 78.f * (dy + 2)}),
                 eng::Spawn::create({eng::FadeIn::create(0.1f), eng::MoveBy::create(0.1f, {0, -78})})}));
            total += 0.2f;
            b = 0.1f;
        }
    }
    // A path that ends with straight steps still has its run pending here.
    closeRun(0.04f);
    fallPath.clear();
    // Being the last step, the sound falls between the landing and the bounce. It also keeps the
    // sequence from being empty when the path holds only waits.
    steps.push_back(eng::Call::create([] { playFallSound(); }));
    runAction(eng::Sequence::create(
        {eng::Delay::create(delay), eng::easeIn(eng::Sequence::create(steps), 1.25f),
         eng::easeOut(eng::MoveBy::create(0.1f, {0, 10}), 1.2f),
         eng::easeIn(eng::MoveBy::create(0.1f, {0, -10}), 1.2f)}));
    return total;
}

// Squashes the sprite, not the node, so it does not compete with the scaling that click() and
// move() do on the node.
void BaseBox::jump() {
    if (!sprite) return;
    sprite->runAction(eng::Sequence::create({eng::ScaleTo::create(0.15f, 1.2f, 0.8f),
                                             eng::ScaleTo::create(0.15f, 0.9f, 1.1f),
                                             eng::ScaleTo::create(0.1f, 0.98f)}));
}

void BaseBox::initClip() {
    // An existing clip is kept, so repeated calls do not stack overlays; without an image name
    // there is no shape to cut with.
    if (glowClip || imageName.empty()) return;
    auto* shape = eng::Sprite::create(imageName);
    shape->setScale(0.9f);
    glowClip = eng::ClippingNode::create(shape);
    glowClip->setAlphaThreshold(0.5f);
    glowClip->setInverted(false);
    addChild(glowClip);
    auto* glow = eng::Sprite::create("grade/guang_4.png");
    // Additive blending weighted by alpha: the glow only brightens, and at opacity 0 it adds
    // nothing.
    glow->setBlendFunc({eng::BlendFactor::SrcAlpha, eng::BlendFactor::One});
    glow->setOpacity(0);
    glowClip->addChild(glow, 1, "guang");
}

void BaseBox::light() {
    initClip();
    if (!glowClip) return;
    if (auto* glow = glowClip->getChildByName("guang"))
        glow->runAction(eng::Sequence::create(
            {eng::FadeTo::create(0.1f, 150), eng::Delay::create(0.2f), eng::FadeTo::create(0.1f, 0)}));
}

void BaseBox::dark() {
    if (!glowClip) return;
    if (auto* glow = glowClip->getChildByName("guang")) glow->runAction(eng::FadeTo::create(0.1f, 0));
}

// Detaches the clip from glowClip before animating, so a later light() builds a fresh one while
// this one finishes and removes itself after 1.2 s. The callback therefore captures the local
// pointer, the member being null by then.
void BaseBox::guangxiao() {
    initClip();
    if (!glowClip) return;
    eng::ClippingNode* clip = glowClip;
    glowClip = nullptr;
    if (auto* glow = clip->getChildByName("guang"))
        glow->runAction(eng::Sequence::create({eng::FadeTo::create(0.3f, 130), eng::Delay::create(0.6f),
                                               eng::FadeTo::create(0.3f, 0),
                                               eng::Call::create([clip] { clip->removeFromParent(); })}));
}

// Uses a clip of its own and leaves glowClip alone. The strip crosses from -100 to 100 in 0.5 s,
// and the clip goes 1.5 s later.
void BaseBox::guangxiao2() {
    auto* shape = eng::Sprite::create("box/box_cai.png");
    shape->setScale(1.08f);
    auto* clip = eng::ClippingNode::create(shape);
    clip->setAlphaThreshold(0.5f);
    addChild(clip, 2);
    auto* strip = eng::Sprite::create("grade/guang_4.png");
    strip->setBlendFunc({eng::BlendFactor::SrcAlpha, eng::BlendFactor::One});
    strip->setPosition(-100, 0);
    clip->addChild(strip);
    strip->runAction(eng::Sequence::create({eng::MoveTo::create(0.5f, {100, 0}), eng::Delay::create(1.5f),
                                            eng::Call::create([clip] { clip->removeFromParent(); })}));
}

void BaseBox::hudiefei() {
    auto* p = eng::ParticleSystem::create("lizi/hudiefei.plist");
    p->setAutoRemoveOnFinish(true);
    addChild(p, 20);
}

// One pulse lasts 1.1 s and repeats until the node's actions are stopped. It scales the whole
// node, so a special's skeleton pulses too.
void BaseBox::willBomb() {
    runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::ScaleTo::create(0.2f, 1.2f), eng::ScaleTo::create(0.2f, 1.05f), eng::ScaleTo::create(0.3f, 1.2f),
         eng::ScaleTo::create(0.2f, 1.05f), eng::Delay::create(0.2f)})));
}

void BaseBox::daiji() {
    if (!sprite) return;
    sprite->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.8f, 1.2f),
                                             eng::ScaleTo::create(0.2f, 1.2f, 0.8f),
                                             eng::ScaleTo::create(0.2f, 0.98f)}));
}

int BaseBox::getRandomType() {
    int weights[10], lv = 1;
    FillRules::readWeights(GameKernel::ProbType, weights, lv);
    int total = 0;
    for (int i = 0; i < 8; ++i) total += weights[i];
    // Returns before the draw, as a modulo by zero would be undefined.
    if (total <= 0) return 1;
    int r = eng::rand() % total, sum = 0;
    for (int i = 0; i < 8; ++i) {
        // The first running sum above r wins. With weights 2, 3, 5 and the rest 0, r = 4 passes
        // the sum 2 and stops at 5, giving type 2; a weight of 0 is never picked.
        sum += weights[i];
        if (r < sum) {
            type = i + 1;
            break;
        }
    }
    return type;
}

void BaseBox::showSpecialLook() {
    struct Look {
        const char* skeleton;
        float scale, rotation;
    };
    static const Look looks[4] = {{"hengshuxiao", 0.96f, 0}, {"hengshuxiao", 0.96f, -90}, {"boom", 0.88f, 0},
                                  {"color", 1.f, 0}};
    // Both beams share one skeleton; the column beam is the row beam turned by 90 degrees.
    const Look& look = looks[special - 1];
    eng::SkeletonData* data = SpinAnimation::getInstance()->getSkeletonData(look.skeleton);
    eng::SkeletonNode* node = data ? eng::SkeletonNode::create(data) : nullptr;
    if (!node) return;
    node->setScale(look.scale);
    node->setRotation(look.rotation);
    addChild(node, (sprite ? sprite->getLocalZOrder() : 0) + 21, "special");
    node->setAnimation(0, "animation", true);
    if (special != 3) return;
    // The bomb's fuse burns where the skeleton's "lizi" bone is.
    auto* sparks = eng::ParticleSystem::create("ani/boom_zhadan/huohua_1.plist");
    sparks->setScale(0.5f);
    node->addChild(sparks, 20, "sparks");
    auto follow = [node, sparks](float) { sparks->setPosition(node->getBonePosition("lizi") + eng::Vec2(-5, 3)); };
    // Places the sparks at once, so they do not start at the skeleton's origin before the first
    // tick.
    follow(0);
    schedule(follow, 0.01f, "special_sparks");
}

// isBuzy acts as a gate: pieces landing within 0.1 s of a played sound stay silent, so a whole row
// landing together is heard once.
void BaseBox::playFallSound() {
    if (AudioUtils::isBuzy) return;
    AudioUtils::isBuzy = true;
    AudioUtils::playSound("music/voice_fall.mp3");
    // Released on the engine clock, not by an action on the running scene, so a
    // change of scene within the 0.1 s cannot leave every later fall silent.
    eng::Stage::instance().getScheduler().scheduleOnce(
        &AudioUtils::isBuzy, "fall_sound", [](float) { AudioUtils::isBuzy = false; }, 0.1f);
}
