// What one frame of a busy board costs: 500 nodes, each running a sequence of
// eased moves, fades and a callback.
#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include <benchmark/benchmark.h>

using namespace eng;

static void BM_FrameWith500AnimatedNodes(benchmark::State& state) {
    auto& stage = Stage::instance();
    stage.reset();
    stage.runWithScene(Scene::create());
    Node* root = stage.getRunningScene();
    long calls = 0;
    for (int i = 0; i < 500; ++i) {
        auto* n = Node::create();
        // Nine columns, 78 apart: node 10 lands in column 1, row 1, at (78, 78).
        n->setPosition(float(i % 9) * 78, float(i / 9) * 78);
        root->addChild(n, i % 7);
        // The moves of -78 and +78 cancel out and the fade returns to full, so a round of 0.75 s
        // can repeat forever without drifting.
        auto* round = Sequence::create({sineInOut(MoveBy::create(0.3f, Vec2(0, -78))), FadeTo::create(0.2f, 128),
                                        easeOut(MoveBy::create(0.15f, Vec2(0, 78)), 2.f), FadeIn::create(0.1f),
                                        Call::create([&calls] { ++calls; })});
        n->runAction(RepeatForever::create(round));
    }
    // One frame runs untimed, so first-frame work stays out of the figure.
    stage.frame();
    for (auto _ : state) stage.frame();
    benchmark::DoNotOptimize(calls);
    stage.reset();
}
BENCHMARK(BM_FrameWith500AnimatedNodes)->Unit(benchmark::kMicrosecond);
