/*
 * Turns command-line options into a plan of seeded level runs and plays them in this process or
 * shares them among copies of the program. The plan is expanded into the same full run list
 * everywhere, so a worker needs just a first index and a count to know its part. In one process, a
 * session is filled and listeners are set before the first scene is built; the frame loop then
 * runs until the listeners mark the session as over. With workers, the parent waits for all of
 * them, prints their run lines in order and adds their counts to its own store.
 */
#include "AutoTest.h"
#include "HeadlessRunner.h"
#include "Options.h"
#include "board/GameKernel.h"
#include "core/GameApp.h"
#include "engine/Files.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include "meta/LoadingScene.h"
#include "modes/test/AutomaticData.h"
#include "modes/test/AutomaticGame.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace desktop {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A test of more runs than this is a typing error.
constexpr long kMaxRuns = 10'000'000;
// The statistics keys a worker's counts are merged by.
const char* const kCountKeys[] = {"play-number",      "win-number",      "win-setp-0-5",     "win-setp-5-10",
                                  "win-setp-10jia",   "fail-target-0-5", "fail-target-5-10", "fail-target-10jia"};
// Lines of a failed worker's log shown.
constexpr size_t kTailLines = 20;

// Eight digits at most, so the value fits an int and atol cannot overflow: "99999999" passes,
// while "100000000", "-1" and the empty string fail. On failure `out` is left as it was.
bool toCount(const std::string& s, long& out) {
    if (s.empty() || s.size() > 8) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    out = std::atol(s.c_str());
    return true;
}

// "A-B" or "F:C": two counts joined by `sep`.
bool toPair(const std::string& s, char sep, long& a, long& b) {
    // Splits at the first separator, so "3-7" gives 3 and 7, while "3-7-9" fails because "7-9" is
    // not a count.
    size_t at = s.find(sep);
    return at != std::string::npos && toCount(s.substr(0, at), a) && toCount(s.substr(at + 1), b);
}

// Measured on the steady clock, so a change of the system time during a long test does not distort
// it.
double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Keeps three decimals: 12.34567 becomes 12.346.
double millis(double s) { return std::round(s * 1000) / 1000; }

// A set, because a level comes up once per pass but its counts must be merged and its statistics
// printed once. `end` is exclusive and may lie past the list.
std::set<int> levelsOf(const std::vector<AutoTest::Run>& runs, size_t first, size_t end) {
    std::set<int> out;
    for (size_t i = first; i < end && i < runs.size(); ++i) out.insert(runs[i].level);
    return out;
}

// Level, pass, run and seed come from the planned run, the rest from what the player reported, so
// a line holds what is needed to find the run again.
std::string runLine(const AutoTest::Run& r, const AutomaticGame::Outcome& o) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("event");
    w.String("run");
    w.Key("level");
    w.Int(r.level);
    w.Key("pass");
    w.Int(r.pass);
    w.Key("run");
    w.Int(r.run);
    w.Key("seed");
    w.Uint64(r.seed);
    w.Key("result");
    w.String(AutomaticGame::resultName(o.result));
    w.Key("movesLeft");
    w.Int(o.movesLeft);
    w.Key("missing");
    w.Int(o.missing);
    w.Key("movesPlayed");
    w.Int(o.movesPlayed);
    w.Key("score");
    w.Int(o.score);
    w.Key("gameSeconds");
    w.Double(millis(o.gameSeconds));
    w.EndObject();
    return out.GetString();
}

std::string doneLine(int runs, int jobs, double wall) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("event");
    w.String("done");
    w.Key("runs");
    w.Int(runs);
    w.Key("jobs");
    w.Int(jobs);
    w.Key("wallSeconds");
    w.Double(millis(wall));
    w.EndObject();
    return out.GetString();
}

void printLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
}

