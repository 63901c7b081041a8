#pragma once
#include "meta/OfferPopup.h"

// The special offer; no flow of the game opens it.
class SpecialOffer : public OfferPopup {
public:
    static SpecialOffer* create();
    bool init() override;
};
