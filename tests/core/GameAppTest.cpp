// The application object: launch, the background and the returns from it.
#include "EngineTest.h"
#include "board/GameKernel.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/GameApp.h"
#include "core/GlobalSchedule.h"
#include "core/LifeSystem.h"
#include "core/ParticalPool.h"
#include "desktop/Program.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Files.h"
#include "engine/Store.h"
#include "engine/WallClock.h"
#include "host/AppLifecycle.h"
#include "host/JavaHalf.h"
#include "level/GameScene.h"
#include <fstream>
#include <sstream>

using namespace eng;

namespace {

// Drives the application object the way the phone would: launch, going to the background, coming
// back and shutdown. A return takes its path from shared state that the tests set first: the
// static pointers to the level and its board, the level's gameState, and leaveForAd and the
// counters in SDKUtil. From there it may catch up the lives, resume the music, count the return or
// call one of two hooks. SetUp fills those hooks with counters, so panels and offers tell what was
// asked to open. away() runs a whole round trip.
class App : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::instance().setBackend(nullptr);
        host::JavaHalf::instance().clear();
        app = GameApp::start();
        GameApp::openSettingsPanel = [this](GameKernel* board) {
            ++panels;
            EXPECT_EQ(board, GameKernel::myGameKernel);
            // Marks the level as showing its settings, which is what keeps the next return from
            // opening the panel again.
            if (GameScene::myGameScene) GameScene::myGameScene->gameState = GameScene::kSettingsOpen;
        };
        GameApp::makeRemoveAdOffer = [this]() -> Node* {
            ++offers;
            return Layer::create();
        };
    }
    void TearDown() override {
        // The application goes first, while the lifecycle and the engine it is tied to still
        // exist.
        GameApp::end();
        host::AppLifecycle::instance().reset();
        EngineTest::TearDown();
    }
    // Away for `seconds`, then back, the way the window reports it.
    void away(long seconds) {
        host::AppLifecycle::instance().enterBackground();
        // Moves the wall clock alone: no frame runs while the app is away, so the return has to
        // work out from the clock how much time has passed.
        WallClock::instance().advance(seconds);
        host::AppLifecycle::instance().enterForeground();
        frames(1);
    }
    int backToGamePairs() {
        int n = 0;
        // Adds 1 for a matching call and 0 otherwise. The second argument is looked at only after
        // the first has matched, so a call with one different argument does no harm.
        for (auto& c : host::JavaHalf::instance().callsTo("UMUserAgent"))
            n += c.args[0].asString() == "bonus" && c.args[1].asString() == "back_to_game";
        return n;
    }
    // A level layer without the board it builds: each test says which board runs.
    GameScene* levelInPlay() {
        auto* l = GameScene::create();
        if (Node* board = l->getChildByName("GameKernel")) l->removeChild(board);
        // Cleared once the board is removed, so that no pointer to it is left; a test that wants a
        // board sets its own.
        GameKernel::myGameKernel = nullptr;
        scene()->addChild(l);
        return l;
    }
    SDKUtil* sdk() { return SDKUtil::getInstance(); }

    GameApp* app = nullptr;
    int panels = 0, offers = 0;
};

