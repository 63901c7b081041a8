// Date codes and seconds of the day on the fixed wall clock.
#include "EngineTest.h"
#include "core/TimeRecorder.h"
#include "engine/Store.h"

using eng::Store;

// Checks how calendar days and seconds of the day are stored and compared, with the wall clock set
// by hand. Most tests set the clock, store a date code or a time under a key, move the clock and
// ask TimeRecorder for the relation between the two moments. A date code is the year times 1000
// plus the day of the year, so plain subtraction of codes fails across New Year, and many cases
// sit on that boundary. The clock must be set before anything is recorded, because recording takes
// the current moment.
class Dates : public test::EngineTest {
protected:
    // Stores a moment as the daily features do, then moves the clock to `now`.
    void storeMoment(int y, int m, int d, int hh, int mm, int ss) {
        setWallClock(y, m, d, hh, mm, ss);
        // Both keys are written at the same clock setting, since elapsed() reads them as one
        // moment.
        TimeRecorder::recordCurrentDate("Spin_Reward_Last_Date");
        TimeRecorder::recordCurrentTime("Spin_Reward_Last_Time");
    }
    int elapsed() { return TimeRecorder::getDiscrepantSeconds("Spin_Reward_Last_Date", "Spin_Reward_Last_Time"); }
};

TEST_F(Dates, DateCodesCountDaysOfTheYearFromOne) {
    // For 1 March 2024 the day is 31 + 29 + 1 = 61, giving 2024061. 2100 is no leap year, so the
    // same date there is day 60.
    struct Case { int y, m, d, code; } cases[] = {
        {2024, 3, 1, 2024061}, {2023, 3, 1, 2023060}, {2024, 12, 31, 2024366},
        {2023, 12, 31, 2023365}, {2025, 1, 1, 2025001}, {2000, 3, 1, 2000061}, {2100, 3, 1, 2100060},
    };
    for (auto& c : cases) {
        // The last second of the day must still give that day's code.
        setWallClock(c.y, c.m, c.d, 23, 59, 59);
        TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");
        EXPECT_EQ(Store::instance().getInt("Daily_Reward_Last_Date"), c.code) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(TimeRecorder::getCurrentDateCode(), c.code);
    }
}

TEST_F(Dates, AKeyNeverWrittenIsNoDay) {
    EXPECT_FALSE(TimeRecorder::isSameDate("Daily_Video_Last_Date"));
    EXPECT_FALSE(TimeRecorder::isContinuousRecord("Daily_Video_Last_Date"));
    // A missing date compares as 1000000, and the result is the given code minus the stored one:
    // 2026069 - 1000000 = 1026069.
    EXPECT_EQ(TimeRecorder::compareDate("Daily_Video_Last_Date", 2026069), 2026069 - 1000000);
    EXPECT_EQ(TimeRecorder::getDiscrepantSeconds("Spin_Reward_Last_Date", "Spin_Reward_Last_Time"), 0);
}

TEST_F(Dates, TodayAndYesterday) {
    setWallClock(2026, 3, 10, 8, 0, 0);
    TimeRecorder::recordCurrentDate("Life_Video_Last_Date");
    EXPECT_TRUE(TimeRecorder::isSameDate("Life_Video_Last_Date"));
    EXPECT_FALSE(TimeRecorder::isContinuousRecord("Life_Video_Last_Date"));
    EXPECT_EQ(TimeRecorder::compareDate("Life_Video_Last_Date", TimeRecorder::getCurrentDateCode()), 0);
    // One second past midnight is enough: days are compared by calendar date, not by 24 hours
    // elapsed.
    setWallClock(2026, 3, 11, 0, 0, 1);
    EXPECT_FALSE(TimeRecorder::isSameDate("Life_Video_Last_Date"));
    EXPECT_TRUE(TimeRecorder::isContinuousRecord("Life_Video_Last_Date"));
    setWallClock(2026, 3, 12, 0, 0, 1);
    EXPECT_FALSE(TimeRecorder::isContinuousRecord("Life_Video_Last_Date"));
}

