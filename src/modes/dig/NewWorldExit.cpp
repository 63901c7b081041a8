/*
 * Asks the stay-or-leave question with two buttons hung on an optional skeleton animation. Staying
 * only closes this popup and leaves the stored chance as it is. Leaving clears the chance, puts
 * the music back and removes the parent, which takes this popup with it.
 */
#include "modes/dig/NewWorldExit.h"
#include "core/MyUtils.h"
#include "engine/SkeletonNode.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "meta/CachedSkeleton.h"
#include "modes/dig/NewWorldLayer.h"

using namespace eng;

NewWorldExit* NewWorldExit::create() { return makeRef<NewWorldExit>(); }

bool NewWorldExit::init() {
    if (!initPopup("NewWorldExit")) return false;
    initUi();
    return true;
}

void NewWorldExit::initUi() {
    // Without its skeleton the buttons still stand where it would.
    Node* holder = CachedSkeleton::make("nodig", "NewWorldExit");
    if (auto* anim = dynamic_cast<SkeletonNode*>(holder)) {
        anim->setAnimation(0, "animation", false);
        anim->addAnimation(0, "animation2", true);
    } else {
        holder = Node::create();
    }
    holder->setPosition(winSize.width / 2, winSize.height / 2 + 100);
    addChild(holder);

    stayButton = Button::create("newworld/agree.png", "newworld/agree.png");
    stayButton->setName("stay");
    stayButton->setPosition(-110, -280);
    MyUtils::tantanAction(stayButton, 0.4f);
    onButton(stayButton, [this] { close(); });
    holder->addChild(stayButton);

    leaveButton = Button::create("newworld/disagree.png", "newworld/disagree.png");
    leaveButton->setName("leave");
    leaveButton->setPosition(110, -280);
    MyUtils::tantanAction(leaveButton, 0.4f);
    onButton(leaveButton, [this] { leave(); });
    holder->addChild(leaveButton);
}

// Both buttons go off first, so a second tap cannot run this again while the nodes are being taken
// down.
void NewWorldExit::leave() {
    stayButton->setTouchEnabled(false);
    leaveButton->setTouchEnabled(false);
    auto& store = Store::instance();
    store.setBool("newworld_dig", false);
    // Given up for good, even if the app is killed next.
    store.flush();
    // The game is removed here without passing through closePressed, which otherwise puts the
    // music back.
    NewWorldLayer::restoreMusic();
    Node* game = getParent();
    if (auto* dig = dynamic_cast<NewWorldLayer*>(game)) dig->hasDigChance = false;
    // This popup is a child of game, so the removal can free both; nothing after it may touch a
    // member.
    if (game) game->removeFromParent();
}
