// Playing a level from the command line: the options, scripted drags through
// the touch path, the JSON dump, and the board that never comes to rest.
#include "EngineTest.h"
#include "board/GameKernel.h"
#include "desktop/LevelPlay.h"
#include "desktop/Options.h"
#include "desktop/Program.h"
#include "level/GameScene.h"
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

// Every run keeps its data in a folder of this test's own, so no run leaves or
// counts temporary folders of other tests.
int run(std::vector<std::string> args) {
    // The process id in the name keeps test programs running at the same time apart. Within one
    // process the runs follow one another and share this name, so each has to remove the folder
    // before the next starts, or the next would find its store.
    std::string dir = (std::filesystem::temp_directory_path() / ("zk-levelplay-" + std::to_string(getpid()))).string();
    args.push_back("--data-dir");
    args.push_back(dir);
    int rc = desktop::runProgram(args, "/nonexistent/zaffrimoke");
    // The overload with an error code does not throw, so a folder that cannot be removed changes
    // neither the status returned nor the test's result.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}

// The maps belong to the board tests: the path climbs out of this suite's fixture folder and down
// into board/maps beside it.
std::string fixture(const char* name) { return std::string(ZK_TEST_FIXTURES) + "/../board/maps/" + name; }

// Picks the JSON records out of captured output. Only lines that begin with '{' are kept, so other
// text the program prints, and empty lines, do not shift the indexes the test relies on. A record
// must therefore fit on one line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] == '{') out.push_back(l);
    return out;
}

// Searches the dumped cells for one position, so the test does not depend on the order they are
// written in. The pointer leads into `d` and is good only while that document lives unchanged; a
// position that is not in the dump gives null.
const rapidjson::Value* cell(const rapidjson::Document& d, int col, int row) {
    for (auto& c : d["cells"].GetArray())
        if (c["col"].GetInt() == col && c["row"].GetInt() == row) return &c;
    return nullptr;
}

} // namespace

// Wrong command lines end with status 2, before any level is played. One capture spans all six
// runs, so the messages are searched for in the joined text, and the order of the runs does not
// matter to the checks.
TEST(LevelPlayOptions, BadCombinationsEndWithStatusTwo) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--headless", "--moves", "1,1,up"}), 2);
    EXPECT_EQ(run({"--headless", "--level", "1", "--moves", "1,1,sideways"}), 2);
    EXPECT_EQ(run({"--headless", "--level", "1", "--moves", "a,1,up"}), 2);
    EXPECT_EQ(run({"--headless", "--level", "0"}), 2);
    EXPECT_EQ(run({"--headless", "--level", "1", "--level-file", "x.tmx"}), 2);
    EXPECT_EQ(run({"--level", "1", "--dump-json"}), 2);  // the window prints nothing
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("--moves needs --level or --level-file"), std::string::npos) << err;
    EXPECT_NE(err.find("'1,1,sideways' is not a move"), std::string::npos) << err;
    EXPECT_NE(err.find("cannot be used together"), std::string::npos) << err;

    // The list is parsed directly here, without a run. Leading, doubled and trailing spaces are
    // skipped, the numbers are column then row ("8,10,left" gives row 10), and the directions
    // become the letters w, a, s and d for up, left, down and right.
    std::vector<desktop::LevelPlay::Move> moves;
    std::string error;
    ASSERT_TRUE(desktop::LevelPlay::parseMoves(" 3,0,up  8,10,left 0,0,down 2,5,right ", moves, error));
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[0].col, 3);
    EXPECT_EQ(moves[0].dir, 'w');
    EXPECT_EQ(moves[1].row, 10);
    EXPECT_EQ(moves[1].dir, 'a');
    EXPECT_EQ(moves[2].dir, 's');
    EXPECT_EQ(moves[3].dir, 'd');
}

// These options are well formed, so this is status 1, a run that failed, and not the status 2 of a
// wrong command line.
TEST(LevelPlayRun, AMissingLevelFailsWithAMessage) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--headless", "--level", "999"}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("level 999 could not be loaded"), std::string::npos);
}

