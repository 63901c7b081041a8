#pragma once

// The player's lives: at most maxLife, one back every recoverTime seconds while
// fewer, and periods of unlimited lives. It ticks once a second on the engine's
// scheduler while the app runs, and catches up from a copy of the local clock
// in the store at start and on every return from the background. The count
// itself lives only in the store key "life"; screens that take a life do it
// through takeLife(), so the count never drops below 0.
class LifeSystem {
public:
    static constexpr int kRecoverSeconds = 1200;
    static constexpr int kDefaultMaxLife = 5;
    static constexpr int kDefaultTimeOver = 3600;

    // The lives clock; the first call builds it, catches up and starts the tick.
    static LifeSystem* getInstance();

    // "life" (default 5).
    int getLife() const;
    // "life" + n, kept within 0 and maxLife; n may be negative.
    void addLife(int n);
    // One life less, never below 0. False when there was none to take.
    bool takeLife();
    // Starts an unlimited period of s seconds, or lengthens the running one by s.
    void setTwoHour(int s);
    // Catches up on the time since the stored clock.
    void timeAndTime();
    // The one-second tick (the elapsed time is not used).
    void updata(float dt);

    int getMaxLife() const { return maxLife; }
    void setMaxLife(int n);
    void setTimeNow() { timeNow = 0; }
    // Catch-up, start of the tick and "life" written, as at construction.
    void initTime();
    // Stores the clock, "timenow" and "istimeone": the moment the next
    // catch-up counts from. The app does this when it goes to the background.
    void setEndTime();

    // Seconds until the next life (normal mode) and left of an unlimited period.
    int secondsToNextLife() const { return recoverTime - timeNow; }
    int secondsOfUnlimitedLeft() const { return timeOver - timeNow; }

    // true: lives are counted; false: an unlimited period runs.
    bool isTimeOne = true;
    // Seconds counted towards the next life, or into the unlimited period.
    int timeNow = 0;
    int recoverTime = kRecoverSeconds;
    // Length of the current unlimited period.
    int timeOver = kDefaultTimeOver;
    int maxLife = kDefaultMaxLife;

private:
    LifeSystem();
    void init();
    void startTick();
    void setLife(int n);
    // Adds the lives that `seconds` of counting give and keeps the rest in timeNow.
    void applyNormal(long long seconds);
    void storeClock();
};
