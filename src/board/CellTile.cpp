/*
 * Builds a tile with one child sprite and fills the image pattern with kind and level, in that
 * order.
 */
#include "board/CellTile.h"
#include "board/BoardGrid.h"
#include "engine/Format.h"

bool CellTile::init() {
    if (!eng::Node::init()) return false;
    setCascadeOpacityEnabled(true);
    sprite = eng::Sprite::create();
    addChild(sprite);
    // Needs the sprite created above.
    setLevel();
    return true;
}

void CellTile::setLevel() { sprite->setImage(eng::format(pattern_, kind, level)); }

eng::Rect CellTile::getBoxRect() {
    const eng::Vec2& p = getPosition();
    const float half = kCellSize / 2.f;
    return {p.x - half, p.y - half, float(kCellSize), float(kCellSize)};
}
