// The map's daily reward, wheel and VIP gift walked through the headless
// driver as a player would: taps by name, dumps of what the screen shows and
// the store, on a map that is the first scene. The map's store leaves it
// nothing to open by itself, so each test adds its popup where the map adds it.
#include "MapPopupFixture.h"
#include "core/PropSystem.h"
#include "core/TimeRecorder.h"
#include "desktop/ScriptRunner.h"
#include "desktop/ScriptSteps.h"
#include "meta/DailyLayer.h"
#include "meta/SpinLayer.h"
#include "meta/VipLayer.h"
#include <rapidjson/document.h>
#include <sstream>

namespace {

// Turns a text script into JSON documents and judges the popups by them. SetUp fills the store
// before there is a map; each test then builds the map, adds one popup and leaves the playing to
// run(), which parses the text, runs it on the current scene and returns the printed lines in
// order. The static helpers read those documents. The map and the store are not the runner's own,
// so a test can call run() twice and go on from where the first call stopped.
class Driver : public test::MapPopupTest {
protected:
    void SetUp() override {
        MapPopupTest::SetUp();
        cacheSkeletons();
        quietMap();
        // The first test ends on the pre-level screen with curLevel at this value.
        eng::Store::instance().setInt("maxlevel", 7);
    }
    // Runs the script; the JSON lines it printed.
    std::vector<rapidjson::Document> run(const std::string& text) {
        std::string error;
        auto script = desktop::ScriptSteps::parse(text, error);
        // ASSERT cannot be used in a function that returns a value, so a script that does not
        // parse is recorded here and gives an empty list; the caller's check of the size then
        // stops the test.
        EXPECT_TRUE(script) << error;
        std::vector<rapidjson::Document> out;
        if (!script) return out;
        std::ostringstream lines;
        desktop::ScriptRunner runner(lines);
        EXPECT_EQ(runner.run(*script), 0) << runner.error();
        std::istringstream in(lines.str());
        for (std::string l; std::getline(in, l);) {
            out.emplace_back();
            // Parse() copies the strings into the document, so the result outlives the line it was
            // read from.
            out.back().Parse(l.c_str());
            EXPECT_FALSE(out.back().HasParseError()) << l;
        }
        return out;
    }
    static std::vector<std::string> layers(const rapidjson::Value& dump) {
        std::vector<std::string> out;
        for (auto& l : dump["layers"].GetArray()) out.push_back(l.GetString());
        return out;
    }
    static bool has(const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
    // Gives -1 both for a missing key and for a value that is not an integer, so an expected 0
    // also proves that the key was written. Booleans have to be read from the document directly.
    static int stored(const rapidjson::Value& store, const char* key) {
        const auto& values = store["values"];
        return values.HasMember(key) && values[key].IsInt() ? values[key].GetInt() : -1;
    }
};

TEST_F(Driver, ANewDayClaimsTheNextDayAndClosingOpensThePreLevelScreen) {
    store().setInt("Daily_Reward_Serial_Day", 2);
    TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");  // 10 March
    LevelScene* m = map();
    // The clock moves after the map has opened on a day already claimed, and before the daily
    // layer is created on the new one.
    auto out = run("clock \"2026-03-11 09:00:00\"\n");
    // As the map opens it as its automatic popup of the visit.
    LevelScene::popLayer = true;
    m->addChild(DailyLayer::create(), 500, 10001);

    // Only dump and store print, so these eleven steps give four documents. No tap comes before
    // the second dump: the award appears by itself, and the store has the new day before
    // claimButton is touched.
    out = run("wait 1\n"
              "dump\n"
              "wait 1.2\n"
              "dump\n"
              "store\n"
              "wait 1.5\n"
              "tap claimButton\n"
              "wait 3\n"
              "tap Button_2\n"
              "wait 1\n"
              "dump\n");
    ASSERT_EQ(out.size(), 4u);
    auto first = layers(out[0]);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "DailyLayer");
    EXPECT_EQ(layers(out[1]).front(), "RewardLayer");
    EXPECT_EQ(stored(out[2], "Daily_Reward_Serial_Day"), 3);
    // The code is the year times 1000 plus the day of the year: 11 March 2026 is day 31 + 28 + 11
    // = 70, hence 2026070.
    EXPECT_EQ(stored(out[2], "Daily_Reward_Last_Date"), 2026070);
    auto last = layers(out[3]);
    EXPECT_FALSE(has(last, "DailyLayer"));
    EXPECT_TRUE(has(last, "PlayLayer"));
    EXPECT_EQ(LevelScene::curLevel, 7);
}

TEST_F(Driver, TheWheelsTicketBuysASpin) {
    LevelScene* m = map();
    store().setBool("first-spin", false);
    m->addChild(SpinLayer::create(), 500, 10001);
    auto out = run("tap Button_1\n"
                   "store\n"
                   "wait 4\n"
                   "dump\n");
    ASSERT_EQ(out.size(), 2u);
    // The store is printed right after the tap, so the ticket is spent when the spin starts and
    // not when the award comes four seconds later.
    EXPECT_EQ(stored(out[0], "spin-ticket-num"), 0);
    EXPECT_FALSE(out[0]["values"]["first-spin"].GetBool());
    EXPECT_EQ(layers(out[1]).front(), "RewardLayer");
}

TEST_F(Driver, TheVipGiftGrantsOncePerNetworkDate) {
    LevelScene* m = map();
    // Read before the gift, so that the check below holds for whatever amount a new store starts
    // with.
    int coins = PropSystem::getInstance()->coin;
    auto* vip = VipLayer::create();
    vip->initData(TimeRecorder::getCurrentDateCode());
    m->addChild(vip, 500, 10003);
    auto out = run("wait 0.5\n"
                   "tap Button_1\n"
                   "dump\n"
                   "wait 1.5\n"
                   "tap claimButton\n"
                   "wait 3\n"
                   "store\n"
                   "dump\n");
    ASSERT_EQ(out.size(), 3u);
    auto during = layers(out[0]);
    EXPECT_EQ(during.front(), "RewardLayer");
    EXPECT_FALSE(has(during, "VipLayer"));
    EXPECT_EQ(stored(out[1], "coin"), coins + 45);
    EXPECT_EQ(stored(out[1], "spin-ticket-num"), 2);
    EXPECT_EQ(stored(out[1], "Vip_Reward_Last_Date"), 2026069);
    auto after = layers(out[2]);
    EXPECT_FALSE(has(after, "VipLayer"));
    EXPECT_FALSE(has(after, "RewardLayer"));
}

} // namespace
