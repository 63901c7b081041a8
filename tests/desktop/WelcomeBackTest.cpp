// The remove-ads offer as the player meets it, through the headless driver: a
// level, then returns from the background.
#include "EngineTest.h"
#include "ProgramRun.h"
#include "meta/LevelScene.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sstream>

namespace {

int runProgram(const std::vector<std::string>& args, const std::string& script, std::string& out, std::string& err) {
    test::ProgramRun run = test::runScript(test::testFolder("welcome-back"), script, args);
    out = run.out;
    err = run.err;
    return run.status;
}

struct Dump {
    std::vector<std::string> layers;
    std::vector<std::pair<std::string, bool>> nodes;  // name, takes touches
    int count(const std::string& layer) const { return int(std::count(layers.begin(), layers.end(), layer)); }
    bool shows(const std::string& node) const {
        for (auto& n : nodes)
            if (n.first == node) return n.second;
        return false;
    }
};

std::vector<Dump> dumps(const std::string& text) {
    std::vector<Dump> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("{\"event\":\"dump\"", 0) != 0) continue;
        rapidjson::Document d;
        d.Parse(l.c_str());
        Dump dump;
        for (auto& v : d["layers"].GetArray()) dump.layers.push_back(v.GetString());
        for (auto& n : d["nodes"].GetArray()) dump.nodes.emplace_back(n["name"].GetString(), n["touch"].GetBool());
        out.push_back(dump);
    }
    return out;
}

} // namespace

TEST(WelcomeBack, EverySecondReturnIntoALevelOffersToRemoveTheAdsOnce) {
    LevelScene::popLayer = true;
    std::string out, err;
    const char* script =
        "wait 1\n"
        "background\nreturn\nwait 0.5\ndump\n"  // first return: the settings panel's turn
        "tap Button_4\nwait 0.2\n"              // which the player closes to play on
        "background\nreturn\nwait 1\ndump\n"    // second: the offer
        "background\nreturn\nwait 0.5\ndump\n"  // third, while it is open: nothing more
        "tap Button_4\nwait 0.2\ndump\n";
    ASSERT_EQ(runProgram({"--level", "1", "--seed", "1"}, script, out, err), 0) << err;
    auto d = dumps(out);
    ASSERT_EQ(d.size(), 4u) << out;
    EXPECT_EQ(d[0].count("welcome_back"), 0);
    EXPECT_TRUE(d[0].shows("Button_4")) << "the settings panel's continue button";
    // The offer stands on the level scene under the name the return looks for.
    EXPECT_EQ(d[1].layers.front(), "welcome_back");
    EXPECT_EQ(d[1].count("welcome_back"), 1);
    EXPECT_TRUE(d[1].shows("Button_4"));
    EXPECT_NE(std::find(d[1].nodes.begin(), d[1].nodes.end(), std::make_pair(std::string("remove_ad"), false)),
              d[1].nodes.end())
        << "its layout";
    EXPECT_EQ(d[2].count("welcome_back"), 1);
    EXPECT_EQ(d[3].count("welcome_back"), 0);
    EXPECT_EQ(d[3].layers, (std::vector<std::string>{"GameKernel", "GameScene"}));
    EXPECT_FALSE(LevelScene::popLayer);
}
