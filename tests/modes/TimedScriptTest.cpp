// The timed mode walked through the headless driver as a player would: the
// entry popup over the map (a paid start and a video start), and a timed
// stage of tests/fixtures/timed (see TimedFixture.h) from its clock to the
// time-up panel, more time for coins, and collect, the result screen and
// the way back to the map.
#include "ProgramRun.h"
#include "engine/Store.h"
#include "level/GameScene.h"
#include "core/TimeRecorder.h"
#include "meta/LevelScene.h"
#include "modes/timed/CastingMainLayer.h"
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using Walk = test::ProgramRun;

// Runs `script` headless at noon on 10 March 2026 with the first scene
// `first` makes, once `stored` is in the store.
Walk run(const std::map<std::string, int>& stored, std::function<eng::Scene*()> first, const std::string& script,
         std::vector<std::string> extra = {}) {
    // Handed to runScript to make the first scene. It captures copies, so it does not depend on
    // the arguments of run() staying alive.
    auto withStore = [stored, first] {
        // A map with nothing to open by itself: today's daily reward taken, no first spin or event guide.
        TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");
        eng::Store::instance().setBool("first-spin", false);
        eng::Store::instance().setBool("first-jiannianhua", false);
        for (auto& [key, value] : stored) {
            // The keys with this prefix are stored as bools and the others as ints; rfind with
            // position 0 only tests the start of the key.
            if (key.rfind("Casting-use-video-", 0) == 0) eng::Store::instance().setBool(key, value != 0);
            else eng::Store::instance().setInt(key, value);
        }
        // The scene is made last, so whatever it reads while being built finds the values above.
        return first();
    };
    // The fixed clock and seed make each run repeatable. On this date the stored day code is
    // 2026069: the year, then day 31 + 28 + 10 = 69.
    std::vector<std::string> args{"--clock", "2026-03-10 12:00:00", "--seed", "7"};
    args.insert(args.end(), extra.begin(), extra.end());
    return test::runScript(test::freshFolder("timed-script"), script, args, withStore);
}

// The map with the entry popup on it, as the map's timed icon opens it.
eng::Scene* mapWithEntry() {
    eng::Scene* scene = LevelScene::createScene();
    // If the map or the popup is not made, the scene is returned without it and the test's layer
    // check reports the failure.
    if (LevelScene::myLevelScene)
        if (auto* popup = CastingMainLayer::create())
            LevelScene::myLevelScene->addChild(popup, CastingMainLayer::kZ, CastingMainLayer::kTag);
    return scene;
}

// Stage 1 of the fixture folder, as the entry popup's start builds it.
eng::Scene* timedStage() {
    // The type and the stage number are both in place before createScene() builds the level.
    GameScene::g_sceneType = GameScene::kTimed;
    eng::Store::instance().setInt("casting-level", 1);
    return GameScene::createScene();
}
// Points the program at the fixture folder, so the stage comes from there instead of the game's
// own resources.
const std::vector<std::string> kFixtureRes{"--res", std::string(ZK_TEST_FIXTURES) + "/timed"};

using test::node;
using test::scene;
using test::text;

bool layer(const rapidjson::Value& dump, const std::string& name) {
    for (auto& l : dump["layers"].GetArray())
        if (name == l.GetString()) return true;
    return false;
}
// Bools come back as 1 or 0. A missing key, or a value of another type, gives `def`; the default
// of -1 keeps a missing key from passing as a stored 0.
int stored(const rapidjson::Value& store, const char* key, int def = -1) {
    const auto& v = store["values"];
    if (!v.HasMember(key)) return def;
    if (v[key].IsBool()) return v[key].GetBool() ? 1 : 0;
    return v[key].IsInt() ? v[key].GetInt() : def;
}

TEST(TimedScript, APaidStartLeadsIntoTheTimedStage) {
    // The player holds exactly the 35 coins that the start takes, so the balance must end at 0.
    Walk w = run({{"maxlevel", 80}, {"Casting_Last_Date", 2026069}, {"Casting-lv-1", 1}, {"coin", 35}},
                 mapWithEntry,
                 "wait 0.7\n"
                 "dump\n"
                 "tap Button_1\n"
                 "store\n"
                 "wait 1.2\n"
                 "dump\n"
                 "store\n");
    ASSERT_EQ(w.status, 0) << w.err;
    // Only dump and store print a line, so the four lines are the popup, the store after the tap,
    // the level and the store after loading.
    ASSERT_EQ(w.lines.size(), 4u);
    auto& popup = w.line(0);
    EXPECT_TRUE(layer(popup, "CastingMainLayer"));
    EXPECT_EQ(text(popup, "Text_4"), "12:00:00");
    EXPECT_NE(node(popup, "Button_2"), nullptr) << "stage 2 is open at 80";
    EXPECT_EQ(node(popup, "Button_3"), nullptr);
    EXPECT_NE(node(popup, "watch_1"), nullptr);
    EXPECT_EQ(node(popup, "watch_2"), nullptr) << "stage 2 was not played today";

    // This store is read right after the tap: the charge, the chosen stage and the flag are
    // written before the level is up.
    auto& charged = w.line(1);
    EXPECT_EQ(stored(charged, "coin"), 0);
    EXPECT_EQ(stored(charged, "casting-level"), 1);
    EXPECT_EQ(stored(charged, "Casting-use-video-1"), 1);

    auto& level = w.line(2);
    EXPECT_EQ(scene(level), "GameScene");
    EXPECT_TRUE(layer(level, "CastingGame"));
    EXPECT_EQ(text(level, "timeLabel"), "1:00");
    auto& loaded = w.line(3);
    // Once the stage has loaded, its count has gone from 1 to 2 and the flag set by the start is
    // cleared.
    EXPECT_EQ(stored(loaded, "Casting-lv-1"), 2);
    EXPECT_EQ(stored(loaded, "Casting-use-video-1"), 0);
}

