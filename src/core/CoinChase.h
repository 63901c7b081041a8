#pragma once
#include <vector>

// How a coin counter on screen chases the player's coin count, one tick at a
// time. Each screen with a coin counter has its own table of steps.
struct CoinChase {
    // A gap above `over` moves the counter up by `add`; the first row that fits wins.
    struct Rise {
        int over;
        int add;
    };
    std::vector<Rise> rises;
    // What a gap that fits no row adds; 0 takes the count at once.
    int lastRise = 0;
    // What a tick takes off when the count is below the counter; 0 takes the count at once.
    int dropStep = 0;

    // The counter's value after one tick, from `shown` toward `count`.
    int next(int shown, int count) const;
};
