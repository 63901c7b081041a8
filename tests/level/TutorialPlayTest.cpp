// The game's own tutorial levels (res/map) played headless as a player plays
// them, over a few seeds: each level shows its steps in the order of the
// tutorial table, every hand step's pair is a valid move, every tap and tool
// step closes as it asks, and the level's key is written.
#include "TutorialFixture.h"
#include "engine/Random.h"
#include "engine/Store.h"

using test::TutorialTest;
using Kind = TutorialTest::Kind;

namespace {

struct Expected {
    int level;
    // The steps in order: the mask index each leaves in gradeStep, and its overlay.
    std::vector<std::pair<int, Kind>> steps;
};

const std::vector<Expected> kLevels = {
    {1, {{1, Kind::Picture}}},
    {2, {{1, Kind::Picture}}},
    {3, {{1, Kind::Picture}}},
    {4, {{1, Kind::Picture}}},
    {5, {{1, Kind::Picture}}},
    {8, {{2, Kind::Picture}}},
    {10, {{1, Kind::Picture}}},
    {12, {{1, Kind::Bubble}, {2, Kind::Hand}}},
    {15, {{1, Kind::Bubble}, {2, Kind::Hand}}},
    {19, {{1, Kind::ToolSpot}, {2, Kind::Hand}}},
    {24, {{1, Kind::ToolSpot}, {2, Kind::Hand}}},
    {25, {{1, Kind::Bubble}, {2, Kind::Hand}}},
    {30, {{1, Kind::Bubble}}},
    {36, {{1, Kind::ToolSpot}, {2, Kind::Hand}}},
    {46, {{1, Kind::Bubble}, {2, Kind::Hand}}},
    {47, {{1, Kind::GoalSpot}, {2, Kind::Hand}}},
    {53, {{1, Kind::Hand}, {2, Kind::Hand}, {3, Kind::GoalSpot}}},
    {76, {{1, Kind::Bubble}, {2, Kind::Hand}, {3, Kind::Bubble}}},
    {121, {{1, Kind::Bubble}, {2, Kind::Hand}, {3, Kind::Hand}, {4, Kind::Hand}}},
    {136, {{1, Kind::Bubble}}},
    {160, {{1, Kind::Bubble}, {2, Kind::Hand}, {3, Kind::Hand}, {4, Kind::Hand}}},
    {215, {{1, Kind::Bubble}}},
    {262, {{1, Kind::Bubble}}},
    {301, {{1, Kind::Bubble}, {2, Kind::Hand}, {3, Kind::Hand}, {4, Kind::Hand}}},
};

class ShippedTutorials : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        useLevels(ZK_TEST_RES);  // the game's own levels
    }
};

TEST_F(ShippedTutorials, EveryTutorialLevelPlaysItsStepsToItsKeyOnEverySeed) {
    for (const Expected& e : kLevels) {
        for (int seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE("level " + std::to_string(e.level) + " seed " + std::to_string(seed));
            auto& store = eng::Store::instance();
            store.setBool("grade_" + std::to_string(e.level), false);
            for (int t = 0; t < 3; ++t) store.setBool("grade_tool_" + std::to_string(t), false);
            eng::Random::instance().seed(seed);
            clearLog();
            GameKernel* k = open(e.level);
            ASSERT_NE(k, nullptr);
            auto seen = playTutorial(k);
            std::vector<std::pair<int, Kind>> steps;
            for (auto& s : seen) steps.emplace_back(s.step, s.kind);
            EXPECT_EQ(steps, e.steps);
            EXPECT_TRUE(store.getBool("grade_" + std::to_string(e.level), false));
            EXPECT_FALSE(logged("tutorial:")) << "a step of the level could not be shown";
            layer->removeFromParent();
            layer = nullptr;
            frames(2);
        }
    }
}

} // namespace
