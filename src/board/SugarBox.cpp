/*
 * Builds the type-9 pieces; initLook first adds an empty sprite, then sets its anchor, offset,
 * scale and image by kind, which the constructor has stored.
 */
#include "board/SugarBox.h"

SugarBox* SugarBox::create(int kind, int col, int row) { return eng::makeRef<SugarBox>(kind, col, row); }

SugarBox::SugarBox(int k, int c, int r) : BaseBox(9, c, r) { kind = k; }

void SugarBox::initLook() {
    sprite = eng::Sprite::create();
    addChild(sprite);
    if (kind == 1) {
        placeSprite({0.5f, 0.f}, {0, -41}, 0.9f);
        showImage("box/sugar_box.png");
    } else {
        placeSprite({0.5f, 0.f}, {0, -43}, 0.95f);
        showImage(kind == 2 ? "box/popcorn.png" : "");
    }
}
