#include "board/Floor.h"
#include <cstdio>

Floor* Floor::create(int kind, int level) { return eng::makeRef<Floor>(kind, level); }

bool Floor::init() {
    if (!eng::Node::init()) return false;
    setCascadeOpacityEnabled(true);
    sprite = eng::Sprite::create();
    addChild(sprite);
    setLevel();
    return true;
}

void Floor::setLevel() {
    char buf[40];
    std::snprintf(buf, sizeof buf, "box/floor_%d%d.png", kind, level);
    sprite->setImage(buf);
}

eng::Rect Floor::getBoxRect() {
    const eng::Vec2& p = getPosition();
    return {p.x - 39, p.y - 39, 78, 78};
}
