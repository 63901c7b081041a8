/*
 * Builds the type-10 pieces and gives each kind its picture; only the egg's picture changes later.
 * The look hangs from one sprite: initLook places it and sets an image or adds an armature, and
 * setLevel swaps the egg's image to match its level. setLevel reads the level without lowering it,
 * so the level has to be changed before the call.
 */
#include "board/NutBox.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Random.h"
#include <cstdio>

NutBox* NutBox::create(int kind, int col, int row) { return eng::makeRef<NutBox>(kind, col, row); }

NutBox::NutBox(int k, int c, int r) : BaseBox(10, c, r) {
    kind = k;
    // An egg starts at level 3 because setLevel numbers its images 4 - level, and 4 - 3 gives the
    // dan1 image that initLook shows.
    level = k == 1 ? 3 : 1;
}

void NutBox::initLook() {
    sprite = eng::Sprite::create();
    addChild(sprite);
    switch (kind) {
    case 1:
        placeSprite({0.5f, 0.f}, {0, -41}, 1.f);
        showImage("box/dan1.png");
        break;
    case 2:
        // The jelly is drawn by its armature on an empty sprite.
        placeSprite({0.5f, 0.f}, {0, 0}, 1.f);
        imageName = "box/jelly_1.png";
        initJelly();
        break;
    case 4:
        placeSprite({0.5f, 0.5f}, {0, 0}, 1.f);
        showImage("box/box_coin.png");
        break;
    default:
        placeSprite({0.5f, 0.f}, {0, -43}, 0.95f);
        break;
    }
}

void NutBox::initJelly() {
    auto* jelly = eng::Armature::create("jelly");
    // Without the armature the jelly's sprite stays empty.
    if (!jelly) return;
    jelly->setPosition(-3, -12);
    sprite->addChild(jelly, 20, "jelly");
    // Neighbouring jellies do not wobble in step.
    float delay = float(eng::rand() % 10) * 0.03f;
    jelly->runAction(eng::Sequence::create(
        {eng::Delay::create(delay), eng::Call::create([jelly] { jelly->playByIndex(0, eng::Armature::Loop::Forever); })}));
}

void NutBox::setLevel() {
    if (kind != 1 || type != 10 || level < 0 || !sprite) return;
    char buf[32];
    // Level 2 shows dan2, level 1 dan3 and level 0 dan4.
    std::snprintf(buf, sizeof buf, "box/dan%d.png", 4 - level);
    showImage(buf);
    // The wobble moves the whole egg; the cracked egg's glow and pulse run on its image.
    runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::RotateTo::create(0.12f, -4), eng::ScaleTo::create(0.12f, 1.06f)}),
         eng::RotateTo::create(0.12f, 5), eng::RotateTo::create(0.12f, -4), eng::RotateTo::create(0.12f, 5),
         eng::RotateTo::create(0.12f, -4),
         eng::Spawn::create({eng::RotateTo::create(0.12f, 0), eng::ScaleTo::create(0.1f, 1.f)})}));
    // The child's name marks that the endless glow and pulse already run, so a repeated call at
    // level 0 does not stack them.
    if (level != 0 || sprite->getChildByName("crack")) return;
    auto* crack = eng::Sprite::create("box/box_zha.png");
    crack->setPosition(33, 39);
    sprite->addChild(crack, 100, "crack");
    crack->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::FadeTo::create(0.5f, 100), eng::FadeTo::create(0.5f, 230)})));
    sprite->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::Spawn::create({eng::FadeTo::create(0.5f, 220), eng::ScaleTo::create(0.5f, 1.05f)}),
         eng::Spawn::create({eng::FadeTo::create(0.5f, 255), eng::ScaleTo::create(0.5f, 1.f)})})));
}
