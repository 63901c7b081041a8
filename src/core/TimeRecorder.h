#pragma once
#include <string>

// Calendar helpers over the local wall clock. A date code is year * 1000 + day
// of the year (1 to 366); seconds of the day are hour * 3600 + minute * 60 + second.
// Daily features keep such values in the store under their own keys.
class TimeRecorder {
public:
    // Stores today's date code under the key.
    static void recordCurrentDate(const std::string& key);
    // Stores the current seconds of the day under the key.
    static void recordCurrentTime(const std::string& key);
    // The stored code is today's.
    static bool isSameDate(const std::string& key);
    // The stored code is yesterday's (31 December counts before 1 January).
    static bool isContinuousRecord(const std::string& key);
    // n minus the stored code.
    static int compareDate(const std::string& key, int n);
    // Seconds of the day now.
    static int getCurTime();
    // Seconds since the moment stored as a date code and seconds of the day;
    // 0 when nothing is stored or the moment lies ahead.
    static int getDiscrepantSeconds(const std::string& dateKey, const std::string& timeKey);
    // 1 year, 2 month, 3 day of the year, 4 day of the month, 5 day of the week,
    // 6 hour, 7 minute, 8 second; 0 for any other kind.
    static int getCurrentTime(int kind);
    static int getCurrentYear();
    static int getCurrentMonth();
    static int getCurrentDayOfMonth();
    static int getCurrentDayOfWeek();
    static int getCurrentDayOfYear();
    static int getCurrentHour();
    static int getCurrentMinute();
    static int getCurrentSecond();
    static bool isLeapYear(int year);
    // Days since the stored code (storing today first when there is none);
    // -1 when it is older than last year.
    static int getLastDate(const std::string& key);

    // Today's date code.
    static int getCurrentDateCode();
};