// The test being played in this process.
struct Session {
    std::vector<AutoTest::Run> list;
    // `next` is the index of the run being played or about to start; `end` is one past the last
    // run of this process's part.
    size_t next = 0, end = 0;
    bool over = false;
    // Counts printed run lines, so a level that could not be loaded is not included.
    int played = 0;
    Clock::time_point start;
};
Session session;

// The statics the test sets, as they were before it.
struct SavedStatics {
    // While this is false the other fields are mere defaults, and restore() does not write them
    // back.
    bool saved = false;
    bool automaticMode = false;
    int mode = 0, nums = 10, startLv = 1, endLv = 10, curLevel = 1;
};
SavedStatics savedStatics;

void setStatics(const AutoTest::Plan& plan) {
    // Needs a filled session with at least one run, as it reads the run at `next`.
    const AutoTest::Run& first = session.list[session.next];
    GameScene::g_sceneType = GameScene::kNormal;
    GameScene::g_automaticMode = true;
    AutomaticGame::g_autoMode = plan.mode;
    if (plan.mode == 1) {
        // The player is told the runs of this process's part, not of the whole test: a slice of 5
        // out of 20 gives 5.
        AutomaticGame::g_autoTestNums = int(session.end - session.next);
        LevelScene::curLevel = plan.level;
    } else {
        AutomaticGame::g_autoStartLv = plan.firstLevel;
        AutomaticGame::g_autoEndLv = plan.lastLevel;
        // Passes still to play, counting the one the slice starts in. With 3 passes and a start in
        // pass 2 this is 3 - 2 + 1 = 2. The slice may end earlier, which the outcome listener
        // notices.
        AutomaticGame::g_autoTestNums = plan.passes - first.pass + 1;
        LevelScene::curLevel = first.level;
    }
    GameKernel::levelFile = plan.levelFile;
}

void listen() {
    AutomaticGame::listener.runStarting = [] {
        // A slice can end in the middle of a pass while the player still has levels to go. Starts
        // beyond the slice are ignored, as are outcomes below.
        if (session.next >= session.end) return;
        const AutoTest::Run& r = session.list[session.next];
        // A mismatch is only logged; the run still gets its planned seed.
        if (r.level != LevelScene::curLevel)
            eng::log("autotest: run %d was to play level %d, not %d", r.run, r.level, LevelScene::curLevel);
        // Seeding at each start makes a run independent of the runs before it, so its place in a
        // slice does not change its random numbers.
        eng::Random::instance().seed(r.seed);
    };
    AutomaticGame::listener.outcome = [](const AutomaticGame::Outcome& o) {
        if (session.next >= session.end) return;
        // Moves on even when the level could not be loaded; otherwise the next run would be given
        // this run's seed.
        const AutoTest::Run& r = session.list[session.next++];
        if (o.result == AutomaticGame::Result::NotLoaded) {
            eng::log("autotest: run %d: level %d could not be loaded; it has no run line", r.run, r.level);
        } else {
            printLine(runLine(r, o));
            // Each line as its run ends, in step with the counts in the store.
            std::fflush(stdout);
            ++session.played;
        }
        // Ends the session when the slice is used up, whether or not the player would carry on.
        if (session.next >= session.end) session.over = true;
    };
    AutomaticGame::listener.testOver = [] { session.over = true; };
}

// The last lines of a file.
std::string tail(const std::string& path, size_t lines) {
    std::ifstream in(path);
    std::deque<std::string> last;
    // Holds no more than `lines` lines at a time, so a long log does not fill the memory.
    for (std::string l; std::getline(in, l);) {
        last.push_back(l);
        if (last.size() > lines) last.pop_front();
    }
    std::string out;
    for (auto& l : last) out += "  " + l + "\n";
    return out.empty() ? "  (nothing)\n" : out;
}

// A file that cannot be opened gives an empty string, which runWorkers() takes as no lines or no
// counts.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

