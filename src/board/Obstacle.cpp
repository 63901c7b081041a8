/*
 * Draws a blocker and moves it through its levels. init picks a sprite, a skeleton or the car's
 * own skeleton from kind, type and level, and the step methods then change the level and show the
 * matching image or animation. The helpers for skeletons accept null, so a blocker whose skeleton
 * is not in the cache still keeps its level right. For the machines, readying arms the blocker
 * with lasting sparks and an endless pulse, and the next doPopcorn, doBottle or doSugarBottle call
 * removes both and starts the charge again.
 */
#include "board/Obstacle.h"
#include "engine/Format.h"
#include "core/SpinAnimation.h"
#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/ParticleSystem.h"

namespace {
using eng::format;
} // namespace

Obstacle* Obstacle::create(int type, int level) { return create(type, level, 0); }

Obstacle* Obstacle::create(int type, int level, int kind) { return eng::makeRef<Obstacle>(type, level, kind); }

bool Obstacle::init() {
    if (!eng::Node::init()) return false;
    setCascadeOpacityEnabled(true);
    switch (kind) {
    case 0:
        // A type 5 at level 0 takes the sprite branch instead, with the image obstacle_50.png.
        if (type == 5 && level >= 1) {
            skeleton = addSkeleton("obstacle_51", 1, {0, 0});
            playAnimation(skeleton, "animation2", true);
        } else {
            makeSprite(format("box/obstacle_%d%d.png", type, level), {0.5f, 0.f}, {0, -40});
        }
        break;
    case 1:
        if (type == 1) {
            skeleton = addSkeleton("kala", 0, {0, 0});
            if (skeleton) {
                // These blends smooth the changes that collectLuobo makes; going from level 1 it
                // plays kala_2_ani and then kala_2, each faded in over 0.2 seconds.
                skeleton->setMix("kala_1", "kala_2_ani", 0.2f);
                skeleton->setMix("kala_2_ani", "kala_2", 0.2f);
                skeleton->setMix("kala_3_ani", "kala_3", 0.2f);
                skeleton->setMix("kala_3", "kala_1", 0.2f);
            }
            playAnimation(skeleton, format("kala_%d", level), true);
        } else if (type == 2) {
            makeSprite("box/milk.png", {0.5f, 0.f}, {0, -39});
            addParticle("lizi2/beer.plist", {-30, -5}, 20);
        }
        break;
    case 2:
        skeleton = addSkeleton("beike", 3, {0, 0});
        if (skeleton) skeleton->setScale(0.95f);
        // The animation number runs one behind the level, as in doPopcorn: level 3 shows
        // animation2, and level 1 shows animation4, the one that closes the cycle.
        playAnimation(skeleton, level == 1 ? "animation4" : format("animation%d", level - 1), false);
        break;
    case 3: makeSprite(format("box/bottle_%d1.png", type), {0.5f, 0.f}, {0, -40}); break;
    case 4: makeSprite(format("box/obstacle_3%d.png", level), {0.5f, 0.5f}, {0, 0}); break;
    case 5:
        skeleton = addSkeleton("pizza", 0, {0, 0});
        if (skeleton) skeleton->setTimeScale(1.6f);
        playAnimation(skeleton, format("pizza_%d", level), false);
        break;
    case 6: makeSprite(format("box/sugar_bottle_%d.png", level), {0.5f, 0.f}, {0, -45}); break;
    case 7:
        // The car is kept in carSkeleton and leaves skeleton null, so steps that work on skeleton
        // do not touch it.
        carSkeleton = addSkeleton("banbanji", 0, {0, -25});
        if (carSkeleton) carSkeleton->setMix("bang3", "kong", 0.2f);
        playAnimation(carSkeleton, level == 0 ? "kong" : format("bang%d", level), false);
        carHit = false;
        break;
    default: break;  // no look
    }
    return true;
}

void Obstacle::makeSprite(const std::string& image, const eng::Vec2& anchor, const eng::Vec2& pos) {
    sprite = eng::Sprite::create(image);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(pos);
    addChild(sprite);
}

// The position is the centre of the square, so an obstacle at (100, 100) covers 61 to 139 on both
// axes.
eng::Rect Obstacle::getBoxRect() {
    const eng::Vec2& p = getPosition();
    return {p.x - 39, p.y - 39, 78, 78};
}

void Obstacle::click() {
    runAction(eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.1f), eng::ScaleTo::create(0.1f, 1.f)}));
}