TEST(TimedScript, AWatchedVideoStartsTheStageForFree) {
    // 10 coins would not cover the 35 of a paid start, so reaching the stage shows that the video
    // paid for it.
    Walk w = run({{"maxlevel", 50}, {"Casting_Last_Date", 2026069}, {"Casting-lv-1", 2}, {"coin", 10}},
                 mapWithEntry,
                 "wait 0.7\n"
                 "tap watch_1\n"
                 "wait 3\n"
                 "dump\n"
                 "store\n");
    ASSERT_EQ(w.status, 0) << w.err;
    ASSERT_EQ(w.lines.size(), 2u);
    EXPECT_TRUE(layer(w.line(0), "CastingGame"));
    // The balance is untouched, while the stage's count still goes up from 2 to 3, as after a paid
    // start.
    EXPECT_EQ(stored(w.line(1), "coin", 10), 10);
    EXPECT_EQ(stored(w.line(1), "Casting-video-1"), 1);
    EXPECT_EQ(stored(w.line(1), "Casting-lv-1"), 3);
}

TEST(TimedScript, OnlyAnAcceptedSwapStartsTheClockAndCoinsBuyMoreTime) {
    // The stage's clock holds 5 s. The first wait of 6 s would use it up if it ran without a swap,
    // and the 8 s after the accepted swap leave room for it to run out and for the panel to
    // appear.
    Walk w = run({{"coin", 20}}, timedStage,
                 "wait 6\n"
                 "dump\n"
                 "move 0 4 right\n"
                 "wait 3\n"
                 "dump\n"
                 "move 2 0 right\n"
                 "wait 8\n"
                 "dump\n"
                 "tap Button_1\n"
                 "wait 2\n"
                 "dump\n"
                 "store\n",
                 kFixtureRes);
    ASSERT_EQ(w.status, 0) << w.err;
    ASSERT_EQ(w.lines.size(), 5u);
    EXPECT_EQ(text(w.line(0), "timeLabel"), "0:05") << "no swap yet";
    EXPECT_EQ(text(w.line(1), "timeLabel"), "0:05") << "a swap that moved back";
    auto& up = w.line(2);
    EXPECT_EQ(text(up, "timeLabel"), "0:00");
    // The number collected depends on how the board falls, so it is read from the panel instead of
    // being fixed.
    int collected = std::stoi(text(up, "Text_1"));
    EXPECT_GE(collected, 9);
    // Five collected make one coin and the rest is dropped: 9 collected give 9 / 5 = 1.
    EXPECT_EQ(text(up, "Text_1_0"), std::to_string(collected / 5));
    EXPECT_NE(node(up, "Button_3"), nullptr) << "the video is offered";
    auto& more = w.line(3);
    // Two seconds after the purchase the clock still shows the full 30 s, so it has not started
    // again.
    EXPECT_EQ(text(more, "timeLabel"), "0:30") << "and waits for the next swap";
    // The panel's text is gone, so play can go on.
    EXPECT_EQ(node(more, "Text_1"), nullptr);
    // The extra time cost all 20 coins.
    EXPECT_EQ(stored(w.line(4), "coin"), 0);
}

TEST(TimedScript, CollectShowsTheResultAndItsCoinsLeadBackToTheMap) {
    // The first tap comes about 1 s after collect, too early to close. The result is dumped at
    // about 2.5 s, when the count has ended, and the two later taps come at about 3.5 s, when it
    // can be closed. The 1.6 s after them lets the coins land before the store is read.
    Walk w = run({{"coin", 3}}, timedStage,
                 "wait 6\n"
                 "move 2 0 right\n"
                 "wait 8\n"
                 "dump\n"
                 "tap Button_2\n"
                 "wait 1\n"
                 "tap 360 640\n"
                 "wait 1.5\n"
                 "dump\n"
                 "wait 1\n"
                 "tap 360 640\n"
                 "tap 360 640\n"
                 "wait 1.6\n"
                 "store\n"
                 "wait 2\n"
                 "dump\n"
                 "store\n",
                 kFixtureRes);
    ASSERT_EQ(w.status, 0) << w.err;
    ASSERT_EQ(w.lines.size(), 5u);
    int coins = std::stoi(text(w.line(0), "Text_1_0"));
    // At least one coin is needed, or the checks of the credit below would pass without any
    // payment.
    EXPECT_GE(coins, 1);
    auto& result = w.line(1);
    EXPECT_TRUE(layer(result, "CastingWinLayer")) << "a tap before 3.3 s does nothing";
    EXPECT_EQ(text(result, "winCoins"), std::to_string(coins));
    // A payment for each of the two closing taps would give 3 + 2 * coins here.
    EXPECT_EQ(stored(w.line(2), "coin"), 3 + coins);
    EXPECT_EQ(scene(w.line(3)), "LevelScene");
    // Read again after two more seconds, with the map showing, to catch a payment made on the way
    // back.
    EXPECT_EQ(stored(w.line(4), "coin"), 3 + coins) << "credited once";
}

} // namespace
