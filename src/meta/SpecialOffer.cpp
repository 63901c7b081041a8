/*
 * Fills the shared offer popup with its own name and two banner animations.
 */
#include "meta/SpecialOffer.h"

SpecialOffer* SpecialOffer::create() { return eng::makeRef<SpecialOffer>(); }

bool SpecialOffer::init() { return initOffer("SpecialOffer", "special sale1", "special sale2"); }
