#include "meta/GameWiring.h"
#include "core/GameApp.h"
#include "meta/RemoveAdLayer.h"

void GameWiring::install() {
    // The offer shown on returns from the background.
    GameApp::makeRemoveAdOffer = []() -> eng::Node* { return RemoveAdLayer::create(); };
}
