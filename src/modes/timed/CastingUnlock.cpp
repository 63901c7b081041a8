/*
 * Builds the notice in code on one picture that carries both buttons. Each handler takes the popup
 * out of the scene; the go handler then asks the map for its pre-level screen and logs a line when
 * openPlayLayer returns false.
 */
#include "modes/timed/CastingUnlock.h"
#include "core/MyUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "meta/MapPopups.h"

using namespace eng;

CastingUnlock* CastingUnlock::create() { return makeRef<CastingUnlock>(); }

bool CastingUnlock::init() {
    if (!initPopup("CastingUnlock")) return false;
    initUi(0);
    return true;
}

void CastingUnlock::initUi(int) {
    auto* picture = Sprite::create("casting/bg2.png");
    picture->setPosition(winSize.width / 2, winSize.height / 2 + 50);
    addChild(picture, 1);
    MyUtils::popLayer(picture);

    closeButton = Button::create("jiannianhua/close.png");
    closeButton->setName("closeButton");
    closeButton->setPosition(580, 760);
    picture->addChild(closeButton);
    onButton(closeButton, [this] { removeFromParent(); });

    goButton = Button::create("jiannianhua/go.png");
    goButton->setName("goButton");
    goButton->setPosition(320, -60);
    picture->addChild(goButton);
    onButton(goButton, [this] {
        // Removal may drop the last reference to the popup, and with it the button whose handler
        // is running, so this one lasts until the handler returns.
        RefPtr<CastingUnlock> self(this);
        removeFromParent();
        if (!MapPopups::openPlayLayer()) log("CastingUnlock: no map to open the pre-level screen on");
    });
}