void AutoTest::registerOptions() {
    // Makes a checker for one option. It tests just the form and keeps the text; planFrom() turns
    // it into a number later and applies the limits. Both arguments are kept as pointers, so they
    // must be string literals or live as long.
    auto count = [](const char* name, const char* what) {
        return [name, what](Options& o, const std::string& v, std::string& e) {
            long n = 0;
            if (!toCount(v, n)) {
                e = std::string(name) + " needs " + what + ", not '" + v + "'";
                return false;
            }
            o.extra[name] = v;
            return true;
        };
    };
    addOption({"--autotest", "", "headless: the automatic level test: --level N --runs R, or --levels A-B "
                                 "--passes P; one JSON line per run, per level and at the end",
               nullptr});
    addOption({"--runs", "R", "autotest: plays of the level (default 10)", count("--runs", "a number of runs")});
    addOption({"--levels", "A-B", "autotest: the levels A to B, each once a pass",
               [](Options& o, const std::string& v, std::string& e) {
                   long a = 0, b = 0;
                   // Only zero is refused here; a range that runs backwards, such as 7-3, is
                   // accepted.
                   if (!toPair(v, '-', a, b) || a < 1 || b < 1) {
                       e = "--levels needs a range such as 3-7, not '" + v + "'";
                       return false;
                   }
                   o.extra["--levels"] = v;
                   return true;
               }});
    addOption({"--passes", "P", "autotest: passes over the levels (default 1)", count("--passes", "a number of passes")});
    addOption({"--jobs", "J", "autotest: copies of the program that share the runs (default 1, 0: one a core)",
               count("--jobs", "a number of jobs")});
    addOption({"--autotest-slice", "F:C", "autotest (a worker of --jobs): play only C runs from run F (counted from 0)",
               [](Options& o, const std::string& v, std::string& e) {
                   long f = 0, c = 0;
                   if (!toPair(v, ':', f, c)) {
                       e = "--autotest-slice needs FIRST:COUNT, not '" + v + "'";
                       return false;
                   }
                   o.extra["--autotest-slice"] = v;
                   return true;
               }});
}

