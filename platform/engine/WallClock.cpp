/*
 * Serves date and time from one shared clock that follows the system until a set value freezes it.
 */
#include "WallClock.h"

namespace eng {

WallClock& WallClock::instance() {
    static WallClock c;
    return c;
}

time_t WallClock::now() const { return fixed_ ? value_ : std::time(nullptr); }

std::tm WallClock::local() const {
    time_t t = now();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void WallClock::set(time_t t) {
    fixed_ = true;
    value_ = t;
}

void WallClock::setLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime work out whether daylight saving applies on that date.
    t.tm_isdst = -1;
    set(std::mktime(&t));
}

void WallClock::advance(long seconds) {
    // Freezes at the present first, so the seconds are not added to a stale value_.
    if (!fixed_) set(std::time(nullptr));
    value_ += seconds;
}

void WallClock::useSystem() { fixed_ = false; }

} // namespace eng
