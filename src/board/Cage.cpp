#include "board/Cage.h"
#include "engine/Actions.h"
#include <cstdio>

Cage* Cage::create(int, int level) { return eng::makeRef<Cage>(level); }

bool Cage::init() {
    if (!eng::Node::init()) return false;
    setCascadeOpacityEnabled(true);
    sprite = eng::Sprite::create();
    addChild(sprite);
    setLevel();
    return true;
}

void Cage::setLevel() {
    char buf[40];
    std::snprintf(buf, sizeof buf, "box/cage_%d%d.png", kind, level);
    sprite->setImage(buf);
}

eng::Rect Cage::getBoxRect() {
    const eng::Vec2& p = getPosition();
    return {p.x - 39, p.y - 39, 78, 78};
}

void Cage::click() {
    runAction(eng::Sequence::create({eng::RotateTo::create(0.1f, 10), eng::RotateTo::create(0.1f, -12),
                                     eng::RotateTo::create(0.1f, 0)}));
}
