// The level configuration: level count, test-mode switch and hard levels.
#include "EngineTest.h"
#include "core/TargetUtils.h"
#include "engine/Files.h"
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Points the engine at a throwaway folder and checks what the level configuration reader makes of
// it. A test writes target.xml there through one of the writeConfig forms, or leaves it out, then
// calls initXml and looks at the static Max_Levels and debug and at the list behind getHard. When
// the file yields no usable count, the numbered maps under map/ are counted instead, so the tests
// of that path also depend on which map files exist.
class LevelConfig : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::path(eng::Files::instance().getWritablePath()) / "config-res";
        // A folder left by an interrupted run could hold an old target.xml or old maps, and both
        // would change the count.
        fs::remove_all(dir);
        fs::create_directories(dir / "map");
        eng::Files::instance().setSearchPaths({dir.string()});
    }
    void TearDown() override {
        fs::remove_all(dir);
        EngineTest::TearDown();
    }

public:
    void writeConfig(const std::string& inner) {
        std::ofstream(dir / "target.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                                          << inner << "\n</plist>\n";
    }
    // Wraps the three values as strings in dictionary 0, the entry that is read. Other shapes go
    // through the one-argument form.
    void writeConfig(const std::string& maxlevel, const std::string& debug, const std::string& hard) {
        writeConfig("<dict><key>0</key><dict><key>maxlevel</key><string>" + maxlevel +
                    "</string><key>debug</key><string>" + debug + "</string><key>hard</key><string>" + hard +
                    "</string></dict></dict>");
    }
    void addLevelFiles(int n) {
        for (int i = 1; i <= n; ++i) std::ofstream(dir / "map" / ("map" + std::to_string(i) + ".tmx")) << "<map/>";
    }
    TargetUtils* config() { return TargetUtils::getInstance(); }
    fs::path dir;
};

TEST_F(LevelConfig, ReadsTheCountTheSwitchAndTheHardLevels) {
    // These values are static, so the zeros hold only while no reading from an earlier test
    // carries over.
    EXPECT_EQ(TargetUtils::Max_Levels, 0);
    EXPECT_EQ(TargetUtils::debug, 0);
    for (int lv : {1, 12, 25}) EXPECT_EQ(config()->getHard(lv), 0);  // before reading

    writeConfig("120", "1", "12,25,40");
    config()->initXml();
    EXPECT_EQ(TargetUtils::Max_Levels, 120);
    EXPECT_EQ(TargetUtils::debug, 1);
    for (int lv : {12, 25, 40}) EXPECT_EQ(config()->getHard(lv), 1) << lv;
    // Neighbours of listed levels, level 0 and the last level: being within the count does not
    // make a level hard.
    for (int lv : {0, 13, 24, 41, 120}) EXPECT_EQ(config()->getHard(lv), 0) << lv;

    config()->initXml();  // twice: still one copy of the list
    EXPECT_EQ(config()->getHardList().size(), 3u);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(LevelConfig, HardListPieces) {
    // The trailing comma leaves an empty piece after "7". It must be dropped, not kept as an entry
    // or read as level 0.
    writeConfig("30", "0", "7,");
    config()->initXml();
    EXPECT_EQ(config()->getHardList(), std::vector<std::string>{"7"});
    EXPECT_EQ(config()->getHard(7), 1);
    EXPECT_EQ(config()->getHard(0), 0);

    // The second reading replaces the first, so level 7 is no longer hard.
    writeConfig("30", "0", "");
    config()->initXml();
    EXPECT_TRUE(config()->getHardList().empty());
    EXPECT_EQ(config()->getHard(7), 0);
    EXPECT_EQ(TargetUtils::debug, 0);
}

TEST_F(LevelConfig, IntegerValuesAreReadToo) {
    writeConfig("<dict><key>0</key><dict><key>maxlevel</key><integer>45</integer>"
                "<key>debug</key><integer>0</integer></dict></dict>");
    config()->initXml();
    EXPECT_EQ(TargetUtils::Max_Levels, 45);
    EXPECT_TRUE(config()->getHardList().empty());  // no "hard" key
}

TEST_F(LevelConfig, WithoutAUsableFileTheLevelFilesAreCounted) {
    struct Case { const char* what; std::function<void(LevelConfig*)> write; } cases[] = {
        {"missing", [](LevelConfig*) {}},
        {"not XML", [](LevelConfig* t) { std::ofstream(t->dir / "target.xml") << "<plist><dict><key>0"; }},
        {"no dictionary 0", [](LevelConfig* t) { t->writeConfig("<dict><key>1</key><dict/></dict>"); }},
        {"no level count", [](LevelConfig* t) { t->writeConfig("", "1", "3"); }},
        {"zero levels", [](LevelConfig* t) { t->writeConfig("0", "0", ""); }},
    };
    addLevelFiles(3);
    // With map4 absent, counting from map1 stops at 3 and never reaches map5.
    std::ofstream(dir / "map" / "map5.tmx") << "<map/>";  // a gap ends the count
    for (auto& c : cases) {
        fs::remove(dir / "target.xml");
        c.write(this);
        // Without this, the message logged for the previous case would satisfy the check for this
        // one.
        clearLog();
        config()->initXml();
        EXPECT_EQ(TargetUtils::Max_Levels, 3) << c.what;
        EXPECT_TRUE(logged("target.xml: no usable level count")) << c.what;
    }
    // The switch and the list of a file that has them are still taken.
    EXPECT_EQ(TargetUtils::debug, 0);
    writeConfig("", "1", "3");
    config()->initXml();
    EXPECT_EQ(TargetUtils::debug, 1);
    EXPECT_EQ(config()->getHard(3), 1);
}

TEST_F(LevelConfig, NoLevelFilesAtAllStillGivesOneLevel) {
    // There is neither target.xml nor a map here, so the count of files would be 0; the result is
    // held at 1.
    config()->initXml();
    EXPECT_EQ(TargetUtils::Max_Levels, 1);
}

TEST_F(LevelConfig, TheShippedConfigurationCountsTheShippedLevels) {
    eng::Files::instance().setSearchPaths({ZK_TEST_RES});
    config()->initXml();
    int files = 0;
    while (eng::Files::instance().exists("map/map" + std::to_string(files + 1) + ".tmx")) ++files;
    EXPECT_EQ(TargetUtils::Max_Levels, files);
    EXPECT_EQ(TargetUtils::debug, 0);
    // An empty log shows that the count came from the shipped file and not from the fallback,
    // which logs a line.
    EXPECT_TRUE(logLines().empty());
}
