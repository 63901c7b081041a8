/*
 * Lays out a still tree picture with the star total beside a fixed "/180". The total is read once
 * while the view is built, so it does not follow later changes.
 */
#include "meta/TreeLayer.h"
#include "core/MyUtils.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

using namespace eng;

TreeLayer* TreeLayer::create() { return makeRef<TreeLayer>(); }

bool TreeLayer::init() {
    if (!initPopup("TreeLayer")) return false;
    initUi();
    return true;
}

void TreeLayer::initUi() {
    float w = winSize.width, h = winSize.height;
    auto* bg = Sprite::create("tree/bg.png");
    bg->setPosition(w / 2, h / 2);
    addChild(bg);

    auto* grass = Sprite::create("tree/greensward.png");
    // A sprite is placed by its centre, so half its height puts the bottom edge on the screen's
    // bottom.
    grass->setPosition(w / 2, grass->getContentSize().height / 2);
    addChild(grass);

    auto* body = Sprite::create("tree/tree_body.png");
    body->setName("tree_body");
    // The same rule lifts the trunk's bottom edge to 211: a picture 400 high gets its centre at
    // 411.
    body->setPosition(w / 2 - 10, body->getContentSize().height / 2 + 211);
    addChild(body);

    auto* leaf = Sprite::create("tree/leaf.png");
    // Half the height below the top, so the leaves touch the screen's upper edge.
    leaf->setPosition(w / 2 - 10, h - leaf->getContentSize().height / 2);
    addChild(leaf);

    auto* star = Sprite::create("tree/star.png");
    star->setPosition(w / 2 - 80, 180);
    addChild(star);

    auto* stars = Label::createWithBMFont("tree/yellowfont.fnt", format("%d", MyUtils::getAllStars()));
    stars->setName("starsLabel");
    stars->setPosition(w / 2 + 10, 180);
    stars->setColor(Color3B(255, 120, 120));
    stars->setScale(0.9f);
    addChild(stars, 3);

    auto* total = Label::createWithBMFont("tree/yellowfont.fnt", "/180");
    total->setName("totalLabel");
    total->setPosition(w / 2 + 100, 180);
    addChild(total, 3);

    auto* box = Sprite::create("box/box8.png");
    box->setPosition(145, 220);
    // As a child of the trunk, the box is placed from the trunk's lower left corner, not the
    // screen's.
    body->addChild(box);
}
