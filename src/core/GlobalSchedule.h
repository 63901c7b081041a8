#pragma once

// A play-time ticker: counts its ticks in the store key "Spin_Times". It is
// there for screens that want it; nothing in the game starts it yet.
class GlobalSchedule {
public:
    // Creates the ticker (or re-times the running one): a tick every `interval`
    // seconds after `delay`, for ever.
    static void start(float interval, float delay);
    // Stores the count and deletes the ticker.
    static void stop();
    static void pause();
    static void resume();
    // The count (0 when no ticker runs).
    static int getPlayTimes();
    // Stores 0 and reads it back.
    static void reset();
    // Reads the count from the store again.
    static void initData();
    static bool running();

private:
    GlobalSchedule();
    ~GlobalSchedule();
    void tick();

    int count_ = 0;
};