TEST_F(App, LaunchNamesTheWindowSetsTheSizesAndRunsTheFirstScene) {
    stage().reset();
    // Odd values that launch() must overwrite. With the right ones in place beforehand, the checks
    // below would prove nothing.
    stage().setDesignSize(100, 100);
    stage().setFrameInterval(0.5);
    std::string name;
    app->setViewMaker([&](const std::string& n) {
        name = n;
        return true;
    });
    EXPECT_FALSE(Store::instance().has("life"));
    ASSERT_TRUE(app->launch());
    EXPECT_EQ(name, "Zaffrimoke");
    EXPECT_TRUE(app->hasView());
    EXPECT_DOUBLE_EQ(stage().getFrameInterval(), 1.0 / 60);
    EXPECT_EQ(stage().getDesignSize(), Size(720, 1280));
    EXPECT_NE(stage().getRunningScene(), nullptr);
    // The lives exist before any screen reads them.
    EXPECT_EQ(Store::instance().getInt("life", -1), 5);

    // Fixed height: the width follows the screen.
    stage().setFrameSize(1080, 2340);
    // 1080 x 1280 / 2340 = 590.8, and for the next screen 1536 x 1280 / 2048 = 960.
    EXPECT_NEAR(stage().getWinSize().width, 590.8f, 0.1f);
    EXPECT_EQ(stage().getWinSize().height, 1280);
    stage().setFrameSize(1536, 2048);
    EXPECT_EQ(stage().getWinSize(), Size(960, 1280));

    GameApp::SurfaceAttributes s = app->surfaceAttributes();
    EXPECT_EQ(s.red + s.green + s.blue + s.alpha, 32);
    EXPECT_EQ(s.depth, 24);
    EXPECT_EQ(s.stencil, 8);
    EXPECT_FALSE(s.multisampling);
}

TEST_F(App, ALaunchWithoutAWindowOrAFirstSceneFails) {
    stage().reset();
    // A view maker that returns false ends the launch before a scene runs. Having no maker at all
    // is accepted and just leaves hasView() false.
    app->setViewMaker([](const std::string&) { return false; });
    EXPECT_FALSE(app->launch());
    EXPECT_EQ(stage().getRunningScene(), nullptr);

    app->setViewMaker(nullptr);  // headless: no window to make
    GameApp::makeFirstScene = [] { return static_cast<Scene*>(nullptr); };
    EXPECT_FALSE(app->launch());
    EXPECT_TRUE(logged("the first scene could not be built"));
    GameApp::makeFirstScene = [] { return Scene::create(); };
    EXPECT_TRUE(app->launch());
    EXPECT_FALSE(app->hasView());
}

TEST_F(App, ASecondStartReplacesTheFirstAndTheEndLetsTheCachesGo) {
    GameApp* second = GameApp::start();
    EXPECT_EQ(GameApp::get(), second);
    ParticalPool::getInstance()->initPool();
    EXPECT_EQ(ParticalPool::getInstance()->freeCount(), 1u);
    // TearDown calls end() again, so it must also work when there is nothing left to end.
    GameApp::end();
    EXPECT_EQ(GameApp::get(), nullptr);
    EXPECT_EQ(ParticalPool::getInstance()->freeCount(), 0u);
    // Nothing answers the phone's moments any more.
    host::AppLifecycle::instance().enterBackground();
    EXPECT_FALSE(sdk()->inBackground);
}

TEST_F(App, TheBackgroundStopsTheGameAndKeepsTheMomentForTheLives) {
    Audio::instance().playMusic("music/level_bg.mp3");
    // A marker value: it must reach the store under timenow on the way out and still be in place
    // after 20 minutes away.
    LifeSystem::getInstance()->timeNow = 77;
    setWallClock(2026, 3, 10, 18, 30, 5);
    host::AppLifecycle::instance().enterBackground();
    EXPECT_FALSE(stage().isLoopRunning());
    EXPECT_TRUE(logged("--------Background --------"));
    EXPECT_TRUE(sdk()->inBackground);
    EXPECT_TRUE(Audio::instance().recorder()->isMusicPaused());
    EXPECT_EQ(Store::instance().getInt("hour"), 18);
    EXPECT_EQ(Store::instance().getInt("min"), 30);
    EXPECT_EQ(Store::instance().getInt("timenow"), 77);

    WallClock::instance().advance(1200);
    host::AppLifecycle::instance().enterForeground();
    EXPECT_TRUE(stage().isLoopRunning());
    EXPECT_FALSE(Audio::instance().recorder()->isMusicPaused());
    EXPECT_TRUE(logged("-------- rForeground --------"));
    EXPECT_EQ(LifeSystem::getInstance()->timeNow, 77);
    EXPECT_FALSE(sdk()->inBackground);
}

