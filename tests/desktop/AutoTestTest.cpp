// The headless automatic test: its options, its JSON lines, the same lines for
// any number of jobs, the counts that accumulate in the store, and how a
// failed worker or a board that never settles ends it.
#include "EngineTest.h"
#include "board/GameKernel.h"
#include "core/GameApp.h"
#include "desktop/AutoTest.h"
#include "desktop/LevelPlay.h"
#include "desktop/Options.h"
#include "desktop/Program.h"
#include "engine/Scene.h"
#include "modes/test/AutomaticData.h"
#include "modes/test/AutomaticGame.h"
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Drives the automatic test at three depths and reads the JSON lines it prints. Options and
// single-job runs go through runHere inside this process with the output streams captured. Runs
// with several jobs go through spawnProgram and finish, which start the built program, send its
// output to files and collect its exit status. The last test plays a plan directly on a live
// board, so that it can freeze the pieces first. Runs of the program get a temporary data folder,
// because the counts in its store add up from one test to the next.
extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string fixture(const char* name) { return std::string(ZK_TEST_FIXTURES) + "/autotest/" + name; }

std::string tempDir(const char* what) {
    // mkdtemp replaces the six X characters in place, so after the call this string holds the name
    // of the folder it created.
    std::string pattern = (fs::temp_directory_path() / (std::string("zk-autotest-") + what + "-XXXXXX")).string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program in this process, with a data folder of its own.
int runHere(std::vector<std::string> args) {
    std::string dir = tempDir("here");
    // Appended after the caller's options, so a run in this process keeps its store apart from
    // that of other runs.
    args.insert(args.end(), {"--data-dir", dir});
    int rc = desktop::runProgram(args, "/nonexistent/zaffrimoke");
    // The error_code form keeps a failed clean-up from throwing and hiding the result of the run.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}

// The program as its own process (its workers are copies of it).
struct Ran {
    // Stays -1 when the process could not be started, could not be waited for or ended by a
    // signal, so it matches no real exit status.
    int status = -1;
    std::string out, err;
};

// Starts the program without waiting for it, so that a test can act on it while it runs. Each pid
// returned must go to finish() with the same folder, which reaps the process and reads its output.
pid_t spawnProgram(const std::vector<std::string>& args, const std::string& dir) {
    std::vector<std::string> all{ZK_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in `all`, which must be complete by now: adding one later
    // could move them and leave argv dangling. The list ends with a null pointer, as posix_spawn
    // requires.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Output goes to files, not pipes, so the program cannot block on a full pipe while the test
    // is doing something else.
    posix_spawn_file_actions_addopen(&files, 1, (dir + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, (dir + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, ZK_PROGRAM, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns its error number directly; the pid means something only when that is 0.
    EXPECT_EQ(rc, 0);
    return rc == 0 ? pid : -1;
}

Ran finish(pid_t pid, const std::string& dir) {
    Ran r;
    int status = 0;
    // The wait comes before the reading, because the output is complete only once the process has
    // ended.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    r.out = readFile(dir + "/out");
    r.err = readFile(dir + "/err");
    return r;
}

// Every run names its data folder: a run without one makes a temporary folder
// that other tests count.
Ran runProcess(std::vector<std::string> args) {
    std::string dir = tempDir("process");
    // A caller that names its own data folder keeps it; the temporary one then holds just the two
    // output files.
    if (std::find(args.begin(), args.end(), "--data-dir") == args.end()) args.insert(args.end(), {"--data-dir", dir});
    Ran r = finish(spawnProgram(args, dir), dir);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}

// Picks the JSON lines out of mixed output by their opening brace. The event is matched as text,
// "event":"run" without spaces, so a change in how the lines are spaced would make these lists
// come back empty.
std::vector<std::string> lines(const std::string& text, const char* event = nullptr) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] == '{' && (!event || l.find(std::string("\"event\":\"") + event + "\"") != std::string::npos))
            out.push_back(l);
    return out;
}

// A line that does not parse fails the test with its text, but the document is still returned.
rapidjson::Document json(const std::string& line) {
    rapidjson::Document d;
    d.Parse(line.c_str());
    EXPECT_FALSE(d.HasParseError()) << line;
    return d;
}

// Takes arguments through the same two stages as a run: parsing, then planning. The options have
// to be registered before parsing, and either stage may refuse with the reason in `error` and an
// empty result.
std::optional<desktop::AutoTest::Plan> plan(std::vector<std::string> args, std::string& error) {
    desktop::LevelPlay::registerOptions();
    desktop::AutoTest::registerOptions();
    auto o = desktop::parseOptions(args, error);
    if (!o) return std::nullopt;
    return desktop::AutoTest::planFrom(*o, error);
}

// The children of a process, from /proc.
std::vector<pid_t> children(pid_t parent) {
    std::vector<pid_t> out;
    DIR* d = opendir("/proc");
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        // atoi gives 0 for names that are not numbers, such as "self" or "meminfo", and the next
        // line skips those.
        pid_t pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        // A process may end while its file is read; it is no child of ours then.
        std::string stat;
        try {
            stat = readFile("/proc/" + std::string(e->d_name) + "/stat");
        } catch (const std::exception&) {
            continue;
        }
        // The command name stands in parentheses and may itself hold spaces or a closing
        // parenthesis, so the last one marks its end. From "12 (a b) S 7" the rest read is "S 7":
        // the state, then the parent's pid.
        size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream in(stat.substr(close + 2));
        char state = 0;
        int ppid = 0;
        in >> state >> ppid;
        if (ppid == parent) out.push_back(pid);
    }
    closedir(d);
    return out;
}

} // namespace

TEST(AutoTestOptions, BadOptionsEndWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The message is only a fragment of what must appear on stderr, so the wording around it may
    // change.
    const Case cases[] = {
        {{"--autotest"}, "--autotest is for --headless runs"},
        {{"--headless", "--runs", "3"}, "--runs is for --autotest runs"},
        {{"--headless", "--jobs", "2"}, "--jobs is for --autotest runs"},
        {{"--headless", "--autotest", "--levels", "3"}, "--levels needs a range such as 3-7"},
        {{"--headless", "--autotest", "--levels", "0-4"}, "--levels needs a range"},
        {{"--headless", "--autotest", "--levels", "1-4", "--level", "2"}, "cannot be used together"},
        {{"--headless", "--autotest", "--levels", "1-4", "--runs", "2"}, "--runs is for one level"},
        {{"--headless", "--autotest", "--level", "2", "--passes", "2"}, "--passes is for a range of levels"},
        {{"--headless", "--autotest", "--runs", "0"}, "--runs needs at least 1 run"},
        {{"--headless", "--autotest", "--runs", "x"}, "--runs needs a number of runs"},
        {{"--headless", "--autotest", "--jobs", "999"}, "--jobs: at most 256 jobs"},
        {{"--headless", "--autotest", "--moves", "1,1,up"}, "--moves cannot be used with --autotest"},
        {{"--headless", "--autotest", "--seconds", "4"}, "--seconds cannot be used with --autotest"},
        {{"--headless", "--autotest", "--runs", "3", "--autotest-slice", "2:2"}, "does not lie within"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (auto& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        // Each case captures stderr for itself, so a message from an earlier case cannot pass for
        // this one.
        testing::internal::CaptureStderr();
        EXPECT_EQ(runHere(c.args), 2);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(AutoTestOptions, TheRunsOfATestAndTheirSeeds) {
    std::string error;
    auto one = plan({"--headless", "--autotest", "--level", "4", "--runs", "3", "--seed", "7"}, error);
    ASSERT_TRUE(one) << error;
    EXPECT_EQ(one->mode, 1);
    EXPECT_EQ(one->jobs, 1);
    auto runs = desktop::AutoTest::runs(*one);
    ASSERT_EQ(runs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(runs[size_t(i)].level, 4);
        EXPECT_EQ(runs[size_t(i)].pass, 1);
        EXPECT_EQ(runs[size_t(i)].run, i + 1);
        // The seed follows from the base seed, level, pass and run number alone, which lets any
        // worker compute it without knowing the other runs.
        EXPECT_EQ(runs[size_t(i)].seed, desktop::AutoTest::runSeed(7, 4, 1, i + 1));
        // Below 2^53 a whole number survives being read as a double, as many JSON readers do.
        EXPECT_LT(runs[size_t(i)].seed, uint64_t(1) << 53);
    }
    EXPECT_NE(runs[0].seed, runs[1].seed);
    EXPECT_NE(desktop::AutoTest::runSeed(7, 4, 1, 1), desktop::AutoTest::runSeed(8, 4, 1, 1));

    // Zero jobs lets the program choose. Three levels in two passes make six runs, which is the
    // upper bound checked below.
    auto range = plan({"--headless", "--autotest", "--levels", "3-5", "--passes", "2", "--jobs", "0"}, error);
    ASSERT_TRUE(range) << error;
    EXPECT_EQ(range->mode, 2);
    EXPECT_GE(range->jobs, 1);
    EXPECT_LE(range->jobs, 6);  // never more jobs than runs
    std::vector<std::pair<int, int>> order;
    for (auto& r : desktop::AutoTest::runs(*range)) order.emplace_back(r.level, r.pass);
    // A pass goes through the whole range before the next begins, rather than repeating each level
    // in turn.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{3, 1}, {4, 1}, {5, 1}, {3, 2}, {4, 2}, {5, 2}}));

    // the end below the start: each pass plays the first level
    auto below = plan({"--headless", "--autotest", "--levels", "5-3", "--passes", "2"}, error);
    ASSERT_TRUE(below) << error;
    order.clear();
    for (auto& r : desktop::AutoTest::runs(*below)) order.emplace_back(r.level, r.pass);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{5, 1}, {5, 2}}));

    // The arguments are plays and wins: 3 plays with 1 win are 2 losses in 3, 66.67%. With no
    // plays the rate is 0.00% instead of a division by zero.
    EXPECT_EQ(AutomaticData::lossRate(3, 1), "66.67%");
    EXPECT_EQ(AutomaticData::lossRate(0, 0), "0.00%");
    EXPECT_EQ(AutomaticData::lossRate(4, 4), "0.00%");
}

TEST(AutoTestRun, ARangeOfLevelsPrintsARunLinePerRunAndTheStatsOfEachLevel) {
    // Both streams are captured because the results go to stdout and the log to stderr. They are
    // taken back before the first ASSERT, which could otherwise leave the test with the capture
    // still on.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int rc = runHere({"--headless", "--autotest", "--levels", "901-903", "--passes", "2", "--seed", "4", "--res",
                      fixture("res")});
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(rc, 0) << err;
    auto runLines = lines(out, "run");
    // level 903 has no map: logged, stepped over, no line
    ASSERT_EQ(runLines.size(), 4u) << out;
    EXPECT_NE(err.find("run 3: level 903 could not be loaded"), std::string::npos) << err;
    EXPECT_NE(err.find("test lv: 902 , left move:"), std::string::npos);
    // Runs are numbered over the whole plan, including those that could not load. Level 903 holds
    // numbers 3 and 6, so the second pass starts at 4.
    const int level[] = {901, 902, 901, 902}, pass[] = {1, 1, 2, 2}, run[] = {1, 2, 4, 5};
    std::map<int, int> plays, wins;
    for (size_t i = 0; i < runLines.size(); ++i) {
        auto d = json(runLines[i]);
        EXPECT_EQ(d["level"].GetInt(), level[i]);
        EXPECT_EQ(d["pass"].GetInt(), pass[i]);
        EXPECT_EQ(d["run"].GetInt(), run[i]);
        // The seed can be recomputed from the other fields of its line, so a single line is enough
        // to name the run again.
        EXPECT_EQ(d["seed"].GetUint64(), desktop::AutoTest::runSeed(4, level[i], pass[i], run[i]));
        std::string result = d["result"].GetString();
        // the short level cannot be won, the easy one is won with moves left
        EXPECT_EQ(result, level[i] == 901 ? "loss" : "win");
        // six moves for the short level, ten for the easy one
        if (level[i] == 901) {
            EXPECT_EQ(d["movesPlayed"].GetInt(), 6);
            EXPECT_EQ(d["movesLeft"].GetInt(), 0);
            EXPECT_GT(d["missing"].GetInt(), 0);
        } else {
            EXPECT_EQ(d["movesLeft"].GetInt(), 10 - d["movesPlayed"].GetInt());
            EXPECT_EQ(d["missing"].GetInt(), 0);
        }
        EXPECT_GT(d["score"].GetInt(), 0);
        EXPECT_GT(d["gameSeconds"].GetDouble(), 5.7);
        ++plays[level[i]];
        if (result == "win") ++wins[level[i]];
    }
    auto stats = lines(out, "stats");
    // Level 903 gets a stats line although it was never played: its counts are 0 and its loss rate
    // is 0.00%.
    ASSERT_EQ(stats.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto d = json(stats[i]);
        int n = 901 + int(i);
        EXPECT_EQ(d["level"].GetInt(), n);
        EXPECT_EQ(d["plays"].GetInt(), plays[n]);
        EXPECT_EQ(d["wins"].GetInt(), wins[n]);
        EXPECT_EQ(d["losses"].GetInt(), plays[n] - wins[n]);
        EXPECT_STREQ(d["lossRate"].GetString(), n == 901 ? "100.00%" : "0.00%");
        EXPECT_EQ(d["useAdd3step"].GetInt(), 0);
        // Each win must fall in exactly one of the three win ranges, and each loss in one of the
        // three fail ranges. A result counted twice or left out would break these sums.
        int buckets = 0;
        for (const char* key : {"win-setp-0-5", "win-setp-5-10", "win-setp-10jia"}) buckets += d[key].GetInt();
        EXPECT_EQ(buckets, wins[n]);
        buckets = 0;
        for (const char* key : {"fail-target-0-5", "fail-target-5-10", "fail-target-10jia"}) buckets += d[key].GetInt();
        EXPECT_EQ(buckets, plays[n] - wins[n]);
    }
    auto done = lines(out, "done");
    ASSERT_EQ(done.size(), 1u);
    auto d = json(done[0]);
    // Only runs that were played count here: six planned less the two of level 903.
    EXPECT_EQ(d["runs"].GetInt(), 4);
    EXPECT_EQ(d["jobs"].GetInt(), 1);
    EXPECT_GE(d["wallSeconds"].GetDouble(), 0);
    // The tail of the output is compared with the line and its newline, so nothing may be printed
    // after it.
    EXPECT_EQ(out.substr(out.size() - done[0].size() - 1), done[0] + "\n");  // last
}

