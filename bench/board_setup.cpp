// What setting up a board costs: the start fill of a full 9 x 11 board on a
// bare grid, and a whole fixture level loaded into a board controller.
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
#include <benchmark/benchmark.h>

static void BM_StartFillOfAFullBoard(benchmark::State& state) {
    eng::Random::instance().seed(1);
    for (auto _ : state) {
        CellGrid g(9, 11);
        benchmark::DoNotOptimize(FillRules::startFill(g));
    }
}
BENCHMARK(BM_StartFillOfAFullBoard);

static void BM_LoadAFixtureLevel(benchmark::State& state) {
    eng::Files::instance().initDefaults("");  // the source tree's res/
    eng::Files::instance().addSearchPath(ZK_BENCH_LEVELS, true);  // the fixture levels first
    eng::Store::instance().openMemory();
    eng::setLogSink([](const std::string&) {});  // missing art is logged once per load

    auto& stage = eng::Stage::instance();
    stage.reset();
    stage.runWithScene(eng::Scene::create());
    GameScene::g_sceneType = GameScene::kNormal;
    LevelScene::curLevel = int(state.range(0));
    for (auto _ : state) {
        GameKernel* k = GameKernel::create();
        benchmark::DoNotOptimize(k);
        stage.frame();  // frees it
    }
    stage.reset();
}
BENCHMARK(BM_LoadAFixtureLevel)->Arg(1)->Arg(2);
