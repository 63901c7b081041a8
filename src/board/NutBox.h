#pragma once
// The type-10 pieces with a look of their own: the egg (kind 1), the jelly
// (kind 2) and the coin (kind 4).
#include "board/BaseBox.h"

class NutBox : public BaseBox {
public:
    static NutBox* create(int kind, int col, int row);

    NutBox(int kind, int col, int row);
    // Only an egg at level 0 or more reacts: it shows its crack stage and wobbles.
    void setLevel() override;

protected:
    void initLook() override;

private:
    // The jelly's armature, which starts wobbling after a random delay.
    void initJelly();
};
