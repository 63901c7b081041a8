/*
 * Runs the program inside the test process and makes its printed output easy to query. runScript
 * prepares the files and options and hands over to runProgram, which captures both streams and
 * parses the JSON lines. dumpsAndStore then sorts those documents, and the remaining helpers look
 * things up in a single dump.
 */
#include "ProgramRun.h"
#include "desktop/Program.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace test {

fs::path testFolder(const std::string& name) {
    const char* base = std::getenv("ZAFFRIMOKE_DATA_DIR");
    // `name` should be relative: joining an absolute path would discard the base, and freshFolder
    // would then empty that other folder.
    fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) / name;
    fs::create_directories(dir);
    return dir;
}

fs::path freshFolder(const std::string& name) {
    fs::path dir = testFolder(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

ProgramRun runProgram(const std::vector<std::string>& args, std::function<eng::Scene*()> first) {
    // A copy of the shared first-scene hook, put back after the run so that later runs start as
    // before.
    auto saved = desktop::gameFirstScene();
    if (first) desktop::gameFirstScene() = std::move(first);
    ProgramRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.status = desktop::runProgram(args, "/nonexistent/zaffrimoke");
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    desktop::gameFirstScene() = saved;

    std::istringstream in(run.out);
    for (std::string l; std::getline(in, l);) {
        // Other output is skipped here but stays in `run.out`.
        if (l.empty() || l[0] != '{') continue;
        run.lines.emplace_back();
        // A parse error is kept in the document itself; dumpsAndStore reports it.
        run.lines.back().Parse(l.c_str());
    }
    return run;
}

ProgramRun runScript(const fs::path& dir, const std::string& script, const std::vector<std::string>& args,
                     std::function<eng::Scene*()> first) {
    const fs::path file = dir / "script.txt";
    std::ofstream(file) << script;
    // `dir` must already exist, as the stream above does not create folders.
    std::vector<std::string> all{"--headless", "--data-dir", (dir / "data").string(), "--script", file.string()};
    all.insert(all.end(), args.begin(), args.end());
    ProgramRun run = runProgram(all, std::move(first));
    run.data = dir / "data";
    return run;
}

DumpsAndStore dumpsAndStore(ProgramRun run) {
    DumpsAndStore r;
    r.rc = run.status;
    r.err = std::move(run.err);
    for (auto& d : run.lines) {
        EXPECT_FALSE(d.HasParseError()) << run.out;
        if (d.HasParseError()) continue;
        // Each store line replaces the one before, so the last one remains.
        if (std::string(d["event"].GetString()) == "store") r.store = std::move(d);
        else r.dumps.push_back(std::move(d));
    }
    return r;
}

// The first match wins. The pointer refers into `dump`, so it is valid only while that document
// lives unchanged.
const rapidjson::Value* node(const rapidjson::Value& dump, const std::string& name) {
    for (auto& n : dump["nodes"].GetArray())
        if (name == n["name"].GetString()) return &n;
    return nullptr;
}

std::string text(const rapidjson::Value& dump, const std::string& name) {
    const rapidjson::Value* n = node(dump, name);
    if (!n) return "(not shown)";
    return (*n)["text"].IsString() ? (*n)["text"].GetString() : "(no text)";
}

bool touchable(const rapidjson::Value& dump, const std::string& name) {
    const rapidjson::Value* n = node(dump, name);
    // A node that is absent gives false, just like one that takes no touches.
    return n && (*n)["touch"].GetBool();
}

std::string scene(const rapidjson::Value& dump) { return dump["scene"].IsString() ? dump["scene"].GetString() : ""; }

std::vector<std::string> layers(const rapidjson::Value& dump) {
    std::vector<std::string> out;
    for (auto& l : dump["layers"].GetArray()) out.push_back(l.GetString());
    return out;
}

} // namespace test
