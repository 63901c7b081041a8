// The dig game walked through the headless driver as a player would: opened
// from the map (z 500, tag 10003) and over a level, with the program's first
// scene built for the test and the caches the loading screen fills.
#include "ProgramRun.h"
#include "core/SpinAnimation.h"
#include "core/TargetUtils.h"
#include "core/TimeRecorder.h"
#include "engine/Store.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include "modes/dig/NewWorldLayer.h"
#include <gtest/gtest.h>
#include <map>

namespace {

using Walk = test::ProgramRun;

// Both hosts get the dig layer at z 500. The map also gives it tag 10003, while the level adds it
// without a tag.
enum class Host { Map, Level };

// Runs `script` headless with the dig game opened on a new map or level as the
// first scene, once `stored` is in the store (booleans as 0 and 1 under keys
// that hold one).
Walk runDig(Host host, const std::map<std::string, int>& stored, const std::string& script) {
    // The closure copies host and stored, so it owns what it needs whenever the runner calls it
    // and does not lean on the caller's references.
    auto first = [host, stored] {
        auto& store = eng::Store::instance();
        // A map that opens none of its own popups over the game.
        store.setInt("maxlevel", 41);
        store.setInt("Daily_Reward_Last_Date", TimeRecorder::getCurrentDateCode());
        store.setBool("first-spin", false);
        // Test values go in after the defaults above, so a test can override one of them:
        // {"maxlevel", 80} would replace the 41.
        for (auto& [key, value] : stored) {
            // The map carries plain ints, so the type is chosen by key. A test that stores another
            // boolean key must add it here, or it is written as an int.
            if (key == "newworld_dig" || key == "newworld_open" || key == "newworld_big") store.setBool(key, value != 0);
            else store.setInt(key, value);
        }
        // The run starts straight on the map or level and no loading screen comes first, so these
        // caches have to be filled before the scene is built.
        TargetUtils::getInstance()->initXml();
        SpinAnimation::getInstance()->addSkeletonData("nodig", "newworld/nodig/skeleton.atlas",
                                                      "newworld/nodig/skeleton.json");
        eng::Scene* scene = nullptr;
        if (host == Host::Map) {
            scene = LevelScene::createScene();
            // The layer hangs on the static scene pointer and not on the returned scene. If either
            // is null, the scene goes back without the dig game and the layer checks in the tests
            // fail.
            if (scene && LevelScene::myLevelScene)
                LevelScene::myLevelScene->addChild(NewWorldLayer::create(), 500, 10003);
        } else {
            scene = GameScene::createScene();
            if (scene && GameScene::myGameScene) GameScene::myGameScene->addChild(NewWorldLayer::create(), 500);
        }
        return scene;
    };
    return test::runScript(test::freshFolder("dig-script"), script, {}, first);
}

using test::layers;
using test::node;
using test::touchable;

using Layers = std::vector<std::string>;

// Follows one dig from the open board to the closed game. With the chance already spent, digClose
// closes at once and no exit question comes up.
TEST(DigScript, OnTheMapADigSpendsTheChanceAndTheGameCloses) {
    Walk run = runDig(Host::Map, {{"newworld_dig", 1}},
                      "wait 1.4\n"
                      "dump\n"
                      "tap chest_2_3\n"
                      "wait 1.7\n"
                      "store\n"
                      "wait 2.5\n"
                      "dump\n"
                      "tap digClose\n"
                      "wait 0.6\n"
                      "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // In this script dump and store add a line while wait and tap add none: dump, store, dump,
    // dump make 4. The store is therefore lines[1], and lines[3] is the dump after closing.
    ASSERT_EQ(run.lines.size(), 4u);
    auto& open = run.lines[0];
    // The list runs from the front layer to the back, so the dig game at z 500 comes before its
    // map.
    EXPECT_EQ(layers(open), (Layers{"NewWorldLayer", "LevelScene"}));
    EXPECT_TRUE(touchable(open, "chest_0_0"));
    EXPECT_TRUE(touchable(open, "digClose"));
    for (int i = 1; i <= 7; ++i) EXPECT_NE(node(open, "slot_" + std::to_string(i)), nullptr) << i;
    EXPECT_NE(node(open, "bigChest"), nullptr);
    // The big chest is drawn but has no touch area here, since no newworld_zuan was stored. The
    // level test below stores kAllDiamonds and can tap that area.
    EXPECT_EQ(node(open, "bigChestArea"), nullptr);

    auto& values = run.lines[1]["values"];
    // The store is read 1.7 s after the tap, with the game still open, so the spent chance and the
    // prize are saved without waiting for the close.
    EXPECT_FALSE(values["newworld_dig"].GetBool());
    EXPECT_EQ(values["newworld_reward_3"].GetInt(), 1000);
    EXPECT_EQ(values["spin-ticket-num"].GetInt(), 2);
    EXPECT_TRUE(values["newworld_open"].GetBool());

    auto& after = run.lines[2];
    EXPECT_EQ(node(after, "chest_2_3"), nullptr) << "the dug chest is gone";
    EXPECT_FALSE(touchable(after, "chest_0_0")) << "one dig per opening";
    EXPECT_TRUE(touchable(after, "digClose"));
    EXPECT_EQ(layers(run.lines[3]), (Layers{"LevelScene"}));
}

// Walks both answers of the exit question in one run. Stay must leave the chance in place, because
// the second tap on digClose has to bring the question up again before leave can be tapped.
TEST(DigScript, ClosingWithAChanceAsksStayAsksAgainAndLeaveGivesItUp) {
    Walk run = runDig(Host::Map, {{"newworld_dig", 1}, {"newworld_reward_1", 1}},
                      "wait 1.4\n"
                      "tap digClose\n"
                      "wait 0.8\n"
                      "dump\n"
                      "tap stay\n"
                      "dump\n"
                      "tap digClose\n"
                      "wait 0.8\n"
                      "tap leave\n"
                      "dump\n"
                      "store\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 4u);
    auto& asked = run.lines[0];
    EXPECT_EQ(layers(asked), (Layers{"NewWorldExit", "NewWorldLayer", "LevelScene"}));
    EXPECT_TRUE(touchable(asked, "stay"));
    EXPECT_TRUE(touchable(asked, "leave"));
    // Dumped right after the tap with no wait between, so the question is already gone by the next
    // command.
    EXPECT_EQ(layers(run.lines[1]), (Layers{"NewWorldLayer", "LevelScene"}));
    EXPECT_EQ(layers(run.lines[2]), (Layers{"LevelScene"}));
    auto& values = run.lines[3]["values"];
    EXPECT_FALSE(values["newworld_dig"].GetBool());
    // The stored reward count of 1 comes through unchanged: leaving neither pays a reward nor
    // takes one back.
    EXPECT_EQ(values["newworld_reward_1"].GetInt(), 1);
    // Absence is checked here and not false: the dig in the first test stores this key as true,
    // while leaving without a dig must not write it.
    EXPECT_FALSE(values.HasMember("newworld_open"));
}

TEST(DigScript, WithoutAChanceTheChestsTakeNoTouch) {
    Walk run = runDig(Host::Map, {}, "wait 1.4\ndump\ntap chest_2_3\n");
    // A tap on a node that takes no touch ends the run with status 1, so the failure is the
    // expected result. The dump before it still gives its one line.
    EXPECT_EQ(run.status, 1) << "no chest can be tapped";
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_NE(node(run.lines[0], "chest_2_3"), nullptr);
    EXPECT_FALSE(touchable(run.lines[0], "chest_2_3"));
}

// A full diamond count takes the place of a dig chance: newworld_dig is not stored, yet the big
// chest can be tapped and the game closes without asking.
TEST(DigScript, OverALevelTheBigChestOpensAndTheGameCloses) {
    Walk run = runDig(Host::Level, {{"newworld_zuan", NewWorldLayer::kAllDiamonds}},
                      "wait 1.4\n"
                      "tap bigChestArea\n"
                      "wait 2.9\n"
                      "dump\n"
                      "tap claim\n"
                      "wait 1.7\n"
                      "store\n"
                      "tap digClose\n"
                      "wait 0.6\n"
                      "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    auto& shown = run.lines[0];
    // Just the front layer is compared, which leaves the level free to list whatever layers of its
    // own lie behind the game.
    EXPECT_EQ(layers(shown)[0], "NewWorldLayer");
    EXPECT_TRUE(touchable(shown, "claim"));
    // Once the prize is shown, the chest's touch area no longer takes a tap, so the chest cannot
    // be opened a second time before claim.
    EXPECT_FALSE(touchable(shown, "bigChestArea"));
    auto& values = run.lines[1]["values"];
    EXPECT_TRUE(values["newworld_big"].GetBool());
    EXPECT_EQ(values["out_tool_1"].GetInt(), 1);
    EXPECT_EQ(values["tool_0"].GetInt(), 1);
    EXPECT_EQ(values["spin-ticket-num"].GetInt(), 2);
    EXPECT_FALSE(values["istimeone"].GetBool());
    EXPECT_EQ(values["timeOver"].GetInt(), 3600);
    // Looks for the dig layer anywhere in the list, because the level's own layers are not spelled
    // out in this test.
    for (auto& l : layers(run.lines[2])) EXPECT_NE(l, "NewWorldLayer");
}

} // namespace
