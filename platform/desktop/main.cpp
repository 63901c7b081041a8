// The program: the game in a window, or headless on the engine clock.
#include "desktop/Program.h"
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return desktop::runProgram(args, argc > 0 ? argv[0] : "zaffrimoke");
}
