#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Scene;
} // namespace eng

namespace desktop {

// The whole program, for main and for tests: reads the options, sets up the
// data folder, resources, random seed, clocks, store and the desktop Java half,
// starts the first scene, runs the window or the headless runner, and puts
// everything away again. Returns the exit status: 0 on a clean run, 2 for bad
// options, 1 when something could not be started.
int runProgram(const std::vector<std::string>& args, const std::string& programPath);

// The scene the game starts at when no level is asked for: the loading
// screen. Tests that walk a later screen put a maker of their own here.
std::function<eng::Scene*()>& gameFirstScene();

} // namespace desktop
