#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options;

// The automatic level test from the command line, headless:
//   --autotest --level N --runs R     plays level N R times (mode 1, R default 10)
//   --autotest --levels A-B --passes P  plays levels A to B, P passes (mode 2, P default 1)
// with --level-file PATH for a map of one's own (played as level N, or as every
// level of the range), --seed S and --jobs J. It sets the statics the test
// console sets and starts the level scene; the test player does the rest.
//
// Standard output, one JSON object per line: a "run" line per run in run order,
// a "stats" line per level the test visits (read from the store), and a "done"
// line. With J jobs the runs are cut into J slices, each played by a copy of
// the program with its own temporary data folder; the parent prints their run
// lines in order and adds their counts to its own store.
class AutoTest {
public:
    // One run of the test.
    struct Run {
        int level = 1;
        int pass = 1;
        // The run's number in the test, 1 up, in run order.
        int run = 1;
        uint64_t seed = 0;
    };
    struct Plan {
        // 0: no autotest; 1 one level; 2 a range of levels.
        int mode = 0;
        int level = 1;
        int runs = 10;
        int firstLevel = 1, lastLevel = 1;
        int passes = 1;
        int jobs = 1;
        uint64_t seed = 0;
        std::string levelFile;
        // What the workers are given besides (absolute paths; empty when not given).
        std::string resDir;
        std::string clock;
        // A worker plays the runs [sliceFirst, sliceFirst + sliceCount) of the
        // test's list and prints only their run lines; -1: the whole test.
        int sliceFirst = 0, sliceCount = -1;
        bool worker() const { return sliceCount >= 0; }
        bool wanted() const { return mode != 0; }
    };

    // A board that has not come to rest within this much game time is a fault (exit 3).
    static constexpr double kSettleLimit = 300;
    static constexpr int kNotSettled = 3;
    static constexpr int kMaxJobs = 256;

    // Adds the options to the program's table (once).
    static void registerOptions();
    // The test the options ask for (mode 0 when --autotest is not given);
    // nothing and `error` for a bad option or combination.
    static std::optional<Plan> planFrom(const Options& o, std::string& error);

    // Every run of the test in run order: mode 1 the level R times; mode 2 each
    // pass from the first level up to the last (only the first when the last is below it).
    static std::vector<Run> runs(const Plan& plan);
    // Run k of pass p of level N under the test's seed S: the seed of the
    // shared random source at that run's level start (53 bits, so any JSON
    // reader keeps it exactly).
    static uint64_t runSeed(uint64_t s, int level, int pass, int run);

    // Sets the test's statics and makes the level scene the program's first
    // scene (call before launch); from here the test listens to the player.
    static void useAsFirstScene(const Plan& plan);
    // Puts the statics back as they were before the test, and stops listening.
    static void restore();
    // Runs frames until the test (or the worker's slice) is over; prints the
    // run lines, then, unless a worker, the stats and the done line. The exit status.
    static int play(const Plan& plan);
    // The parent of a test with more than one job: starts the workers, waits
    // for them, prints and merges. The exit status.
    static int runWorkers(const Plan& plan, const std::string& programPath);

    // The arguments a worker is started with (argv[1] on).
    static std::vector<std::string> workerArgs(const Plan& plan, int first, int count, const std::string& dataDir);
    // One "stats" line for a level, from the store; its loss rate is the
    // statistics screen's (AutomaticData::lossRate).
    static std::string statsLine(int level);
};

} // namespace desktop
