#pragma once
#include <string>
#include <vector>

namespace desktop {

// The whole program, for main and for tests: reads the options, sets up the
// data folder, resources, random seed, clocks, store and the desktop Java half,
// starts the first scene, runs the window or the headless runner, and puts
// everything away again. Returns the exit status: 0 on a clean run, 2 for bad
// options, 1 when something could not be started.
int runProgram(const std::vector<std::string>& args, const std::string& programPath);

} // namespace desktop