TEST(AutoTestJobs, OneSeedGivesTheSameLinesForAnyNumberOfJobsAndTheCountsAccumulate) {
    std::string data = tempDir("data");
    // Unless `more` names a data folder, each call gets a fresh one. The counts then start from
    // nothing, which the comparison of stats between one and three jobs relies on.
    auto test = [&](const char* jobs, std::vector<std::string> more) {
        std::vector<std::string> args{"--headless", "--autotest", "--seed", "11", "--jobs", jobs};
        args.insert(args.end(), more.begin(), more.end());
        return runProcess(args);
    };
    struct Case {
        std::vector<std::string> args;
        size_t runs;
    };
    const Case cases[] = {
        {{"--level-file", fixture("short.tmx"), "--runs", "5"}, 5},
        {{"--levels", "901-902", "--passes", "2", "--res", fixture("res")}, 4},
    };
    for (const Case& c : cases) {
        Ran one = test("1", c.args);
        Ran three = test("3", c.args);
        ASSERT_EQ(one.status, 0) << one.err;
        ASSERT_EQ(three.status, 0) << three.err;
        EXPECT_EQ(lines(one.out, "run").size(), c.runs);
        // Whole lines are compared, in order: with several workers the lines must still come out
        // in run order and hold nothing that depends on timing. The "done" line is left out, as it
        // carries the number of jobs and the wall time.
        EXPECT_EQ(lines(one.out, "run"), lines(three.out, "run"));
        EXPECT_EQ(lines(one.out, "stats"), lines(three.out, "stats"));
        auto done = lines(three.out, "done");
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(json(done[0])["jobs"].GetInt(), 3);
        EXPECT_EQ(json(done[0])["runs"].GetInt(), int(c.runs));
    }

    // Two tests into one store: the second's stats hold both.
    std::vector<std::string> args{"--level-file", fixture("short.tmx"), "--runs", "4", "--data-dir", data};
    Ran first = test("2", args);
    Ran second = test("2", args);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    auto before = json(lines(first.out, "stats").at(0));
    auto after = json(lines(second.out, "stats").at(0));
    EXPECT_EQ(before["plays"].GetInt(), 4);
    EXPECT_EQ(after["plays"].GetInt(), 8);
    EXPECT_EQ(after["fail-target-10jia"].GetInt() + after["fail-target-5-10"].GetInt() +
                  after["fail-target-0-5"].GetInt(),
              8);
    // The total must also be in the file on disk, not only in the printed line.
    auto stored = json(readFile(data + "/store.json"));
    EXPECT_EQ(stored["play-number-1"].GetInt(), 8);
    std::error_code ec;
    fs::remove_all(data, ec);
}

