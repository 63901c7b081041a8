// The start of a level, the tools and the settings panel from outside, as a
// player meets them: the program run headless with a script on a fixture
// level (tests/fixtures/levelflow), a store seeded in --data-dir, read back
// through the driver's dumps.
#include "ProgramRun.h"
#include "desktop/Program.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Result = test::DumpsAndStore;

// The four-goal level (a 5 x 5 board of fixed gems: 20 moves, goals 11 to 14)
// with `store` as the store, `args` added and `script` run.
Result run(const std::string& name, const std::string& store, const std::string& script,
           std::vector<std::string> args = {}) {
    // Each scenario name gets its own folder, and the data directory must exist before the store
    // file is written into it.
    fs::path dir = test::freshFolder("level-start/" + name);
    fs::create_directories(dir / "data");
    // With an empty store string no file is written, so the program starts without a stored state;
    // a caller that needs counts or progress passes the JSON text itself.
    if (!store.empty()) std::ofstream(dir / "data" / "store.json") << store;
    // The common options go in front of the caller's, so every run through here has a level file
    // and a fixed seed.
    args.insert(args.begin(), {"--seed", "1", "--level-file", std::string(ZK_TEST_FIXTURES) + "/levelflow/four_goals.tmx"});
    // The final store command makes the stored values readable after the run. It is appended
    // directly, so a script has to end with a newline: "dump" without one would become
    // "dumpstore".
    return test::dumpsAndStore(test::runScript(dir, script + "store\n", args));
}

using test::node;

std::string firstLayer(const rapidjson::Value& dump) {
    auto layers = dump["layers"].GetArray();
    return layers.Empty() ? "" : layers[0].GetString();
}

// Reads booleans as 0 or 1, so a switch and a count compare the same way. A missing key gives -99,
// which keeps "never written" apart from a stored 0.
int stored(const Result& r, const char* key, int otherwise = -99) {
    // The key is looked up with HasMember first because RapidJSON's operator[] asserts on an
    // absent member.
    if (!r.store.IsObject() || !r.store["values"].HasMember(key)) return otherwise;
    auto& v = r.store["values"][key];
    return v.IsBool() ? int(v.GetBool()) : v.GetInt();
}

