// The map, the pre-level screen and the booster shop walked through the
// headless driver as a player would, with the map as the program's first
// scene and the caches the loading screen fills.
#include "ProgramRun.h"
#include "core/GameApp.h"
#include "core/SpinAnimation.h"
#include "core/TargetUtils.h"
#include "core/TimeRecorder.h"
#include "engine/ArmatureCache.h"
#include "engine/Store.h"
#include "meta/LevelScene.h"
#include <gtest/gtest.h>
#include <map>

namespace {

using Walk = test::ProgramRun;

// Runs `script` headless with a new map as the first scene, once `stored`
// is in the store.
Walk runOnMap(const std::map<std::string, int>& stored, const std::string& script) {
    // Runs inside the program, as the maker of its first scene, so the values reach this run's own
    // store. The map must be created last, after the store and the caches it draws on are filled.
    auto first = [stored] {
        // A map that opens nothing by itself: today's daily reward taken, the
        // wheel's first spin and the event guide had.
        TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");
        eng::Store::instance().setBool("first-spin", false);
        eng::Store::instance().setBool("first-jiannianhua", false);
        for (auto& [key, value] : stored) {
            // The test's map holds only integers, but the grade flags are booleans in the store,
            // so keys with this prefix are converted: {"out_tool_grade_1", 1} is stored as true.
            // "out_tool_1" lacks the prefix and stays a number.
            if (key.rfind("out_tool_grade_", 0) == 0) eng::Store::instance().setBool(key, value != 0);
            else eng::Store::instance().setInt(key, value);
        }
        TargetUtils::getInstance()->initXml();
        SpinAnimation::getInstance()->addSkeletonData("exp_guanqiabiao", "ani/exp_guanqiabiao/skeleton.atlas",
                                                      "ani/exp_guanqiabiao/skeleton.json");
        SpinAnimation::getInstance()->addSkeletonData("exp_prop_out", "ani/exp_prop_out/skeleton.atlas",
                                                      "ani/exp_prop_out/skeleton.json");
        eng::ArmatureCache::instance().addFileSet("ani/jiangpingzhanshi02/jiangpingzhanshi020.png",
                                                  "ani/jiangpingzhanshi02/jiangpingzhanshi020.plist",
                                                  "ani/jiangpingzhanshi02/jiangpingzhanshi02.ExportJson");
        return LevelScene::createScene();
    };
    // The eight board fixtures and their level configuration stand before the game's level set.
    return test::runScript(test::freshFolder("map-script"), script,
                           {"--res", std::string(ZK_TEST_FIXTURES) + "/levels"}, first);
}

using test::node;
using test::text;

// Names what is open over the map, topmost first as in the dump. Leaving out the map's own layer
// makes an empty list mean that no popup is open.
std::vector<std::string> popups(const rapidjson::Value& dump) {
    std::vector<std::string> out;
    for (auto& l : dump["layers"].GetArray())
        if (std::string(l.GetString()) != "LevelScene") out.push_back(l.GetString());
    return out;
}

using Popups = std::vector<std::string>;

// On a new game only level 1 carries its number; the buttons of levels 2 to 9 show no text.
TEST(MapScript, TheRoadAtTheFirstLevel) {
    Walk run = runOnMap({{"maxlevel", 1}}, "wait 0.5\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    auto& dump = run.lines[0];
    EXPECT_STREQ(dump["scene"].GetString(), "LevelScene");
    EXPECT_EQ(text(dump, "level_1"), "1");
    for (int level = 2; level <= 9; ++level) EXPECT_EQ(text(dump, "level_" + std::to_string(level)), "") << level;
    const rapidjson::Value* one = node(dump, "level_1");
    const rapidjson::Value* marker = node(dump, "marker");
    ASSERT_TRUE(one && marker);
    // x and y give the lower left corner and y grows upwards. The marker has to stand on the
    // button's vertical middle line, within one unit, and in its upper half: above the centre but
    // below the top edge.
    double centreX = (*one)["x"].GetDouble() + (*one)["width"].GetDouble() / 2;
    double centreY = (*one)["y"].GetDouble() + (*one)["height"].GetDouble() / 2;
    double top = (*one)["y"].GetDouble() + (*one)["height"].GetDouble();
    EXPECT_NEAR((*marker)["x"].GetDouble(), centreX, 1);
    EXPECT_GT((*marker)["y"].GetDouble(), centreY);
    EXPECT_LT((*marker)["y"].GetDouble(), top);
}

// Opens the goals of level 2 and closes them again. The two dumps after the close come at 0.3 s
// and 0.5 s, one on each side of the end of the closing animation.
TEST(MapScript, ALevelButtonOpensItsGoalsAndCloseRemovesThem) {
    Walk run = runOnMap({{"maxlevel", 2}},
                       "wait 0.5\n"
                       "tap level_2\n"
                       "wait 0.6\n"
                       "dump\n"
                       "tap Button_2\n"
                       "wait 0.3\n"
                       "dump\n"
                       "wait 0.2\n"
                       "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    auto& open = run.lines[0];
    EXPECT_EQ(popups(open), Popups{"PlayLayer"});
    EXPECT_EQ(text(open, "Text_2_0"), "2");
    // Reads the four goal labels in the order of their index, so the comparison checks both the
    // amounts and their places.
    std::vector<std::string> goals;
    for (int k = 0; k < 4; ++k) goals.push_back(text(open, "goal_num_" + std::to_string(k)));
    EXPECT_EQ(goals, (std::vector<std::string>{"x10", "x5", "x3", "x2"}));
    // The pop-out takes 0.4 s.
    EXPECT_EQ(popups(run.lines[1]), Popups{"PlayLayer"});
    EXPECT_EQ(popups(run.lines[2]), Popups{});
}

TEST(MapScript, TheFirstBoosterGiftLeadsIntoTheLevel) {
    // At "maxlevel" 9 the road starts 240 points up, with levels 5 to 9 on
    // screen; level 8 is the last of the 8 levels in res/.
    Walk run = runOnMap({{"maxlevel", 9}, {"life", 5}},
                       "wait 0.5\n"
                       "tap level_8\n"
                       "store\n"
                       "wait 1.9\n"
                       "dump\n"
                       // the close button is held: a tap at its place changes nothing
                       "tap 670 1050\n"
                       "wait 0.6\n"
                       "dump\n"
                       "tap Button_tool1\n"
                       "dump\n"
                       "tap gradePlayButton\n"
                       "wait 0.7\n"
                       "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 5u);
    // Taken right after the tap, with no wait: the three boosters and the grade flag are already
    // stored before the gift is shown, although the test put neither in the store.
    auto& stored = run.lines[0]["values"];
    EXPECT_EQ(stored["out_tool_1"].GetInt(), 3);
    EXPECT_TRUE(stored["out_tool_grade_1"].GetBool());
    EXPECT_NE(node(run.lines[1], "grade_node"), nullptr);
    // The tap at the close button's place left the screen open and the guide where it was.
    EXPECT_EQ(popups(run.lines[2]), Popups{"PlayLayer"});
    EXPECT_NE(node(run.lines[2], "grade_node"), nullptr);
    EXPECT_NE(node(run.lines[2], "grade_clip"), nullptr);
    // Choosing the booster moves the guide on: grade_node goes, grade_clip stays, and a play
    // button of the guide's own appears. That is the button the script taps next to enter the
    // level.
    EXPECT_NE(node(run.lines[3], "grade_clip"), nullptr);
    EXPECT_EQ(node(run.lines[3], "grade_node"), nullptr);
    EXPECT_NE(node(run.lines[3], "gradePlayButton"), nullptr);
    EXPECT_STREQ(run.lines[4]["scene"].GetString(), "GameScene");
}

// The booster is unlocked but none is owned, so tapping it opens the shop above the pre-level
// screen instead of choosing it.
TEST(MapScript, BuyingABoosterOnThePreLevelScreen) {
    Walk run = runOnMap({{"maxlevel", 5}, {"coin", 20}, {"out_tool_grade_1", 1}, {"out_tool_1", 0}},
                       "wait 0.5\n"
                       "tap level_1\n"
                       "wait 0.6\n"
                       "tap Button_tool1\n"
                       "dump\n"
                       "tap Button_1\n"
                       "wait 0.5\n"
                       "store\n"
                       "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(popups(run.lines[0]), (Popups{"PropLayer", "PlayLayer"}));
    auto& stored = run.lines[1]["values"];
    // One booster costs 15 here: 20 coins become 5, and the stock goes from 0 to 1.
    EXPECT_EQ(stored["coin"].GetInt(), 5);
    EXPECT_EQ(stored["out_tool_1"].GetInt(), 1);
    // The shop closes by itself after the purchase, and the bought booster is already chosen on
    // the screen below.
    EXPECT_EQ(popups(run.lines[2]), Popups{"PlayLayer"});
    EXPECT_EQ(node(run.lines[2], "Text_1"), nullptr) << "the chosen booster shows its check mark";
}

} // namespace
