#pragma once
#include "SkeletonCache.h"
#include "board/GameKernel.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/TargetUtils.h"
#include "core/TimeRecorder.h"
#include "engine/Files.h"
#include "engine/Notifications.h"
#include "level/MasterReward.h"
#include "level/RateLayer.h"
#include "level/WinLayer.h"
#include "meta/LoadingScene.h"
#include "meta/MapFixture.h"
#include <algorithm>
#include <iterator>

namespace test {

// The board's win decision, which must show one of the three result screens.
inline void decideWin() {
    GameKernel* k = GameKernel::myGameKernel;
    eng::Node* scene = eng::Stage::instance().getRunningScene();
    ASSERT_TRUE(k && scene && GameScene::myGameScene) << "no level to win";
    k->showWin();
    for (const char* shown : {"RateLayer", "MasterReward", "WinLayer"})
        if (eng::LayoutLoader::seekByName(scene, shown)) return;
    FAIL() << "the win decision showed no result screen";
}

// A won level of a 20-level set (levels 12 and 20 hard) on a small board of
// our own, whose first move meets its goal, with the skeletons the result
// screens play cached from where the loading screen caches them.
class WinTest : public MapTest {
protected:
    static constexpr const char* kFixture = ZK_TEST_FIXTURES "/win";

    void SetUp() override {
        MapTest::SetUp();
        eng::Files::instance().addSearchPath(kFixture, true);
        TargetUtils::getInstance()->initXml();
        LevelScene::MAX_LEVEL = TargetUtils::Max_Levels;
        GameKernel::levelFile = std::string(kFixture) + "/map/win.tmx";
        GameScene::g_sceneType = GameScene::kNormal;
        GameScene::keepSeed = true;
        LevelScene::g_gameRate = false;
        for (const char* name : {"exp_win", "win_card", "nodig", "exp_rate", "exp_pai", "exp_pai_top"})
            cacheSkeleton(name);
        store().setInt("life", 5);
        // Today's daily reward claimed and the wheel visited, unless a test says otherwise.
        store().setInt("Daily_Reward_Last_Date", TimeRecorder::getCurrentDateCode());
        store().setBool("first-spin", false);
    }
    void TearDown() override {
        GameKernel::levelFile.clear();
        GameScene::keepSeed = false;
        MapTest::TearDown();
    }

    // A new level scene of `level` as the running scene, its board built.
    GameScene* playLevel(int level) {
        LevelScene::curLevel = level;
        stage().replaceScene(GameScene::createScene());
        frames(1);
        return GameScene::myGameScene;
    }
    GameKernel* board() { return GameKernel::myGameKernel; }

    void decideWin() { test::decideWin(); }

    // Level `level` won with "maxlevel" at `maxLevel`: its win screen, shown.
    WinLayer* win(int level, int maxLevel) {
        store().setInt("maxlevel", maxLevel);
        if (!playLevel(level)) return nullptr;
        decideWin();
        frames(1);
        return shownWin();
    }
    WinLayer* shownWin() { return named<WinLayer>("WinLayer"); }

    // Seconds until the screen takes taps: 3.7, or 4.1 with the video offer.
    void untilReady(WinLayer* w) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(runUntil([w] { return !w->inputLock; }, 6)) << "the win screen never became ready";
    }
    // A tap in the middle of the window, as a finger leaves the screen.
    void tapMiddle() { tapAt(eng::Vec2(360, 640)); }

    // The rewarded video of `type` watched to the end, as the Java half tells it.
    void watched(VideoType type) {
        SDKUtil::getInstance()->videoType = type;
        eng::Notifications::instance().post(SDKUtil::kVideoCallback);
        frames(1);
    }
    int coins() { return stock().coin; }
};

} // namespace test
