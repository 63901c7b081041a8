// The program from its first scene, driven by scripts as a player would: the
// first run goes from the loading screen into level 1, later runs to the title
// and from there to the map; --level still opens a level straight away.
#include "ProgramRun.h"
#include "meta/LoadingScene.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

namespace fs = std::filesystem;

namespace {

// A data folder of the test's own, emptied at its start and kept across its runs.
std::string dataDir(const std::string& name) { return test::freshFolder("start/" + name).string(); }

using Outcome = test::ProgramRun;

Outcome run(const std::string& data, const std::string& script, std::vector<std::string> args = {}) {
    fs::create_directories(data);
    std::string file = data + "-script.txt";
    std::ofstream(file) << script;
    args.insert(args.end(), {"--headless", "--data-dir", data, "--script", file});
    return test::runProgram(args);
}

using test::node;
using test::scene;

// The centre of a node as the dump shows it.
std::pair<double, double> centre(const rapidjson::Value& n) {
    return {n["x"].GetDouble() + n["width"].GetDouble() / 2, n["y"].GetDouble() + n["height"].GetDouble() / 2};
}

} // namespace

TEST(StartOfGame, TheFirstRunGoesFromLoadingIntoLevelOneAndLaterRunsToTheTitle) {
    std::string data = dataDir("fresh");
    Outcome first = run(data, "wait 10.5\ndump\nwait 4\ndump\nstore\n", {"--seed", "1"});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.lines.size(), 3u);
    EXPECT_EQ(scene(first.lines[0]), "LoadingScene");
    EXPECT_NE(node(first.lines[0], "loadingBar"), nullptr);
    EXPECT_EQ(scene(first.lines[1]), "GameScene");
    ASSERT_TRUE(first.lines[1]["board"].IsObject());
    EXPECT_EQ(first.lines[1]["board"]["level"].GetInt(), 1);
    EXPECT_NE(node(first.lines[1], "coinBar"), nullptr);
    const auto* label = node(first.lines[1], "coinLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ((*label)["text"].GetString(), "20");
    auto& values = first.lines[2]["values"];
    EXPECT_FALSE(values["isOneComeOn1Level"].GetBool());
    EXPECT_TRUE(values["new-player"].GetBool());
    EXPECT_FALSE(values["vision-2.9.3"].GetBool());

    Outcome later = run(data, "wait 13\ndump\n");
    ASSERT_EQ(later.status, 0) << later.err;
    ASSERT_EQ(later.lines.size(), 1u);
    EXPECT_EQ(scene(later.lines[0]), "StartScene");
}

TEST(StartOfGame, TheTitlesDrawerMusicAndPlayButtonsWorkFromOutside) {
    std::string data = dataDir("title");
    std::ofstream(data + "/store.json") << R"({"isOneComeOn1Level": false})";
    Outcome r = run(data,
                "wait 13\nwait 2\ntap settingButton\nwait 0.5\ndump\ntap musicButton\nstore\n"
                // the open drawer's backdrop covers the play button: close it first
                "tap settingButton\nwait 0.6\ntap playButton\nwait 0.3\ndump\nwait 0.5\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 4u);
    auto& open = r.lines[0];
    EXPECT_EQ(scene(open), "StartScene");
    struct Want {
        const char* name;
        double x, y;
    };
    for (Want w : {Want{"musicButton", 240, 75}, Want{"soundButton", 195, 190}, Want{"quitButton", 80, 235}}) {
        const auto* n = node(open, w.name);
        ASSERT_NE(n, nullptr) << w.name;
        EXPECT_EQ(centre(*n), std::make_pair(w.x, w.y)) << w.name;
        EXPECT_TRUE((*n)["touch"].GetBool()) << w.name;
    }
    EXPECT_FALSE(r.lines[1]["values"]["music"].GetBool());
    EXPECT_NE(node(r.lines[2], "grade_clip"), nullptr);
    EXPECT_EQ(scene(r.lines[3]), "LevelScene");
}

TEST(StartOfGame, TheSocialButtonLogsInAndKeepsTheUserId) {
    std::string data = dataDir("social");
    std::ofstream(data + "/store.json") << R"({"isOneComeOn1Level": false})";
    Outcome r = run(data, "wait 15\ntap socialButton\nwait 1\nstore\n", {"--login", "success", "--player-id", "42"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_STREQ(r.lines[0]["values"]["user-id"].GetString(), "42");
    EXPECT_STREQ(r.lines[0]["values"]["old-user-id"].GetString(), "");
    EXPECT_NE(r.err.find("----showSuccessLayer"), std::string::npos);
}

TEST(StartOfGame, ALevelOpenedDirectlyDrawsFromTheFilledCaches) {
    std::string data = dataDir("level");
    Outcome r = run(data, "wait 1\ndump\n", {"--level", "2", "--seed", "4", "--clock", "2026-01-01 10:00:00"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(scene(r.lines[0]), "GameScene");
    EXPECT_EQ(r.lines[0]["board"]["level"].GetInt(), 2);
    // the loading tables went in before the level was built
    std::string missing;
    for (const char* base : LoadingScene::spineFiles)
        if (missing.empty() && !fs::exists(std::string(ZK_TEST_RES) + "/" + base + ".json")) missing = std::string(base) + ".json";
    ASSERT_FALSE(missing.empty()) << "every skeleton of the loading table has a file";
    EXPECT_NE(r.err.find("skeleton: cannot find " + missing), std::string::npos);
    EXPECT_EQ(r.err.find("------- loadComplete ------"), std::string::npos);
    // A seeded run replays whole, level and all, whatever the clock says.
    Outcome again = run(data, "wait 1\ndump\n", {"--level", "2", "--seed", "4", "--clock", "2026-02-03 17:20:00"});
    ASSERT_EQ(again.lines.size(), 1u);
    EXPECT_TRUE(r.lines[0]["board"] == again.lines[0]["board"]);
}
