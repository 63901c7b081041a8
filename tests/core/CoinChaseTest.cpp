#include "core/CoinChase.h"
#include <gtest/gtest.h>

namespace {

// The level scene's table: big gaps close in large steps, small ones at once.
const CoinChase kLevel{{{1000, 500}, {500, 100}, {100, 20}, {50, 10}}, 0, 0};
// A counter that also creeps: a gap of 5 or less closes by one a tick, a loss by five.
const CoinChase kCreeping{{{1000, 200}, {500, 100}, {100, 20}, {50, 5}, {5, 2}}, 1, 5};

struct Case {
    const CoinChase* chase;
    int shown, count, expected;
};

TEST(CoinChase, OneTickPerTable) {
    const Case cases[] = {
        {&kLevel, 0, 2000, 500},  {&kLevel, 0, 1000, 100}, {&kLevel, 0, 501, 100}, {&kLevel, 0, 101, 20},
        {&kLevel, 0, 100, 10},    {&kLevel, 0, 51, 10},    {&kLevel, 0, 50, 50},   {&kLevel, 30, 10, 10},
        {&kLevel, 7, 7, 7},       {&kCreeping, 0, 6, 2},   {&kCreeping, 0, 5, 1},  {&kCreeping, 4, 5, 5},
        {&kCreeping, 20, 10, 15}, {&kCreeping, 12, 10, 10}, {&kCreeping, 0, 51, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.chase->next(c.shown, c.count), c.expected) << c.shown << " -> " << c.count;
}

TEST(CoinChase, ReachesTheCountAndStays) {
    int shown = 0;
    int ticks = 0;
    while (shown != 1234 && ticks < 100) {
        shown = kCreeping.next(shown, 1234);
        ++ticks;
    }
    EXPECT_EQ(shown, 1234);
    EXPECT_EQ(kCreeping.next(shown, 1234), 1234);
}

} // namespace
