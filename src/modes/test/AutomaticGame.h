#pragma once

// The automatic level test: the board controller that plays levels by itself
// and records statistics. This holds the run's settings, written by the test
// console and read by the test player.
class AutomaticGame {
public:
    // 0 off, 1 repeat one level, 2 run a range of levels.
    static int g_autoMode;
    // Runs left: plays of the level (mode 1) or passes over the range (mode 2).
    static int g_autoTestNums;
    // First and last level of the range (mode 2).
    static int g_autoStartLv;
    static int g_autoEndLv;
};