// Returns nothing only on an error, with the reason in `error`. Without --autotest it returns a
// default plan, so callers must not take a returned plan alone as a request for a test.
std::optional<AutoTest::Plan> AutoTest::planFrom(const Options& o, std::string& error) {
    Plan p;
    auto has = [&](const char* name) { return o.extra.count(name) > 0; };
    // The text was checked when the option was read, so the result of toCount() is not tested
    // again. at() throws for a missing option, so has() must be asked first.
    auto number = [&](const char* name) {
        long n = 0;
        toCount(o.extra.at(name), n);
        return n;
    };
    bool on = has("--autotest");
    for (const char* name : {"--runs", "--levels", "--passes", "--jobs", "--autotest-slice"}) {
        if (has(name) && !on) {
            error = std::string(name) + " is for --autotest runs";
            return std::nullopt;
        }
    }
    if (!on) return p;
    if (!o.headless) {
        error = "--autotest is for --headless runs";
        return std::nullopt;
    }
    // The first match in this order is the one named in the message.
    const char* clash = has("--moves")        ? "--moves"
                        : has("--dump-json")  ? "--dump-json"
                        : !o.script.empty()   ? "--script"
                        : o.seconds           ? "--seconds"
                        : !o.screenshot.empty() ? "--screenshot"
                        : o.testScene         ? "--test-scene"
                                              : nullptr;
    if (clash) {
        error = std::string(clash) + " cannot be used with --autotest";
        return std::nullopt;
    }
    long total = 0;
    if (has("--levels")) {
        if (has("--level")) {
            error = "--level and --levels cannot be used together";
            return std::nullopt;
        }
        if (has("--runs")) {
            error = "--runs is for one level; a range of levels takes --passes";
            return std::nullopt;
        }
        long a = 0, b = 0;
        toPair(o.extra.at("--levels"), '-', a, b);
        p.mode = 2;
        p.firstLevel = int(a);
        p.lastLevel = int(b);
        p.passes = has("--passes") ? int(number("--passes")) : 1;
        if (p.passes < 1) {
            error = "--passes needs at least 1 pass";
            return std::nullopt;
        }
        // Must agree with the stepping in runs(): 3-7 with 2 passes gives 2 * 5 = 10, and a
        // backward range such as 7-3 plays level 7 alone, once a pass. Taken as long, because the
        // product can be far beyond an int.
        total = long(p.passes) * (b > a ? b - a + 1 : 1);
    } else {
        if (has("--passes")) {
            error = "--passes is for a range of levels (--levels A-B)";
            return std::nullopt;
        }
        p.mode = 1;
        p.level = has("--level") ? std::atoi(o.extra.at("--level").c_str()) : 1;
        p.runs = has("--runs") ? int(number("--runs")) : 10;
        if (p.runs < 1) {
            error = "--runs needs at least 1 run";
            return std::nullopt;
        }
        total = p.runs;
    }
    // Checked before any list is built, and it keeps run numbers and slice bounds within an int.
    if (total > kMaxRuns) {
        error = eng::format("--autotest: %ld runs are more than the %ld a test may have", total, kMaxRuns);
        return std::nullopt;
    }
    p.jobs = has("--jobs") ? int(number("--jobs")) : 1;
    if (p.jobs > kMaxJobs) {
        error = eng::format("--jobs: at most %d jobs", kMaxJobs);
        return std::nullopt;
    }
    // hardware_concurrency() may return 0 when the number of cores is unknown, hence the floor of
    // 1.
    if (p.jobs == 0) p.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    // No more jobs than runs, so each worker gets at least one: 3 runs with 8 jobs use 3 workers.
    // An empty slice would be refused below.
    p.jobs = int(std::min<long>(p.jobs, total));
    // The time is read once here; workers get the resulting seed as an argument, so they all
    // expand the same plan.
    p.seed = o.seed ? *o.seed : uint64_t(std::time(nullptr));
    std::error_code ec;
    if (has("--level-file")) {
        p.levelFile = o.extra.at("--level-file");
        // Only a path that names a file from the current folder is made absolute; other text stays
        // as it was given.
        if (fs::is_regular_file(p.levelFile, ec)) p.levelFile = fs::absolute(p.levelFile, ec).string();
    }
    if (!o.resDir.empty()) p.resDir = fs::absolute(o.resDir, ec).string();
    if (o.clock) {
        char text[32];
        // Back to text, because workerArgs() passes the clock on as an option. The 19 characters
        // and the end mark fit the buffer.
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &*o.clock);
        p.clock = text;
    }
    if (has("--autotest-slice")) {
        long f = 0, c = 0;
        toPair(o.extra.at("--autotest-slice"), ':', f, c);
        // Bounds are those of the whole test. With 10 runs, 8:2 is accepted and 8:3 is refused, so
        // useAsFirstScene() can index the list without a further check.
        if (c < 1 || f + c > total) {
            error = eng::format("--autotest-slice %ld:%ld does not lie within the test's %ld runs", f, c, total);
            return std::nullopt;
        }
        p.sliceFirst = int(f);
        p.sliceCount = int(c);
        // A worker plays its slice itself and must not start workers of its own.
        p.jobs = 1;
    }
    return p;
}

// Depends on nothing but the plan, so parent and workers build identical lists and can refer to
// runs by index.
std::vector<AutoTest::Run> AutoTest::runs(const Plan& plan) {
    std::vector<Run> out;
    auto add = [&](int level, int pass) {
        Run r;
        r.level = level;
        r.pass = pass;
        // Counts from 1 across all passes, always one more than the index. For levels 3-5, level 3
        // of pass 2 is run 4.
        r.run = int(out.size()) + 1;
        r.seed = runSeed(plan.seed, level, pass, r.run);
        out.push_back(r);
    };
    if (plan.mode == 1) {
        for (int k = 0; k < plan.runs; ++k) add(plan.level, 1);
    } else if (plan.mode == 2) {
        // As the player steps: up to the last level, then back to the first.
        for (int p = 1; p <= plan.passes; ++p) {
            int level = plan.firstLevel;
            // Added before the loop, so the first level is played even if the last one is lower.
            add(level, p);
            while (level < plan.lastLevel) add(++level, p);
        }
    }
    return out;
}

