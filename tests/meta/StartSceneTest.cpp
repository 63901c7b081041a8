// The title screen: its build and intro, the play button, the settings drawer,
// the back key and the social network's events.
#include "EngineTest.h"
#include "bridge/FacebookMgr.h"
#include "core/AudioUtils.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Input.h"
#include "engine/KeyListener.h"
#include "engine/SkeletonNode.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "host/JavaHalf.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "meta/LoadingScene.h"
#include "meta/StartScene.h"
#include <gtest/gtest.h>

using namespace eng;

namespace {

// Builds the title screen in a running scene and works it with touches, the back key and social
// events, then reads the result from its public fields, the recorded audio and the calls made to
// the Java side. What the title depends on, such as a login, stored switches or cached resources,
// has to be set before show(), because the first layout is chosen while the scene is built. Most
// tests then let the intro finish before tapping. The drawer and the exit panel each keep a flag
// on the title, and the tests follow these flags along with the number of native calls.
class Title : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Store::instance().setInt("maxlevel", 5);  // the drawer's native panel shows from level 5
        LoadingScene::loadAllNow();                // the title draws what loading cached
    }
    void TearDown() override {
        // The test's reference goes before the engine is taken down. The two audio switches are
        // static, so they are put back for the tests that follow.
        keep.reset();
        AudioUtils::music = AudioUtils::sound = true;
        EngineTest::TearDown();
    }
    StartScene* show() {
        stage().replaceScene(StartScene::createScene());
        frames(1);
        // The scene and the title layer inside it bear the same name, so the layer is looked up as
        // a child of the running scene.
        title = dynamic_cast<StartScene*>(stage().getRunningScene()->getChildByName("StartScene"));
        // Keeps the title valid for the test even after its scene is replaced.
        keep = title;
        return title;
    }
    void tap(Node* n) {
        Vec2 at = n->getParent()->convertToWorldSpace(n->getPosition());
        Input::instance().touchBegan(at.x, at.y);
        frames(1);
        Input::instance().touchEnded(at.x, at.y);
        frames(1);
    }
    void back() {
        // The back key acts on release, so no press is sent.
        Input::instance().keyReleased(KeyCode::Back);
        frames(1);
    }
    static int panelCalls(const char* method, int panel) {
        int n = 0;
        // Counts the calls whose first argument is the given panel, which keeps the drawer's panel
        // and the exit panel apart though they share the same methods.
        for (auto& c : host::JavaHalf::instance().callsTo(method)) n += c.args.at(0).asInt() == panel;
        return n;
    }
    static void loggedIn() {
        // Replaces the Java answer to the login question with true. It has to be in place before
        // show(), which picks pictures and positions by it.
        host::JavaHalf::instance().define("org/Plugin/Facebook/FacebookPlugin", "isLogin", "()Z",
                                          [](const std::vector<host::JavaValue>&) { return host::JavaValue(true); });
    }

    StartScene* title = nullptr;
    RefPtr<StartScene> keep;
};

TEST_F(Title, BuildsLoggedOutAndBringsItsButtonsInOneAfterTheOther) {
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(stage().getRunningScene()->getName(), "StartScene");
    EXPECT_EQ(title->socialButton->getPosition(), Vec2(360, 400));
    EXPECT_EQ(title->playButton->getPosition(), Vec2(360, 230));
    EXPECT_EQ(title->socialButton->getChildrenCount(), 1u);  // the social network's icon
    EXPECT_EQ(title->socialButton->getNormalImage(), "facebook/facebook.png");
    // Both buttons are built at their final places but hidden, and the intro reveals them in turn.
    EXPECT_FALSE(title->socialButton->isVisible());
    EXPECT_FALSE(title->playButton->isVisible());
    ASSERT_NE(title->logo, nullptr);
    EXPECT_EQ(title->logo->getCurrentAnimation(0), "animation4");
    ASSERT_NE(title->ship, nullptr);
    EXPECT_FALSE(title->ship->isVisible());
    EXPECT_EQ(Audio::instance().recorder()->currentMusic(), "music/level_bg.mp3");

    seconds(0.4);
    EXPECT_TRUE(title->ship->isVisible());
    EXPECT_EQ(title->ship->getCurrentAnimation(0), "animation");
    seconds(1.0);
    EXPECT_EQ(title->logo->getPosition(), Vec2(360, 640 + 300));
    EXPECT_TRUE(title->socialButton->isVisible());
    // The social button is out by 1.4 seconds and the play button follows within the next tenth,
    // so the two checks around this point catch a change in the order.
    EXPECT_FALSE(title->playButton->isVisible());
    seconds(0.1);
    EXPECT_TRUE(title->playButton->isVisible());
}

