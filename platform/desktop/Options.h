#pragma once
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// Command-line options of the program.
struct Options {
    bool headless = false;
    double seconds = 3;
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::string resDir;
    bool help = false;
};

// Parses argv; on a bad option returns nothing and sets `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usage();

} // namespace desktop