// Mixes the plan's seed, then folds in level, pass and run one after the other. Since each step
// mixes the result so far, level 2 in pass 1 does not simply share a seed with level 1 in pass 2.
// Changing anything here changes every recorded seed.
uint64_t AutoTest::runSeed(uint64_t s, int level, int pass, int run) {
    auto mix = [](uint64_t x) {
        // Without this addition an input of zero would come out as zero again.
        x += 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    };
    uint64_t h = mix(s);
    // The cast to 32 bits first stops a negative number from filling the upper half with ones.
    for (uint64_t v : {uint64_t(uint32_t(level)), uint64_t(uint32_t(pass)), uint64_t(uint32_t(run))}) h = mix(h ^ v);
    // Keeps 53 bits. A double holds such whole numbers exactly, so a JSON reader that stores
    // numbers as doubles gets the printed seed unchanged.
    return h & ((uint64_t(1) << 53) - 1);
}

// Fills the session first, because both the listeners and the scene maker read it. The scene
// itself is built later, when the application asks for it.
void AutoTest::useAsFirstScene(const Plan& plan) {
    session = Session{};
    session.start = Clock::now();
    session.list = runs(plan);
    session.next = size_t(plan.sliceFirst);
    session.end = plan.worker() ? session.next + size_t(plan.sliceCount) : session.list.size();
    // Saved once until restore() runs. A second call would otherwise store the test's own settings
    // as the originals.
    if (!savedStatics.saved) {
        savedStatics = {true,
                        GameScene::g_automaticMode,
                        AutomaticGame::g_autoMode,
                        AutomaticGame::g_autoTestNums,
                        AutomaticGame::g_autoStartLv,
                        AutomaticGame::g_autoEndLv,
                        LevelScene::curLevel};
    }
    listen();
    GameScene::keepSeed = true;
    // The plan is captured by copy, as the caller's may be gone when this runs. The statics are
    // set right before createScene(), so the level is built with them in place.
    GameApp::makeFirstScene = [plan]() -> eng::Scene* {
        // The level draws from what the loading screen would have filled.
        LoadingScene::loadAllNow();
        LoadingScene::finishLoading();
        setStatics(plan);
        return GameScene::createScene();
    };
}

void AutoTest::restore() {
    // Cleared even when no statics were saved, so that no listener goes on writing to the session.
    AutomaticGame::listener = {};
    if (!savedStatics.saved) return;
    GameScene::g_automaticMode = savedStatics.automaticMode;
    AutomaticGame::g_autoMode = savedStatics.mode;
    AutomaticGame::g_autoTestNums = savedStatics.nums;
    AutomaticGame::g_autoStartLv = savedStatics.startLv;
    AutomaticGame::g_autoEndLv = savedStatics.endLv;
    LevelScene::curLevel = savedStatics.curLevel;
    // Resets the saved mark too, so the next test saves the values current at that time.
    savedStatics = {};
}

