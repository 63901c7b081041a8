/*
 * Builds the title screen and plays its entrance as one timed sequence, then reacts to presses,
 * the back key and login events. The play button's touch flag doubles as the sign that the title
 * is leaving: the press clears it, and both the settings drawer and the back key read it. Pressing
 * the social button starts only a login or logout; the screen changes when the answer reaches
 * OnNotify, which restyles the buttons and compares user ids. The layer is an observer from init
 * until its destructor, so the two calls must stay paired.
 */
#include "meta/StartScene.h"
#include "bridge/FacebookMgr.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/MyUtils.h"
#include "core/SpinAnimation.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "level/JumpScene.h"
#include "meta/FBLoginLink.h"
#include "meta/LevelScene.h"
#include <cstring>
#include <string>

using namespace eng;

namespace {

// A button whose normal and pressed look are the same picture.
Button* pictureButton(const std::string& image) { return Button::create(image, image); }

void setPicture(Button* button, const std::string& image) { button->loadTextures(image, image); }

// The social button's beat every 1.5 s: a swell to `swell` times its scale `k`,
// back, and once more, each step after the first taking `step` seconds.
RepeatForever* beat(float k, float swell, float step) {
    // The 1.5 s is the rest before the two swells, not the whole period. With swell 1.1 and step
    // 0.2 a round lasts 1.5 + 0.2 + 3 × 0.2 = 2.3 s; with step 0.3 it lasts 2.6 s. The scales are
    // absolute, so `k` has to be the button's resting scale.
    return RepeatForever::create(Sequence::create({
        Delay::create(1.5f),
        ScaleTo::create(0.2f, swell * k),
        ScaleTo::create(step, k),
        ScaleTo::create(step, swell * k),
        ScaleTo::create(step, k),
    }));
}

} // namespace

