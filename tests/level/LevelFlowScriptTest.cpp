// The level flow from outside, as a player meets it: the program run headless
// with a script, its levels under --res DIR/map and a store seeded in
// --data-dir, read back through the driver's dumps.
#include "ProgramRun.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string. For the fixture map that shows up in
// writeLevel, where the text to replace is then not found.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What one run is given: its levels, its level configuration and its store.
struct Run {
    // Names the run's folder under flow. The tests fill the fields by position, so a new field
    // belongs at the end or each brace list has to be changed.
    std::string name;
    int level = 5;
    int moves = 1;
    std::string goals = "11:50";
    std::string hard;   // the hard levels of target.xml; none when empty
    std::string store;  // the store file's JSON; none when empty
    // Driver commands, one to a line. The last must end with a newline, because runLevel appends
    // its own "store" command directly after it.
    std::string script;
};

using Result = test::DumpsAndStore;

// The fixture level (a 5 x 5 board whose move 2 0 right always matches) as
// level `run.level` with its moves and goals.
void writeLevel(const Run& run, const fs::path& res) {
    std::string map = readFile(fs::path(ZK_TEST_FIXTURES) / ".." / "board" / "maps" / "swap.tmx");
    // Changes the first occurrence and fails the test when there is none. It returns nothing
    // because ASSERT_NE needs a void function, and a failure leaves the lambda but not writeLevel.
    auto replace = [&](const std::string& from, const std::string& to) {
        size_t at = map.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        map.replace(at, from.size(), to);
    };
    // These texts must match swap.tmx to the letter: 20 moves and a goal of 11:10. Changing those
    // values in the fixture means changing them here too.
    replace("name=\"move\" value=\"20\"", "name=\"move\" value=\"" + std::to_string(run.moves) + "\"");
    replace("name=\"condition\" value=\"11:10\"", "name=\"condition\" value=\"" + run.goals + "\"");
    fs::create_directories(res / "map");
    // The temporary stream is closed at the end of the statement, so the map is complete on disk
    // before the program starts.
    std::ofstream(res / "map" / ("map" + std::to_string(run.level) + ".tmx")) << map;
    if (!run.hard.empty())
        std::ofstream(res / "target.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>0</key><dict>"
               "<key>maxlevel</key><string>60</string><key>debug</key><string>0</string><key>hard</key><string>"
            << run.hard << "</string></dict></dict></plist>\n";
}

// Lays out a fresh folder with the level under res and the store under data, then runs the program
// there. The fixed seed makes a run repeatable, and the closing "store" command yields the saved
// values as they stand after the script.
Result runLevel(const Run& run) {
    fs::path dir = test::freshFolder("flow/" + run.name);
    writeLevel(run, dir / "res");
    fs::create_directories(dir / "data");
    if (!run.store.empty()) std::ofstream(dir / "data" / "store.json") << run.store;
    return test::dumpsAndStore(test::runScript(
        dir, run.script + "store\n", {"--seed", "1", "--level", std::to_string(run.level), "--res", (dir / "res").string()}));
}

bool hasNode(const rapidjson::Value& dump, const char* name) {
    for (auto& n : dump["nodes"].GetArray())
        if (std::string(n["name"].GetString()) == name) return true;
    return false;
}

using test::layers;

bool hasLayer(const rapidjson::Value& dump, const std::string& name) {
    for (auto& l : layers(dump))
        if (l == name) return true;
    return false;
}

// Gives -1 for a key that was not saved or a store that could not be read, which keeps a missing
// value apart from a stored 0.
int stored(const Result& r, const char* key) {
    if (!r.store.IsObject() || !r.store["values"].HasMember(key)) return -1;
    return r.store["values"][key].GetInt();
}

// Ends in a newline so that it can be put in front of other commands. The move matches on the
// fixture board, so it uses up one move of the level.
const char* const kMove = "move 2 0 right\n";

} // namespace

