// The in-level settings button, the settings panel and the quit confirmation:
// when they open, the switches, continuing, leaving by scene type, the life a
// quit costs, and the remove-ads offer the panel opens.
#include "LevelStartFixture.h"
#include "core/AudioUtils.h"
#include "core/GameApp.h"
#include "engine/Scene.h"
#include "engine/ui/Layout.h"
#include "meta/GameWiring.h"
#include "meta/RemoveAdLayer.h"

using test::LevelStartTest;

// The panel and the quit confirmation are found by name among the kernel's children, so a null
// result from panel() or quitPanel() means closed. The game state is read from the level layer.
class SettingsPanel : public LevelStartTest {
protected:
    // The hooks and the scene type are static and outlive a test. Left alone, an installed hook or
    // an event scene type would carry over into the next one.
    void TearDown() override {
        GameApp::makeRemoveAdOffer = nullptr;
        GameApp::openSettingsPanel = nullptr;
        GameScene::g_sceneType = GameScene::kNormal;
        LevelStartTest::TearDown();
    }
    // One move: the top row's 2 and 1 swapped.
    std::string plainLevel() {
        // Rows are listed from the top, so the first string is row 4. Swapping columns 2 and 3
        // there turns 1 1 2 1 3 into 1 1 1 2 3, a match of three.
        return levelFile({"1 1 2 1 3", "2 3 4 5 1", "3 4 5 1 2", "4 5 1 2 3", "5 1 2 3 4"});
    }
    GameKernel* level() { return start(plainLevel()); }
    static eng::Node* panel(GameKernel* k) { return k->getChildByName("set_layer"); }
    static eng::Node* quitPanel(GameKernel* k) { return k->getChildByName("quit_layer"); }
    // Passes a missing panel on as a missing button, so a caller needs only one null check.
    static eng::Button* button(eng::Node* panel, const char* name) {
        return panel ? eng::LayoutLoader::seek<eng::Button>(panel, name) : nullptr;
    }
    // Opens the panel with the button and lets it pop in.
    eng::Node* open(GameKernel* k) {
        // The tap is made whether or not the board takes input. If the button is ignored, the wait
        // passes and the result is null.
        tap(k->settingButton);
        seconds(0.5);
        return panel(k);
    }
    void press(eng::Node* p, const char* name) {
        eng::Button* b = button(p, name);
        // A failed assertion leaves only this helper. The calling test goes on and its own checks
        // then run without the press.
        ASSERT_NE(b, nullptr) << name;
        tap(b);
    }
    static const char* sceneName() {
        eng::Scene* s = eng::Stage::instance().getRunningScene();
        return s ? s->getName().c_str() : "";
    }
};

TEST_F(SettingsPanel, TheButtonOpensThePanelOverADarkBackdropOnlyWhileTheBoardTakesInput) {
    GameKernel* k = level();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->settingButton->getName(), "setting_button");
    EXPECT_EQ(k->settingButton->getPosition(), eng::Vec2(55, 55));
    EXPECT_EQ(k->settingButton->getLocalZOrder(), 6);
    ASSERT_NE(k->settingMask, nullptr);
    EXPECT_FALSE(k->settingMask->isVisible());
    EXPECT_EQ(k->settingMask->getLocalZOrder(), 22);

    k->canTouch = false;
    EXPECT_EQ(open(k), nullptr) << "a busy board ignores the button";
    k->canTouch = true;
    eng::Node* p = open(k);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getLocalZOrder(), 521);
    EXPECT_EQ(p->getPosition(), eng::Vec2(360, 640));
    for (const char* name : {"Button_1", "Button_2", "Button_3", "Button_4", "Button_5"})
        EXPECT_NE(button(p, name), nullptr) << name;
    EXPECT_EQ(layer->gameState, GameScene::kSettingsOpen);
    EXPECT_TRUE(k->settingMask->isVisible());
    EXPECT_TRUE(k->settingMask->isTouchEnabled());
    // The backdrop spans the whole 720 by 1280 screen and takes touches, which is what keeps the
    // board beneath from getting them.
    EXPECT_EQ(k->settingMask->getContentSize(), eng::Size(720, 1280));
    // The board beneath takes no touch, and its animations go on.
    int moves = k->moves;
    // This is the level's one matching swap, so an unchanged move count shows that the touch was
    // held back and not that the swap was invalid.
    drag(k, 2, 4, 1, 0);
    seconds(1);
    EXPECT_EQ(k->moves, moves);
    // A second opening while it is up (a return from the background) adds none.
    k->initSetting();
    int panels = 0;
    // Each comparison adds 0 or 1, so the sum is the number of panels by that name.
    for (eng::Node* c : k->getChildren()) panels += c->getName() == "set_layer";
    EXPECT_EQ(panels, 1);
}