TEST_F(Dates, YesterdayAcrossNewYear) {
    // Taking 1 from today's code is not enough on 1 January: 2025001 - 1 = 2025000 names no day.
    // The last day of the previous year has to match, 365 or 366 by that year's length.
    struct Case { int stored; int y, m, d; bool yesterday; } cases[] = {
        {2023365, 2024, 1, 1, true},   // common year ends on day 365
        {2024365, 2025, 1, 1, false},  // a leap year has 366 days
        {2024366, 2025, 1, 1, true},
        {2024366, 2025, 1, 2, false},
        {2025000, 2025, 1, 1, false},  // never on 1 January within the year
        {2023365, 2025, 1, 1, false},
        {2024366, 2024, 12, 31, false},
    };
    for (auto& c : cases) {
        Store::instance().setInt("Casting_Last_Date", c.stored);
        setWallClock(c.y, c.m, c.d, 10);
        EXPECT_EQ(TimeRecorder::isContinuousRecord("Casting_Last_Date"), c.yesterday)
            << c.stored << " then " << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST_F(Dates, SecondsSinceAStoredMoment) {
    // The first six numbers are the stored moment, the next six the current one. In the first case
    // the day adds 86400 and the hours take off 82800 - 3600 = 79200, leaving 7200. A clock set
    // back gives 0, never a negative number.
    struct Case {
        int y0, m0, d0, h0, mi0, s0;
        int y1, m1, d1, h1, mi1, s1;
        int seconds;
        const char* what;
    } cases[] = {
        {2026, 4, 10, 23, 0, 0, 2026, 4, 11, 1, 0, 0, 7200, "next day, earlier hour"},
        {2026, 4, 10, 9, 0, 0, 2026, 4, 10, 10, 0, 30, 3630, "same day"},
        {2026, 4, 10, 10, 0, 0, 2026, 4, 10, 9, 0, 0, 0, "clock set back within the day"},
        {2026, 4, 11, 10, 0, 0, 2026, 4, 10, 10, 0, 0, 0, "clock set back a day"},
        {2024, 2, 28, 12, 0, 0, 2024, 3, 1, 12, 0, 0, 2 * 86400, "over 29 February"},
        {2024, 12, 31, 23, 0, 0, 2025, 1, 1, 1, 0, 0, 7200, "over New Year"},
        {2025, 12, 31, 12, 0, 0, 2026, 1, 2, 12, 0, 0, 2 * 86400, "two days over New Year"},
        {2023, 12, 31, 0, 0, 0, 2025, 1, 1, 0, 0, 0, 367 * 86400, "over a leap year"},
        {2025, 4, 10, 12, 0, 0, 2026, 4, 10, 12, 0, 0, 365 * 86400, "same day a year later"},
    };
    for (auto& c : cases) {
        storeMoment(c.y0, c.m0, c.d0, c.h0, c.mi0, c.s0);
        setWallClock(c.y1, c.m1, c.d1, c.h1, c.mi1, c.s1);
        EXPECT_EQ(elapsed(), c.seconds) << c.what;
    }
}

TEST_F(Dates, SecondsKeepTheStoredFormats) {
    storeMoment(2024, 12, 31, 23, 30, 15);
    EXPECT_EQ(Store::instance().getInt("Spin_Reward_Last_Date"), 2024366);
    EXPECT_EQ(Store::instance().getInt("Spin_Reward_Last_Time"), 23 * 3600 + 30 * 60 + 15);
    // A date code without its seconds counts from midnight.
    Store::instance().remove("Spin_Reward_Last_Time");
    // With the time key gone the stored moment is midnight on 31 December, so one whole day is
    // added to the 600 seconds of today.
    setWallClock(2025, 1, 1, 0, 10, 0);
    EXPECT_EQ(elapsed(), 86400 + 600);
}

TEST_F(Dates, CalendarFields) {
    setWallClock(2024, 2, 29, 13, 45, 7);  // a Thursday
    EXPECT_EQ(TimeRecorder::getCurTime(), 13 * 3600 + 45 * 60 + 7);
    // The index is the kind passed in: 1 to 8 are year, month, day of year, day of month, weekday,
    // hour, minute and second. Kinds 0 and 9 lie outside them and give 0.
    int expected[] = {0, 2024, 2, 60, 29, 4, 13, 45, 7, 0};
    for (int kind = 0; kind <= 9; ++kind) EXPECT_EQ(TimeRecorder::getCurrentTime(kind), expected[kind]) << kind;
    EXPECT_EQ(TimeRecorder::getCurrentYear(), 2024);
    EXPECT_EQ(TimeRecorder::getCurrentMonth(), 2);
    EXPECT_EQ(TimeRecorder::getCurrentDayOfYear(), 60);
    EXPECT_EQ(TimeRecorder::getCurrentDayOfMonth(), 29);
    EXPECT_EQ(TimeRecorder::getCurrentDayOfWeek(), 4);
    EXPECT_EQ(TimeRecorder::getCurrentHour(), 13);
    EXPECT_EQ(TimeRecorder::getCurrentMinute(), 45);
    EXPECT_EQ(TimeRecorder::getCurrentSecond(), 7);
    setWallClock(2026, 1, 1, 0, 0, 0);
    EXPECT_EQ(TimeRecorder::getCurTime(), 0);
    setWallClock(2026, 1, 1, 23, 59, 59);
    EXPECT_EQ(TimeRecorder::getCurTime(), 86399);
}

TEST_F(Dates, LeapYears) {
    // Years divisible by 100 are common years unless 400 divides them too, hence 1900 and 2100
    // against 2000 and 2400.
    struct Case { int year; bool leap; } cases[] = {
        {2000, true}, {1900, false}, {2024, true}, {2023, false}, {2100, false}, {2400, true},
    };
    for (auto& c : cases) EXPECT_EQ(TimeRecorder::isLeapYear(c.year), c.leap) << c.year;
}

TEST_F(Dates, DaysSinceAStoredCode) {
    setWallClock(2025, 1, 2);
    // The first call finds no code, stores today's and returns 0, so asking also writes to the
    // store.
    EXPECT_EQ(TimeRecorder::getLastDate("new-login-time"), 0);
    EXPECT_EQ(Store::instance().getInt("new-login-time"), 2025002);  // stored on first use
    // From day 360 of 2024 to day 2 of 2025 is 366 + 2 - 360 = 8 days. A code two years back is
    // not counted and gives -1.
    struct Case { int stored, days; } cases[] = {
        {2025001, 1}, {2024360, 366 + 2 - 360}, {2023360, -1}, {2025002, 0},
    };
    for (auto& c : cases) {
        Store::instance().setInt("new-login-time", c.stored);
        EXPECT_EQ(TimeRecorder::getLastDate("new-login-time"), c.days) << c.stored;
    }
    // Here the stored year has 365 days although the current one has 366: the length that counts
    // is that of the stored year, giving 365 + 3 - 364 = 4.
    setWallClock(2024, 1, 3);
    Store::instance().setInt("new-login-time", 2023364);
    EXPECT_EQ(TimeRecorder::getLastDate("new-login-time"), 365 + 3 - 364);
}
