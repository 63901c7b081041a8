#pragma once
#include <ctime>

namespace eng {

// Local date and time as the game sees it. Follows the system clock unless a
// test or the headless runner sets "now"; then it moves only when told to.
class WallClock {
public:
    static WallClock& instance();

    time_t now() const;
    // Local broken-down time of now().
    std::tm local() const;

    void set(time_t t);
    // Sets now from a local date and time (month 1-12).
    void setLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    void advance(long seconds);
    void useSystem();
    bool isFixed() const { return fixed_; }

private:
    bool fixed_ = false;
    time_t value_ = 0;
};

} // namespace eng
