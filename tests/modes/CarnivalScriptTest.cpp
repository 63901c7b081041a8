// The daily event walked through the headless driver as a player would: the
// route (or an event level) as the program's first scene, the caches the
// loading screen fills, and small event levels of our own
// (tests/fixtures/event) that a first move wins or runs out of moves.
#include "ProgramRun.h"
#include "core/TimeRecorder.h"
#include "engine/Store.h"
#include "level/GameScene.h"
#include "meta/LoadingScene.h"
#include "modes/event/Carnival.h"
#include <gtest/gtest.h>
#include <map>

namespace {

using Walk = test::ProgramRun;

// Where the walk starts: on the route, or in an event level of the run.
struct Start {
    bool inLevel = false;
    bool inRun = false;
    bool won = false;
    int level = 1;  // the level played (Carnival::g_curLevel)
    std::map<std::string, int> stored;
    std::string fixtures = "win";      // tests/fixtures/event/<fixtures>
    std::string clock = "";            // --clock
};

Walk walk(const Start& start, const std::string& script) {
    auto first = [start] {
        LoadingScene::loadAllNow();
        LoadingScene::finishLoading();
        auto& store = eng::Store::instance();
        // Today's reset is done, unless the walk says otherwise.
        store.setInt("JiaNianHua_Last_Date", TimeRecorder::getCurrentDateCode());
        store.setInt("maxlevel", 60);
        // A map with nothing to open by itself: today's daily reward taken, no first spin or event guide.
        TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");
        store.setBool("first-spin", false);
        store.setBool("first-jiannianhua", false);
        for (auto& [key, value] : start.stored) store.setInt(key, value);
        Carnival::m_isPlay = start.inRun;
        Carnival::m_playNext = start.won;
        Carnival::g_curLevel = start.level;
        GameScene::g_sceneType = GameScene::kEvent;
        return start.inLevel ? GameScene::createScene() : Carnival::createScene();
    };
    std::vector<std::string> args = {"--seed", "1", "--res", std::string(ZK_TEST_FIXTURES) + "/event/" + start.fixtures};
    if (!start.clock.empty()) {
        args.push_back("--clock");
        args.push_back(start.clock);
    }
    return test::runScript(test::freshFolder("event-script"), script, args, first);
}

using test::layers;
using test::node;
using test::scene;
using test::text;
using test::touchable;

bool shows(const rapidjson::Value& dump, const std::string& layer) {
    for (auto& l : layers(dump))
        if (l == layer) return true;
    return false;
}
int stored(const rapidjson::Value& store, const char* key) {
    const auto& values = store["values"];
    return values.HasMember(key) && values[key].IsInt() ? values[key].GetInt() : -1;
}
// The centre of a shown node.
std::pair<double, double> centre(const rapidjson::Value& dump, const std::string& name) {
    const rapidjson::Value* n = node(dump, name);
    if (!n) return {-1, -1};
    return {(*n)["x"].GetDouble() + (*n)["width"].GetDouble() / 2, (*n)["y"].GetDouble() + (*n)["height"].GetDouble() / 2};
}

// The start offer of the goal intro (from "maxlevel" 37) takes every touch until it
// dismisses itself 6.6 s after the level was built and is gone 0.4 s later; the move comes after it.
#define AFTER_THE_START_OFFER "wait 7.5\n"
// The event level's win, from the move to the screen: the bonus time and the fireworks.
const char* kWinTheLevel = AFTER_THE_START_OFFER "move 2 0 right\nwait 7\n";

TEST(EventScript, AFreshRunWithATicketWinsItsFirstLevelAndComesBack) {
    Start s;
    s.stored = {{"carnival-level", 5}, {"carnival-ticket", 3}, {"coin", 10}};
    Walk run = walk(s, std::string("wait 3\n"
                                   "dump\n"
                                   "tap Button_2\n"
                                   "wait 0.2\n"
                                   "dump\n"
                                   "store\n"
                                   "wait 1.5\n"
                                   "dump\n") +
                           kWinTheLevel +
                           "dump\n"
                           "store\n"
                           "wait 2.1\n"
                           "tap 360 300\n"
                           "wait 1\n"
                           "dump\n"
                           "wait 2.5\n"
                           "dump\n"
                           "store\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 9u);
    // The fresh route: position 1 whatever was stored, three tickets.
    auto& route = run.lines[0];
    EXPECT_EQ(scene(route), "Carnival");
    EXPECT_EQ(text(route, "Text_tickets"), "x3");
    EXPECT_TRUE(touchable(route, "Button_2"));
    EXPECT_TRUE(touchable(route, "Button_2_0"));
    EXPECT_TRUE(touchable(route, "coinBar"));
    EXPECT_EQ(text(route, "coinLabel"), "10");
    auto marker = centre(route, "tipMarker");
    auto first = centre(route, "guangka_1");
    EXPECT_NEAR(marker.first, first.first, 1);
    EXPECT_NEAR(marker.second, first.second + 80, 1);
    // The ticket flies; the route takes no touch meanwhile.
    auto& flight = run.lines[1];
    EXPECT_EQ(text(flight, "Text_tickets"), "x2");
    EXPECT_NE(node(flight, "ticket"), nullptr);
    EXPECT_TRUE(touchable(flight, "touchBlocker"));
    EXPECT_EQ(stored(run.lines[2], "carnival-ticket"), 2);
    EXPECT_EQ(stored(run.lines[2], "carnival-level"), 1);
    // The event level, then its win screen.
    EXPECT_EQ(scene(run.lines[3]), "GameScene");
    EXPECT_EQ(run.lines[3]["board"]["level"].GetInt(), 1);
    auto& win = run.lines[4];
    EXPECT_TRUE(shows(win, "CarnivalWinLayer"));
    EXPECT_EQ(stored(run.lines[5], "coin"), 13);
    EXPECT_EQ(stored(run.lines[5], "carnival-level"), 2);
    // Back on the route: level 1 cleared, then the marker on node 2.
    auto& back = run.lines[6];
    EXPECT_EQ(scene(back), "Carnival");
    EXPECT_EQ(text(back, "Text_tickets"), "x2");
    EXPECT_FALSE(shows(back, "RewardLayer"));
    auto& later = run.lines[7];
    marker = centre(later, "tipMarker");
    auto second = centre(later, "guangka_2");
    EXPECT_NEAR(marker.first, second.first, 1);
    EXPECT_NEAR(marker.second, second.second + 80, 1);
    EXPECT_FALSE(touchable(later, "touchBlocker"));
    EXPECT_EQ(stored(run.lines[8], "carnival-ticket"), 2);
}

TEST(EventScript, ALostLevelComesBackToItsPositionWithTheRetry) {
    Start s;
    s.inLevel = s.inRun = true;
    s.level = 4;
    s.fixtures = "lose";
    s.stored = {{"carnival-level", 4}, {"carnival-ticket", 2}, {"coin", 19}, {"life", 3}};
    Walk run = walk(s, AFTER_THE_START_OFFER "move 2 0 right\n"
                       "wait 1.5\n"
                       "dump\n"
                       "tap Button_2\n"
                       "wait 1.5\n"
                       "dump\n"
                       "store\n"
                       // 19 coins: the paid retry opens the shop
                       "tap Button_2\n"
                       "wait 0.5\n"
                       "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_EQ(scene(run.lines[0]), "GameScene");
    auto& route = run.lines[1];
    EXPECT_EQ(scene(route), "Carnival");
    EXPECT_EQ(text(route, "Text_tickets"), "x2");
    EXPECT_TRUE(touchable(route, "Button_2"));
    EXPECT_TRUE(touchable(route, "retryFree"));
    auto marker = centre(route, "tipMarker");
    auto fourth = centre(route, "guangka_4");
    EXPECT_NEAR(marker.first, fourth.first, 1);
    EXPECT_NEAR(marker.second, fourth.second + 80, 1);
    EXPECT_EQ(stored(run.lines[2], "carnival-level"), 4);
    EXPECT_EQ(stored(run.lines[2], "life"), 3) << "no life spent in the event";
    EXPECT_TRUE(shows(run.lines[3], "ShopLayer"));
    EXPECT_EQ(scene(run.lines[3]), "Carnival");
}

TEST(EventScript, WinningTheLastLevelGivesTheThirdGiftAndCloseGoesToTheMap) {
    Start s;
    s.inLevel = s.inRun = true;
    s.level = 8;
    s.stored = {{"carnival-level", 8}, {"carnival-ticket", 2}, {"coin", 0}};
    Walk run = walk(s, std::string(kWinTheLevel) +
                           "tap Button_2\n"
                           "wait 1\n"
                           "dump\n"
                           // the route is built 0.6 s after the tap; its gift comes 2.4 s later
                           "wait 2.3\n"
                           "dump\n"
                           "wait 1\n"
                           "tap claimButton\n"
                           "wait 3\n"
                           "store\n"
                           "tap Button_2_0\n"
                           "wait 1\n"
                           "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 4u);
    auto& back = run.lines[0];
    EXPECT_EQ(scene(back), "Carnival");
    EXPECT_EQ(node(back, "Button_2"), nullptr) << "the finished route has no play button";
    EXPECT_FALSE(shows(back, "RewardLayer"));
    EXPECT_TRUE(shows(run.lines[1], "RewardLayer"));
    auto& after = run.lines[2];
    EXPECT_EQ(stored(after, "carnival-level"), 9);
    EXPECT_EQ(stored(after, "coin"), 3 + 15);
    EXPECT_EQ(stored(after, "out_tool_1"), 1);
    EXPECT_EQ(stored(after, "out_tool_2"), 1);
    EXPECT_EQ(stored(after, "timeOver"), 30 * 60);
    EXPECT_EQ(scene(run.lines[3]), "LevelScene");
}

TEST(EventScript, ANewDayComesWithThreeTicketsAndAFreshRoute) {
    Start s;
    s.fixtures = "lose";
    s.clock = "2026-03-10 23:59:50";
    s.stored = {{"carnival-ticket", 1}};
    Walk run = walk(s, "wait 3\n"
                       "dump\n"
                       "wait 8\n"
                       "dump\n"
                       "tap Button_2\n"
                       "wait 2\n"
                       "store\n"
                       "clock \"2026-03-11 00:00:20\"\n"
                       AFTER_THE_START_OFFER "move 2 0 right\n"
                       "wait 1.5\n"
                       "tap Button_2\n"
                       "wait 1.5\n"
                       "dump\n"
                       "store\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 5u);
    EXPECT_EQ(text(run.lines[0], "Text_tickets"), "x1");
    EXPECT_EQ(text(run.lines[0], "Text_1"), "00:00:07");
    EXPECT_EQ(text(run.lines[1], "Text_1"), "00:00:00") << "midnight has passed";
    EXPECT_EQ(stored(run.lines[2], "carnival-ticket"), 0);
    // Back from the level on the new day: its reset ends the run.
    auto& route = run.lines[3];
    EXPECT_EQ(scene(route), "Carnival");
    EXPECT_EQ(text(route, "Text_tickets"), "x3");
    EXPECT_EQ(node(route, "retryFree"), nullptr);
    EXPECT_EQ(text(route, "Text_1").substr(0, 6), "23:59:") << "the new day's countdown";
    EXPECT_EQ(stored(run.lines[4], "carnival-ticket"), 3);
    EXPECT_EQ(stored(run.lines[4], "carnival-level"), 1);
}

TEST(EventScript, TheExitPopupStaysOrGivesTheRunUp) {
    Start s;
    s.inRun = true;
    s.level = 3;
    s.stored = {{"carnival-level", 3}, {"carnival-ticket", 1}};
    Walk run = walk(s, "wait 0.5\n"
                       "tap Button_2_0\n"
                       "wait 0.5\n"
                       "dump\n"
                       "tap Button_3\n"
                       "wait 0.2\n"
                       "dump\n"
                       "store\n"
                       "tap Button_2_0\n"
                       "wait 0.5\n"
                       "tap Button_1\n"
                       "wait 1\n"
                       "dump\n"
                       "store\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 5u);
    EXPECT_EQ(layers(run.lines[0]), (std::vector<std::string>{"CarnivalExitLayer", "Carnival"}));
    EXPECT_EQ(layers(run.lines[1]), (std::vector<std::string>{"Carnival"}));
    EXPECT_EQ(stored(run.lines[2], "carnival-level"), 3);
    EXPECT_EQ(scene(run.lines[3]), "LevelScene");
    EXPECT_EQ(stored(run.lines[4], "carnival-level"), 1);
    EXPECT_EQ(stored(run.lines[4], "carnival-ticket"), 1) << "nothing is given back";
}

} // namespace
