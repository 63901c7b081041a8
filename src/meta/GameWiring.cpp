#include "meta/GameWiring.h"
#include "core/GameApp.h"
#include "meta/LevelScene.h"
#include "meta/RemoveAdLayer.h"
#include "modes/event/CarnivalUnlock.h"

void GameWiring::install() {
    // The offer shown on returns from the background.
    GameApp::makeRemoveAdOffer = []() -> eng::Node* { return RemoveAdLayer::create(); };
    // The event's invitation (mode 2) and locked preview (mode 1).
    LevelScene::showEventInvitation = [](eng::Node* host, int z, int mode) -> eng::Node* {
        CarnivalUnlock* popup = host ? CarnivalUnlock::create() : nullptr;
        if (!popup) return nullptr;
        host->addChild(popup, z);
        popup->initUi(mode);
        return popup;
    };
}
