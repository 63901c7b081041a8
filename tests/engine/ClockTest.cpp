/*
 * Checks that one seed governs the random draws and that the two clocks are apart: the wall clock
 * moves when told to, and engine time moves with the frames.
 */
#include "EngineTest.h"
#include "engine/Random.h"
#include "engine/WallClock.h"

using namespace eng;

TEST(RandomSource, OneSeedReproducesTheSameDraws) {
    auto& r = Random::instance();
    r.seed(77);
    std::vector<int> a;
    // Each sum mixes both ways of drawing, so the lists match just when one seed resets both.
    for (int i = 0; i < 20; ++i) a.push_back(eng::rand() % 8 + randomInt(0, 100));
    r.seed(77);
    std::vector<int> b;
    for (int i = 0; i < 20; ++i) b.push_back(eng::rand() % 8 + randomInt(0, 100));
    EXPECT_EQ(a, b);
    for (int i = 0; i < 1000; ++i) {
        int v = randomInt(3, 5);
        ASSERT_TRUE(v >= 3 && v <= 5);
        float u = random0To1();
        ASSERT_TRUE(u >= 0 && u < 1);
        ASSERT_GE(eng::rand(), 0);
    }
}

class Wall : public test::EngineTest {};

TEST_F(Wall, SetAndMoveNow) {
    auto& c = WallClock::instance();
    setWallClock(2024, 12, 31, 23, 59, 30);
    std::tm t = c.local();
    EXPECT_EQ(t.tm_year + 1900, 2024);
    EXPECT_EQ(t.tm_yday + 1, 366);  // leap year
    // 31 s after 23:59:30 is 00:00:01, which crosses the year's end.
    c.advance(31);
    t = c.local();
    EXPECT_EQ(t.tm_year + 1900, 2025);
    EXPECT_EQ(t.tm_yday, 0);
    EXPECT_EQ(t.tm_sec, 1);
    // It does not move by itself.
    time_t before = c.now();
    seconds(2);
    EXPECT_EQ(c.now(), before);
}

TEST_F(Wall, FrameIntervalAndEngineTime) {
    stage().setFrameInterval(1.0 / 30);
    double t0 = stage().now();
    for (int i = 0; i < 30; ++i) stage().frame();
    // 30 frames of 1/30 s make 1 s, with a tolerance for rounding in the sum.
    EXPECT_NEAR(stage().now() - t0, 1.0, 1e-9);
}