// The script holds a swap that matches, one that does not, and a drag from a cell that is not
// there. The dump has a record for the load and one for each move, the refused ones included, so
// three moves give four records.
TEST(LevelPlayRun, ScriptedMovesPlayThroughTheTouchPathAndTheBoardIsDumped) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int rc = run({"--headless", "--seed", "3", "--level-file", fixture("swap.tmx"), "--dump-json", "--moves",
                  "2,0,right 4,0,up 9,9,up"});
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(rc, 0) << err;
    auto json = lines(out);
    ASSERT_EQ(json.size(), 4u) << out;
    rapidjson::Document d[4];
    for (int i = 0; i < 4; ++i) ASSERT_FALSE(d[i].Parse(json[i].c_str()).HasParseError()) << json[i];
    EXPECT_STREQ(d[0]["event"].GetString(), "load");
    EXPECT_EQ(d[0]["moves"].GetInt(), 20);
    EXPECT_EQ(d[0]["score"].GetInt(), 0);
    EXPECT_EQ(d[0]["cols"].GetInt(), 5);
    EXPECT_EQ(d[0]["rows"].GetInt(), 5);
    ASSERT_EQ(d[0]["targets"].Size(), 1u);
    EXPECT_EQ(d[0]["targets"][0]["code"].GetInt(), 11);
    // One entry for each position of the 5 x 5 board: 25.
    EXPECT_EQ(d[0]["cells"].Size(), 25u);
    // The cell the first move starts from. Its piece is of type 2, and the same type is looked for
    // one column to the right after the swap. The layers it lacks are written as null and not left
    // out, so a reader can index them without asking first.
    const rapidjson::Value* first = cell(d[0], 2, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)["piece"]["type"].GetInt(), 2);
    EXPECT_EQ((*first)["piece"]["special"].GetInt(), 0);
    EXPECT_TRUE((*first)["floor"].IsNull());
    EXPECT_TRUE((*first)["obstacle"].IsNull());
    EXPECT_TRUE((*first)["cage"].IsNull());
    EXPECT_TRUE((*first)["paopao"].IsNull());
    EXPECT_EQ((*first)["hole"].GetInt(), 0);

    // the valid swap: one move spent, the three 1s scored and cleared, the 2 moved right
    EXPECT_STREQ(d[1]["event"].GetString(), "move");
    EXPECT_EQ(d[1]["moves"].GetInt(), 19);
    EXPECT_GT(d[1]["score"].GetInt(), 0);
    EXPECT_EQ((*cell(d[1], 3, 0))["piece"]["type"].GetInt(), 2);
    // the count of red pieces (goal 11) went down
    EXPECT_LT(d[1]["targets"][0]["left"].GetInt(), d[0]["targets"][0]["left"].GetInt());
    // the invalid one moved back at no cost; the drag off the board did nothing
    EXPECT_EQ(d[2]["moves"].GetInt(), 19);
    EXPECT_EQ(d[2]["score"].GetInt(), d[1]["score"].GetInt());
    EXPECT_EQ(d[3]["moves"].GetInt(), 19);
    // Messages count moves from 1, so the third entry of the list, d[3] in the dump, is "move 3".
    EXPECT_NE(err.find("move 3 (9,9,up) starts off the 5 x 5 board"), std::string::npos) << err;
    // Each record, the one after loading too, is written once the board is at rest. Without that
    // wait the counts above could be read in the middle of a fall.
    for (auto& doc : d) EXPECT_TRUE(doc["idle"].GetBool());
}

class LevelPlayLimit : public test::EngineTest {};

// Calls play() directly on a board made by hand, because the test has to take input away from it
// first. The wait for a settled board then runs to its limit and is reported as kNotSettled.
TEST_F(LevelPlayLimit, ABoardThatNeverComesToRestIsAnErrorExit) {
    // create() takes no arguments: the kind of scene and the map are handed over in statics, so
    // both are set before the board is made.
    GameScene::g_sceneType = GameScene::kNormal;
    GameKernel::levelFile = fixture("swap.tmx");
    // a board out of the running scene is paused: nothing ever gives input back
    eng::RefPtr<GameKernel> k = GameKernel::create();
    ASSERT_NE(k.get(), nullptr);
    k->canTouch = false;
    testing::internal::CaptureStderr();
    desktop::LevelPlay::Plan plan;
    plan.levelFile = GameKernel::levelFile;
    // The plan is scripted but lists no moves. Even so the board has to come to rest first, and
    // that first wait is the one that runs out.
    plan.scripted = true;
    // Measured on the stage clock, which the driver steps itself, so the 300 s are game time and
    // not 300 s of waiting for the test.
    double start = stage().now();
    EXPECT_EQ(desktop::LevelPlay::play(plan), desktop::LevelPlay::kNotSettled);
    EXPECT_NEAR(stage().now() - start, 300, 0.1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("did not take moves within 300 s"), std::string::npos);
    // The static outlives this test; left set, it would still name this map for boards made later
    // in the process.
    GameKernel::levelFile.clear();
}
