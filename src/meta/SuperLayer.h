#pragma once
#include "meta/OfferPopup.h"

// The super sale, opened from the map's sale icon and after the coin shop closed.
class SuperLayer : public OfferPopup {
public:
    static SuperLayer* create();
    bool init() override;
};
