/*
 * Checks the persistent key-value store and the file lookup beneath it. The store is one shared
 * object, so each store test points it at a JSON file in a folder named after the test. Values are
 * set in memory, reach the disk on flush() and are read back by opening the same path again, which
 * stands for a restart. Other tests write the file by hand first, to see how the store takes
 * damaged or out-of-range content. The last test covers search paths with a file object of its
 * own.
 */
#include "EngineTest.h"
#include "engine/Files.h"
#include "engine/Store.h"
#include <filesystem>
#include <fstream>

using namespace eng;
namespace fs = std::filesystem;

class StoreFile : public test::EngineTest {
protected:
    // The base set-up runs first. The folder is emptied before use, so files from an earlier run
    // that broke off cannot affect the test.
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::path(Files::instance().getWritablePath()) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "store.json").string();
    }
    // The shared store is switched to memory before the folder goes, so it no longer points at a
    // deleted file and its values do not reach the next test. The base tear-down comes last,
    // mirroring the set-up.
    void TearDown() override {
        Store::instance().openMemory();
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // Puts text in the file without going through the store. The stream is a temporary, so it is
    // flushed and closed by the end of the statement and a following open() sees the whole text.
    void write(const std::string& text) { std::ofstream(path) << text; }
    fs::path dir;
    std::string path;
    Store& store() { return Store::instance(); }
};

TEST_F(StoreFile, ValuesRoundTripThroughTheFile) {
    store().open(path);
    store().setInt("coin", 120);
    store().setBool("music", false);
    store().setString("user-id", "abc \"quoted\" ✓");
    store().setFloat("ratio", 0.5f);
    store().setDouble("big", 1e12);
    ASSERT_TRUE(store().flush());
    // Opening again drops what is in memory, so the values below have to come from the file.
    store().open(path);
    // The defaults here differ from the stored values, so a lost key cannot pass unnoticed.
    EXPECT_EQ(store().getInt("coin", 20), 120);
    EXPECT_FALSE(store().getBool("music", true));
    EXPECT_EQ(store().getString("user-id"), "abc \"quoted\" ✓");
    EXPECT_FLOAT_EQ(store().getFloat("ratio"), 0.5f);
    EXPECT_DOUBLE_EQ(store().getDouble("big"), 1e12);
}

TEST_F(StoreFile, EveryReadHasItsDefaultAndTypesConvert) {
    store().open(path);
    EXPECT_EQ(store().getInt("maxlevel", 1), 1);
    EXPECT_TRUE(store().getBool("sound", true));
    EXPECT_EQ(store().getString("none", "dflt"), "dflt");
    store().setBool("flag", true);
    EXPECT_EQ(store().getInt("flag"), 1);
    store().setString("n", "42");
    EXPECT_EQ(store().getInt("n"), 42);
    store().setString("junk", "abc");
    // Text that is no number gives the caller's default, not 0.
    EXPECT_EQ(store().getInt("junk", 7), 7);
    store().setInt("life", 3);
    EXPECT_EQ(store().getString("life"), "3");
}

TEST_F(StoreFile, UnflushedValuesAreLostLikeAKilledProcess) {
    store().open(path);
    store().setInt("coin", 50);
    store().flush();
    store().setInt("coin", 999);
    store().open(path);  // as if the process had died and started again
    EXPECT_EQ(store().getInt("coin"), 50);
}

TEST_F(StoreFile, WritesAreAtomicAndLeaveNoTemporaryFile) {
    store().open(path);
    store().setInt("coin", 1);
    store().flush();
    // A stale temporary file from a crash mid-write does not affect the store.
    std::ofstream(path + ".tmp") << "{ half";
    store().open(path);
    EXPECT_EQ(store().getInt("coin"), 1);
    store().setInt("coin", 2);
    // The flush has to succeed with the stale temporary file in its way, and must leave none
    // behind.
    ASSERT_TRUE(store().flush());
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    auto text = Files::readFile(path);
    ASSERT_TRUE(text);
    // Fixes the written form too: one space follows the colon.
    EXPECT_NE(text->find("\"coin\": 2"), std::string::npos);
}

TEST_F(StoreFile, ACorruptFileIsKeptAsideAndTheGameStartsFromDefaults) {
    // Nesting that deep overflowed the stack of a recursive parse.
    const std::string nested = "{\"coin\": " + std::string(300000, '[') + std::string(300000, ']') + "}";
    // Four ways to be unreadable: cut short, valid JSON whose root is not an object, no JSON at
    // all, and nesting 300000 levels deep.
    for (const std::string& bad : {std::string("{\"coin\": 5"), std::string("[1,2,3]"), std::string("\x01\x02garbage"), nested}) {
        write(bad);
        clearLog();
        store().open(path);
        EXPECT_EQ(store().getInt("coin", 20), 20) << bad;
        EXPECT_TRUE(logged("unreadable")) << bad;
        // The bad file has left its place before anything is written, so the flush further down
        // cannot overwrite it.
        EXPECT_FALSE(fs::exists(path));
        // The broken file is still there under another name.
        int kept = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find("store.json.corrupt-") == 0) {
                ++kept;
            }
        // Files kept in earlier rounds are still in the folder, so the count grows and only a
        // lower bound holds.
        EXPECT_GE(kept, 1);
        if (bad == nested) {
            EXPECT_TRUE(logged("nested deeper than"));
        }
        // After the failure the same path has to work as a normal store again.
        store().setInt("coin", 30);
        EXPECT_TRUE(store().flush());
        store().open(path);
        EXPECT_EQ(store().getInt("coin"), 30);
        fs::remove(path);
    }
}

