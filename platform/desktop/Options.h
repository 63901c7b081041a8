#pragma once
#include "host/HostSettings.h"
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// Command-line options of the program.
struct Options {
    bool headless = false;
    bool help = false;
    // Seconds of game time to run: headless 3 when not given; in the window,
    // until it is closed.
    std::optional<double> seconds;
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::string resDir;
    // The last frame as a PNG.
    std::string screenshot;
    // The window's (or the headless frame's) size in pixels; 0: the default.
    int width = 0, height = 0;
    // Headless: the local date and time the run starts at ("YYYY-MM-DD HH:MM:SS").
    std::optional<std::tm> clock;
    // The desktop Java half: how videos end, whether logins work, who logs in.
    std::optional<host::HostSettings::VideoAnswer> video;
    std::optional<bool> loginSucceeds;
    std::string playerId;
    // Shows the front end's own test picture instead of the game.
    bool testScene = false;
    // Headless: the script of steps to run ("-": standard input).
    std::string script;
    // Options added with addOption and no handler of their own: name -> value
    // ("" for a flag).
    std::map<std::string, std::string> extra;
};

// One option. `value` names its value in the help ("N"); empty for a flag.
// `apply` takes the value into the options, or sets `error` and answers false;
// without it the value goes into Options::extra.
struct OptionSpec {
    std::string name;
    std::string value;
    std::string help;
    std::function<bool(Options& o, const std::string& value, std::string& error)> apply;
};

// Adds an option to the table (a later one of the same name replaces it).
// Call it before parseOptions; the program's own options are always there.
void addOption(OptionSpec spec);
// Parses argv; on a bad option returns nothing and sets `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();
// Reads "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" as a local time (as --clock does).
bool parseClock(const std::string& text, std::tm& out);

} // namespace desktop