TEST_F(SettingsPanel, TheSwitchesShowTheStoredStateAndWriteItBack) {
    // The switch exists twice, as a stored value and as the live flag in AudioUtils. Both are
    // turned off before the level starts so that they agree.
    eng::Store::instance().setBool("music", false);
    AudioUtils::music = false;
    GameKernel* k = level();
    ASSERT_NE(k, nullptr);
    eng::Node* p = open(k);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(button(p, "Button_3")->getNormalImage(), "ui/setting/btn_music_x.png");
    EXPECT_EQ(button(p, "Button_2")->getNormalImage(), "ui/setting/btn_sound.png");
    // The music may have been asked for before, so the check below counts from here.
    int music = musicPlayed("music/game_bg.mp3");
    press(p, "Button_3");
    EXPECT_EQ(button(p, "Button_3")->getNormalImage(), "ui/setting/btn_music.png");
    EXPECT_TRUE(AudioUtils::music);
    // The default given is the opposite of the expected value, so a key that was never written
    // fails the check.
    EXPECT_TRUE(eng::Store::instance().getBool("music", false));
    EXPECT_EQ(musicPlayed("music/game_bg.mp3"), music + 1) << "the level music starts";
    press(p, "Button_3");
    EXPECT_EQ(button(p, "Button_3")->getNormalImage(), "ui/setting/btn_music_x.png");
    EXPECT_FALSE(eng::Store::instance().getBool("music", true));

    int clicks = effectsPlayed("music/click.mp3");
    press(p, "Button_2");
    EXPECT_EQ(effectsPlayed("music/click.mp3"), clicks + 2) << "the press and once more before it goes quiet";
    EXPECT_EQ(button(p, "Button_2")->getNormalImage(), "ui/setting/btn_sound_x.png");
    EXPECT_FALSE(AudioUtils::sound);
    EXPECT_FALSE(eng::Store::instance().getBool("sound", true));
    // The live flag is static, so sound is turned back on to keep effects playing in later tests.
    AudioUtils::sound = true;
}

TEST_F(SettingsPanel, ContinueClosesThePanelAndAsksForAnInterstitial) {
    eng::Store::instance().setInt("maxlevel", 12);  // interstitials from level 10
    GameKernel* k = level();
    ASSERT_NE(k, nullptr);
    eng::Node* p = open(k);
    ASSERT_NE(p, nullptr);
    // Clearing the record here makes the single showInters call below the result of this press.
    host::JavaHalf::instance().clearCalls();
    press(p, "Button_4");
    EXPECT_EQ(panel(k), nullptr);
    EXPECT_FALSE(k->settingMask->isVisible());
    // Hiding the backdrop is not enough. It must also stop taking touches, or the board would stay
    // blocked by something unseen.
    EXPECT_FALSE(k->settingMask->isTouchEnabled());
    EXPECT_EQ(layer->gameState, GameScene::kPlaying);
    auto shown = host::JavaHalf::instance().callsTo("showInters");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].args[0].asInt(), 1);
}

// The scene type decides the way out: a normal level swaps the panel for a confirmation, a timed
// one goes to LevelScene and an event one to Carnival, neither asking nor taking a life.
TEST_F(SettingsPanel, ExitLeavesATimedOrEventLevelAtOnceAndAsksFirstInANormalOne) {
    struct Case {
        int type;
        const char* scene;  // after the iris; "" when the level stays
    };
    for (const Case& c : {Case{GameScene::kNormal, ""}, Case{GameScene::kTimed, "LevelScene"},
                          Case{GameScene::kEvent, "Carnival"}}) {
        SCOPED_TRACE(c.type);
        eng::Store::instance().setInt("life", 5);
        GameKernel* k = level();
        ASSERT_NE(k, nullptr);
        // The type changes after the level has started, so the three rounds share the same start
        // and differ only in how they leave.
        GameScene::g_sceneType = c.type;
        eng::Node* p = open(k);
        ASSERT_NE(p, nullptr);
        host::JavaHalf::instance().clearCalls();
        press(p, "Button_1");
        if (c.type == GameScene::kNormal) {
            EXPECT_EQ(panel(k), nullptr);
            ASSERT_NE(quitPanel(k), nullptr);
            EXPECT_EQ(quitPanel(k)->getLocalZOrder(), 521);
            EXPECT_TRUE(k->settingMask->isVisible()) << "the backdrop stays";
            EXPECT_EQ(layer->gameState, GameScene::kSettingsOpen);
            EXPECT_EQ(analytics(), (std::vector<std::pair<std::string, std::string>>{{"bonus", "game_exit"}}));
        } else {
            // The scene changes behind an iris, so the new one is checked only after giving it
            // time to close and open.
            seconds(1.5);
            EXPECT_STREQ(sceneName(), c.scene);
            EXPECT_EQ(eng::Store::instance().getInt("life", 0), 5) << "no life for leaving a side mode";
        }
        GameScene::g_sceneType = GameScene::kNormal;
        // An empty scene replaces the one this round ended in, and two frames let the change take
        // effect before the next level starts.
        stage().replaceScene(eng::Scene::create());
        frames(2);
    }
}

