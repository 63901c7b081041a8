// The weighted random draw and the start fill, on bare grids.
#include "EngineTest.h"
#include "board/CellGrid.h"
#include "board/FillRules.h"
#include "board/MatchRules.h"
#include "engine/Random.h"
#include <map>

namespace {
// A type that was not drawn has no key, so the map's size is the number of distinct types. The
// level handed back is that of the last draw.
std::map<int, int> countTypes(const int table[10], int draws, int* level = nullptr) {
    std::map<int, int> seen;
    for (int i = 0; i < draws; ++i) {
        FillRules::Draw d = FillRules::drawRandom(table);
        ++seen[d.type];
        if (level) *level = d.level;
    }
    return seen;
}

bool anyMatch(CellGrid& g) {
    for (int c = 0; c < g.cols; ++c)
        for (int r = 0; r < g.rows; ++r)
            if (MatchRules::matchItem(g, c, r, false)) return true;
    return false;
}
} // namespace

class FillRulesTest : public test::EngineTest {};

TEST_F(FillRulesTest, TheDefaultWeightsGiveFiveColoursAlike) {
    auto seen = countTypes(FillRules::kDefaultWeights, 5000);
    // Checked before the loop, because seen[t] would add a key for a missing type and hide it from
    // the size.
    EXPECT_EQ(seen.size(), 5u);
    for (int t : {1, 3, 4, 5, 7}) {
        // 5000 draws over five types give 1000 on average with a standard deviation of about 28,
        // so a band of 150 either way leaves room for chance but not for unequal weights.
        EXPECT_GT(seen[t], 850) << t;
        EXPECT_LT(seen[t], 1150) << t;
    }
}

TEST_F(FillRulesTest, TheDrawFollowsTheCumulativeSumsOfRand) {
    // r = rand() mod total picks the smallest type whose running sum exceeds r.
    const int table[10] = {1, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    eng::Random::instance().seed(7);
    std::vector<int> expected;
    // The weights 1 and 2 sum to 3: a remainder of 0 gives type 1, and 1 or 2 gives type 3.
    // Seeding again with 7 replays the same numbers, which works as long as a draw takes exactly
    // one rand().
    for (int i = 0; i < 30; ++i) expected.push_back(eng::rand() % 3 < 1 ? 1 : 3);
    eng::Random::instance().seed(7);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(FillRules::drawRandom(table).type, expected[i]);
}

TEST_F(FillRulesTest, TheTenthEntryPacksTheLevelledBoxAndItsLevel) {
    // 250 splits into level 250 / 100 = 2 and weight 250 % 100 = 50. Index 9 stands for type 10,
    // and with no other weight it wins each draw.
    const int boxes[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 250};
    int level = 0;
    auto seen = countTypes(boxes, 50, &level);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[10], 50);
    EXPECT_EQ(level, 2);
    // below 100 the level is 1, and every draw carries it
    const int plain[10] = {5, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    int w[10], lv = 0;
    FillRules::readWeights(plain, w, lv);
    EXPECT_EQ(w[9], 7);
    EXPECT_EQ(lv, 1);
}

TEST_F(FillRulesTest, EntriesOutOfRangeWeighNothing) {
    // 1000 is too large and -5 too small, so both count as 0, and so does the tenth entry. The 4
    // at index 2 is the whole total, which makes type 3 the sole result.
    const int table[10] = {1000, -5, 4, 0, 0, 0, 0, 0, 0, 1000};
    auto seen = countTypes(table, 200);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[3], 200);
}

TEST_F(FillRulesTest, AllZeroWeightsFallBackToTheDefaultWeights) {
    const int zeros[10] = {};
    const int packedZero[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 300};  // weight 300 mod 100 = 0
    const int negative[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // In these three tables no entry contributes a weight. The total would be 0, and a remainder
    // by 0 is undefined in C++, so the draw needs the fallback.
    for (const int* table : {zeros, packedZero, negative}) {
        auto seen = countTypes(table, 2000);
        EXPECT_EQ(seen.size(), 5u);
        for (auto [type, n] : seen) EXPECT_TRUE(type == 1 || type == 3 || type == 4 || type == 5 || type == 7);
    }
}

TEST_F(FillRulesTest, TheStartFillNeverHoldsAMatchOverManySeeds) {
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        // A fixed seed per round lets a failure be replayed from the seed in its message.
        eng::Random::instance().seed(seed);
        CellGrid g(9, 11);
        EXPECT_EQ(FillRules::startFill(g), 0);
        ASSERT_FALSE(anyMatch(g)) << "seed " << seed << "\n" << g.toText();
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 11; ++r) ASSERT_NE(g.boxes[c][r], nullptr);
    }
}

TEST_F(FillRulesTest, TheStartFillKeepsTheLevelFilesCellsAndMarks) {
    // The text lists the top row first: the last line is row 0, so its 2 lands in boxes[0][0] and
    // the pair of 1s in row 2.
    CellGrid g = CellGrid::parse({
        "1 1 . . #",
        ". o . . .",
        "2 . . 3p .",
    });
    g.clearMarks[2][0] = 0;  // the level file's "0"
    g.clearMarks[2][1] = 0;
    FillRules::startFill(g);
    EXPECT_EQ(g.boxes[2][0], nullptr);
    EXPECT_EQ(g.boxes[2][1], nullptr);
    // A mark of 0 keeps the cell empty during the fill and is then set back to 1, so it acts on
    // the start fill alone.
    EXPECT_EQ(g.clearMarks[2][0], 1);
    EXPECT_EQ(g.clearMarks[2][1], 1);
    EXPECT_EQ(g.boxes[1][1], nullptr);  // the obstacle's cell
    EXPECT_EQ(g.boxes[4][2], nullptr);  // the hole
    EXPECT_EQ(g.boxes[0][2]->type, 1);
    EXPECT_EQ(g.boxes[1][2]->type, 1);
    EXPECT_EQ(g.boxes[0][0]->type, 2);
    EXPECT_EQ(g.boxes[3][0]->type, 3);
    // the new piece next to the pair never makes a line of three
    EXPECT_NE(g.boxes[2][2], nullptr);
    EXPECT_NE(g.boxes[2][2]->type, 1);
}

TEST_F(FillRulesTest, FewerThanThreeColoursEndWithTheLastDraw) {
    for (int colours : {1, 2}) {
        CellGrid g(9, 11);
        int table[10] = {};
        // With types 1 and 2, a cell next to a pair of 1s and above a pair of 2s has no draw that
        // avoids a line. The retries must therefore end, keep a matching piece and report it in
        // the count returned.
        for (int i = 0; i < colours; ++i) table[i] = 10;
        std::copy(table, table + 10, g.probType);
        int stuck = FillRules::startFill(g);  // returns: it does not hang
        EXPECT_GT(stuck, 0);
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 11; ++r) ASSERT_NE(g.boxes[c][r], nullptr);
    }
}
