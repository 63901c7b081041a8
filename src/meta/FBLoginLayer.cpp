/*
 * Offers a login toggle and acts on the result that FacebookMgr sends back. The button only starts
 * a login or logout; OnNotify() decides what follows, the failure popup or the success steps. The
 * popup and the reward go on the running scene rather than on this prompt, so they do not depend
 * on how long it lives.
 */
#include "meta/FBLoginLayer.h"
#include "bridge/FacebookMgr.h"
#include "core/PropSystem.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "meta/FBInvateLayer.h"
#include "meta/FBLoginFailLayer.h"
#include "meta/FBLoginLink.h"
#include "meta/LevelScene.h"
#include <cstring>
#include <string>

using namespace eng;

namespace {

constexpr const char* kLayout = "csb/facebook_link3.csb";
// The reward and the failure popup over the running scene.
constexpr int kRewardZ = 520;
constexpr int kPopupZ = 500;

} // namespace

FBLoginLayer* FBLoginLayer::create() { return makeRef<FBLoginLayer>(); }

FBLoginLayer::~FBLoginLayer() {
    log("~FBLoginLayer");
    // Matches the AddObserver() in init(), so no event reaches a destroyed prompt.
    FacebookMgr::GetInstance()->DelObserver(this);
}

bool FBLoginLayer::init() {
    if (!initPopup("FBLoginLayer", kLayout, Entrance::Still)) return false;
    if (bgSprite) bgSprite->setVisible(false);
    addChild(ColorLayer::create(Color4B(0, 0, 0, 150)), 0);
    initUi();
    FacebookMgr::GetInstance()->AddObserver(this);
    return true;
}

void FBLoginLayer::initUi() {
    Node* layout = getLayout();
    layout->setLocalZOrder(2);
    layout->setAnchorPoint({0.5f, 0.5f});
    layout->setPosition(winSize.width / 2, winSize.height / 2 - 20);
    if (Timeline* timeline = LayoutLoader::createTimeline(kLayout)) {
        layout->runAction(timeline);
        timeline->play(0, 44, false);
    }
    Node* panel = find("link_1");
    if (!panel) {
        log("FBLoginLayer: the layout has no link_1");
        return;
    }
    auto* login = LayoutLoader::seek<Widget>(panel, "Button_1");
    if (login) onButton(login, [this] { onFacebookLogin(); }, Feedback::Shrink);
    else log("FBLoginLayer: link_1 has no Button_1");
    if (auto* closeButton = LayoutLoader::seek<Widget>(panel, "Button_2"))
        onButton(closeButton, [this] { close(); }, Feedback::Shrink);
    else log("FBLoginLayer: link_1 has no Button_2");
    // A flag that was never stored reads as true: the gift is still to come and its icon stays
    // visible.
    if (login && !Store::instance().getBool("FacebookFirstLogin", true)) {
        if (Node* icon = LayoutLoader::seekByName(login, "icon1_3")) icon->setVisible(false);
    }
}

void FBLoginLayer::onFacebookLogin() {
    auto* fb = FacebookMgr::GetInstance();
    if (fb->IsLogin()) fb->Logout();
    else fb->Login();
}

// A login result that is null or lacks "success" counts as a failure.
void FBLoginLayer::OnNotify(int event, const char* param) {
    log("nEvent: %d , nParam: %s", event, FacebookMgr::answerSize(param).c_str());
    if (event != FacebookMgr::kLogin) return;
    // The answer is "success" followed by the user id.
    if (param && std::strstr(param, "success")) initSuccessLayer();
    else initFailLayer();
}

// The prompt itself stays open, so the login button can be pressed again.
void FBLoginLayer::initFailLayer() {
    Node* scene = Stage::instance().getRunningScene();
    auto* fail = FBLoginFailLayer::create();
    if (scene && fail) scene->addChild(fail, kPopupZ);
}

void FBLoginLayer::initSuccessLayer() {
    log("success");
    auto& store = Store::instance();
    if (store.getBool("FacebookFirstLogin", true)) {
        // Cleared and flushed before the gift plays, so a second success does not give it again.
        // FBLoginLink tests the same flag, so the two screens share one gift.
        store.setBool("FacebookFirstLogin", false);
        store.flush();
        // The coins are added 2.6 s into the gift, but this prompt goes after 1 s. That is why the
        // running scene hosts the gift and the step captures nothing of the prompt.
        FBLoginLink::playReward(Stage::instance().getRunningScene(), kRewardZ, "facebook/icon20.png", [] {
            auto* stock = PropSystem::getInstance();
            stock->coin += FBLoginLink::kFirstLoginCoins;
            stock->SaveData();
        });
    }
    runAction(Sequence::create({
        Delay::create(1),
        Call::create([] {
            // Read when the second is over, not at the login, so the choice follows the state at
            // that moment.
            if (LevelScene* map = LevelScene::myLevelScene) {
                if (auto* invite = FBInvateLayer::create()) map->addChild(invite, kPopupZ);
            } else {
                FacebookMgr::GetInstance()->TryShareScreenShot();
            }
        }),
        RemoveSelf::create(),
    }));
}
