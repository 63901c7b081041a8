// --open NAME and the driver's typing, run as the program runs: the popup on a
// freshly built map, its text fields typed into and its buttons pressed.
#include "ProgramRun.h"
#include <fstream>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <string>
#include <vector>

namespace {

using Walk = test::ProgramRun;
using test::text;

// The program with `args`, headless, on a data folder whose store holds
// `store` (a JSON object), with `script` as its steps and the eight board
// fixtures before the game's levels.
Walk run(std::vector<std::string> args, const std::string& script, const std::string& store = "{}") {
    auto dir = test::freshFolder("open-script");
    // Created first, since an output stream does not make missing folders. The store is written as
    // a file before the program starts, so the program reads it as a player's saved data.
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "store.json") << store;
    std::string file = (dir / "script.txt").string();
    std::ofstream(file) << script;
    std::vector<std::string> all = {"--headless", "--data-dir", (dir / "data").string(), "--res",
                                    std::string(ZK_TEST_FIXTURES) + "/levels"};
    // An empty script means no --script option at all. The runs that end at the options, refused
    // ones and --help, are started this way.
    if (!script.empty()) all.insert(all.end(), {"--script", file});
    all.insert(all.end(), args.begin(), args.end());
    return test::runProgram(all);
}

// The dump lists the topmost layer first. With no layers the result is an empty string, so a
// comparison fails with a message instead of reading past the end.
std::string topLayer(const rapidjson::Value& dump) {
    auto layers = test::layers(dump);
    return layers.empty() ? "" : layers[0];
}
// Looks at the whole stack for an exact name, for layers that are open but covered by another.
bool hasLayer(const rapidjson::Value& dump, const std::string& name) {
    for (auto& l : test::layers(dump))
        if (l == name) return true;
    return false;
}

} // namespace

// The popup has to be on top and the map still below it. Each name gets a full run of its own, and
// the trace tells which one a failure belongs to.
TEST(OpenOption, EachNameStartsOnTheMapWithItsPopupOnTop) {
    for (const char* name : {"AutomaticLayer", "AutomaticData", "NewWorldLayer", "CastingMainLayer"}) {
        SCOPED_TRACE(name);
        Walk r = run({"--open", name}, "wait 1.5\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_EQ(r.lines[0]["scene"].GetString(), std::string("LevelScene"));
        EXPECT_EQ(topLayer(r.lines[0]), name);
        EXPECT_TRUE(hasLayer(r.lines[0], "LevelScene"));
    }
}

// Carnival is a scene and not a popup on the map, so its name appears both as the running scene
// and as the top layer.
TEST(OpenOption, TheEventStartsOnItsRoute) {
    Walk r = run({"--open", "Carnival"}, "wait 1.5\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0]["scene"].GetString(), std::string("Carnival"));
    EXPECT_EQ(topLayer(r.lines[0]), "Carnival");
}

// Both refusals end with status 2. An unknown name is answered with the list of names that exist;
// --level and --autotest are each refused together with --open, since both would decide what the
// program starts with.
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

// The first dump shows that a field takes text as typed, letters included. The second field is
// then typed again before Button_1 is tapped, and the board that opens has level 2, the number in
// the first field.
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
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(text(r.lines[0], "TextField_1"), "2");
    EXPECT_EQ(text(r.lines[0], "TextField_2"), "3abc");
    EXPECT_EQ(r.lines[1]["scene"].GetString(), std::string("GameScene"));
    // The board must be an object before "level" is read, as indexing any other kind of rapidjson
    // value by name is an error.
    ASSERT_TRUE(r.lines[1]["board"].IsObject());
    EXPECT_EQ(r.lines[1]["board"]["level"].GetInt(), 2);
}

// The fixtures and the game's set have no level 9. The console stays open and reports it on the
// error output, and the run itself still ends with status 0.
TEST(OpenOption, TheConsoleRefusesALevelWithoutAFile) {
    Walk r = run({"--open", "AutomaticLayer"}, "wait 1\ntype TextField_1 9\ntap Button_1\nwait 1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(topLayer(r.lines[0]), "AutomaticLayer");
    EXPECT_NE(r.err.find("test: level 9 has no level file"), std::string::npos);
}

// Three plays and one win leave two losses, so Text_4 shows 2 and Text_5 shows 2 / 3 = 66.67%.
// Level 2 has nothing in the store, and its share is shown as 0.00% although there are no plays to
// divide by.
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
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(text(r.lines[0], "Text_1"), "1");
    EXPECT_EQ(text(r.lines[0], "Text_4"), "2");
    EXPECT_EQ(text(r.lines[0], "Text_5"), "66.67%");
    EXPECT_EQ(text(r.lines[1], "Text_1"), "2") << "a swipe to the left: the next level";
    EXPECT_EQ(text(r.lines[1], "Text_5"), "0.00%");
    // Closing the statistics leads to the console, although the program was started with the
    // statistics alone.
    EXPECT_EQ(topLayer(r.lines[2]), "AutomaticLayer");
}
