// What a turn costs: match detection over a full 9 x 11 board, the valid-move
// test and the hint search on bare grids, and a whole 30-move level played
// headless on the engine clock, animations and all.
#include "board/CellGrid.h"
#include "board/FillRules.h"
#include "board/GameKernel.h"
#include "board/MatchRules.h"
#include "board/MoveSearch.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include <benchmark/benchmark.h>

namespace {

// A full board as the start fill leaves it: no match, some moves.
CellGrid filledBoard() {
    eng::Random::instance().seed(1);
    CellGrid g(9, 11);
    FillRules::startFill(g);
    return g;
}

// A full board on which no swap matches: every cell is scanned.
CellGrid deadBoard() {
    CellGrid g(9, 11);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 11; ++r) g.putBox(c, r, (c + 3 * r) % 8 + 1);
    return g;
}

} // namespace

static void BM_MatchDetectionOverAFullBoard(benchmark::State& state) {
    CellGrid g = filledBoard();
    for (auto _ : state) benchmark::DoNotOptimize(MatchRules::matchAll(g, false));
}
BENCHMARK(BM_MatchDetectionOverAFullBoard);

static void BM_MatchMarkingOverAFullBoard(benchmark::State& state) {
    CellGrid g = filledBoard();
    for (auto _ : state) {
        MatchRules::matchAll(g, true);
        for (auto& col : g.clearMarks)
            for (int& m : col) m = 1;
    }
}
BENCHMARK(BM_MatchMarkingOverAFullBoard);

static void BM_ValidMoveTest(benchmark::State& state) {
    CellGrid g = state.range(0) ? deadBoard() : filledBoard();
    if (state.range(0) && MoveSearch::hasValidMove(g)) state.SkipWithError("the dead board has a move");
    for (auto _ : state) benchmark::DoNotOptimize(MoveSearch::hasValidMove(g));
    state.SetLabel(state.range(0) ? "dead board, every swap tried" : "start-filled board");
}
BENCHMARK(BM_ValidMoveTest)->Arg(0)->Arg(1);

static void BM_HintSearch(benchmark::State& state) {
    CellGrid g = filledBoard();
    for (auto _ : state) benchmark::DoNotOptimize(MoveSearch::hintSwap(g));
}
BENCHMARK(BM_HintSearch);

static void BM_ReshuffleArrangement(benchmark::State& state) {
    CellGrid g = deadBoard();
    eng::Random::instance().seed(3);
    for (auto _ : state) benchmark::DoNotOptimize(MoveSearch::shuffle(g, [](int, int) { return false; }));
}
BENCHMARK(BM_ReshuffleArrangement);

// Level 1 played for 30 moves: each move is the hint's swap, dragged through
// the engine's input, and the clock runs until the board takes moves again.
static void BM_ThirtyMoveLevelHeadless(benchmark::State& state) {
    eng::Files::instance().initDefaults("");
    eng::Files::instance().addSearchPath(ZK_BENCH_LEVELS, true);  // the fixture levels first
    eng::Store::instance().openMemory();
    eng::setLogSink([](const std::string&) {});
    auto& stage = eng::Stage::instance();
    double gameSeconds = 0;
    int played = 0;
    for (auto _ : state) {
        stage.reset();
        stage.setDesignSize(720, 1280);
        stage.setFrameSize(720, 1280);
        stage.runWithScene(eng::Scene::create());
        eng::Random::instance().seed(7);
        GameScene::g_sceneType = GameScene::kNormal;
        LevelScene::curLevel = 1;
        GameKernel* k = GameKernel::create();
        stage.getRunningScene()->addChild(k, 2);
        double start = stage.now();
        auto settle = [&] {
            for (int i = 0; i < 60 * 300 && !(k->canTouch || k->gameOver); ++i) stage.frame(1.0 / 60);
        };
        settle();
        k->moves = 30;
        for (int m = 0; m < 30 && k->canTouch; ++m) {
            MoveSearch::Swap s = MoveSearch::hintSwap(*k);
            if (!s.found()) break;
            eng::Vec2 from = k->boardLayer->convertToWorldSpace(k->getPoint(s.colA, s.rowA));
            eng::Vec2 to = k->boardLayer->convertToWorldSpace(k->getPoint(s.colB, s.rowB));
            auto& input = eng::Input::instance();
            input.touchBegan(from.x, from.y);
            stage.frame(1.0 / 60);
            eng::Vec2 p = from + (to - from) * 0.4f;
            input.touchMoved(p.x, p.y);
            stage.frame(1.0 / 60);
            input.touchEnded(p.x, p.y);
            stage.frame(1.0 / 60);
            settle();
            ++played;
        }
        gameSeconds += stage.now() - start;
    }
    stage.reset();
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["moves"] = benchmark::Counter(played, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThirtyMoveLevelHeadless)->Unit(benchmark::kMillisecond);