// Steps frames until the listeners end the session. Returns 0 then, or kNotSettled when progress
// stops. useAsFirstScene() must have filled the session.
int AutoTest::play(const Plan& plan) {
    auto& stage = eng::Stage::instance();
    // Progress: a new board, a move played or a run ended.
    GameKernel* board = nullptr;
    // Also the value for a missing board or one that is not an automatic player, so a player with
    // 0 moves counts as progress when it first appears.
    int moves = -1;
    size_t next = session.next;
    double since = stage.now();
    while (!session.over) {
        HeadlessRunner::frame();
        // The old pointer is only compared, not followed, so it does no harm if that board is
        // gone. The change of session.next shows a new run even if its board has the same address.
        GameKernel* k = GameKernel::myGameKernel;
        auto* player = dynamic_cast<AutomaticGame*>(k);
        int m = player ? player->movesPlayed : -1;
        if (k != board || m != moves || session.next != next) {
            board = k;
            moves = m;
            next = session.next;
            since = stage.now();
            continue;
        }
        // A board that does not settle after a move; and, whatever the board
        // does, a test that moves on no further than the stuck rule allows.
        double still = stage.now() - since;
        bool unsettled = player && player->moveUnsettled() && still >= kSettleLimit;
        if (!unsettled && still < AutomaticGame::kRunLimit + kSettleLimit) continue;
        // Lines of finished runs go out before the error message.
        std::fflush(stdout);
        int run = session.next < session.list.size() ? session.list[session.next].run : 0;
        if (unsettled)
            std::fprintf(stderr,
                         "zaffrimoke: --autotest: level %d, run %d: the board did not come to rest within %.0f s "
                         "of game time after move %d\n",
                         LevelScene::curLevel, run, kSettleLimit, m);
        else
            std::fprintf(stderr, "zaffrimoke: --autotest: level %d, run %d: nothing happened for %.0f s of game time\n",
                         LevelScene::curLevel, run, still);
        return kNotSettled;
    }
    // A worker prints run lines only. The parent counts each of its JSON lines as a run played,
    // and a worker's store holds just part of the counts.
    if (!plan.worker()) {
        for (int level : levelsOf(session.list, 0, session.list.size())) printLine(statsLine(level));
        printLine(doneLine(session.played, 1, seconds(session.start)));
    }
    std::fflush(stdout);
    return 0;
}

// Passes the whole test plus a slice, not a smaller test, because run numbers and seeds follow
// from the place in the full list.
std::vector<std::string> AutoTest::workerArgs(const Plan& plan, int first, int count, const std::string& dataDir) {
    std::vector<std::string> a = {"--headless", "--autotest"};
    if (plan.mode == 1) {
        a.insert(a.end(), {"--level", std::to_string(plan.level), "--runs", std::to_string(plan.runs)});
    } else {
        a.insert(a.end(), {"--levels", eng::format("%d-%d", plan.firstLevel, plan.lastLevel), "--passes",
                           std::to_string(plan.passes)});
    }
    // The separate data folder keeps each worker's counts apart until the parent adds them up.
    a.insert(a.end(), {"--seed", std::to_string(plan.seed), "--data-dir", dataDir, "--autotest-slice",
                       eng::format("%d:%d", first, count)});
    // Empty settings are left out, so the worker falls back to the same defaults as the parent.
    if (!plan.levelFile.empty()) a.insert(a.end(), {"--level-file", plan.levelFile});
    if (!plan.resDir.empty()) a.insert(a.end(), {"--res", plan.resDir});
    if (!plan.clock.empty()) a.insert(a.end(), {"--clock", plan.clock});
    return a;
}

