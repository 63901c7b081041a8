#include "meta/GameWiring.h"
#include "board/GameKernel.h"
#include "core/GameApp.h"
#include "meta/LevelScene.h"
#include "meta/RemoveAdLayer.h"
#include "modes/dig/NewWorldLayer.h"
#include "modes/event/CarnivalUnlock.h"
#include "modes/test/AutomaticLayer.h"
#include "modes/timed/CastingMainLayer.h"
#include "modes/timed/CastingUnlock.h"

namespace {

// Adds a popup that `make` builds to `host`; null when it cannot be built.
template <class Make> eng::Node* addPopup(Make make, eng::Node* host, int z, int tag) {
    eng::Node* popup = make();
    if (popup && host) host->addChild(popup, z, tag);
    return popup;
}

} // namespace

void GameWiring::install() {
    // The offer shown on returns from the background.
    GameApp::makeRemoveAdOffer = []() -> eng::Node* { return RemoveAdLayer::create(); };
    // The map's timed-mode icon: the notice below its level, else the entry popup.
    LevelScene::showCastingUnlock = [](eng::Node* host, int z, int tag) -> eng::Node* {
        CastingUnlock* notice = CastingUnlock::create();
        if (!notice || !host) return notice;
        host->addChild(notice, z, tag);
        notice->initUi();
        return notice;
    };
    LevelScene::showCastingMainLayer = [](eng::Node* host, int z, int tag) {
        return addPopup([] { return CastingMainLayer::create(); }, host, z, tag);
    };
    // The map's test icon (shown with the level configuration's debug switch).
    LevelScene::showAutomaticLayer = [](eng::Node* host, int z, int tag) {
        return addPopup([] { return AutomaticLayer::create(); }, host, z, tag);
    };
    // The map's dig icon.
    LevelScene::showNewWorldLayer = [](eng::Node* host, int z, int tag) {
        return addPopup([] { return NewWorldLayer::create(); }, host, z, tag);
    };
    // Back into a level in play: its settings panel.
    GameApp::openSettingsPanel = [](GameKernel* board) {
        if (board) board->initSetting();
    };
    // The event's invitation (mode 2) and locked preview (mode 1).
    LevelScene::showEventInvitation = [](eng::Node* host, int z, int mode) -> eng::Node* {
        CarnivalUnlock* popup = host ? CarnivalUnlock::create() : nullptr;
        if (!popup) return nullptr;
        host->addChild(popup, z);
        popup->initUi(mode);
        return popup;
    };
}
