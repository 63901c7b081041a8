/*
 * Puts up a popup with a single wired button, which closes it; closed then lowers the static flag
 * LevelScene::popLayer.
 */
#include "meta/RemoveAdLayer.h"
#include "engine/ui/Button.h"
#include "meta/LevelScene.h"

RemoveAdLayer* RemoveAdLayer::create() { return eng::makeRef<RemoveAdLayer>(); }

bool RemoveAdLayer::init() {
    if (!initPopup("RemoveAdLayer", "ui/remove_ad.csb", Entrance::PopIn)) return false;
    onButton("Button_4", [this] { close(); });
    return true;
}

void RemoveAdLayer::closed() { LevelScene::popLayer = false; }
