// A won level walked through the headless driver as a player would: the
// program's first scene is a level of the 20-level set in the fixture folder
// (given with --res), just won, and the script taps its way on.
#include "ProgramRun.h"
#include "level/WinFixture.h"
#include "core/GameApp.h"
#include <gtest/gtest.h>
#include <map>

namespace {

// One folder serves both as the --res root and as the source of the map file, so the level and the
// resources match.
constexpr const char* kFixture = ZK_TEST_FIXTURES "/win";

using Walk = test::ProgramRun;

// Runs `script` headless on level `level` just won, once `stored` is in the store.
Walk runWon(int level, const std::map<std::string, int>& stored, const std::string& script) {
    // The driver calls this when it builds its first scene, so level and stored values are
    // captured by copy. The store is filled before the scene is created, and the static scene
    // type, level and map file are set before createScene(), which takes no arguments.
    auto first = [stored, level]() -> eng::Scene* {
        for (auto& [key, value] : stored) eng::Store::instance().setInt(key, value);
        LoadingScene::loadAllNow();
        LoadingScene::finishLoading();
        GameScene::g_sceneType = GameScene::kNormal;
        LevelScene::curLevel = level;
        GameKernel::levelFile = std::string(kFixture) + "/map/win.tmx";
        eng::Scene* scene = GameScene::createScene();
        // The win decision comes once the level runs.
        if (GameScene::myGameScene)
            GameScene::myGameScene->scheduleOnce([](float) { test::decideWin(); }, 0, "won");
        return scene;
    };
    // A fresh folder keeps stored values of earlier walks out, and the fixed seed makes each walk
    // repeat the same way.
    Walk run = test::runScript(test::freshFolder("win-script"), script, {"--seed", "1", "--res", kFixture}, first);
    // The flag is static and outlives the walk. Left set, it would count the rate screen as
    // already offered in the next one.
    LevelScene::g_gameRate = false;
    return run;
}

using test::node;
using test::text;

using Layers = std::vector<std::string>;

// The popups over the level (or the map): every layer but the scene's own.
Layers popups(const rapidjson::Value& dump) {
    // The order of the dump is kept, so a test can compare the whole list and also notice a popup
    // it didn't expect.
    Layers out;
    for (auto& l : dump["layers"].GetArray()) {
        std::string name = l.GetString();
        if (name != "GameScene" && name != "GameKernel" && name != "LevelScene") out.push_back(name);
    }
    return out;
}

// A missing key gives -1, which no test here expects, so it can't pass for a stored 0.
int stored(const rapidjson::Value& store, const char* key) {
    return store["values"].HasMember(key) ? store["values"][key].GetInt() : -1;
}

// Progress 5 offers no video, so the screen is free at 3.7 s and the tap at 0.1 + 3.8 = 3.9 s
// counts.
TEST(WinScript, AFirstClearOfLevelFourLeadsStraightIntoLevelFive) {
    Walk run = runWon(4, {{"maxlevel", 4}, {"coin", 20}},
                      "wait 0.1\n"
                      "dump\n"
                      "store\n"
                      "wait 3.8\n"
                      "tap 360 640\n"
                      "wait 2.5\n"
                      "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Each dump and each store step prints one line and the waits and taps print none, so the
    // lines are dump, store, dump.
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(popups(run.lines[0]), Layers{"WinLayer"});
    EXPECT_EQ(stored(run.lines[1], "maxlevel"), 5);
    // The 20 coins put in at the start plus the 3 for a first clear.
    EXPECT_EQ(stored(run.lines[1], "coin"), 23);
    auto& next = run.lines[2];
    EXPECT_STREQ(next["scene"].GetString(), "GameScene");
    ASSERT_TRUE(next["board"].IsObject());
    EXPECT_EQ(next["board"]["level"].GetInt(), 5);
    EXPECT_EQ(popups(next), Layers{});
}

TEST(WinScript, AReplayPaysNothing) {
    Walk run = runWon(4, {{"maxlevel", 9}, {"coin", 20}}, "wait 2.5\ndump\nstore\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    // Read at 2.5 s, after the count-up starts at 2 s, so "0" is a finished count and not a label
    // still empty.
    EXPECT_EQ(text(run.lines[0], "win_coin"), "0");
    EXPECT_EQ(stored(run.lines[1], "maxlevel"), 9);
    EXPECT_EQ(stored(run.lines[1], "coin"), 20);
}

TEST(WinScript, LevelSevenOpensTheNextPreLevelScreenOverTheBoard) {
    // Progress 8 offers the double, so the screen is ready at 4.1 s.
    Walk run = runWon(7, {{"maxlevel", 7}, {"life", 5}},
                      "wait 4.2\n"
                      "tap 360 640\n"
                      "wait 1.5\n"
                      "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_STREQ(run.lines[0]["scene"].GetString(), "GameScene");
    EXPECT_EQ(popups(run.lines[0]), Layers{"PlayLayer"});
    EXPECT_EQ(text(run.lines[0], "Text_2_0"), "8");
}

// The fresh store holds no date for the daily reward, so it is unclaimed, and level 6 goes to the
// map instead of the pre-level screen.
TEST(WinScript, LevelSixBeforeTheDailyRewardLeadsToTheMap) {
    Walk run = runWon(6, {{"maxlevel", 6}}, "wait 4.2\ntap 360 640\nwait 1.5\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_STREQ(run.lines[0]["scene"].GetString(), "LevelScene");
}

// The rate screen stands in place of the win screen, which follows once the stars are answered.
// The answer is stored at once, before the win screen appears.
TEST(WinScript, LevelTwentyAsksForARatingFirst) {
    Walk run = runWon(20, {{"maxlevel", 20}},
                      "wait 0.6\n"
                      "dump\n"
                      "tap starbg_5\n"
                      "tap Button_1\n"
                      "store\n"
                      "wait 0.6\n"
                      "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(popups(run.lines[0]), Layers{"RateLayer"});
    EXPECT_TRUE(run.lines[1]["values"]["has_aready_rate"].GetBool());
    EXPECT_EQ(popups(run.lines[2]), Layers{"WinLayer"});
}

// Progress 15 has won 14 levels, which is (14 - 5) * 10 = 90 percent of chest 1. The tap therefore
// leaves the win screen as the one popup.
TEST(WinScript, TheChestByName) {
    Walk run = runWon(14, {{"maxlevel", 14}, {"card-reward-index", 1}},
                      "wait 4.2\n"
                      "dump\n"
                      "tap card_chest\n"
                      "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(text(run.lines[0], "card_label"), "lv. 14 / 15 ");
    EXPECT_EQ(popups(run.lines[1]), Layers{"WinLayer"}) << "a chest short of full only shakes";
}

} // namespace
