// --open NAME and the driver's typing, run as the program runs: the popup on a
// freshly built map, its text fields typed into and its buttons pressed.
#include "desktop/Program.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Walk {
    int status = -1;
    std::vector<rapidjson::Document> dumps;
    std::string out, err;
};

// The program with `args`, headless, on a data folder whose store holds
// `store` (a JSON object), with `script` as its steps and the eight board
// fixtures before the game's levels.
Walk run(std::vector<std::string> args, const std::string& script, const std::string& store = "{}") {
    const char* base = std::getenv("ZAFFRIMOKE_DATA_DIR");
    fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) / "open-script";
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "store.json") << store;
    std::string file = (dir / "script.txt").string();
    std::ofstream(file) << script;
    std::vector<std::string> all = {"--headless", "--data-dir", (dir / "data").string(), "--res",
                                    std::string(ZK_TEST_FIXTURES) + "/levels"};
    if (!script.empty()) {
        all.push_back("--script");
        all.push_back(file);
    }
    all.insert(all.end(), args.begin(), args.end());
    Walk r;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    r.status = desktop::runProgram(all, "/nonexistent/zaffrimoke");
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("{\"event\":\"dump\"", 0) != 0) continue;
        r.dumps.emplace_back();
        r.dumps.back().Parse(l.c_str());
    }
    return r;
}

std::string topLayer(const rapidjson::Value& dump) {
    auto layers = dump["layers"].GetArray();
    return layers.Empty() ? "" : layers[0].GetString();
}
bool hasLayer(const rapidjson::Value& dump, const std::string& name) {
    for (auto& l : dump["layers"].GetArray())
        if (name == l.GetString()) return true;
    return false;
}
std::string text(const rapidjson::Value& dump, const std::string& name) {
    for (auto& n : dump["nodes"].GetArray())
        if (name == n["name"].GetString()) return n["text"].IsString() ? n["text"].GetString() : "(no text)";
    return "(not shown)";
}

} // namespace

TEST(OpenOption, EachNameStartsOnTheMapWithItsPopupOnTop) {
    for (const char* name : {"AutomaticLayer", "AutomaticData", "NewWorldLayer", "CastingMainLayer"}) {
        SCOPED_TRACE(name);
        Walk r = run({"--open", name}, "wait 1.5\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 1u);
        EXPECT_EQ(r.dumps[0]["scene"].GetString(), std::string("LevelScene"));
        EXPECT_EQ(topLayer(r.dumps[0]), name);
        EXPECT_TRUE(hasLayer(r.dumps[0], "LevelScene"));
    }
}

TEST(OpenOption, TheEventStartsOnItsRoute) {
    Walk r = run({"--open", "Carnival"}, "wait 1.5\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0]["scene"].GetString(), std::string("Carnival"));
    EXPECT_EQ(topLayer(r.dumps[0]), "Carnival");
}

TEST(OpenOption, UnknownNamesAndOtherFirstScenesAreRefused) {
    Walk bad = run({"--open", "Nothing"}, "");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("AutomaticLayer, AutomaticData"), std::string::npos) << bad.err;
    for (std::vector<std::string> args : {std::vector<std::string>{"--open", "AutomaticLayer", "--level", "1"},
                                          {"--autotest", "--open", "AutomaticData"}}) {
        Walk r = run(args, "");
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("--open"), std::string::npos) << r.err;
    }
    Walk help = run({"--help"}, "");
    EXPECT_NE(help.out.find("--open NAME           developer option:"), std::string::npos) << help.out;
}

TEST(OpenOption, TheConsoleIsTypedIntoAndStartsItsTest) {
    Walk r = run({"--open", "AutomaticLayer"},
                "wait 1\n"
                "type TextField_1 2\n"
                "type TextField_2 3abc\n"
                "dump\n"
                "type TextField_2 1\n"
                "tap Button_1\n"
                "wait 2\n"
                "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(text(r.dumps[0], "TextField_1"), "2");
    EXPECT_EQ(text(r.dumps[0], "TextField_2"), "3abc");
    EXPECT_EQ(r.dumps[1]["scene"].GetString(), std::string("GameScene"));
    ASSERT_TRUE(r.dumps[1]["board"].IsObject());
    EXPECT_EQ(r.dumps[1]["board"]["level"].GetInt(), 2);
}

TEST(OpenOption, TheConsoleRefusesALevelWithoutAFile) {
    Walk r = run({"--open", "AutomaticLayer"}, "wait 1\ntype TextField_1 9\ntap Button_1\nwait 1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(topLayer(r.dumps[0]), "AutomaticLayer");
    EXPECT_NE(r.err.find("test: level 9 has no level file"), std::string::npos);
}

TEST(OpenOption, TheStatisticsShowTheStoreAndSwipe) {
    Walk r = run({"--open", "AutomaticData"},
                "wait 1\n"
                "dump\n"
                "drag 500 640 300 640\n"
                "dump\n"
                "tap Button_close\n"
                "dump\n",
                R"({"play-number-1": 3, "win-number-1": 1})");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(text(r.dumps[0], "Text_1"), "1");
    EXPECT_EQ(text(r.dumps[0], "Text_4"), "2");
    EXPECT_EQ(text(r.dumps[0], "Text_5"), "66.67%");
    EXPECT_EQ(text(r.dumps[1], "Text_1"), "2") << "a swipe to the left: the next level";
    EXPECT_EQ(text(r.dumps[1], "Text_5"), "0.00%");
    EXPECT_EQ(topLayer(r.dumps[2]), "AutomaticLayer");
}