// With 5 lives counted, quitting leaves 4. In an unlimited period they stay at 5, and a count of 0
// must not fall to -1.
TEST_F(SettingsPanel, QuittingANormalLevelTakesALifeOnlyWhileLivesAreCounted) {
    struct Case {
        const char* what;
        int life;
        bool counted;
        int after;
    };
    const Case cases[] = {
        {"lives counted", 5, true, 4},
        {"an unlimited-lives period", 5, false, 5},
        {"none left", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Store::instance().setInt("life", c.life);
        // Reset in each round, so that finding it true after the quit shows that this quit set it.
        SDKUtil::getInstance()->popJnhRequest = false;
        GameKernel* k = level();
        ASSERT_NE(k, nullptr);
        // True means that lives are counted. It is set once the level is running and before the
        // quit, the moment at which it matters.
        LifeSystem::getInstance()->isTimeOne = c.counted;
        eng::Node* p = open(k);
        ASSERT_NE(p, nullptr);
        press(p, "Button_1");
        seconds(0.5);
        eng::Node* q = quitPanel(k);
        ASSERT_NE(q, nullptr);
        eng::Button* quit = button(q, "Button_1");
        tap(quit);
        // The button goes dead with the first press. The scene takes a while to change, and a
        // second press in that time could cost another life.
        EXPECT_FALSE(quit->isTouchEnabled());
        EXPECT_EQ(LifeSystem::getInstance()->getLife(), c.after);
        EXPECT_TRUE(SDKUtil::getInstance()->popJnhRequest);
        seconds(1.5);
        EXPECT_STREQ(sceneName(), "LevelScene");
        // LifeSystem is a singleton, so the unlimited period of one round would otherwise last
        // into the next.
        LifeSystem::getInstance()->isTimeOne = true;
        stage().replaceScene(eng::Scene::create());
        frames(2);
    }
}

TEST_F(SettingsPanel, StayingGivesTheBoardBackWithoutAnAd) {
    // At this progress Continue does ask for an interstitial, so the zero calls below are due to
    // the quit panel's stay button and not to a low level.
    eng::Store::instance().setInt("maxlevel", 12);
    GameKernel* k = level();
    ASSERT_NE(k, nullptr);
    eng::Node* p = open(k);
    ASSERT_NE(p, nullptr);
    press(p, "Button_1");
    seconds(0.5);
    host::JavaHalf::instance().clearCalls();
    tap(button(quitPanel(k), "Button_3"));
    EXPECT_EQ(quitPanel(k), nullptr);
    EXPECT_FALSE(k->settingMask->isVisible());
    EXPECT_EQ(layer->gameState, GameScene::kPlaying);
    EXPECT_EQ(calls("showInters"), 0);
    EXPECT_EQ(eng::Store::instance().getInt("life", 5), 5);
    // The same swap is ignored while the panel is open. Here it goes through and takes the moves
    // from 20 to 19.
    drag(k, 2, 4, 1, 0);
    EXPECT_TRUE(runUntil([&] { return k->canTouch; }, 20));
    EXPECT_EQ(k->moves, 19) << "the board plays again";
}

TEST_F(SettingsPanel, RemoveAdsClosesThePanelAndOpensTheOfferOnTheLevelLayer) {
    // Installing the wiring supplies the offer hook that Button_5 depends on. Without it the panel
    // only closes and logs a line, as the second half shows.
    GameWiring::install();
    GameKernel* k = level();
    ASSERT_NE(k, nullptr);
    eng::Node* p = open(k);
    ASSERT_NE(p, nullptr);
    press(p, "Button_5");
    EXPECT_EQ(panel(k), nullptr);
    EXPECT_FALSE(k->settingMask->isVisible());
    EXPECT_EQ(layer->gameState, GameScene::kPlaying);
    // The offer is a child of the level layer and not of the kernel that held the panel, so it is
    // looked up there.
    eng::Node* offer = layer->getChildByName("welcome_back");
    ASSERT_NE(offer, nullptr);
    EXPECT_NE(dynamic_cast<RemoveAdLayer*>(offer), nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), 522);

    // With no offer to make, the panel still closes.
    offer->removeFromParent();
    GameApp::makeRemoveAdOffer = nullptr;
    p = open(k);
    ASSERT_NE(p, nullptr);
    press(p, "Button_5");
    EXPECT_EQ(panel(k), nullptr);
    EXPECT_EQ(layer->getChildByName("welcome_back"), nullptr);
    EXPECT_TRUE(logged("settings: no remove-ads offer to show"));
}

TEST_F(SettingsPanel, TheReturnFromTheBackgroundOpensTheSamePanel) {
    GameWiring::install();
    GameKernel* k = level();
    ASSERT_NE(k, nullptr);
    k->canTouch = false;  // at any moment, a turn running or not
    ASSERT_TRUE(GameApp::openSettingsPanel);
    // The hook doesn't go through the button, so the canTouch check that makes a busy board ignore
    // a tap doesn't apply. The panel exists as soon as the call returns.
    GameApp::openSettingsPanel(k);
    EXPECT_NE(panel(k), nullptr);
    EXPECT_EQ(layer->gameState, GameScene::kSettingsOpen);
}