// Returns 0 when every worker succeeded, kNotSettled when one reported that, and 1 for other
// failures. Results are read after all workers have ended.
int AutoTest::runWorkers(const Plan& plan, const std::string& programPath) {
    Clock::time_point start = Clock::now();
    std::vector<Run> list = runs(plan);
    struct Worker {
        int first = 0, count = 0;
        std::string dir;
        pid_t pid = -1;
        int status = 0;
        bool done = false;
        // Stopped by the parent because another worker failed.
        bool stopped = false;
    };
    std::vector<Worker> workers(size_t(plan.jobs));
    int total = int(list.size());
    for (int i = 0; i < plan.jobs; ++i) {
        // Cuts the list into adjacent parts that differ by one run at most: 10 runs for 4 jobs cut
        // at 0, 2, 5, 7 and 10, giving 2, 3, 2 and 3. The product is taken as long because it may
        // not fit an int.
        workers[size_t(i)].first = int(long(total) * i / plan.jobs);
        workers[size_t(i)].count = int(long(total) * (i + 1) / plan.jobs) - workers[size_t(i)].first;
    }
    auto cleanUp = [&] {
        std::error_code ec;
        for (auto& w : workers)
            if (!w.dir.empty()) fs::remove_all(w.dir, ec);
    };
    auto clean = [](const Worker& w) { return WIFEXITED(w.status) && WEXITSTATUS(w.status) == 0; };
    // Waits for every worker; once one fails the others are stopped, as the test has failed.
    auto waitForAll = [&] {
        bool stopping = false;
        for (;;) {
            bool running = false, ended = false;
            for (auto& w : workers) {
                if (w.pid <= 0 || w.done) continue;
                // Polls without blocking; waiting for one worker would hide the failure of
                // another.
                pid_t r = waitpid(w.pid, &w.status, WNOHANG);
                if (r == 0 || (r < 0 && errno == EINTR)) {
                    running = true;
                    continue;
                }
                w.done = ended = true;
                if (r < 0) w.status = 0;
                // A worker that the parent stopped dies by a signal, which must not count as a new
                // failure.
                if (clean(w) || stopping || w.stopped) continue;
                stopping = true;
                for (auto& other : workers)
                    if (other.pid > 0 && !other.done && !other.stopped) {
                        // Stopped workers are still polled by the outer loop until they end, so
                        // their folders are not removed while they write.
                        kill(other.pid, SIGTERM);
                        other.stopped = true;
                    }
            }
            if (!running) return;
            // Sleeps only after a round in which no worker ended.
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };

    std::string failure;
    for (size_t i = 0; i < workers.size() && failure.empty(); ++i) {
        Worker& w = workers[i];
        std::string pattern = (fs::temp_directory_path() / "zaffrimoke-autotest-XXXXXX").string();
        // mkdtemp() writes the final name over the X's in the string itself.
        if (!mkdtemp(pattern.data())) {
            failure = "cannot make a temporary data folder for a worker";
            break;
        }
        w.dir = pattern;
        std::vector<std::string> args = workerArgs(plan, w.first, w.count, w.dir);
        // Inserted before the pointers are taken, since inserting moves the strings that argv
        // points into.
        args.insert(args.begin(), programPath);
        std::vector<char*> argv;
        for (auto& s : args) argv.push_back(s.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        // Files, not pipes: the parent reads nothing until the workers have ended, and a full pipe
        // would block them.
        posix_spawn_file_actions_addopen(&files, 1, (w.dir + "/out.jsonl").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&files, 2, (w.dir + "/err.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // Starts the running program itself; programPath is used just as the name in argv[0].
        int rc = posix_spawn(&w.pid, "/proc/self/exe", &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (rc != 0) {
            // After a failed start the pid has no defined value; -1 keeps it out of kill() and
            // waitpid().
            w.pid = -1;
            failure = eng::format("cannot start a worker: %s", std::strerror(rc));
        }
    }
    // Workers already started are no use without the rest. They are marked as stopped, so
    // waitForAll() does not treat their end as a failure.
    if (!failure.empty())
        for (auto& w : workers)
            if (w.pid > 0) {
                kill(w.pid, SIGTERM);
                w.stopped = true;
            }
    waitForAll();
    if (!failure.empty()) {
        std::fprintf(stderr, "zaffrimoke: --autotest: %s\n", failure.c_str());
        cleanUp();
        return 1;
    }

    // Run lines in run order, counts into this store.
    auto& store = eng::Store::instance();
    int played = 0;
    int rc = 0;
    bool stoppedAny = false;
    // Slices follow one another in the list, so going through the workers in order prints the
    // lines in run order.
    for (size_t i = 0; i < workers.size(); ++i) {
        Worker& w = workers[i];
        std::string out = readFile(w.dir + "/out.jsonl");
        // Whole lines only: a worker that was stopped may have left half of one.
        for (size_t at = 0; at < out.size();) {
            size_t end = out.find('\n', at);
            if (end == std::string::npos) break;
            std::string line = out.substr(at, end - at);
            // Other output that reached the worker's stdout is neither passed on nor counted.
            if (!line.empty() && line[0] == '{') {
                printLine(line);
                ++played;
            }
            at = end + 1;
        }
        std::string stored = readFile(w.dir + "/" + eng::Store::kFileName);
        rapidjson::Document doc;
        std::string error;
        // A missing or empty store means no counts and is no error; a store that cannot be parsed
        // fails the test below.
        bool countsRead = stored.empty() || eng::Json::read(stored, doc, error);
        if (!stored.empty() && countsRead) {
            for (int level : levelsOf(list, size_t(w.first), size_t(w.first + w.count)))
                for (const char* name : kCountKeys) {
                    std::string key = AutomaticGame::levelKey(name, level);
                    // Adds to what the store already holds: 4 there and 3 from the worker give 7.
                    // Zeros are skipped, so they create no keys.
                    if (int n = eng::Json::getInt(doc, key.c_str(), 0); n != 0) store.setInt(key, store.getInt(key, 0) + n);
                }
        }
        // Its finished runs have been printed and merged above, but its end is not reported as a
        // failure.
        if (w.stopped) {
            stoppedAny = true;
            continue;
        }
        if (clean(w) && countsRead) continue;
        std::string how = !countsRead             ? "left a store that cannot be read (" + error + ")"
                          : WIFEXITED(w.status)   ? eng::format("ended with status %d", WEXITSTATUS(w.status))
                          : WIFSIGNALED(w.status) ? eng::format("was killed by signal %d", WTERMSIG(w.status))
                                                  : "ended";
        std::fprintf(stderr, "zaffrimoke: --autotest: worker %zu (runs %d to %d) %s; its last lines:\n%s", i + 1,
                     w.first + 1, w.first + w.count, how.c_str(), tail(w.dir + "/err.log", kTailLines).c_str());
        // kNotSettled takes precedence over the general status 1, whichever worker comes first.
        if (WIFEXITED(w.status) && WEXITSTATUS(w.status) == kNotSettled) rc = kNotSettled;
        else if (rc == 0) rc = 1;
    }
    if (stoppedAny) std::fprintf(stderr, "zaffrimoke: --autotest: the other workers were stopped\n");
    store.flush();
    // Comes after the loop, since the failure messages quote logs from these folders.
    cleanUp();
    // Without these lines a reader can tell that the test did not complete, even though run lines
    // were printed.
    if (rc == 0) {
        for (int level : levelsOf(list, 0, list.size())) printLine(statsLine(level));
        printLine(doneLine(played, plan.jobs, seconds(start)));
    }
    std::fflush(stdout);
    return rc;
}

// Reads totals from the store, so plays counted there before this test are included. In a test
// with workers it must come after the merge.
std::string AutoTest::statsLine(int level) {
    auto& store = eng::Store::instance();
    auto get = [&](const char* name) { return store.getInt(AutomaticGame::levelKey(name, level), 0); };
    int plays = get("play-number"), wins = get("win-number");
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("event");
    w.String("stats");
    w.Key("level");
    w.Int(level);
    w.Key("plays");
    w.Int(plays);
    w.Key("wins");
    w.Int(wins);
    w.Key("losses");
    w.Int(plays - wins);
    w.Key("lossRate");
    w.String(AutomaticData::lossRate(plays, wins).c_str());
    w.Key("useAdd3step");
    w.Int(get("use-add3step"));
    // The six buckets, by key name without the level.
    for (size_t i = 2; i < std::size(kCountKeys); ++i) {
        w.Key(kCountKeys[i]);
        w.Int(get(kCountKeys[i]));
    }
    w.EndObject();
    return out.GetString();
}

} // namespace desktop
