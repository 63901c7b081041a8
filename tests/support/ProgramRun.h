#pragma once
#include <filesystem>
#include <functional>
#include <rapidjson/document.h>
#include <string>
#include <vector>

namespace eng {
class Scene;
} // namespace eng

namespace test {

// One run of the whole program, in process, as its output reads.
struct ProgramRun {
    int status = -1;
    std::string out, err;
    // Every JSON line it printed (the driver's dumps and stores), in order.
    std::vector<rapidjson::Document> lines;
    // The data folder runScript gave it.
    std::filesystem::path data;

    const rapidjson::Value& line(size_t i) const { return lines.at(i); }
};

// The folder `name` (it may hold slashes) below the test run's own data folder
// ($ZAFFRIMOKE_DATA_DIR), else below the temporary folder; made when missing,
// kept as it is.
std::filesystem::path testFolder(const std::string& name);
// The same folder, emptied.
std::filesystem::path freshFolder(const std::string& name);

// Runs the program with `args` (what follows the program's name), capturing
// what it prints. `first`, when given, builds its first scene in place of the
// loading screen (desktop::gameFirstScene), for this run only.
ProgramRun runProgram(const std::vector<std::string>& args, std::function<eng::Scene*()> first = {});

// Runs `script` (written to dir/script.txt) headless on the data folder
// dir/data, with `args` after those options.
ProgramRun runScript(const std::filesystem::path& dir, const std::string& script, const std::vector<std::string>& args,
                     std::function<eng::Scene*()> first = {});

// A run read as its dumps and its last "store" line (an empty document when it
// printed none). A line that does not parse fails the test.
struct DumpsAndStore {
    int rc = -1;
    std::string err;
    std::vector<rapidjson::Document> dumps;
    rapidjson::Document store;
};
DumpsAndStore dumpsAndStore(ProgramRun run);

// What a driver's dump shows: the node named `name` (null when none); its
// text ("(not shown)" without the node, "(no text)" when it has none); whether
// it takes touches; the scene's name ("" when none); the layers' names, from
// the top.
const rapidjson::Value* node(const rapidjson::Value& dump, const std::string& name);
std::string text(const rapidjson::Value& dump, const std::string& name);
bool touchable(const rapidjson::Value& dump, const std::string& name);
std::string scene(const rapidjson::Value& dump);
std::vector<std::string> layers(const rapidjson::Value& dump);

} // namespace test
