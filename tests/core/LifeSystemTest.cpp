// The lives clock on the engine's clock and the fixed wall clock: the tick, the
// catch-up over absences, midnights and long gaps, and the unlimited period.
#include "EngineTest.h"
#include "core/LifeSystem.h"
#include "engine/Store.h"
#include "engine/WallClock.h"

using eng::Store;

class Lives : public test::EngineTest {
protected:
    Store& store() { return Store::instance(); }
    // The clock of the last catch-up, as the store keeps it.
    void storeClock(int y, int mo, int d, int h, int mi, int s) {
        store().setInt("year", y);
        store().setInt("month", mo);
        store().setInt("day", d);
        store().setInt("hour", h);
        store().setInt("min", mi);
        store().setInt("second", s);
    }
    // Game time and the wall clock move together, a second at a time.
    void play(int secondsOfPlay) {
        for (int i = 0; i < secondsOfPlay; ++i) {
            frames(60);
            eng::WallClock::instance().advance(1);
        }
    }
    int life() { return store().getInt("life", -99); }
};

TEST_F(Lives, TheFirstRunWritesFullLivesAndTheClock) {
    setWallClock(2026, 5, 5, 10, 0, 0);
    LifeSystem* l = LifeSystem::getInstance();
    EXPECT_EQ(life(), 5);
    EXPECT_EQ(store().getInt("maxlife"), 5);
    EXPECT_FALSE(store().getBool("isFirstPlayGame", true));
    EXPECT_EQ(store().getInt("year"), 2026);
    EXPECT_EQ(store().getInt("day"), 5);
    EXPECT_EQ(store().getInt("hour"), 10);
    EXPECT_TRUE(l->isTimeOne);
    EXPECT_EQ(l->timeNow, 0);
    EXPECT_EQ(l->recoverTime, 1200);
    EXPECT_TRUE(logged("--------------2026-5-5-10-0-0"));
}

TEST_F(Lives, OneLifeComesBackEvery1200SecondsOfPlay) {
    store().setInt("life", 3);
    LifeSystem* l = LifeSystem::getInstance();
    play(1199);
    EXPECT_EQ(life(), 3);
    EXPECT_EQ(l->timeNow, 1199);
    EXPECT_EQ(l->secondsToNextLife(), 1);
    play(1);
    EXPECT_EQ(life(), 4);
    EXPECT_EQ(l->timeNow, 0);
    play(1200);
    EXPECT_EQ(life(), 5);
    // Full: the count stays at 0.
    play(30);
    EXPECT_EQ(life(), 5);
    EXPECT_EQ(l->timeNow, 0);
}

