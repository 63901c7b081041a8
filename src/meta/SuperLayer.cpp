/*
 * Builds the offer popup through initOffer with two sale strings.
 */
#include "meta/SuperLayer.h"

SuperLayer* SuperLayer::create() { return eng::makeRef<SuperLayer>(); }

bool SuperLayer::init() { return initOffer("SuperLayer", "super sale1", "super sale2"); }
