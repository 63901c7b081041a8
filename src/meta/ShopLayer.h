#pragma once
#include "core/PopupLayer.h"

// The coin shop.
class ShopLayer : public PopupLayer {
public:
    static ShopLayer* create();
    bool init() override;
};