TEST_F(Title, ALoggedInStartPutsPlayAboveTheLogoutButton) {
    loggedIn();
    ASSERT_NE(show(), nullptr);
    // With y pointing up, 370 puts play above the logout button at 250. Logged out it is the other
    // way round, with 400 for social and 230 for play.
    EXPECT_EQ(title->socialButton->getPosition(), Vec2(360, 250));
    EXPECT_EQ(title->playButton->getPosition(), Vec2(360, 370));
    EXPECT_EQ(title->socialButton->getChildrenCount(), 0u);
    EXPECT_EQ(title->socialButton->getNormalImage(), "facebook/logout.png");
}

TEST_F(Title, AfterTheFirstLoginTheSocialButtonLosesItsIcon) {
    // The icon depends on this flag and not on the login alone: the button still offers to log in,
    // but without its extra child.
    Store::instance().setBool("FacebookFirstLogin", false);
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(title->socialButton->getChildrenCount(), 0u);
    EXPECT_EQ(title->socialButton->getNormalImage(), "facebook/facebook.png");
}

TEST_F(Title, PlayLeadsThroughTheIrisToTheMapOnce) {
    ASSERT_NE(show(), nullptr);
    seconds(2);
    tap(title->playButton);
    // Turned off at the tap, so a second tap cannot start another change of scene while the iris
    // closes.
    EXPECT_FALSE(title->playButton->isTouchEnabled());
    Scene* old = stage().getRunningScene();
    // The iris is hung into the old scene, which goes on running until the map takes over. That is
    // why the title can still receive keys and touches here.
    EXPECT_NE(old->getChildByName(JumpScene::kCloseName), nullptr);
    // After the press the back key and the drawer do nothing.
    host::JavaHalf::instance().clearCalls();
    back();
    tap(title->drawer.settingButton);
    EXPECT_FALSE(title->drawer.opened);
    EXPECT_EQ(panelCalls("showNative", StartScene::kExitPanel), 0);
    ASSERT_TRUE(runUntil([&] { return stage().getRunningScene() != old; }, 1));
    EXPECT_EQ(stage().getRunningScene()->getName(), "LevelScene");
}