TEST_F(App, BackFromAVideoDuringALevelOnlyCatchesUp) {
    levelInPlay();
    GameKernel::myGameKernel = nullptr;
    Store::instance().setInt("life", 3);
    LifeSystem::getInstance()->timeNow = 0;
    LifeSystem::getInstance()->setEndTime();
    // Marks the leave as one for an ad. The return clears the mark, brings the lives from 3 to 4
    // for the 1200 s and stops there: no count, no report, no panel.
    sdk()->leaveForAd = true;
    away(1200);
    EXPECT_FALSE(sdk()->leaveForAd);
    EXPECT_EQ(Store::instance().getInt("life"), 4);
    EXPECT_EQ(backToGamePairs(), 0);
    EXPECT_EQ(sdk()->backGameCount, 0);
    EXPECT_EQ(panels, 0);
    EXPECT_EQ(offers, 0);
}

TEST_F(App, ReturnsIntoALevelInPlayOpenTheSettingsPanelOrTheOffer) {
    GameScene* level = levelInPlay();
    RefPtr<GameKernel> board(new GameKernel());
    board->release();  // the RefPtr holds the only reference
    GameKernel::myGameKernel = board.get();

    // Returns 1 and 5 open the panel, 2 and 4 the offer. A return counts while the level is in
    // play, so the one made with the panel open leaves the count at 1. An offer does not change
    // gameState, so return 3 counts although nothing new opens.
    away(5);  // 1: the settings panel
    EXPECT_EQ(sdk()->backGameCount, 1);
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(level->gameState, GameScene::kSettingsOpen);

    away(5);  // the panel is still open: nothing
    EXPECT_EQ(sdk()->backGameCount, 1);
    EXPECT_EQ(backToGamePairs(), 1);

    level->gameState = GameScene::kPlaying;  // the player closed it
    away(5);  // 2: the remove-ads offer, named so that it is not stacked
    EXPECT_EQ(sdk()->backGameCount, 2);
    EXPECT_EQ(offers, 1);
    Node* offer = level->getChildByName("welcome_back");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), 500);

    away(5);  // 3: the offer is still up: it counts, and opens nothing
    EXPECT_EQ(sdk()->backGameCount, 3);
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(offers, 1);

    offer->removeFromParent();
    frames(1);
    away(5);  // 4: the offer again
    EXPECT_EQ(offers, 2);
    level->removeChildByName("welcome_back");
    frames(1);
    away(5);  // 5: the panel
    EXPECT_EQ(sdk()->backGameCount, 5);
    EXPECT_EQ(panels, 2);
    EXPECT_EQ(backToGamePairs(), sdk()->backGameCount);
    EXPECT_FALSE(sdk()->inBackground);
}

TEST_F(App, ReturnsThatFindNoLevelInPlayDoNothingMore) {
    GameKernel::myGameKernel = nullptr;
    away(5);  // on the map
    EXPECT_EQ(backToGamePairs(), 0);
    EXPECT_EQ(sdk()->backGameCount, 0);

    GameScene* level = levelInPlay();
    // The pointer to the level is still set, but a won level is not in play, so this return is not
    // counted.
    level->gameState = GameScene::kWon;
    away(5);
    EXPECT_EQ(sdk()->backGameCount, 0);

    // In play, but no board controller: the return is counted, nothing opens.
    level->gameState = GameScene::kPlaying;
    away(5);
    EXPECT_EQ(sdk()->backGameCount, 1);
    EXPECT_EQ(backToGamePairs(), 1);
    EXPECT_EQ(panels, 0);
    EXPECT_EQ(offers, 0);
}

TEST_F(App, WithTheMusicOffNothingResumes) {
    AudioUtils::music = false;
    away(5);
    for (auto& e : Audio::instance().recorder()->events())
        EXPECT_NE(e.kind, AudioRecorder::Kind::ResumeMusic);
    AudioUtils::music = true;
    away(5);
    EXPECT_EQ(Audio::instance().recorder()->events().back().kind, AudioRecorder::Kind::ResumeMusic);
}

