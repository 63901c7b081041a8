// The program: runs the game on the engine clock, headless for now.
#include "Game.h"
#include "desktop/Options.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = desktop::parseOptions(args, error);
    if (!opts) {
        std::fprintf(stderr, "zaffrimoke: %s\n%s", error.c_str(), desktop::usage());
        return 2;
    }
    if (opts->help) {
        std::printf("%s", desktop::usage());
        return 0;
    }

    auto& files = eng::Files::instance();
    files.initDefaults(argv[0], opts->resDir);
    if (!opts->dataDir.empty()) files.setWritablePath(opts->dataDir);
    eng::Random::instance().seed(opts->seed ? *opts->seed : (unsigned long long)std::time(nullptr));

    auto& stage = eng::Stage::instance();
    stage.setDesignSize(720, 1280);
    stage.setFrameInterval(1.0 / 60);
    eng::Scene* first = game::createFirstScene();
    if (!first) {
        std::fprintf(stderr, "zaffrimoke: the first scene could not be built\n");
        return 1;
    }
    stage.runWithScene(first);

    if (!opts->headless) eng::log("the window is not available yet; running headless");
    long frames = long(opts->seconds / stage.getFrameInterval() + 0.5);
    for (long i = 0; i < frames; ++i) stage.frame();
    stage.reset();
    std::printf("ran %ld frames (%.2f s of game time)\n", frames, stage.now());
    return 0;
}