TEST_F(StoreFile, ANumberOutOfRangeReadsAsTheDefaultWithOneLogLine) {
    // life is the JSON literal put into the file and shown is its form in the log. Numbers appear
    // shortened, so 2147483648, one above the largest int, shows as 2.14748e+09, while quoted text
    // appears unchanged.
    struct Case {
        const char* life;
        const char* shown;
    } cases[] = {
        {"1e300", "1e+300"},
        {"-1e300", "-1e+300"},
        {"2147483648", "2.14748e+09"},
        {"\"99999999999\"", "99999999999"},
        {"\"-99999999999999999999999\"", "-99999999999999999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.life);
        write(std::string("{\"life\": ") + c.life + ", \"coin\": 70}");
        clearLog();
        store().open(path);
        EXPECT_EQ(store().getInt("life", 5), 5);
        // The same read again: it gives the default once more but must not add a second log line.
        EXPECT_EQ(store().getInt("life", 5), 5);
        EXPECT_EQ(logLines(), std::vector<std::string>{std::string("store: key 'life' holds ") + c.shown +
                                                        ", out of the range of a whole number; reading the default"});
        // The rest of the file stands and nothing is moved aside.
        EXPECT_EQ(store().getInt("coin"), 70);
        EXPECT_TRUE(fs::exists(path));
    }
    // A float has a range of its own.
    write(R"({"ratio": 1e300})");
    // 1e300 fits a double but not a float, so the range that counts is that of the type asked for.
    clearLog();
    store().open(path);
    EXPECT_FLOAT_EQ(store().getFloat("ratio", 0.5f), 0.5f);
    EXPECT_TRUE(logged("store: key 'ratio' holds 1e+300, out of the range of a float"));
    // The edges that still fit.
    write(R"({"top": 2147483647.9, "bottom": -2147483648.9, "text": "-2147483648", "low": -1e300})");
    store().open(path);
    // The fraction is dropped before the range is judged: 2147483647.9 becomes 2147483647 and
    // still fits, as does -2147483648.9 at the other end.
    EXPECT_EQ(store().getInt("top"), 2147483647);
    EXPECT_EQ(store().getInt("bottom"), -2147483648);
    EXPECT_EQ(store().getInt("text"), -2147483648);
    // Read as a double, a number this large is in range and needs no default.
    EXPECT_DOUBLE_EQ(store().getDouble("low"), -1e300);
}

TEST_F(StoreFile, AMissingFileIsAnEmptyStore) {
    // Neither the file nor its folder exists here, and opening must still give a usable store.
    store().open((dir / "sub" / "store.json").string());
    EXPECT_EQ(store().getInt("coin", 20), 20);
    store().setInt("coin", 1);
    EXPECT_TRUE(store().flush());  // creates the folder
    EXPECT_TRUE(fs::exists(dir / "sub" / "store.json"));
}

TEST(Files, SearchPathsAndReading) {
    auto dir = fs::temp_directory_path() / "zk-files-test";
    fs::remove_all(dir);
    fs::create_directories(dir / "a" / "map");
    fs::create_directories(dir / "b" / "map");
    std::ofstream(dir / "a" / "map" / "map1.tmx") << "first";
    std::ofstream(dir / "b" / "map" / "map1.tmx") << "second";
    std::ofstream(dir / "b" / "map" / "map2.tmx") << "only b";
    // A separate object, so these search paths do not change the shared instance that other tests
    // use.
    Files f;
    // The order decides: map1.tmx exists in both folders and the first one wins, while map2.tmx is
    // found only by going on to the second.
    f.setSearchPaths({(dir / "a").string(), (dir / "b").string()});
    EXPECT_EQ(f.readText("map/map1.tmx"), "first");
    EXPECT_EQ(f.readText("map/map2.tmx"), "only b");
    EXPECT_FALSE(f.exists("map/map3.tmx"));
    EXPECT_FALSE(f.readText("map/map3.tmx"));
    EXPECT_FALSE(f.exists("map"));  // folders are not files
    f.setWritablePath((dir / "data").string());
    // The path comes back with a slash at the end, so a file name can be appended directly.
    EXPECT_EQ(f.getWritablePath(), (dir / "data").string() + "/");
    fs::remove_all(dir);
}
