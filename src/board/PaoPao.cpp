#include "board/PaoPao.h"
#include <cstdio>

PaoPao* PaoPao::create(int kind, int level) { return eng::makeRef<PaoPao>(kind, level); }

bool PaoPao::init() {
    if (!eng::Node::init()) return false;
    setCascadeOpacityEnabled(true);
    sprite = eng::Sprite::create();
    addChild(sprite);
    setLevel();
    return true;
}

void PaoPao::setLevel() {
    char buf[40];
    std::snprintf(buf, sizeof buf, "box/paopao_%d%d.png", kind, level);
    sprite->setImage(buf);
}

eng::Rect PaoPao::getBoxRect() {
    const eng::Vec2& p = getPosition();
    return {p.x - 39, p.y - 39, 78, 78};
}