TEST_F(Title, TheDrawerOpensClosesAndIgnoresItsToggleWhileMoving) {
    ASSERT_NE(show(), nullptr);
    seconds(2);
    Button* music = title->drawer.musicButton;
    Button* sound = title->drawer.soundButton;
    Button* quit = title->drawer.quitButton;
    // Closed, the three buttons rest on one spot, shrunk and deaf to touches, so a tap there
    // cannot set one off by accident.
    for (Button* b : {music, sound, quit}) {
        EXPECT_EQ(b->getPosition(), Vec2(80, 75));
        EXPECT_FLOAT_EQ(b->getScale(), 0.6f);
        EXPECT_FALSE(b->isTouchEnabled());
    }
    EXPECT_FALSE(title->drawer.shade->isVisible());

    tap(title->drawer.settingButton);
    EXPECT_TRUE(title->drawer.opened);
    EXPECT_TRUE(title->drawer.moving);
    EXPECT_EQ(panelCalls("showNative", StartScene::kDrawerPanel), 1);
    EXPECT_TRUE(title->drawer.shade->isVisible());
    // The shade has to take touches while the drawer is open, since a tap on it is one of the ways
    // to close the drawer.
    EXPECT_TRUE(title->drawer.shade->isTouchEnabled());
    tap(title->drawer.settingButton);  // still moving: nothing
    EXPECT_TRUE(title->drawer.opened);
    seconds(0.5);
    // The toggle works again from here on. The buttons, too, accept touches by the end of the
    // movement.
    EXPECT_FALSE(title->drawer.moving);
    EXPECT_EQ(music->getPosition(), Vec2(240, 75));
    EXPECT_EQ(sound->getPosition(), Vec2(195, 190));
    EXPECT_EQ(quit->getPosition(), Vec2(80, 235));
    for (Button* b : {music, sound, quit}) {
        EXPECT_FLOAT_EQ(b->getScale(), 1);
        EXPECT_TRUE(b->isTouchEnabled());
    }

    // The backdrop closes it.
    Input::instance().touchBegan(600, 900);
    frames(1);
    Input::instance().touchEnded(600, 900);
    frames(1);
    // The flag, the native panel and the shade change at once, while the buttons still need their
    // half second to travel back.
    EXPECT_FALSE(title->drawer.opened);
    EXPECT_EQ(panelCalls("hideNative", StartScene::kDrawerPanel), 1);
    EXPECT_FALSE(title->drawer.shade->isVisible());
    seconds(0.5);
    for (Button* b : {music, sound, quit}) {
        EXPECT_EQ(b->getPosition(), Vec2(80, 75));
        EXPECT_FLOAT_EQ(b->getScale(), 0.6f);
        EXPECT_FALSE(b->isTouchEnabled());
    }

    // The back key closes it at any time, even while it opens, and the buttons
    // still end where they rest.
    tap(title->drawer.settingButton);
    // Caught in the middle of the opening movement, when the toggle would be ignored.
    seconds(0.15);
    back();
    EXPECT_FALSE(title->drawer.opened);
    seconds(0.6);
    for (Button* b : {music, sound, quit}) EXPECT_EQ(b->getPosition(), Vec2(80, 75));
    // The broken-off opening must not leave this flag set, or the toggle would stay dead. The tap
    // below shows that the drawer opens fully again.
    EXPECT_FALSE(title->drawer.moving);
    tap(title->drawer.settingButton);
    seconds(0.5);
    EXPECT_EQ(quit->getPosition(), Vec2(80, 235));
}

TEST_F(Title, QuitAndTheBackKeyToggleTheExitPanel) {
    ASSERT_NE(show(), nullptr);
    seconds(2);
    back();  // drawer closed: ask for the exit panel
    // The back key reads this flag to choose between showing and hiding the panel, so two presses
    // give one call of each kind.
    EXPECT_TRUE(title->exitShown);
    EXPECT_EQ(panelCalls("showNative", StartScene::kExitPanel), 1);
    back();
    EXPECT_FALSE(title->exitShown);
    EXPECT_EQ(panelCalls("hideNative", StartScene::kExitPanel), 1);

    // Quit closes the drawer and always asks for the panel, flipping the flag.
    tap(title->drawer.settingButton);
    seconds(0.5);
    tap(title->drawer.quitButton);
    EXPECT_FALSE(title->drawer.opened);
    EXPECT_TRUE(title->exitShown);
    // The second request: the first came from the back key. Quit then asks once more, giving 3,
    // although the flag has gone back to false by then.
    EXPECT_EQ(panelCalls("showNative", StartScene::kExitPanel), 2);
    tap(title->drawer.settingButton);
    seconds(0.6);
    tap(title->drawer.quitButton);
    EXPECT_FALSE(title->exitShown);
    EXPECT_EQ(panelCalls("showNative", StartScene::kExitPanel), 3);

    // With the drawer open the back key only closes it.
    tap(title->drawer.settingButton);
    seconds(0.6);
    back();
    EXPECT_FALSE(title->drawer.opened);
    EXPECT_EQ(panelCalls("showNative", StartScene::kExitPanel), 3);
    // Still the one call from the second press of the back key: neither quit nor closing the
    // drawer hides the exit panel.
    EXPECT_EQ(panelCalls("hideNative", StartScene::kExitPanel), 1);
}