// The two stretches take 0.2 seconds each and the last step returns to scale 1, whatever scale the
// node had before.
void Obstacle::squash(eng::Node* node, float sx, float sy, float sx2, float sy2) {
    if (!node) return;
    node->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, sx, sy), eng::ScaleTo::create(0.2f, sx2, sy2),
                                           eng::ScaleTo::create(0.2f, 1.f)}));
}

// Shows the level already stored and does not change it. An obstacle drawn by a skeleton has no
// sprite and only rocks.
void Obstacle::setLevel() {
    if (sprite) sprite->setImage(format("box/obstacle_%d%d.png", type, level));
    runAction(eng::Sequence::create({eng::RotateTo::create(0.15f, 5), eng::RotateTo::create(0.15f, -5),
                                     eng::RotateTo::create(0.15f, 0)}));
}

// A carrot switches between levels 1 and 2 on each call, while other types only squash their
// sprite and keep their level.
void Obstacle::collectLuobo() {
    if (type != 1) {
        if (sprite)
            sprite->runAction(eng::Sequence::create(
                {eng::ScaleTo::create(0.15f, 1.1f, 0.9f), eng::ScaleTo::create(0.15f, 1.f)}));
        return;
    }
    if (level == 1) {
        playAnimation(skeleton, "kala_2_ani", false);
        queueAnimation(skeleton, "kala_2", false);
        level = 2;
    } else {
        playAnimation(skeleton, "kala_3_ani", false);
        // The carrot ends in kala_1, the same pose init gives a carrot at level 1, so the look and
        // the level agree again.
        queueAnimation(skeleton, "kala_1", false);
        level = 1;
    }
}

// The animation is chosen by the level before the step: from 1 it plays animation1 and the level
// becomes 2. An armed machine at 4 plays animation4 and wraps to 1, which is also the animation
// init picks for level 1.
void Obstacle::doPopcorn() {
    int old = level;
    level = old + 1;
    if (skeleton) {
        // The endless pulse from readying also sets the scale and would fight the squash, so it
        // has to stop first.
        skeleton->stopAllActions();
        squash(skeleton, 1.1f, 0.9f, 0.9f, 1.1f);
    }
    removeChildByName("popcorn_lizi");
    playAnimation(skeleton, format("animation%d", old), false);
    if (level >= 4) level = 1;
}

void Obstacle::doBottle() {
    // Levels 1 and 2 go up by one, and anything higher returns to 1, so a bottle armed at 4 starts
    // over.
    level = level > 2 ? 1 : level + 1;
    if (sprite) {
        sprite->setImage(format("box/bottle_%d%d.png", type, level));
        // This ends the pulse of an armed bottle before the squash takes over its scale.
        sprite->stopAllActions();
        squash(sprite, 1.14f, 0.8f, 0.9f, 1.15f);
    }
    removeChildByName("popcorn_lizi");
}

void Obstacle::doSugarBottle() {
    // The same cycle as doBottle, but the image depends on the level alone and not on the type.
    level = level > 2 ? 1 : level + 1;
    if (sprite) {
        sprite->setImage(format("box/sugar_bottle_%d.png", level));
        sprite->stopAllActions();
        squash(sprite, 1.14f, 0.8f, 0.9f, 1.15f);
    }
    removeChildByName("popcorn_lizi");
}

// Adds one level and the armed look. Level 3 becomes 4, the charge at which ThrowRules lets a
// thrower fire; a blocker already at 4 is left alone, so sparks and pulse are not added twice.
void Obstacle::readying() {
    if (level > 3) return;
    ++level;
    // The name keeps the sparks alive after they finish and lets the next charge step find and
    // remove them.
    addParticle("lizi/change.plist", {0, 0}, 20, "popcorn_lizi", 0.6f);
    if (kind == 6 && sprite) sprite->setImage("box/sugar_bottle_4.png");
    if (kind == 3 && sprite) sprite->setImage(format("box/bottle_%d4.png", type));
    // Whichever of the two exists gets the pulse, since a popcorn machine has a skeleton and the
    // bottles have a sprite.
    for (eng::Node* n : {static_cast<eng::Node*>(skeleton), static_cast<eng::Node*>(sprite)}) {
        if (!n) continue;
        n->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.05f, 0.95f), eng::ScaleTo::create(0.2f, 0.98f, 1.02f),
                                   eng::ScaleTo::create(0.2f, 1.f)})));
    }
}

void Obstacle::doGiftBox() {
    int old = level;
    level = old - 1;
    // Going from 3 to 2 shows obstacle_32.png; going from 1 to 0 shows the opened box, whose
    // picture depends on the type.
    if (sprite) sprite->setImage(old == 1 ? format("box/gift_box%d.png", type) : format("box/obstacle_3%d.png", old - 1));
    flashGiftBox();
}