TEST(LevelFlowScript, TheLastMoveWithAGoalLeftOpensTheContinueScreen) {
    // One move against a goal of 50 spends the last move with the goal unmet. The wait of 0.6 s
    // covers the 0.5 s before the continue screen appears.
    Result r = runLevel({"out", 5, 1, "11:50", "", "", std::string(kMove) + "wait 0.6\ndump\n"});
    ASSERT_EQ(r.rc, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    auto& d = r.dumps[0];
    for (const char* name : {"out_of_layer", "fuhuo_layer", "bg_1", "Button_1", "Button_2", "Button_3"})
        EXPECT_TRUE(hasNode(d, name)) << name;
    // Behind the continue screen the level is held and not finished: no moves and no touches, but
    // gameOver is still false, so it can be taken up again.
    EXPECT_EQ(d["board"]["moves"].GetInt(), 0);
    EXPECT_FALSE(d["board"]["canTouch"].GetBool());
    EXPECT_FALSE(d["board"]["gameOver"].GetBool());
    EXPECT_EQ(d["board"]["gameState"].GetInt(), 0);
    EXPECT_NE(r.err.find("----- you are Lose ! -------"), std::string::npos) << r.err;
}

TEST(LevelFlowScript, FortyCoinsBuyFiveMoreMoves) {
    Result r = runLevel({"buy", 5, 1, "11:50", "", "{\"coin\": 40}",
                         std::string(kMove) + "wait 1\ntap Button_1\nwait 2\ndump\n" + kMove + "dump\n"});
    ASSERT_EQ(r.rc, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    auto& d = r.dumps[0];
    // Five moves cost 35, which leaves 5 of the 40 coins. The store is read after the whole
    // script, so the second move is shown to cost nothing more.
    EXPECT_EQ(stored(r, "coin"), 5);
    EXPECT_EQ(d["board"]["moves"].GetInt(), 5);
    EXPECT_EQ(d["board"]["continuesBought"].GetInt(), 1);
    EXPECT_TRUE(d["board"]["canTouch"].GetBool());
    EXPECT_FALSE(hasNode(d, "fuhuo_layer"));
    // and the level takes moves again (a move on an ended level fails the run)
    EXPECT_FALSE(r.dumps[1]["board"]["ended"].GetBool());
}

TEST(LevelFlowScript, TooFewCoinsOpenTheShopOverTheScreen) {
    Result r = runLevel({"shop", 5, 1, "11:50", "", "{\"coin\": 5}",
                         std::string(kMove) + "wait 1\ntap Button_1\nwait 0.7\ndump\n"});
    ASSERT_EQ(r.rc, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    auto& d = r.dumps[0];
    // The shop comes first in the list of layers while the continue screen is still in the dump,
    // so it lies over that screen and does not replace it. The 5 coins are untouched.
    ASSERT_FALSE(layers(d).empty());
    EXPECT_EQ(layers(d)[0], "ShopLayer");
    EXPECT_TRUE(hasNode(d, "fuhuo_layer"));
    EXPECT_EQ(stored(r, "coin"), 5);
    EXPECT_EQ(d["board"]["continuesBought"].GetInt(), 0);
}

TEST(LevelFlowScript, ClosingTheScreenGivesASecondChanceOnlyWhenOneGoalIsNearlyMet) {
    struct Case {
        const char* goals;
        bool secondChance;
    };
    // One goal with 5 left still earns the second chance, and 6 is too many. The last row also has
    // 5 left in all, but over two goals, so the number of goals counts and not just the sum.
    for (const Case& c : {Case{"21:5", true}, Case{"21:6", false}, Case{"21:2,21:3", false}}) {
        SCOPED_TRACE(c.goals);
        Result r = runLevel({"close", 5, 1, c.goals, "", "", std::string(kMove) + "wait 1\ntap Button_2\nwait 0.6\ndump\n"});
        ASSERT_EQ(r.rc, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 1u);
        auto& d = r.dumps[0];
        // Both continue screens use the name "fuhuo_layer", so its presence alone does not show
        // that the first one closed; the stamp found on the first screen settles that.
        EXPECT_EQ(hasNode(d, "fuhuo_layer"), c.secondChance);
        // The first screen's own stamp is gone (the lose screen has a "bg_1" of its own).
        EXPECT_FALSE(hasNode(d, "chuangzhang_4"));
        EXPECT_EQ(hasLayer(d, "LoseLayer"), !c.secondChance);
    }
}

TEST(LevelFlowScript, AllGoalsMetRunTheBonusTimeToTheirResultScreen) {
    struct Case {
        int level;
        const char* hard;
        const char* store;
        const char* screen;
    };
    // A goal of 11:0 is met from the start, so one move wins. The screen then depends on the
    // level: an ordinary one, level 30, or a level named in the hard list and reached as maxlevel.
    const Case cases[] = {
        {5, "", "", "WinLayer"},
        {30, "", "{\"grade_30\": true}", "RateLayer"},  // its tutorial bubble seen
        {7, "7", "{\"maxlevel\": 7}", "MasterReward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The four dumps fall 1.4, 1.6, 4.9 and 14.9 s after the move: before the bonus time, just
        // inside it, after the three moves left have been used up, and once the result screen is
        // up.
        Result r = runLevel({"bonus", c.level, 4, "11:0", c.hard, c.store,
                             std::string(kMove) + "wait 1.4\ndump\nwait 0.2\ndump\nwait 3.3\ndump\nwait 10\ndump\n"});
        ASSERT_EQ(r.rc, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 4u);
        EXPECT_FALSE(r.dumps[0]["board"]["harvesting"].GetBool());
        EXPECT_TRUE(r.dumps[1]["board"]["harvesting"].GetBool());  // 1.6 s after the move
        EXPECT_EQ(r.dumps[2]["board"]["moves"].GetInt(), 0);        // 4.9 s
        auto& end = r.dumps[3];
        EXPECT_TRUE(end["board"]["gameOver"].GetBool());
        // The count reads 0 while the bonus time runs out and -1 once the level is over, so 0
        // alone does not mean a finished level.
        EXPECT_EQ(end["board"]["moves"].GetInt(), -1);
        EXPECT_TRUE(hasLayer(end, c.screen)) << layers(end).size();
        for (const char* other : {"WinLayer", "RateLayer", "MasterReward"})
            if (std::string(other) != c.screen) {
                EXPECT_FALSE(hasLayer(end, other)) << other;
            }
    }
}

TEST(LevelFlowScript, TheBubbleFromLevel13GivesAMoveForAVideo) {
    // The two levels lie on either side of the limit for the bubble. Level 12 makes a single dump,
    // which is why its pass ends before the second one is read.
    for (int level : {13, 12}) {
        SCOPED_TRACE(level);
        std::string script = std::string(kMove) + "wait 1.3\ndump\n";
        if (level == 13) script += "tap video_free\nwait 3.5\ndump\n";
        // Level 12's tutorial seen, so its bubble does not cover the board.
        Result r = runLevel({"bubble", level, 17, "11:50", "", level == 12 ? "{\"grade_12\": true}" : "", script});
        ASSERT_EQ(r.rc, 0) << r.err;
        auto& d = r.dumps[0];
        // One of the 17 moves is spent, leaving 16; the watched video brings the count back to 17
        // and takes the bubble away.
        EXPECT_EQ(d["board"]["moves"].GetInt(), 16);
        EXPECT_EQ(hasNode(d, "video_free"), level == 13);
        EXPECT_EQ(d["board"]["videoGiftStage"].GetInt(), level == 13 ? 1 : 0);
        if (level != 13) continue;
        ASSERT_EQ(r.dumps.size(), 2u);
        EXPECT_EQ(r.dumps[1]["board"]["moves"].GetInt(), 17);
        EXPECT_FALSE(hasNode(r.dumps[1], "video_free"));
    }
}
