// The loading screen on the engine clock: its four phases one item a tick, the
// bar, the caches it fills, and where it leads on the first run and on later ones.
#include "EngineTest.h"
#include <filesystem>
#include "board/GameKernel.h"
#include "core/AudioUtils.h"
#include "core/ParticalPool.h"
#include "core/SpinAnimation.h"
#include "core/TargetUtils.h"
#include "engine/ProgressTimer.h"
#include "engine/SkeletonNode.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/WallClock.h"
#include "host/JavaHalf.h"
#include "level/GameScene.h"
#include "level/JumpScene.h"
#include "meta/LevelScene.h"
#include "meta/LoadingScene.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace eng;

namespace {

class Loading : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameScene::keepSeed = true;
        stage().replaceScene(LoadingScene::createScene());
        frames(1);
        layer = dynamic_cast<LoadingScene*>(stage().getRunningScene()->getChildByName("LoadingScene"));
        ASSERT_NE(layer, nullptr);
        keep = layer;
    }
    void TearDown() override {
        keep.reset();
        GameScene::keepSeed = false;
        EngineTest::TearDown();
    }
    int items() const { return layer->imagesLoaded + layer->aniLoaded + layer->spineLoaded + layer->musicLoaded; }
    bool completed() const { return logged("------- loadComplete ------"); }
    // Runs until loading has completed; false after 20 s.
    bool load() { return runUntil([this] { return completed(); }, 20); }
    static int calls(const std::string& method, const std::string& first) {
        int n = 0;
        for (auto& c : host::JavaHalf::instance().callsTo(method))
            n += !c.args.empty() && c.args[0].asString() == first;
        return n;
    }

    LoadingScene* layer = nullptr;
    RefPtr<LoadingScene> keep;
};

namespace {

// The first skeleton of the loading table that res/ has no file for.
std::string firstMissingSkeleton() {
    for (const char* base : LoadingScene::spineFiles) {
        std::string json = std::string(base) + ".json";
        if (!std::filesystem::exists(std::string(ZK_TEST_RES) + "/" + json)) return json;
    }
    return "";
}

} // namespace

TEST_F(Loading, EachPhaseLoadsOneItemATickAndTheNextStartsWhenItIsDone) {
    EXPECT_EQ(layer->loadingBar->getName(), "loadingBar");
    EXPECT_FLOAT_EQ(layer->loadingBar->getPercentage(), 0);
    ASSERT_NE(layer->logo, nullptr);
    EXPECT_FALSE(layer->logo->isVisible());
    seconds(0.1);
    // The intro: the logo plays its entrance and then loops.
    EXPECT_TRUE(layer->logo->isVisible());
    EXPECT_EQ(layer->logo->getCurrentAnimation(0), "animation");
    EXPECT_EQ(layer->nextImage, 0);

    // Every item and the time it came, frame by frame.
    struct Seen {
        double at;
        int images, requests, anis, spines, sounds;
        float bar;
        bool done;
    };
    std::vector<Seen> seen;
    const double start = stage().now();
    int before = 0;
    while (!completed() && stage().now() - start < 20) {
        frames(1);
        seen.push_back({stage().now() - start, layer->imagesLoaded, layer->nextImage, layer->aniLoaded,
                        layer->spineLoaded, layer->musicLoaded, layer->loadingBar->getPercentage(), completed()});
        ASSERT_LE(items() - before, 1) << "more than one item in a frame at " << seen.back().at;
        before = items();
        // The bar counts every finished item of 191.
        ASSERT_NEAR(seen.back().bar, items() * 100.0 / 191, 1e-3);
    }
    ASSERT_TRUE(completed());
    auto firstWhen = [&](auto pred) {
        for (auto& s : seen)
            if (pred(s)) return s.at;
        return -1.0;
    };
    // 34 requests on 34 ticks, without waiting for the answers.
    double firstRequest = firstWhen([](const Seen& s) { return s.requests == 1; });
    double lastRequest = firstWhen([](const Seen& s) { return s.requests == 34; });
    EXPECT_NEAR(lastRequest - firstRequest, 33 * 0.06, 0.02);
    // The armature phase starts on the 34th answer; its first tick comes 0.06 s later.
    double allImages = firstWhen([](const Seen& s) { return s.images == 34; });
    EXPECT_GT(allImages, lastRequest);
    EXPECT_NEAR(firstWhen([](const Seen& s) { return s.anis == 1; }) - allImages, 0.06, 0.02);
    // Every other phase learns it is done on the tick after its last item and
    // starts the next one's schedule: two ticks from the last item to the next first.
    EXPECT_NEAR(firstWhen([](const Seen& s) { return s.spines == 1; }) -
                    firstWhen([](const Seen& s) { return s.anis == 18; }),
                0.12, 0.02);
    EXPECT_NEAR(firstWhen([](const Seen& s) { return s.sounds == 1; }) -
                    firstWhen([](const Seen& s) { return s.spines == 50; }),
                0.12, 0.02);

    // The bar reaches 100 with the 89th sound, not before; completion comes in
    // the tick that finds the sounds done, which also ends the sound phase.
    double full = firstWhen([](const Seen& s) { return s.bar >= 100; });
    double lastSound = firstWhen([](const Seen& s) { return s.sounds == 89; });
    EXPECT_EQ(full, lastSound);
    double done = firstWhen([](const Seen& s) { return s.done; });
    EXPECT_NEAR(done - lastSound, 0.06, 0.02);
    EXPECT_FALSE(stage().getScheduler().isScheduled(layer, "loadMusic"));
    EXPECT_NEAR(done, 0.1 + 33 * 0.06 + 19 * 0.06 + 51 * 0.06 + 90 * 0.06, 0.2);

    // The caches: 50 skeletons, the title's two and the board's two, 50 + 1 particle systems.
    EXPECT_EQ(layer->imagesLoaded, 34);
    EXPECT_EQ(layer->aniLoaded, 18);
    EXPECT_EQ(layer->spineLoaded, 50);
    EXPECT_EQ(layer->musicLoaded, 89);
    EXPECT_EQ(SpinAnimation::getInstance()->size(), 54u);
    for (const char* key : LoadingScene::spineNames) EXPECT_NE(SpinAnimation::getInstance()->getSkeletonData(key), nullptr);
    EXPECT_NE(SpinAnimation::getInstance()->getSkeletonData("logo_exp"), nullptr);
    EXPECT_NE(SpinAnimation::getInstance()->getSkeletonData("index_chuan_exp"), nullptr);
    EXPECT_NE(SpinAnimation::getInstance()->getSkeletonData("pizza"), nullptr);
    EXPECT_NE(SpinAnimation::getInstance()->getSkeletonData("banbanji"), nullptr);
    EXPECT_EQ(ParticalPool::getInstance()->count(), 51);
    EXPECT_EQ(ParticalPool::getInstance()->freeCount(), 51u);
    // Missing files count as loaded, each with its line.
    EXPECT_TRUE(logged("armature: cannot find ani/ice/ice.ExportJson"));
    std::string missing = firstMissingSkeleton();
    ASSERT_FALSE(missing.empty()) << "every skeleton of the table has a file";
    EXPECT_TRUE(logged("skeleton: cannot find " + missing));
}