TEST_F(App, AfterTheSecondInterstitialTheRemoveAdsOfferComesOnce) {
    sdk()->intersCount = 1;
    sdk()->leaveForAd = true;
    away(5);
    EXPECT_EQ(offers, 0);

    // The second ad is the threshold: at 1 nothing came, at 2 the offer appears and is remembered
    // in the store.
    sdk()->intersCount = 2;
    sdk()->leaveForAd = true;
    away(5);
    EXPECT_EQ(offers, 1);
    EXPECT_TRUE(sdk()->adOfferShown);
    EXPECT_TRUE(Store::instance().getBool("t2-ad-offer"));
    bool onScene = false;
    // No level is running, so the offer has to hang on the scene itself, at the same order 500 as
    // inside a level.
    for (Node* c : scene()->getChildren()) onScene = onScene || c->getLocalZOrder() == 500;
    EXPECT_TRUE(onScene);

    // The mark is set again because a return uses it up. intersCount still stands at 2, so it is
    // the remembered offer that holds back a second one.
    sdk()->leaveForAd = true;
    away(5);
    EXPECT_EQ(offers, 1);
}

TEST_F(App, WithoutAnOfferToShowTheOfferIsNotUsedUp) {
    GameApp::makeRemoveAdOffer = nullptr;
    sdk()->intersCount = 3;
    sdk()->leaveForAd = true;
    away(5);
    // Neither the store nor the flag is set when nothing could be shown, so a later return can
    // still bring the offer.
    EXPECT_FALSE(Store::instance().getBool("t2-ad-offer"));
    EXPECT_FALSE(sdk()->adOfferShown);
    EXPECT_TRUE(logged("no remove-ads offer"));
}

TEST_F(App, ThePlayTimeTickerCountsInTheStore) {
    Store::instance().setInt("Spin_Times", 4);
    // The interval is 1 s and the first tick comes after 0.5 s. From the stored 4 the count is
    // still 4 at 0.45 s, then 5 at 0.55 s and 6 at 1.55 s.
    GlobalSchedule::start(1.0f, 0.5f);
    EXPECT_TRUE(logged("GlobalSchedule()"));
    // First after the delay, then once a second.
    seconds(0.45);
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), 4);
    seconds(0.1);
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), 5);
    seconds(1);
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), 6);
    EXPECT_EQ(Store::instance().getInt("Spin_Times"), 6);
    GlobalSchedule::pause();
    // Paused time is not made up: after resume() one more second adds one, not four.
    seconds(3);
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), 6);
    GlobalSchedule::resume();
    seconds(1);
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), 7);
    GlobalSchedule::reset();
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), 0);
    GlobalSchedule::stop();
    EXPECT_FALSE(GlobalSchedule::running());
    EXPECT_TRUE(logged("GlobalSchedule().stop()"));
    seconds(2);
    EXPECT_EQ(Store::instance().getInt("Spin_Times"), 0);
}

// No fixture here: runProgram() sets up and takes down the application by itself.
TEST(AppProgram, TheProgramStartsThroughTheApplication) {
    std::string dir = Files::instance().getWritablePath() + "app-run";
    std::vector<std::string> lines;
    // The sink holds a reference to lines, so it is taken off again before lines goes out of
    // scope.
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    testing::internal::CaptureStdout();
    int rc = desktop::runProgram({"--headless", "--seconds", "0.5", "--data-dir", dir}, "/nonexistent/zaffrimoke");
    testing::internal::GetCapturedStdout();
    setLogSink(nullptr);
    EXPECT_EQ(rc, 0);
    auto has = [&](const std::string& part) {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("main: the game's native part starts"));
    EXPECT_TRUE(has("--------------"));  // the lives clock caught up at launch
    EXPECT_EQ(GameApp::get(), nullptr);  // put away with the run
    // The run saves its store under the given folder. Finding the life key there shows that the
    // lives were set up and also written out.
    std::ifstream in(dir + "/store.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"life\""), std::string::npos) << text.str();
}

} // namespace
