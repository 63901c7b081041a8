/*
 * Slides a ticket layout in from the left, closes it from its button, and can replace the running
 * scene with the level map.
 */
#include "modes/event/CarnivalTicket.h"
#include "core/MyUtils.h"
#include "engine/Actions.h"
#include "engine/Stage.h"
#include "engine/ui/Button.h"
#include "level/JumpScene.h"
#include "meta/LevelScene.h"

using namespace eng;

CarnivalTicket* CarnivalTicket::create() { return makeRef<CarnivalTicket>(); }

bool CarnivalTicket::init() {
    if (!initPopup("CarnivalTicket", "jiannianhua/menpiao.csb", Entrance::Fit)) return false;
    Node* layout = getLayout();
    const float w = winSize.width;
    // Starts one screen width to the left; the moves add w + 30 and then -30, so the layout stops
    // exactly where it was loaded.
    layout->setPositionX(layout->getPositionX() - w);
    layout->runAction(Sequence::create({
        easeOut(MoveBy::create(0.3f, Vec2(w + 30, 0)), 1.5f),
        easeOut(MoveBy::create(0.1f, Vec2(-30, 0)), 1.5f),
    }));
    onButton("Button_1", [this] { close(); });
    return true;
}

void CarnivalTicket::toMap() {
    JumpScene::leaveUi([] { Stage::instance().replaceScene(LevelScene::createScene()); });
}
