/*
 * Builds a small event popup by hand, without a layout file, and gives its "go" button one of two
 * targets. initUi() fixes the mode, and with it whether "go" runs goToEvent(), which replaces the
 * scene, or goToLevel(), which closes the popup and stays on the scene. Until initUi() is called
 * the popup has no picture and no buttons.
 */
#include "modes/event/CarnivalUnlock.h"
#include "core/MyUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/ui/Button.h"
#include "level/JumpScene.h"
#include "meta/MapPopups.h"
#include "modes/event/Carnival.h"

using namespace eng;

CarnivalUnlock* CarnivalUnlock::create() { return makeRef<CarnivalUnlock>(); }

bool CarnivalUnlock::init() { return initPopup("CarnivalUnlock"); }

void CarnivalUnlock::initUi(int shownMode) {
    if (background) {
        log("CarnivalUnlock: initUi again; the popup is built once");
        return;
    }
    // Stored after the fallback, so mode holds only 1 or 2 from here on.
    mode = shownMode == kInvitation ? kInvitation : kPreview;
    background = Sprite::create("jiannianhua/bg12.png");
    background->setName("bg12");
    background->setPosition(winSize.width / 2, winSize.height / 2 + 50);
    addChild(background);
    MyUtils::popLayer(background);

    closeButton = Button::create("jiannianhua/close.png", "jiannianhua/close.png");
    closeButton->setName("close");
    closeButton->setPosition(580, 760);
    background->addChild(closeButton);
    onButton(closeButton, [this] { close(); });

    goButton = Button::create("jiannianhua/go.png", "jiannianhua/go.png");
    goButton->setName("go");
    goButton->setPosition(320, -60);
    background->addChild(goButton);
    // The invitation ends here; the picture added below belongs to the preview alone.
    if (mode == kInvitation) {
        onButton(goButton, [this] { goToEvent(); });
        return;
    }
    auto* preview = Sprite::create("jiannianhua/yugaozi.png");
    preview->setName("yugaozi");
    preview->setPosition(310, 30);
    background->addChild(preview);
    onButton(goButton, [this] { goToLevel(); });
}

void CarnivalUnlock::goToEvent() {
    // Both buttons go dead first, so a tap while the scene is being left cannot close the popup or
    // start a second change.
    goButton->setTouchEnabled(false);
    closeButton->setTouchEnabled(false);
    JumpScene::leaveUi([] {
        if (Scene* route = Carnival::createScene()) Stage::instance().replaceScene(route);
        else log("CarnivalUnlock: the event route could not be built");
    });
}

void CarnivalUnlock::goToLevel() {
    // Closing comes first, so the popup goes even when openPlayLayer() returns false; nothing
    // after it uses a member.
    close();
    if (!MapPopups::openPlayLayer())
        log("CarnivalUnlock: no map to open the pre-level screen on; the preview only closes");
}
