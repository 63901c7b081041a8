// Data folders left behind by another tool or a broken sync: the program
// starts on them with a log line and its defaults, and keeps the player's files.
#include "ProgramRun.h"
#include "engine/Files.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string freshDir(const char* name) {
    std::string d = eng::Files::instance().getWritablePath() + name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string read(const fs::path& path) {
    std::ostringstream s;
    s << std::ifstream(path).rdbuf();
    return s.str();
}

// Runs the program headless on `dir`; its log (stderr).
std::string start(const std::string& dir) {
    test::ProgramRun run = test::runProgram({"--headless", "--seconds", "0.5", "--seed", "1", "--data-dir", dir});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.err;
}

TEST(DataFolder, DeeplyNestedFilesStartTheGameFromDefaults) {
    std::string dir = freshDir("nested");
    // A recursive parse overflowed the stack on each of these at every start.
    const std::string nested = std::string(300000, '[') + std::string(300000, ']');
    for (const char* name : {"store.json", "host.json", "social.json", "cloud.json"}) write(dir + "/" + name, nested);

    std::string log = start(dir);
    EXPECT_NE(log.find("store.json is unreadable (nested deeper than"), std::string::npos) << log;
    EXPECT_NE(log.find("host.json: nested deeper than"), std::string::npos) << log;
    EXPECT_NE(log.find("social.json cannot be read (nested deeper than"), std::string::npos) << log;

    // The refused store is kept aside as it was; a fresh one took its place.
    int kept = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("store.json.corrupt-", 0) == 0) {
            ++kept;
            EXPECT_EQ(read(e.path()), nested);
        }
    EXPECT_EQ(kept, 1);
    rapidjson::Document store;
    store.Parse(read(dir + "/store.json").c_str());
    ASSERT_TRUE(store.IsObject());
    EXPECT_EQ(store["life"].GetInt(), 5);
    // The other files are only read, never replaced.
    EXPECT_EQ(read(dir + "/host.json"), nested);
    EXPECT_EQ(read(dir + "/cloud.json"), nested);
}

TEST(DataFolder, StoredNumbersOutOfRangeReadAsTheirDefaults) {
    std::string dir = freshDir("range");
    // A double past any int (undefined behaviour when cast) and a text past
    // the int range (which wrapped); the rest is the player's and stays.
    write(dir + "/store.json", R"({"life": 1e300, "maxlife": "99999999999", "maxlevel": 7, "coin": 345})");

    std::string log = start(dir);
    EXPECT_NE(log.find("store: key 'life' holds 1e+300, out of the range of a whole number; reading the default"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("store: key 'maxlife' holds 99999999999"), std::string::npos) << log;

    rapidjson::Document store;
    store.Parse(read(dir + "/store.json").c_str());
    ASSERT_TRUE(store.IsObject());
    EXPECT_EQ(store["life"].GetInt(), 5);
    EXPECT_EQ(store["maxlevel"].GetInt(), 7);
    EXPECT_EQ(store["coin"].GetInt(), 345);
    for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos);
}

} // namespace
