/*
 * Turns the local wall clock into date codes and seconds of the day, saves them in the store under
 * the caller's keys and compares saved values with now. A date and a time of day take separate
 * keys, and getDiscrepantSeconds() needs both. The defaults for a missing date all carry day 0,
 * which no real date code has.
 */
#include "core/TimeRecorder.h"
#include "engine/Store.h"
#include "engine/WallClock.h"
#include <climits>
#include <ctime>

namespace {

std::tm now() { return eng::WallClock::instance().local(); }

int daysInYear(int year) { return TimeRecorder::isLeapYear(year) ? 366 : 365; }

// Rounds down where C++ division rounds toward zero: floorDiv(-1, 4) is -1, not 0.
long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from a fixed origin to day `day` (1-based) of `year`, on the Gregorian calendar.
long long dayNumber(long long year, long long day) {
    // Leap days are counted for the full years before this one; `day` already includes this year's
    // own.
    long long y = year - 1;
    return 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) + day;
}

} // namespace

int TimeRecorder::getCurrentDateCode() {
    std::tm t = now();
    // tm_year counts from 1900 and tm_yday from 0, so 1 February 2024 gives 2024 * 1000 + 31 + 1 =
    // 2024032.
    return (t.tm_year + 1900) * 1000 + t.tm_yday + 1;
}

void TimeRecorder::recordCurrentDate(const std::string& key) {
    eng::Store::instance().setInt(key, getCurrentDateCode());
}

void TimeRecorder::recordCurrentTime(const std::string& key) {
    eng::Store::instance().setInt(key, getCurTime());
}

bool TimeRecorder::isSameDate(const std::string& key) {
    return eng::Store::instance().getInt(key, 1000000) == getCurrentDateCode();
}

bool TimeRecorder::isContinuousRecord(const std::string& key) {
    int code = eng::Store::instance().getInt(key, 1000000);
    int year = code / 1000, day = code % 1000;
    int curYear = getCurrentYear(), curDay = getCurrentDayOfYear();
    if (year == curYear) return curDay > 1 && day == curDay - 1;
    // With 2024366 stored, 1 January 2025 continues the record, as 2024 has 366 days.
    if (year == curYear - 1) return curDay == 1 && day == daysInYear(year);
    return false;
}

int TimeRecorder::compareDate(const std::string& key, int n) {
    // This is a difference of codes, not of days: 2025001 against a stored 2024366 gives 635.
    return n - eng::Store::instance().getInt(key, 1000000);
}

int TimeRecorder::getCurTime() {
    std::tm t = now();
    return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

int TimeRecorder::getDiscrepantSeconds(const std::string& dateKey, const std::string& timeKey) {
    auto& store = eng::Store::instance();
    int stored = store.getInt(dateKey, 10000000);
    int storedTime = store.getInt(timeKey, 0);
    int today = getCurrentDateCode();
    if (today < stored) return 0;  // nothing stored, or the clock was set back
    // Negative when the time of day is earlier than the stored one: from 23:59:50 to 00:00:10 the
    // next day it is 10 - 86390 = -86380, and the one day added below makes it 20.
    int d = getCurTime() - storedTime;
    if (today == stored) return d < 0 ? 0 : d;
    // Count real calendar days, so a change of year does not jump by a thousand days.
    long long days = dayNumber(today / 1000, today % 1000) - dayNumber(stored / 1000, stored % 1000);
    long long seconds = days * 86400 + d;
    if (seconds < 0) return 0;
    return seconds > INT_MAX ? INT_MAX : int(seconds);
}

int TimeRecorder::getCurrentTime(int kind) {
    std::tm t = now();
    switch (kind) {
    case 1: return t.tm_year + 1900;
    case 2: return t.tm_mon + 1;
    case 3: return t.tm_yday + 1;
    case 4: return t.tm_mday;
    // Counts from 0 for Sunday to 6 for Saturday.
    case 5: return t.tm_wday;
    case 6: return t.tm_hour;
    case 7: return t.tm_min;
    case 8: return t.tm_sec;
    default: return 0;
    }
}

int TimeRecorder::getCurrentYear() { return getCurrentTime(1); }
int TimeRecorder::getCurrentMonth() { return getCurrentTime(2); }
int TimeRecorder::getCurrentDayOfYear() { return getCurrentTime(3); }
int TimeRecorder::getCurrentDayOfMonth() { return getCurrentTime(4); }
int TimeRecorder::getCurrentDayOfWeek() { return getCurrentTime(5); }
int TimeRecorder::getCurrentHour() { return getCurrentTime(6); }
int TimeRecorder::getCurrentMinute() { return getCurrentTime(7); }
int TimeRecorder::getCurrentSecond() { return getCurrentTime(8); }

bool TimeRecorder::isLeapYear(int year) {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int TimeRecorder::getLastDate(const std::string& key) {
    auto& store = eng::Store::instance();
    int today = getCurrentDateCode();
    int stored = store.getInt(key, 0);
    if (stored == 0) {
        store.setInt(key, today);
        stored = today;
    }
    int year = stored / 1000, curYear = today / 1000;
    if (year == curYear) return today - stored;
    // The rest of the stored year plus the days of this one: from 2024360 to 2025005 it is 366 + 5
    // - 360 = 11.
    if (year == curYear - 1) return daysInYear(year) + today % 1000 - stored % 1000;
    return -1;
}
