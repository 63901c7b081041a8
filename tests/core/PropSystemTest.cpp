// The player's stock and its file twin.
#include "EngineTest.h"
#include "core/DataManager.h"
#include "core/PropSystem.h"
#include "engine/Files.h"
#include "engine/Store.h"
#include <filesystem>
#include <fstream>

using eng::Store;
namespace fs = std::filesystem;

// Follows the player's counts through two forms of storage. PropSystem loads them from the
// key-value Store on first use, changes them in memory and writes them back in SaveData;
// DataManager holds the same counts and the top level in a JSON file of its own. Its init()
// prefers that file and turns to the Store keys when the file is absent or unreadable. Since
// PropSystem is a singleton that loads once, a test has to set its Store values before the first
// getInstance().
class Stock : public test::EngineTest {};

TEST_F(Stock, AFreshInstallHasTwentyCoinsLockedToolsAndNoBoosters) {
    auto* p = PropSystem::getInstance();
    EXPECT_EQ(p->coin, 20);
    // -1 marks a tool never had, as distinct from a count of 0. Boosters start at plain 0.
    EXPECT_EQ(p->tool1, -1);
    EXPECT_EQ(p->tool2, -1);
    EXPECT_EQ(p->tool3, -1);
    EXPECT_EQ(p->outTool1, 0);
    EXPECT_EQ(p->outTool2, 0);
    EXPECT_EQ(p->outTool3, 0);
    EXPECT_EQ(PropSystem::getInstance(), p);
}

TEST_F(Stock, TheFirstUseReadsTheStoredCounts) {
    auto& s = Store::instance();
    s.setInt("coin", 345);
    // Tool keys count from 0 and fields from 1, so tool_0 feeds tool1; booster keys and fields
    // share their number.
    s.setInt("tool_0", 1);
    s.setInt("tool_1", 2);
    s.setInt("tool_2", 0);
    s.setInt("out_tool_1", 4);
    s.setInt("out_tool_2", 5);
    s.setInt("out_tool_3", 6);
    auto* p = PropSystem::getInstance();
    EXPECT_EQ(p->coin, 345);
    EXPECT_EQ(p->tool1, 1);
    EXPECT_EQ(p->tool2, 2);
    EXPECT_EQ(p->tool3, 0);
    EXPECT_EQ(p->outTool1, 4);
    EXPECT_EQ(p->outTool2, 5);
    EXPECT_EQ(p->outTool3, 6);
}

TEST_F(Stock, AddingTreatsANeverHadCountAsZeroAndDoesNotSave) {
    auto* p = PropSystem::getInstance();
    struct Case {
        void (PropSystem::*add)(int);
        int PropSystem::*field;
        int before, n, after;
    } cases[] = {
        {&PropSystem::addTool2, &PropSystem::tool2, -1, 3, 3},
        {&PropSystem::addTool2, &PropSystem::tool2, 2, 3, 5},
        {&PropSystem::addTool1, &PropSystem::tool1, -1, 0, 0},
        {&PropSystem::addTool3, &PropSystem::tool3, 7, -2, 5},
        {&PropSystem::addOutTool1, &PropSystem::outTool1, 1, -1, 0},
        {&PropSystem::addOutTool2, &PropSystem::outTool2, 0, 4, 4},
        {&PropSystem::addOutTool3, &PropSystem::outTool3, -1, 2, 2},
    };
    // From -1, adding 3 gives 3 and not 2, and adding 0 gives 0, so even an empty add ends the
    // never-had state. A negative n takes away: 7 and -2 give 5.
    for (auto& c : cases) {
        p->*c.field = c.before;
        (p->*c.add)(c.n);
        EXPECT_EQ(p->*c.field, c.after) << c.before << " + " << c.n;
    }
    EXPECT_FALSE(Store::instance().has("tool_1"));
    EXPECT_FALSE(Store::instance().has("out_tool_1"));
}

TEST_F(Stock, SaveDataWritesAllSevenKeysToDisk) {
    std::string path = eng::Files::instance().getWritablePath() + "stock-store.json";
    fs::remove(path);
    Store::instance().open(path);
    auto* p = PropSystem::getInstance();
    p->coin = 99;
    p->addTool1(2);
    p->outTool3 = 1;
    p->SaveData();
    p->coin = 5;  // changed but not saved: lost when the app is killed
    // Opening the path again reloads from disk, so the checks see what SaveData wrote: 99, not the
    // later 5.
    Store::instance().open(path);
    auto& s = Store::instance();
    EXPECT_EQ(s.getInt("coin"), 99);
    EXPECT_EQ(s.getInt("tool_0"), 2);
    EXPECT_EQ(s.getInt("tool_1"), -1);
    EXPECT_EQ(s.getInt("tool_2"), -1);
    EXPECT_EQ(s.getInt("out_tool_1"), 0);
    EXPECT_EQ(s.getInt("out_tool_2"), 0);
    EXPECT_EQ(s.getInt("out_tool_3"), 1);
    // The Store is shared by the whole process, so it leaves the file before the file is deleted.
    Store::instance().openMemory();
    fs::remove(path);
}