TEST_F(Loading, TheFirstRunGoesThroughTheIrisIntoLevelOne) {
    Store::instance().setBool("music", false);
    LevelScene::curLevel = 4;  // whatever it was, the first run plays level 1
    ASSERT_TRUE(load());
    EXPECT_FALSE(AudioUtils::music);
    EXPECT_TRUE(AudioUtils::sound);
    EXPECT_EQ(TargetUtils::Max_Levels, 320);
    EXPECT_EQ(LevelScene::MAX_LEVEL, 320);  // before any map has copied it

    // Written at once, while the iris closes over the loading screen.
    auto& store = Store::instance();
    Scene* loading = stage().getRunningScene();
    EXPECT_NE(loading->getChildByName(JumpScene::kCloseName), nullptr);
    EXPECT_FALSE(store.getBool("vision-2.9.3", true));
    EXPECT_TRUE(store.getBool("new-player", false));
    const std::tm now = WallClock::instance().local();
    EXPECT_EQ(store.getInt("new-login-time"), (now.tm_year + 1900) * 1000 + now.tm_yday + 1);
    EXPECT_EQ(calls("UMUserAgent", "LEVEL"), 1);
    EXPECT_EQ(calls("FirebaselogEvent", "level_up"), 1);
    // Still the first run until the iris has closed.
    EXPECT_TRUE(store.getBool("isOneComeOn1Level", true));

    ASSERT_TRUE(runUntil([&] { return stage().getRunningScene() != loading; }, 1));
    EXPECT_EQ(stage().getRunningScene()->getName(), "GameScene");
    EXPECT_FALSE(store.getBool("isOneComeOn1Level", true));
    EXPECT_EQ(LevelScene::curLevel, 1);
    ASSERT_NE(GameScene::myGameScene, nullptr);
    auto* board = GameScene::myGameScene->levelBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->level, 1);
}

TEST_F(Loading, LaterRunsShowTheTitleAtOnceWithoutAnEvent) {
    Store::instance().setBool("isOneComeOn1Level", false);
    Store::instance().setBool("sound", false);
    ASSERT_TRUE(load());
    EXPECT_FALSE(AudioUtils::sound);
    EXPECT_EQ(stage().getRunningScene()->getChildByName(JumpScene::kCloseName), nullptr);
    frames(1);
    EXPECT_EQ(stage().getRunningScene()->getName(), "StartScene");
    EXPECT_EQ(calls("UMUserAgent", "LEVEL"), 0);
    EXPECT_EQ(calls("FirebaselogEvent", "level_up"), 0);
    EXPECT_FALSE(Store::instance().has("new-player"));
}

class LoadingNow : public test::EngineTest {};

TEST_F(LoadingNow, ALevelOpenedDirectlyFillsTheSameCaches) {
    LoadingScene::loadAllNow();
    LoadingScene::finishLoading();
    EXPECT_EQ(SpinAnimation::getInstance()->size(), 54u);
    EXPECT_EQ(ParticalPool::getInstance()->count(), 51);
    EXPECT_EQ(LevelScene::MAX_LEVEL, TargetUtils::Max_Levels);
}

} // namespace
