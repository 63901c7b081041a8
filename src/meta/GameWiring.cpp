#include "meta/GameWiring.h"
#include "board/GameKernel.h"
#include "core/GameApp.h"
#include "meta/RemoveAdLayer.h"

void GameWiring::install() {
    // The offer shown on returns from the background.
    GameApp::makeRemoveAdOffer = []() -> eng::Node* { return RemoveAdLayer::create(); };
    // Back into a level in play: its settings panel.
    GameApp::openSettingsPanel = [](GameKernel* board) {
        if (board) board->initSetting();
    };
}
