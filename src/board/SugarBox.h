#pragma once
// The type-9 pieces with a look of their own: the sugar box (kind 1) and the
// popcorn ball (kind 2).
#include "board/BaseBox.h"

class SugarBox : public BaseBox {
public:
    static SugarBox* create(int kind, int col, int row);

    SugarBox(int kind, int col, int row);

protected:
    void initLook() override;
};
