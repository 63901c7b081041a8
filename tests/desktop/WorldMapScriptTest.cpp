// The world map reached as a player reaches it, from outside: a store past the
// first run, the loading screen and the title, the title's play button, and
// then the driver's taps and dumps on the map.
#include "ProgramRun.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Outcome = test::ProgramRun;

// The whole program on a store holding `store` (JSON members), on 10 March
// 2026 at noon; the script starts on the map, 1 s after it was built.
Outcome onTheMap(const std::string& name, const std::string& store, const std::string& script) {
    // The folder is named after the test, and the level loop further down puts the level in the
    // name too, so two runs do not read each other's store.
    fs::path dir = test::freshFolder("world-map/" + name);
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the program starts. The comma is written just when `store` has members: an empty one gives
    // an object with a single member, still valid JSON.
    std::ofstream(dir / "store.json") << "{\"isOneComeOn1Level\": false" << (store.empty() ? "" : ", ") << store
                                      << "}";
    // The title's play button at 15 s; the iris closes in 0.6 s and the map is built.
    std::string file = (dir / "script.txt").string();
    // `script` follows the three commands that reach the map, and its waits count from there.
    // Those commands print no line, so the first line of a run belongs to the caller's own first
    // dump.
    std::ofstream(file) << "wait 15\ntap playButton\nwait 0.6\n" << script;
    return test::runProgram(
        {"--headless", "--data-dir", dir.string(), "--clock", "2026-03-10 12:00:00", "--script", file});
}

// Compares with each entry of the dump's flat node list, so a name matches wherever its node sits
// in the tree.
bool has(const rapidjson::Value& dump, const std::string& name) {
    for (auto& n : dump["nodes"].GetArray())
        if (name == n["name"].GetString()) return true;
    return false;
}

using test::layers;

using Layers = std::vector<std::string>;

TEST(WorldMapScript, WithNoLevelReachedTheMapIsBareAndTheBackKeyDoesNothing) {
    Outcome r = onTheMap("bare", "", "wait 3\ndump\nkey back\nwait 0.5\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // One line comes back per dump, here one before the back key and one after. Running the same
    // checks on both shows that the key changed nothing.
    ASSERT_EQ(r.lines.size(), 2u);
    for (auto& dump : r.lines) {
        EXPECT_STREQ(dump["scene"].GetString(), "LevelScene");
        EXPECT_EQ(layers(dump), Layers{"LevelScene"}) << "no popup";
        for (const char* hidden : {"dailyButton", "spinButton", "saleButton", "digButton", "video_free"})
            EXPECT_FALSE(has(dump, hidden)) << hidden;
        for (const char* shown : {"coinButton", "livesButton", "vipButton", "cardButton", "eventButton",
                                  "castingButton", "settingButton", "level_1"})
            EXPECT_TRUE(has(dump, shown)) << shown;
    }
}

TEST(WorldMapScript, ANewDayAtLevelSevenOpensTheDailyRewardAfterASecond) {
    // The dumps fall on either side of the opening: 0.3 + 0.4 = 0.7 s into the script there is no
    // popup, and at 1.1 s there is.
    Outcome r = onTheMap("daily", "\"maxlevel\": 7",
                         "wait 0.3\ntap coinButton\nwait 0.4\ndump\nwait 0.4\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(layers(r.lines[0]), Layers{"LevelScene"}) << "the tap on the coin bar was blocked";
    // The layer list runs from front to back, so a popup comes before the scene it covers.
    EXPECT_EQ(layers(r.lines[1]), (Layers{"DailyLayer", "LevelScene"}));
}

TEST(WorldMapScript, TheFreeCoinsIconGivesFiveCoinsForAVideo) {
    // 2026069 is the run's own date as year and day of the year, 31 + 28 + 10 = 69 for 10 March.
    // It marks the daily reward as taken, so that its popup does not cover the icon. A change of
    // the clock above needs a change here.
    Outcome r = onTheMap("free-coins", "\"maxlevel\": 23, \"Daily_Reward_Last_Date\": 2026069, \"first-spin\": false",
                         "wait 0.5\ntap video_free\nwait 3\ndump\nwait 1\ntap claimButton\nwait 3\nstore\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(layers(r.lines[0]).front(), "RewardLayer");
    EXPECT_FALSE(has(r.lines[0], "video_free")) << "gone for the visit";
    auto& values = r.lines[1]["values"];
    // The store names no coins, so 20 is what the program starts with and 5 is the reward.
    EXPECT_EQ(values["coin"].GetInt(), 20 + 5);
    EXPECT_EQ(values["Map_Video_Num"].GetInt(), 4);
    EXPECT_EQ(layers(r.lines[2]), Layers{"LevelScene"});
}

TEST(WorldMapScript, ClosingTheCoinShopWithFewCoinsOffersTheFreeCoins) {
    // No reward date is needed at level 5: the first dump, 1.7 s into the script, shows the shop
    // and no daily popup.
    Outcome r = onTheMap("shop", "\"maxlevel\": 5, \"coin\": 50",
                         "wait 0.5\ntap coinButton\nwait 1.2\ndump\ntap Button_2\nwait 0.05\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(layers(r.lines[0]), (Layers{"ShopLayer", "LevelScene"}));
    // The offer must already stand in the shop's place 0.05 s after the closing tap.
    EXPECT_EQ(layers(r.lines[1]), (Layers{"WatchVideo", "LevelScene"}));
}

TEST(WorldMapScript, TheDigIconOpensTheDigGame) {
    Outcome r = onTheMap("dig", "\"maxlevel\": 41, \"Daily_Reward_Last_Date\": 2026069, \"first-spin\": false",
                         "wait 0.5\ntap digButton\nwait 1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(layers(r.lines[0]), (Layers{"NewWorldLayer", "LevelScene"}));
}

TEST(WorldMapScript, TheTimedIconOpensTheNoticeBelowLevelFiftyAndTheEntryFromIt) {
    // 49 and 50 are the last level below the limit and the first one at it, so a comparison off by
    // one fails one of the two runs.
    for (int level : {49, 50}) {
        Outcome r = onTheMap("timed-" + std::to_string(level),
                             "\"maxlevel\": " + std::to_string(level) +
                                 ", \"Daily_Reward_Last_Date\": 2026069, \"first-spin\": false",
                             "wait 0.5\ntap castingButton\nwait 1\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_EQ(layers(r.lines[0]).front(), level < 50 ? "CastingUnlock" : "CastingMainLayer");
    }
}

} // namespace