void Obstacle::resetCar() {
    level = 0;
    playAnimation(carSkeleton, "kong", false);
    squash(carSkeleton, 1.1f, 0.85f, 0.9f, 1.1f);
    // The flag makes the next doCar call do nothing but clear it, so a car that was just reset
    // stays at level 0 for that step.
    carHit = true;
}

void Obstacle::doCar() {
    if (carHit) {
        carHit = false;
        return;
    }
    // Charges run 0, 1, 2 and back to 0. The step from 2 plays bang3 once and then settles into
    // kong, the resting animation init uses for level 0.
    int old = level;
    if (old < 2) {
        level = old + 1;
        playAnimation(carSkeleton, format("bang%d", old + 1), false);
    } else {
        level = 0;
        playAnimation(carSkeleton, "bang3", false);
        queueAnimation(carSkeleton, "kong", false);
    }
    carHit = false;
}

// The direction uses the numbering of SpreadRules::Growth, 1 right, 2 left, 3 up and 4 down, so 3
// picks animation_up; other values are ignored.
void Obstacle::extends(int direction) {
    if (kind != 0 || type != 5) return;
    static const char* const names[] = {"animation_right", "animation_left", "animation_up", "animation_down"};
    if (direction < 1 || direction > 4) return;
    playAnimation(skeleton, names[direction - 1], false);
}

void Obstacle::explose() { addParticle("lizi/zhangaiwulizi02.plist", {0, 0}, 0); }

void Obstacle::initAni() {
    if (type != 2) return;
    auto* glint = eng::Sprite::create("box/obstacle_21.png");
    glint->setOpacity(0);
    if (sprite) {
        // Copying the anchor and position lays the glint exactly over the sprite, one layer above
        // it.
        glint->setAnchorPoint(sprite->getAnchorPoint());
        glint->setPosition(sprite->getPosition());
    }
    addChild(glint, 1);
    // One round lasts 7.3 seconds, of which the first 6 are spent invisible.
    glint->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::Delay::create(6.f), eng::FadeTo::create(0.5f, 160), eng::Delay::create(0.3f), eng::FadeTo::create(0.5f, 0)})));
}

// ---- skeletons, particles and flashes

eng::SkeletonNode* Obstacle::addSkeleton(const std::string& name, int z, const eng::Vec2& pos) {
    eng::SkeletonData* data = SpinAnimation::getInstance()->getSkeletonData(name);
    if (!data) return nullptr;
    eng::SkeletonNode* node = eng::SkeletonNode::create(data);
    if (!node) return nullptr;
    node->setPosition(pos);
    addChild(node, z);
    return node;
}

void Obstacle::playAnimation(eng::SkeletonNode* skeleton, const std::string& name, bool loop) {
    if (skeleton) skeleton->setAnimation(0, name, loop);
}

// Shares track 0 with playAnimation, which replaces what is on that track, so a follow-up has to
// be queued after the play call.
void Obstacle::queueAnimation(eng::SkeletonNode* skeleton, const std::string& name, bool loop) {
    if (skeleton) skeleton->addAnimation(0, name, loop, 0);
}
void Obstacle::addParticle(const std::string& file, const eng::Vec2& pos, int z, const std::string& name,
                           float scale) {
    auto* p = eng::ParticleSystem::create(file);
    p->setPosition(pos);
    p->setScale(scale);
    // The sparks of an armed machine last until its next charge step takes them away.
    p->setAutoRemoveOnFinish(name.empty());
    addChild(p, z, name);
}

void Obstacle::flashGiftBox() {
    // The box image serves as a stencil: the light shows only where the image is more opaque than
    // the threshold, so it keeps the box's outline.
    auto* clip = eng::ClippingNode::create(eng::Sprite::create("box/gift_box1.png"));
    clip->setAlphaThreshold(0.5f);
    addChild(clip, 1);
    auto* light = eng::Sprite::create("grade/bai.png");
    light->setScale(1.1f);
    light->setBlendFunc(eng::BlendFunc::additive());
    light->setOpacity(50);
    clip->addChild(light);
    // After half a second the clip removes itself and the light with it, so repeated hits leave no
    // nodes behind.
    light->runAction(eng::Sequence::create({eng::FadeTo::create(0.2f, 110), eng::Delay::create(0.1f),
                                            eng::FadeTo::create(0.2f, 0),
                                            eng::Call::create([clip] { clip->removeFromParent(); })}));
}