class DataFile : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        path = DataManager::getInstance()->filePath();
        fs::remove(path);
    }
    void TearDown() override {
        fs::remove(path);
        EngineTest::TearDown();
    }
    std::string path;
};

TEST_F(DataFile, WithoutAFileItTakesTheStoreKeys) {
    auto& s = Store::instance();
    s.setInt("maxlevel", 12);
    s.setInt("coin", 70);
    s.setInt("tool_1", 3);
    s.setInt("out_tool_2", 2);
    auto* d = DataManager::getInstance();
    d->init();
    EXPECT_EQ(d->maxLevel, 12);
    EXPECT_EQ(d->coin, 70);
    EXPECT_EQ(d->tool1, -1);
    EXPECT_EQ(d->tool2, 3);
    EXPECT_EQ(d->outTool2, 2);
    EXPECT_EQ(d->outTool1, 0);
}

TEST_F(DataFile, SavesOneCompactObjectAndReadsItBack) {
    auto* d = DataManager::getInstance();
    d->init();
    d->maxLevel = 8;
    d->coin = 150;
    d->outTool1 = 1;
    d->tool3 = 4;
    // The text is compared whole, which pins key names and order as well as values. Files already
    // saved depend on names such as outprop1 and prop1.
    ASSERT_TRUE(d->saveData());
    const std::string text =
        "{\"level\":8,\"coin\":150,\"outprop1\":1,\"outprop2\":0,\"outprop3\":0,\"prop1\":-1,\"prop2\":-1,"
        "\"prop3\":4}";
    EXPECT_EQ(eng::Files::readFile(path).value_or(""), text);
    EXPECT_TRUE(logged("save date : " + text));
    // Overwrites the fields so that the values checked below can have come only from the file.
    d->maxLevel = 1;
    d->coin = 0;
    d->tool3 = 0;
    d->init();
    EXPECT_EQ(d->maxLevel, 8);
    EXPECT_EQ(d->coin, 150);
    EXPECT_EQ(d->outTool1, 1);
    EXPECT_EQ(d->tool3, 4);
}

TEST_F(DataFile, MissingKeysTakeDefaultsAndABrokenFileFallsBackToTheStore) {
    std::ofstream(path) << "{\"coin\":33}";
    auto* d = DataManager::getInstance();
    d->init();
    EXPECT_EQ(d->coin, 33);
    EXPECT_EQ(d->maxLevel, 1);
    EXPECT_EQ(d->outTool3, 0);
    EXPECT_EQ(d->tool2, -1);

    Store::instance().setInt("coin", 64);
    // The closing brace is missing, so parsing fails. The 1 that could be read from it is not
    // used; the Store's 64 is.
    std::ofstream(path, std::ios::trunc) << "{\"coin\": 1";
    d->init();
    EXPECT_EQ(d->coin, 64);
    EXPECT_TRUE(logged("unreadable"));
    // The brackets balance, so this text is refused for its depth alone. Clearing coin first
    // proves that this init() fetched 64 again.
    std::ofstream(path, std::ios::trunc) << "{\"coin\": 1, \"x\": " << std::string(300000, '[') + std::string(300000, ']') << "}";
    d->coin = 0;
    d->init();
    EXPECT_EQ(d->coin, 64);
    EXPECT_TRUE(logged("unreadable (nested deeper than"));
}

TEST_F(DataFile, StarDigitsByLevel) {
    auto* d = DataManager::getInstance();
    // The digit for a level sits at index level - 1: level 3 reads index 2, which is '2'. Levels 0
    // and 4 fall outside the string and give 0.
    d->stars = "302";
    EXPECT_EQ(d->getStarLv(1), 3);
    EXPECT_EQ(d->getStarLv(2), 0);
    EXPECT_EQ(d->getStarLv(3), 2);
    EXPECT_EQ(d->getStarLv(4), 0);
    EXPECT_EQ(d->getStarLv(0), 0);
}