TEST_F(Title, TheMusicAndSoundButtonsFlipTheirSwitches) {
    // The stored value and the one in memory are set together before the title is built, so its
    // picture and its silence agree with both.
    Store::instance().setBool("music", false);
    AudioUtils::music = false;
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(title->drawer.musicButton->getNormalImage(), "ui/setting/btn_music_x.png");
    EXPECT_EQ(title->drawer.soundButton->getNormalImage(), "ui/setting/btn_sound.png");
    EXPECT_EQ(Audio::instance().recorder()->currentMusic(), "");
    seconds(2);
    tap(title->drawer.settingButton);
    seconds(0.5);

    tap(title->drawer.musicButton);
    EXPECT_TRUE(AudioUtils::music);
    // The default is the opposite of the expected value, so the check passes only if the switch
    // was really written. The checks for false use true in the same way.
    EXPECT_TRUE(Store::instance().getBool("music", false));
    EXPECT_EQ(title->drawer.musicButton->getNormalImage(), "ui/setting/btn_music.png");
    // The music starts with the tap, without waiting for another scene.
    EXPECT_EQ(Audio::instance().recorder()->currentMusic(), "music/level_bg.mp3");
    tap(title->drawer.musicButton);
    EXPECT_FALSE(AudioUtils::music);
    EXPECT_FALSE(Store::instance().getBool("music", true));
    EXPECT_EQ(Audio::instance().recorder()->currentMusic(), "");

    tap(title->drawer.soundButton);
    EXPECT_FALSE(AudioUtils::sound);
    EXPECT_FALSE(Store::instance().getBool("sound", true));
    EXPECT_EQ(title->drawer.soundButton->getNormalImage(), "ui/setting/btn_sound_x.png");
    EXPECT_FALSE(AudioUtils::music);  // the music is left alone
}

TEST_F(Title, ALoginWithANewIdOpensTheAccountLinkAndTheSameIdDoesNot) {
    ASSERT_NE(show(), nullptr);
    seconds(2);
    auto* fb = FacebookMgr::GetInstance();
    auto& store = Store::instance();
    // The text is the word success with the user id right behind it: 7 + 2 = 9 bytes, of which 42
    // is stored as the id.
    fb->OnGetResponse(FacebookMgr::kLogin, "success42");
    EXPECT_TRUE(logged("nEvent: 0 , nParam: 9 bytes"));
    EXPECT_EQ(store.getString("user-id"), "42");
    // The id held before this login, here none, is kept as the old one. An empty text instead of
    // the default shows that it was written.
    EXPECT_EQ(store.getString("old-user-id", "none"), "");
    EXPECT_TRUE(logged("----showSuccessLayer"));
    EXPECT_EQ(title->socialButton->getNormalImage(), "facebook/logout.png");
    EXPECT_EQ(title->socialButton->getChildrenCount(), 0u);
    EXPECT_EQ(title->socialButton->getPosition(), Vec2(360, 250));
    EXPECT_EQ(title->playButton->getPosition(), Vec2(360, 370));
    // The account link does not open in the same step as the login, but appears within the next
    // half second.
    EXPECT_EQ(title->getChildByName("FBLoginLink"), nullptr);
    seconds(0.5);
    Node* link = title->getChildByName("FBLoginLink");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getLocalZOrder(), 500);

    clearLog();
    // Now the old id and the new one are both 42, so there is nothing to link and the title just
    // logs that.
    fb->OnGetResponse(FacebookMgr::kLogin, "success42");
    EXPECT_EQ(store.getString("old-user-id"), "42");
    EXPECT_TRUE(logged("no tong bu!"));
    EXPECT_FALSE(logged("----showSuccessLayer"));

    // A failed login only logs; so does an event the title does not know.
    clearLog();
    fb->OnGetResponse(FacebookMgr::kLogin, "failed");
    fb->OnGetResponse(FacebookMgr::kPostStatus, "done");
    EXPECT_TRUE(logged("nEvent: 0 , nParam: 6 bytes"));
    EXPECT_FALSE(logged("success"));
    // The failed login leaves the id of the last good one in place.
    EXPECT_EQ(store.getString("user-id"), "42");

    // Logged out: the social button goes above and starts its call to log in.
    fb->OnGetResponse(FacebookMgr::kLogout, "logout");
    // Logging out while the title is open uses places of its own, 240 and 370, and not the 230 and
    // 400 of a title built logged out.
    EXPECT_EQ(title->playButton->getPosition(), Vec2(360, 240));
    EXPECT_EQ(title->socialButton->getPosition(), Vec2(360, 370));
    EXPECT_EQ(title->socialButton->getNormalImage(), "facebook/facebook.png");

    // A title that has gone hears nothing more.
    keep.reset();
    // With the test's own reference already dropped, replacing the scene lets the title go, and
    // its registration with the manager goes with it.
    stage().replaceScene(Scene::create());
    frames(2);
    EXPECT_EQ(fb->observerCount(), 0u);
}

} // namespace
