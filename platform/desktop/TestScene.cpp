/*
 * Builds a single scene that puts plain sprites, transformed and tinted ones, aligned labels, a
 * clipped panel and live input side by side. The title and gems are placed down from the window's
 * top edge, while everything below them sits at fixed heights, so a change of window height moves
 * the two groups relative to each other. After the nodes are in place, touch and key callbacks are
 * registered against the scene; they hold raw pointers to two of its nodes, which must outlive
 * them.
 */
#include "TestScene.h"
#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Touch.h"

namespace desktop {

eng::Scene* TestScene::create() {
    auto* scene = eng::Scene::create();
    // Callers must be ready for null; nothing has been built or registered at this point.
    if (!scene) return nullptr;
    eng::Size win = eng::Stage::instance().getWinSize();
    float cx = win.width / 2;
    scene->addChild(eng::ColorLayer::create({24, 40, 72, 255}), -1);

    auto* title = eng::Label::createWithTTF("Zaffrimoke", "fonts/title.ttf", 72);
    title->setPosition(cx, win.height - 120);
    title->enableOutline({10, 10, 30, 255}, 4);
    scene->addChild(title, 1, "title");

    // Six gems: the same size, each its own colour.
    const char* gems[] = {"game/gem_red.png", "game/gem_blue.png", "game/gem_green.png",
                          "game/gem_yellow.png", "game/gem_purple.png", "game/gem_orange.png"};
    for (int i = 0; i < 6; ++i) {
        auto* gem = eng::Sprite::create(gems[i]);
        // Three columns, two rows, 110 apart: i = 4 gives column offset 0 and row 1, so it lands
        // at cx, win.height - 410.
        gem->setPosition(cx + (i % 3 - 1) * 110.f, win.height - 300 - (i / 3) * 110.f);
        scene->addChild(gem, 1, std::string("gem") + std::to_string(i));
    }
    auto* turned = eng::Sprite::create("game/blocker_cage.png");
    turned->setPosition(cx - 150, 560);
    turned->setRotation(30);
    // With uneven scale, the order of scaling and rotating changes the shape, so a swapped order
    // becomes visible here.
    turned->setScale(1.4f, 0.8f);
    scene->addChild(turned, 1, "turned");
    auto* faded = eng::Sprite::create("game/blocker_cage.png");
    faded->setPosition(cx + 150, 560);
    faded->setOpacity(110);
    faded->setColor({255, 120, 120});
    scene->addChild(faded, 1, "faded");

    const char* names[] = {"left", "centre", "right"};
    eng::TextAlign aligns[] = {eng::TextAlign::Left, eng::TextAlign::Center, eng::TextAlign::Right};
    for (int i = 0; i < 3; ++i) {
        // The box is much wider than the words, otherwise the three alignments would look alike.
        auto* l = eng::Label::createWithTTF(names[i], "", 30, eng::Size(win.width - 80, 40), aligns[i]);
        l->setPosition(cx, 430 - i * 44.f);
        l->setTextColor({230, 230, 240, 255});
        scene->addChild(l, 1);
    }

    // A panel with a hole cut by an inverted clip.
    auto* stencil = eng::Node::create();
    auto* hole = eng::ColorLayer::create({255, 255, 255, 255}, 120, 60);
    hole->setPosition(cx - 60, 190);
    stencil->addChild(hole);
    auto* clip = eng::ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->addChild(eng::ColorLayer::create({240, 200, 60, 200}, 300, 140));
    // Index 0 relies on the panel being the clip's first child.
    clip->getChildren()[0]->setPosition(cx - 150, 150);
    scene->addChild(clip, 1, "clip");

    // A marker that follows the finger, and the last key.
    auto* marker = eng::Sprite::create("game/finger.png");
    marker->setScale(0.5f);
    marker->setVisible(false);
    scene->addChild(marker, 5, "marker");
    auto* keys = eng::Label::createWithTTF("touch or press Escape", "", 26);
    keys->setPosition(cx, 80);
    scene->addChild(keys, 1, "status");

    auto* touch = eng::TouchListener::create();
    touch->onTouchBegan = [marker](eng::Touch* t) {
        // A new touch can arrive within the 0.3 s fade of the last one, which would go on dimming
        // the marker.
        marker->stopAllActions();
        marker->setOpacity(255);
        marker->setVisible(true);
        marker->setPosition(t->getLocation());
        return true;
    };
    touch->onTouchMoved = [marker](eng::Touch* t) { marker->setPosition(t->getLocation()); };
    touch->onTouchEnded = [marker](eng::Touch*) { marker->runAction(eng::FadeOut::create(0.3f)); };
    eng::Input::instance().addTouchListener(touch, scene);
    auto* key = eng::KeyListener::create();
    key->onKeyReleased = [keys](eng::KeyCode k) {
        // Other keys leave the text as it was.
        if (k == eng::KeyCode::Back) keys->setString("back key");
    };
    eng::Input::instance().addKeyListener(key, scene);
    return scene;
}

} // namespace desktop