TEST(AutoTestJobs, AFailedWorkerEndsTheTestWithItsLastLines) {
    std::string dir = tempDir("failed");
    // The number of runs has to be large enough for both workers to be still playing when one is
    // killed below; if they finished first, the test would end normally.
    pid_t parent = spawnProgram({"--headless", "--autotest", "--level-file", fixture("thirty.tmx"), "--runs", "2000",
                                 "--jobs", "2", "--seed", "1", "--data-dir", dir},
                                dir);
    ASSERT_GT(parent, 0);
    std::vector<pid_t> workers;
    // Polls for the two workers every 10 ms, up to 500 times, so a slow start is given about 5
    // seconds.
    for (int i = 0; i < 500 && workers.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        workers = children(parent);
    }
    ASSERT_EQ(workers.size(), 2u);
    // let the workers get going, then one of them dies
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(workers[0], SIGKILL);
    // Only now is the parent waited for: it has to notice the dead worker, stop the other one and
    // end by itself.
    Ran r = finish(parent, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("was killed by signal 9; its last lines:"), std::string::npos) << r.err;
    // the other worker was stopped at once, not waited for
    EXPECT_NE(r.err.find("the other workers were stopped"), std::string::npos) << r.err;
    EXPECT_TRUE(children(parent).empty());
    // A test cut short must not print the closing line, since a reader takes that as the sign of a
    // complete result.
    EXPECT_TRUE(lines(r.out, "done").empty());
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Fixture for playing a plan inside this process. Doing so changes static state: the first-scene
// factory and the level file. TearDown puts both back before the base fixture closes, so that
// later tests do not start in the automatic test.
class AutoTestLimit : public test::EngineTest {
protected:
    void TearDown() override {
        desktop::AutoTest::restore();
        GameKernel::levelFile.clear();
        GameApp::makeFirstScene = saved;
        EngineTest::TearDown();
    }
    // Copied when the fixture is constructed, before the test body replaces the factory; a later
    // copy would save the replacement.
    std::function<eng::Scene*()> saved = GameApp::makeFirstScene;
};

TEST_F(AutoTestLimit, ABoardThatNeverSettlesAfterAMoveEndsTheTestWithStatusThree) {
    desktop::AutoTest::Plan p;
    p.mode = 1;
    p.runs = 1;
    p.levelFile = fixture("short.tmx");
    // This installs the factory that the next line calls, so the two cannot change places.
    desktop::AutoTest::useAsFirstScene(p);
    stage().replaceScene(GameApp::makeFirstScene());
    frames(1);
    auto* board = dynamic_cast<AutomaticGame*>(GameKernel::myGameKernel);
    ASSERT_NE(board, nullptr);
    // The pieces have to be frozen during a move, so the test waits until the first one has been
    // counted.
    ASSERT_TRUE(runUntil([&] { return board->movesPlayed == 1; }, 10));
    // the swapping pieces stop where they are: the swap never resolves
    for (auto& col : board->boxes)
        for (BaseBox* b : col)
            if (b) b->stopAllActions();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // The stage's own clock is measured, not real time: the limit is 300 s of game time, which a
    // headless run can pass through much faster.
    double start = stage().now();
    EXPECT_EQ(desktop::AutoTest::play(p), desktop::AutoTest::kNotSettled);
    testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    // The play must give up close to the limit: ending early would cut off slow boards, ending
    // late would mean the limit is not what stopped it.
    EXPECT_NEAR(stage().now() - start, desktop::AutoTest::kSettleLimit, 0.1);
    EXPECT_NE(err.find("did not come to rest within 300 s of game time after move 1"), std::string::npos) << err;
}
