// What the automatic level test costs: one autoplay of a 30-move level in this
// process (the level scene, the player's search at every idle point, every
// animation on the engine clock), one search over a full 9 x 11 board, and the
// whole program playing that level 1000 times with 8 jobs.
#include "board/AutoPlayRules.h"
#include "board/CellGrid.h"
#include "board/FillRules.h"
#include "board/GameKernel.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include "meta/LoadingScene.h"
#include "modes/test/AutomaticGame.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

const std::string kLevel = std::string(ZK_BENCH_FIXTURES) + "/autotest/thirty.tmx";

} // namespace

// Level and mode are handed over through global statics, so they are set before the loop and the
// mode, listener and level file are put back after it. Loading is done once, outside the timed
// part.
static void BM_AutoplayOfAThirtyMoveLevel(benchmark::State& state) {
    eng::Files::instance().initDefaults("");
    eng::Store::instance().openMemory();
    eng::setLogSink([](const std::string&) {});
    auto& stage = eng::Stage::instance();
    stage.reset();
    LoadingScene::loadAllNow();
    LoadingScene::finishLoading();
    GameScene::g_sceneType = GameScene::kNormal;
    GameScene::g_automaticMode = true;
    GameScene::keepSeed = true;
    AutomaticGame::g_autoMode = 1;
    GameKernel::levelFile = kLevel;
    bool ended = false;
    AutomaticGame::Outcome last;
    // Captures locals by reference, so the listener has to be cleared before this function
    // returns.
    AutomaticGame::listener.outcome = [&](const AutomaticGame::Outcome& o) {
        ended = true;
        last = o;
    };
    double gameSeconds = 0, moves = 0;
    unsigned long long seed = 1;
    for (auto _ : state) {
        stage.reset();
        stage.setDesignSize(720, 1280);
        stage.setFrameSize(720, 1280);
        AutomaticGame::g_autoTestNums = 1000000;  // never the last run
        LevelScene::curLevel = 1;
        // Seeds run 1, 2, 3 and so on: each iteration plays a different game, yet a repeat of the
        // benchmark plays the same ones.
        eng::Random::instance().seed(seed++);
        ended = false;
        stage.runWithScene(GameScene::createScene());
        // At most 42,000 frames of 1/60 s, which is 700 s of game time, so a run that hangs ends
        // in an error and not in an endless loop.
        for (int i = 0; i < 60 * 700 && !ended; ++i) stage.frame(1.0 / 60);
        if (!ended) state.SkipWithError("the run did not end");
        gameSeconds += last.gameSeconds;
        moves += last.movesPlayed;
    }
    stage.reset();
    AutomaticGame::listener = {};
    GameScene::g_automaticMode = false;
    AutomaticGame::g_autoMode = 0;
    GameKernel::levelFile.clear();
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["moves"] = benchmark::Counter(moves, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoplayOfAThirtyMoveLevel)->Unit(benchmark::kMillisecond);

// The board is filled once from a fixed seed, so every iteration searches the same cells.
static void BM_SearchOverAFullBoard(benchmark::State& state) {
    eng::Random::instance().seed(1);
    CellGrid g(9, 11);
    FillRules::startFill(g);
    AutoPlayRules::Marks marks = {};
    AutoPlayRules::Candidates candidates;
    const int goals[] = {11, 13};
    for (auto _ : state) {
        AutoPlayRules::auto_check_map(g, marks, goals, candidates);
        benchmark::DoNotOptimize(AutoPlayRules::ranked(candidates).front());
        // Emptied inside the loop so that each search starts with an empty list, as the first did.
        candidates.clear();
    }
}
BENCHMARK(BM_SearchOverAFullBoard);

// The program as a tester runs it: zaffrimoke --headless --autotest ... --runs 1000 --jobs 8.
static void BM_ThousandAutoplaysWithEightJobs(benchmark::State& state) {
    // The strings own the text that argv points into, so args must stay unchanged until the last
    // spawn.
    std::vector<std::string> args{ZK_PROGRAM, "--headless", "--autotest", "--level-file", kLevel, "--runs", "1000",
                                  "--jobs", "8", "--seed", "1"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Output is thrown away, which keeps the speed of a terminal out of the figure.
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        int rc = posix_spawn(&pid, ZK_PROGRAM, &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        int status = 0;
        // A failed start, a death by signal and a non-zero exit all count as an error, since a
        // broken run would look fast.
        if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the autotest did not run");
    }
}
// The work happens in child processes, so real time is measured in place of this process's CPU
// time. One iteration already holds 1000 runs.
BENCHMARK(BM_ThousandAutoplaysWithEightJobs)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
