// The lose screen and the account link walked through the headless driver as a
// player would: a lost level of our own small map, and the title's social login
// restoring a cloud copy from the data folder.
#include "ProgramRun.h"
#include "board/GameKernel.h"
#include "core/SpinAnimation.h"
#include "core/TargetUtils.h"
#include "engine/ArmatureCache.h"
#include "engine/Store.h"
#include "level/GameScene.h"
#include "level/LoseLayer.h"
#include "meta/LevelScene.h"
#include "meta/LoadingScene.h"
#include "meta/StartScene.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;

namespace {

using Walk = test::ProgramRun;

// Runs `script` headless with the scene `first` makes as the program's first
// scene, once `stored` is in the store; `cloud` (when given) is the cloud copy
// in the data folder.
Walk walk(const std::string& name, const std::map<std::string, int>& stored, std::function<eng::Scene*()> first,
          const std::string& script, std::vector<std::string> options = {}, const std::string& cloud = "") {
    // The folder is made here because an output stream creates files but not folders, and the
    // cloud copy must be in place before the program starts.
    fs::path dir = test::freshFolder(name);
    fs::create_directories(dir / "data");
    if (!cloud.empty()) std::ofstream(dir / "data" / "cloud.json") << cloud;
    // The values are written inside the callback the program calls for its first scene, so they go
    // into the store this run uses, and they are there before `first` builds a scene that may read
    // them. Both captures are copies and do not depend on this function's arguments.
    auto withStore = [stored, first] {
        for (auto& [key, value] : stored) eng::Store::instance().setInt(key, value);
        return first();
    };
    return test::runScript(dir, script, options, withStore);
}

// A level of our own small map, lost: the lose screen on the board controller
// as the board adds it when the last offer is refused.
eng::Scene* lostLevel() {
    // The run starts past the loading screen, so the target data and the skeleton this screen uses
    // are loaded here, before anything is built from them.
    TargetUtils::getInstance()->initXml();
    SpinAnimation::getInstance()->addSkeletonData("exp_lose", "ani/exp_lose/skeleton.atlas",
                                                  "ani/exp_lose/skeleton.json");
    GameScene::g_sceneType = GameScene::kNormal;
    // Scene type, level number and map are statics, set before createScene(), which takes no
    // arguments.
    LevelScene::curLevel = 1;
    GameKernel::levelFile = std::string(ZK_TEST_FIXTURES) + "/lose/lose.tmx";
    eng::Scene* scene = GameScene::createScene();
    // The board is found by name under the game scene. If either is absent the scene comes back
    // without a lose screen, and the tests fail on their checks instead of on a null pointer.
    eng::Node* board = GameScene::myGameScene ? GameScene::myGameScene->getChildByName("GameKernel") : nullptr;
    if (board) {
        if (auto* lose = LoseLayer::create()) board->addChild(lose, 100);
    }
    return scene;
}

// The title, with what the loading screen fills.
eng::Scene* title() {
    // The order matters: the resources are loaded, loading is finished, and only then is the title
    // built on top of them.
    LoadingScene::loadAllNow();
    LoadingScene::finishLoading();
    return StartScene::createScene();
}

using test::layers;
using test::node;


// Reads the whole file, white space included. A file that cannot be opened gives an empty string,
// which does not parse to an object, so the callers' IsObject() check stops the test before a
// member is read.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Losing costs the one life there was: the store shows 0 a second later. The script's dump, store,
// dump give the three records in that order.
TEST(LoseScript, TheLastLifeLeavesOnlyTheGiftPack) {
    Walk run = walk("lose-last-life", {{"life", 1}}, lostLevel,
                    "wait 1\n"
                    "dump\n"
                    "store\n"
                    "tap Button_1\n"
                    "wait 0.5\n"
                    "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    auto& lost = run.lines[0];
    ASSERT_FALSE(layers(lost).empty());
    EXPECT_EQ(layers(lost)[0], "LoseLayer");
    EXPECT_EQ(run.lines[1]["values"]["life"].GetInt(), 0);
    EXPECT_EQ(node(lost, "Button_3"), nullptr) << "no video retry without a life";
    const rapidjson::Value* retry = node(lost, "Button_1");
    ASSERT_NE(retry, nullptr);
    // The position is that of an edge, so half the width is added to get the centre. With Button_3
    // absent, the retry button stands at x = 360.
    EXPECT_NEAR((*retry)["x"].GetDouble() + (*retry)["width"].GetDouble() / 2, 360, 0.5);
    EXPECT_NE(node(lost, "livesLabel"), nullptr);
    EXPECT_NE(node(lost, "livesTimeLabel"), nullptr);

    // With no life left, retry does not lead to the pre-level screen: the gift pack opens above
    // everything else, which is why it is the first layer listed.
    auto after = layers(run.lines[2]);
    EXPECT_EQ(std::count(after.begin(), after.end(), "PlayLayer"), 0);
    EXPECT_EQ(after[0], "LibaoLayer");
}

// With lives to spare, Button_2 leaves the level. The 0.7 s give the change of scene time to
// finish before the dump names the running scene.
TEST(LoseScript, BackToTheMap) {
    Walk run = walk("lose-to-map", {{"life", 3}}, lostLevel,
                    "wait 1\n"
                    "tap Button_2\n"
                    "wait 0.7\n"
                    "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_STREQ(run.lines[0]["scene"].GetString(), "LevelScene");
}

// Shared by both link tests: the login is answered with success for player 42, and the level set
// comes from the fixture folder.
const std::vector<std::string> kSixtyLevels{"--res", std::string(ZK_TEST_FIXTURES) + "/cloud", "--login", "success",
                                            "--player-id", "42"};
const char* kLogin = "wait 2.5\n"
                     "tap socialButton\n"
                     "wait 1\n"
                     "dump\n"
                     "wait 0.6\n"
                     "store\n"
                     "wait 2.6\n"
                     "store\n";

// The stored level 10 is below the cloud's 30, so the cloud copy wins: level, coins and boosters
// are taken over, and the player id is kept.
TEST(LinkScript, ANewLoginRestoresTheCloudCopy) {
    Walk run = walk("link-restore", {{"maxlevel", 10}}, title, kLogin, kSixtyLevels,
                    R"({"level": 30, "coin": 500, "proplist": {"outprop1": 1, "outprop2": 2, "outprop3": 3,)"
                    R"( "prop1": 4, "prop2": 5, "prop3": -1}})");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    auto top = layers(run.lines[0]);
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top[0], "FBLoginLink");
    auto& restored = run.lines[1]["values"];
    EXPECT_EQ(restored["maxlevel"].GetInt(), 30);
    EXPECT_EQ(restored["coin"].GetInt(), 500);
    EXPECT_TRUE(restored["out_tool_grade_3"].GetBool());
    // The flag may be absent or false. HasMember() has to come first, because indexing a rapidjson
    // object by a name it lacks is an error and not a null value.
    EXPECT_FALSE(restored.HasMember("grade_36") && restored["grade_36"].GetBool());
    EXPECT_EQ(restored["card-reward-index"].GetInt(), 3);
    EXPECT_EQ(restored["user-id"].GetString(), std::string("42"));
    // Coins go on changing after the restore: 500 at the first store record, 520 at the second. A
    // check of the restored amount therefore has to use the earlier one.
    EXPECT_EQ(run.lines[2]["values"]["coin"].GetInt(), 520);
    rapidjson::Document cloud;
    cloud.Parse(readFile(run.data / "cloud.json").c_str());
    ASSERT_TRUE(cloud.IsObject());
    EXPECT_EQ(cloud["level"].GetInt(), 30);
}

// The other way round: local level 30 against 10 in the cloud. The coins show that the cloud copy
// was not applied in part either, and the file, written with level 10 before the run, holds 30
// afterwards.
TEST(LinkScript, AFirstLoginKeepsAHigherLocalLevelAndUploadsIt) {
    Walk run = walk("link-keep", {{"maxlevel", 30}}, title, kLogin, kSixtyLevels, R"({"level": 10, "coin": 500})");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    auto& kept = run.lines[1]["values"];
    EXPECT_EQ(kept["maxlevel"].GetInt(), 30);
    EXPECT_NE(kept["coin"].GetInt(), 500);
    rapidjson::Document cloud;
    cloud.Parse(readFile(run.data / "cloud.json").c_str());
    ASSERT_TRUE(cloud.IsObject());
    EXPECT_EQ(cloud["level"].GetInt(), 30);
}

} // namespace