TEST_F(Lives, CatchUpOverAbsencesMidnightsAndLongGaps) {
    LifeSystem* l = LifeSystem::getInstance();
    struct Case {
        const char* what;
        int from[6], to[6];
        int lives, timeNow;
        int wantLives, wantTimeNow;
    } cases[] = {
        {"half an hour", {2026, 5, 5, 10, 0, 0}, {2026, 5, 5, 10, 30, 0}, 2, 0, 3, 600},
        {"the count so far adds", {2026, 5, 5, 10, 0, 0}, {2026, 5, 5, 10, 10, 0}, 2, 700, 3, 100},
        {"two days: full", {2026, 5, 5, 10, 0, 0}, {2026, 5, 7, 9, 0, 0}, 1, 0, 5, 0},
        {"three days fill by the rule", {2026, 5, 5, 10, 0, 0}, {2026, 5, 8, 10, 0, 0}, 1, 0, 5, 0},
        {"over midnight into February", {2026, 1, 31, 23, 0, 0}, {2026, 2, 1, 0, 10, 0}, 1, 0, 4, 600},
        {"end of a short February", {2025, 2, 28, 23, 0, 0}, {2025, 3, 1, 0, 0, 0}, 1, 0, 4, 0},
        {"28 February of a leap year is no month end", {2024, 2, 28, 23, 0, 0}, {2024, 3, 1, 0, 0, 0}, 1, 0, 5, 0},
        {"over the new year", {2024, 12, 31, 23, 40, 0}, {2025, 1, 1, 0, 0, 0}, 1, 0, 2, 0},
        {"a year later, same month", {2024, 6, 15, 10, 0, 0}, {2025, 6, 15, 10, 0, 0}, 1, 0, 5, 0},
        {"the clock set back", {2026, 5, 5, 10, 0, 0}, {2026, 5, 5, 9, 0, 0}, 1, 300, 5, 0},
        {"a day set back", {2026, 5, 5, 10, 0, 0}, {2026, 5, 4, 10, 0, 0}, 1, 300, 5, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        l->isTimeOne = true;
        l->timeNow = c.timeNow;
        store().setInt("life", c.lives);
        storeClock(c.from[0], c.from[1], c.from[2], c.from[3], c.from[4], c.from[5]);
        setWallClock(c.to[0], c.to[1], c.to[2], c.to[3], c.to[4], c.to[5]);
        l->timeAndTime();
        EXPECT_EQ(life(), c.wantLives);
        EXPECT_EQ(l->timeNow, c.wantTimeNow);
        EXPECT_TRUE(l->isTimeOne);
        // The catch-up stores the clock it counted to.
        EXPECT_EQ(store().getInt("year"), c.to[0]);
        EXPECT_EQ(store().getInt("min"), c.to[4]);
        EXPECT_EQ(store().getInt("timenow"), c.wantTimeNow);
    }
}

TEST_F(Lives, UnlimitedPeriods) {
    LifeSystem* l = LifeSystem::getInstance();
    store().setInt("life", 2);

    l->setTwoHour(1200);  // starts a period from 0
    EXPECT_FALSE(l->isTimeOne);
    EXPECT_EQ(l->timeOver, 1200);
    EXPECT_EQ(l->timeNow, 0);
    EXPECT_FALSE(store().getBool("istimeone", true));
    l->setTwoHour(3600);  // lengthens it
    EXPECT_EQ(l->timeOver, 4800);
    EXPECT_EQ(store().getInt("timeOver"), 4800);

    // Back after 1000 s with 3000 of 3600 s gone: the period ends, the 400 s
    // left over do not make a life.
    l->timeOver = 3600;
    l->timeNow = 3000;
    setWallClock(2026, 3, 10, 12, 0, 0);
    storeClock(2026, 3, 10, 12, 0, 0);
    setWallClock(2026, 3, 10, 12, 16, 40);
    l->timeAndTime();
    EXPECT_TRUE(l->isTimeOne);
    EXPECT_EQ(l->timeNow, 400);
    EXPECT_EQ(life(), 2);

    // Still inside a period: it goes on.
    l->setTwoHour(600);
    storeClock(2026, 3, 10, 12, 16, 40);
    setWallClock(2026, 3, 10, 12, 21, 40);
    l->timeAndTime();
    EXPECT_FALSE(l->isTimeOne);
    EXPECT_EQ(l->timeNow, 300);
    EXPECT_EQ(l->secondsOfUnlimitedLeft(), 300);

    // The tick ends it, and counting lives starts again.
    play(299);
    EXPECT_FALSE(l->isTimeOne);
    play(1);
    EXPECT_TRUE(l->isTimeOne);
    EXPECT_EQ(l->timeNow, 0);
    play(1200);
    EXPECT_EQ(life(), 3);
}

TEST_F(Lives, LivesAreTakenThroughTheClockAndNeverGoBelowZero) {
    LifeSystem* l = LifeSystem::getInstance();
    store().setInt("life", 1);
    EXPECT_TRUE(l->takeLife());
    EXPECT_EQ(life(), 0);
    EXPECT_FALSE(l->takeLife());
    EXPECT_EQ(life(), 0);
    l->addLife(-3);
    EXPECT_EQ(life(), 0);
    l->addLife(9);
    EXPECT_EQ(life(), 5);
    // A count broken below 0 comes back to 0 at the next take.
    store().setInt("life", -2);
    EXPECT_FALSE(l->takeLife());
    EXPECT_EQ(life(), 0);
}

TEST_F(Lives, ACatchUpCountsOnlyTheAbsence) {
    // 10 minutes of play, then 15 minutes away: 25 minutes in all, one life
    // and 300 s. Counting the 10 minutes of play twice would give 35 minutes.
    setWallClock(2026, 3, 10, 12, 0, 0);
    store().setInt("life", 3);
    LifeSystem* l = LifeSystem::getInstance();
    play(600);
    EXPECT_EQ(l->timeNow, 600);
    l->setEndTime();  // the app goes to the background
    eng::WallClock::instance().advance(900);
    l->timeAndTime();  // and comes back
    EXPECT_EQ(life(), 4);
    EXPECT_EQ(l->timeNow, 300);
}

TEST_F(Lives, ABrokenStoredCountStartsFromZero) {
    store().setInt("timenow", -5000);
    store().setInt("life", 2);
    LifeSystem* l = LifeSystem::getInstance();
    EXPECT_EQ(l->timeNow, 0);
    EXPECT_EQ(life(), 2);
    EXPECT_TRUE(logged("lives: the stored count"));
}