Scene* StartScene::createScene() {
    auto* scene = Scene::create();
    if (!scene) return nullptr;
    scene->setName("StartScene");
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

StartScene* StartScene::create() { return makeRef<StartScene>(); }

// Undoes the AddObserver of init, so that FacebookMgr keeps no pointer to a destroyed layer.
StartScene::~StartScene() { FacebookMgr::GetInstance()->DelObserver(this); }

bool StartScene::init() {
    if (!initScreen("StartScene")) return false;
    exitShown = false;
    FacebookMgr::GetInstance()->AddObserver(this);
    initUi();
    initSetting();
    AudioUtils::playLevelMusic();
    return true;
}

// Creates both buttons hidden in their final places and lets a sequence reveal them. The logo and
// the ship may be missing from the skeleton cache, so each use of them is guarded; the buttons are
// used without a check here and in the other methods.
void StartScene::initUi() {
    const float w = winSize.width, h = winSize.height;
    auto* cache = SpinAnimation::getInstance();

    auto* bg = Sprite::create("home2.png");
    bg->setPosition(w / 2, h / 2);
    bg->setScale(2);
    addChild(bg, 0);

    logo = SkeletonNode::create(cache->getSkeletonData("logo_exp"));
    if (logo) {
        logo->setPosition(w / 2, h / 2 + 100);
        logo->setAnimation(0, "animation4", true);
        addChild(logo, 10);
    }
    ship = SkeletonNode::create(cache->getSkeletonData("index_chuan_exp"));
    if (ship) {
        ship->setPosition(w / 2, h / 2);
        ship->setVisible(false);
        addChild(ship, 10);
    }

    playButton = Button::create("facebook/btn_play.png", "facebook/btn_play2.png");
    playButton->setName("playButton");
    playButton->setPosition(w / 2, 230);
    addChild(playButton, 100);
    onButton(
        playButton,
        [this] {
            // Once: the iris leads to the map.
            playButton->setTouchEnabled(false);
            // The map scene is created inside the callback, not at the press, so its construction
            // waits until leaveUi calls back.
            JumpScene::leaveUi([] { Stage::instance().replaceScene(LevelScene::createScene()); });
        },
        Feedback::ScreenLight);

    socialButton = pictureButton("facebook/facebook.png");
    socialButton->setName("socialButton");
    socialButton->setPosition(w / 2, 400);
    auto* icon = Sprite::create("facebook/icon1.png");
    icon->setPosition(300, 80);
    // The icon is a child of the button: it moves and scales with it, and removeAllChildren takes
    // it away.
    socialButton->addChild(icon);
    addChild(socialButton, 100);
    onButton(socialButton, [this] { onFacebookLogin(); }, Feedback::ScreenLight);

    // Three looks: logged in gives the logout picture and the swapped places; logged out with
    // "FacebookFirstLogin" stored as false drops the icon; otherwise the icon stays. The default
    // of true keeps the icon when nothing was stored yet.
    if (FacebookMgr::GetInstance()->IsLogin()) {
        showLoggedIn();
    } else if (!Store::instance().getBool("FacebookFirstLogin", true)) {
        socialButton->removeAllChildren();
    }
    // Hidden after the login state was applied, which changes pictures and places but not
    // visibility. The sequence below shows them again.
    playButton->setVisible(false);
    socialButton->setVisible(false);

    if (logo) logo->runAction(Ease::create(MoveTo::create(0.5f, {w / 2, h / 2 + 300}), Ease::Curve::InOut, 1.5f));

    // Counted from the start, the ship appears at 0.4 s, the social button at 1.4 s, the play
    // button at 1.5 s, and the lasting actions of both begin at 1.8 s.
    runAction(Sequence::create({
        Delay::create(0.4f),
        Call::create([this] {
            if (!ship) return;
            ship->setVisible(true);
            ship->setAnimation(0, "animation", false);
            // Queued behind the first animation: "animation" plays once, then "animation2" loops.
            ship->addAnimation(0, "animation2", true, 0);
        }),
        Delay::create(1.0f),
        Call::create([this] {
            socialButton->setVisible(true);
            MyUtils::popLayer(socialButton);
        }),
        Delay::create(0.1f),
        Call::create([this] {
            playButton->setVisible(true);
            MyUtils::popLayer(playButton);
        }),
        Delay::create(0.3f),
        Call::create([this] {
            MyUtils::pingchangAction(playButton);
            MyUtils::pingchangAction2(socialButton);
        }),
    }));
}

// Serves both initUi and a login that succeeds later. It stops the social button's actions, so a
// new beat has to be started after this call, as OnNotify does.
void StartScene::showLoggedIn() {
    const float w = winSize.width;
    socialButton->removeAllChildren();
    socialButton->stopAllActions();
    setPicture(socialButton, "facebook/logout.png");
    socialButton->setPosition(w / 2, 250);
    playButton->setPosition(w / 2, 370);
}

// Toggles by the current login state. Nothing on the screen changes here; OnNotify does that when
// the network answers.
void StartScene::onFacebookLogin() {
    auto* fb = FacebookMgr::GetInstance();
    if (fb->IsLogin()) fb->Logout();
    else fb->Login();
}

void StartScene::showSuccessLayer() {
    log("----showSuccessLayer");
    // The delayed call adds the link above the title's other children, whose highest order here is
    // 100. If the link cannot be created, nothing is added.
    scheduleOnce(
        [this](float) {
            if (auto* link = FBLoginLink::create()) addChild(link, 500);
        },
        0.5f, "showSuccessLayer");
}

void StartScene::showFailLayer() { log("StartScene: the social login failure popup is not built yet"); }

// ---- the settings drawer

void StartScene::initSetting() {
    // The second callback is the condition for the drawer's gear. It reads playButton, so initUi
    // has to run before this.
    drawer.build(this, [this] { quitPressed(); }, [this] { return playButton->isTouchEnabled(); }, false);
}

void StartScene::quitPressed() {
    AudioUtils::playClickSound();
    if (drawer.opened) drawer.close();
    SDKUtil::getInstance()->addNativeEvent(kExitPanel);
    exitShown = !exitShown;
}

void StartScene::backPressed() {
    // Once the play button has been pressed the title is on its way out.
    if (!playButton->isTouchEnabled()) return;
    // An open drawer takes the key press for itself. With the drawer open and no exit panel, the
    // first press closes the drawer, the second asks for the panel and the third hides it.
    if (drawer.opened) {
        drawer.close();
        return;
    }
    if (exitShown) SDKUtil::getInstance()->hideNative(kExitPanel);
    else SDKUtil::getInstance()->addNativeEvent(kExitPanel);
    exitShown = !exitShown;
}

// ---- the social network

void StartScene::OnNotify(int event, const char* param) {
    log("nEvent: %d , nParam: %s", event, FacebookMgr::answerSize(param).c_str());
    const float w = winSize.width;
    const float k = MyUtils::windowScale();
    // Puts the play button back below the social button, the reverse of showLoggedIn, and returns
    // before the login part.
    if (event == FacebookMgr::kLogout) {
        playButton->setPosition(w / 2, 240);
        playButton->stopAllActions();
        setPicture(socialButton, "facebook/facebook.png");
        socialButton->setPosition(w / 2, 370);
        socialButton->runAction(beat(k, 1.1f, 0.2f));
        return;
    }
    // The null test must come before strstr, which needs a valid string. A login answer without
    // "success" ends here and leaves the buttons as they are.
    if (event != FacebookMgr::kLogin || !param || !std::strstr(param, "success")) return;
    log("success");
    showLoggedIn();
    // Has to follow showLoggedIn, which would stop it.
    socialButton->runAction(beat(k, 1.05f, 0.3f));
    // The answer is "success" followed by the user id.
    const std::string text = param;
    // The word "success" has 7 characters, so "success12345" gives the id "12345". A bare
    // "success" has nothing after it; the size test turns that into an empty id.
    const std::string id = text.size() > 7 ? text.substr(7) : "";
    auto& store = Store::instance();
    // The previous id is read before "user-id" is overwritten, then kept under "old-user-id". Both
    // are written even when the ids match.
    const std::string old = store.getString("user-id", "");
    store.setString("user-id", id);
    store.setString("old-user-id", old);
    // The same user logging in again needs no account link; just a changed id goes on to
    // showSuccessLayer.
    if (id == old) {
        log("no tong bu!");
        return;
    }
    showSuccessLayer();
}