// The specials on the board: (kind, col, row).
std::vector<std::tuple<int, int, int>> specials(const rapidjson::Value& dump) {
    std::vector<std::tuple<int, int, int>> out;
    for (auto& c : dump["board"]["cells"].GetArray())
        if (c["piece"].IsObject() && c["piece"]["special"].GetInt() > 0)
            out.emplace_back(c["piece"]["special"].GetInt(), c["col"].GetInt(), c["row"].GetInt());
    // Tuples sort by kind first, then column and row, so a test can expect kinds at fixed indexes
    // wherever the pieces landed.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(LevelStartScript, TheGoalIntroShowsFourIconsThenTheyLeaveForTheirBoxes) {
    Result r = run("intro", "", "wait 2.4\ndump\nwait 2.4\ndump\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    // Expected icon centres, 120 apart and symmetric about x = 360.
    const float xs[4] = {180, 300, 420, 540};
    for (int i = 0; i < 4; ++i) {
        const rapidjson::Value* icon = node(r.dumps[0], "intro_icon_" + std::to_string(i));
        ASSERT_NE(icon, nullptr) << i;
        // The dump gives a node's corner and size, so half the width is added to compare centres.
        EXPECT_NEAR((*icon)["x"].GetDouble() + (*icon)["width"].GetDouble() / 2, xs[i], 0.01);
        EXPECT_NEAR((*icon)["y"].GetDouble() + (*icon)["height"].GetDouble() / 2, 655, 0.01);
        EXPECT_EQ(node(r.dumps[1], "intro_icon_" + std::to_string(i)), nullptr) << "landed and hidden";
    }
    EXPECT_EQ(node(r.dumps[0], "target_watch"), nullptr);
    // At 4.8 seconds the icons are gone, but the start offer is still undecided.
    EXPECT_FALSE(r.dumps[1]["board"]["startOfferDecided"].GetBool());
}

TEST(LevelStartScript, FromLevelThirtySevenTheCardOffersTwoMovesForAVideo) {
    // The two values sit on either side of the threshold: 36 must show no offer, 37 must.
    for (int reached : {36, 37}) {
        SCOPED_TRACE(reached);
        std::string store = "{\"maxlevel\": " + std::to_string(reached) + "}";
        std::string script = "wait 3.2\ndump\n";
        // Only the run at 37 has a button to tap, so only that run produces a second dump.
        if (reached == 37) script += "tap target_watch\nwait 8\ndump\n";
        Result r = run("offer", store, script);
        ASSERT_EQ(r.rc, 0) << r.err;
        ASSERT_FALSE(r.dumps.empty());
        EXPECT_EQ(node(r.dumps[0], "target_watch") != nullptr, reached == 37);
        if (reached == 37) {
            ASSERT_EQ(r.dumps.size(), 2u);
            EXPECT_TRUE(r.dumps[1]["board"]["startOfferDecided"].GetBool());
            // The fixture level starts with 20 moves, and the watched video adds 2.
            EXPECT_EQ(r.dumps[1]["board"]["moves"].GetInt(), 22);
            EXPECT_TRUE(r.dumps[1]["board"]["canTouch"].GetBool());
        }
    }
}

TEST(LevelStartScript, AToolIsSelectedUsedOnAGemAndSpentWithoutAMove) {
    Result r = run("tool", "{\"tool_0\": 2, \"grade_tool_0\": true}",
                   "wait 6\ntap tool_button_0\nwait 0.2\ndump\ntap 360 490\nwait 0.1\ndump\nwait 4\ndump\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_NE(node(r.dumps[0], "tool_snow"), nullptr);
    EXPECT_EQ(r.dumps[0]["board"]["selectedTool"].GetInt(), 0);
    // While a tool is selected, the settings button takes no touch.
    EXPECT_FALSE((*node(r.dumps[0], "setting_button"))["touch"].GetBool());
    EXPECT_EQ(node(r.dumps[1], "tool_snow"), nullptr);
    // This dump comes 0.1 seconds after the tap on the gem: the selection is already cleared and
    // the count is down from 2 to 1, before the board has had time to settle.
    EXPECT_EQ(r.dumps[1]["board"]["selectedTool"].GetInt(), -1);
    EXPECT_EQ(r.dumps[1]["board"]["toolCounts"][0].GetInt(), 1);
    // Still the full 20 after the board has settled, so the tool cost no move.
    EXPECT_EQ(r.dumps[2]["board"]["moves"].GetInt(), 20);
    EXPECT_TRUE(r.dumps[2]["board"]["canTouch"].GetBool());
    EXPECT_EQ(stored(r, "tool_0"), 1);
}

TEST(LevelStartScript, ARunOutToolOpensTheBoosterShop) {
    Result r = run("shop", "{\"tool_0\": 0, \"grade_tool_0\": true}", "wait 6\ntap tool_button_0\nwait 0.5\ndump\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(firstLayer(r.dumps[0]), "PropLayer");
    // With a count of 0 the tap opens the shop and leaves no tool selected.
    EXPECT_EQ(r.dumps[0]["board"]["selectedTool"].GetInt(), -1);
}

TEST(LevelStartScript, TheSettingsPanelSwitchesTheMusicAndQuittingCostsALife) {
    // Button_1 is tapped twice with different effects: the first tap replaces the settings panel
    // with the quit panel, the second confirms there and leaves for the level scene. Button_3 has
    // to come before both, while the settings panel is still open.
    Result r = run("settings", "",
                   "wait 6\ntap setting_button\nwait 0.6\ndump\ntap Button_3\nwait 0.2\ntap Button_1\nwait 0.6\n"
                   "dump\ntap Button_1\nwait 2\ndump\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_NE(node(r.dumps[0], "set_layer"), nullptr);
    EXPECT_NE(node(r.dumps[0], "setting_mask"), nullptr);
    EXPECT_EQ(r.dumps[0]["board"]["gameState"].GetInt(), 3);
    EXPECT_NE(node(r.dumps[1], "quit_layer"), nullptr);
    EXPECT_EQ(node(r.dumps[1], "set_layer"), nullptr);
    EXPECT_STREQ(r.dumps[2]["scene"].GetString(), "LevelScene");
    EXPECT_EQ(stored(r, "music"), 0);
    EXPECT_EQ(stored(r, "life"), 4);
}

TEST(LevelStartScript, BroughtBoostersLandAsThreeDistinctSpecialsAndAreSpent) {
    // Two boosters are brought, one of each in store, yet three specials are expected; both counts
    // must then read back as 0.
    Result r = run("bring", "{\"out_tool_2\": 1, \"out_tool_3\": 1}", "wait 6.6\ndump\n", {"--bring", "2,3"});
    ASSERT_EQ(r.rc, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    auto found = specials(r.dumps[0]);
    // Fatal on a wrong count, because the lines below index the list.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(std::get<0>(found[0]), 2);
    EXPECT_EQ(std::get<0>(found[1]), 3);
    EXPECT_EQ(std::get<0>(found[2]), 4);
    std::set<std::pair<int, int>> cells;
    for (auto& [kind, c, row] : found) cells.emplace(c, row);
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_EQ(stored(r, "out_tool_2"), 0);
    EXPECT_EQ(stored(r, "out_tool_3"), 0);
}

TEST(LevelStartScript, FreeBoostersGiveABeamAndABomb) {
    // The store is empty here, so the two specials come from the option and not from owned
    // boosters.
    Result r = run("free", "", "wait 9\ndump\n", {"--free-boosters"});
    ASSERT_EQ(r.rc, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    auto found = specials(r.dumps[0]);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(std::get<0>(found[0]), 2);
    EXPECT_EQ(std::get<0>(found[1]), 3);
    EXPECT_TRUE(r.dumps[0]["board"]["canTouch"].GetBool());
}

TEST(LevelStartScript, TheBoosterOptionsWantALevelAndKnownBoosters) {
    // An out-of-range number, a list with one bad entry and an empty list must each be refused.
    // run() supplies a level file, so the error can only concern the booster list.
    for (std::vector<std::string> args : {std::vector<std::string>{"--bring", "4"}, {"--bring", "2,x"}, {"--bring", ""}}) {
        Result r = run("bad", "", "wait 1\n", args);
        EXPECT_EQ(r.rc, 2) << args[1];
        EXPECT_NE(r.err.find("--bring"), std::string::npos) << r.err;
    }
    for (const char* option : {"--bring", "--free-boosters"}) {
        // These cases call the program directly because run() would add --level-file, the very
        // option whose absence is tested.
        std::vector<std::string> args{"--headless", option};
        // --bring takes a value, and a valid one is given so that the missing level is the only
        // fault left to report.
        if (std::string(option) == "--bring") args.push_back("2");
        testing::internal::CaptureStderr();
        int rc = desktop::runProgram(args, "/nonexistent/zaffrimoke");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 2) << option;
        EXPECT_NE(err.find("needs --level or --level-file"), std::string::npos) << err;
    }
}
