/*
 * Counts seconds towards the next life or through an unlimited period, with timeNow as the one
 * counter and isTimeOne choosing its meaning. While the app runs, updata() advances it by one per
 * tick; timeAndTime() adds the wall-clock time that passed since storeClock() last ran.
 * storeClock() saves the clock and timeNow together, and setEndTime() must do so when ticking
 * stops, or seconds already ticked would be counted again.
 */
#include "core/LifeSystem.h"
#include "core/TimeRecorder.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/WallClock.h"
#include <algorithm>
#include <ctime>

namespace {

const char* const kTick = "updata";

eng::Store& store() { return eng::Store::instance(); }

struct Clock {
    int year, month, day, hour, minute, second;
};

Clock nowClock() {
    std::tm t = eng::WallClock::instance().local();
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

// The day gap between the stored date and today: 0 or 1 for a plain gap, 2 or
// more for a gap long enough to fill the lives, -1 when the stored date is of
// another year in the same month (always a reset).
int dayGap(const Clock& now, const Clock& saved) {
    if (now.year == saved.year) {
        if (now.month == saved.month) return now.day - saved.day;
        auto lastDayThen = [&]() -> int {
            switch (saved.month) {
            case 1: case 3: case 5: case 7: case 8: case 10: return 31;
            case 4: case 6: case 9: case 11: return 30;
            // February's last day is taken in the current year.
            case 2: return TimeRecorder::isLeapYear(now.year) ? 29 : 28;
            default: return 0;
            }
        }();
        if (lastDayThen == 0) return 0;
        // A change of month counts as one day only from the last day of the saved month to a 1st:
        // 30 April to 1 May gives 1, 29 April to 1 May gives 2.
        return saved.day == lastDayThen && now.day == 1 ? 1 : 2;
    }
    if (now.month == saved.month) return -1;
    bool newYearsDay = saved.day == 31 && saved.month == 12 && now.year - saved.year == 1 && now.month == 1 &&
                       now.day == 1;
    return newYearsDay ? 1 : 2;
}

} // namespace

LifeSystem* LifeSystem::getInstance() {
    static LifeSystem* instance = [] {
        auto* l = new LifeSystem();
        l->init();
        return l;
    }();
    // A stage that was reset (a new run in the same process) has forgotten the tick.
    if (!eng::Stage::instance().getScheduler().isScheduled(instance, kTick)) instance->startTick();
    return instance;
}

LifeSystem::LifeSystem() {
    auto& s = store();
    isTimeOne = s.getBool("istimeone", true);
    timeNow = s.getInt("timenow", 0);
    if (timeNow < 0) {
        eng::log("lives: the stored count of %d seconds is not possible; counting from 0", timeNow);
        timeNow = 0;
    }
    recoverTime = kRecoverSeconds;
    timeOver = s.getInt("timeOver", kDefaultTimeOver);
    maxLife = s.getInt("maxlife", kDefaultMaxLife);
    if (s.getBool("isFirstPlayGame", true)) {
        s.setInt("maxlife", kDefaultMaxLife);
        maxLife = kDefaultMaxLife;
        s.setBool("isFirstPlayGame", false);
    }
}

void LifeSystem::init() {
    // The catch-up comes first, so that ticking starts from an up-to-date timeNow and mode.
    timeAndTime();
    startTick();
    // So that the key exists from the first run on.
    store().setInt("life", store().getInt("life", store().getInt("maxlife", kDefaultMaxLife)));
}

void LifeSystem::initTime() { init(); }

void LifeSystem::startTick() {
    eng::Stage::instance().getScheduler().schedule(this, kTick, [this](float dt) { updata(dt); }, 1.0f);
}

int LifeSystem::getLife() const { return store().getInt("life", kDefaultMaxLife); }

// The inner max keeps the upper bound at 0 or more, since std::clamp is undefined when its bounds
// are reversed.
void LifeSystem::setLife(int n) { store().setInt("life", std::clamp(n, 0, std::max(maxLife, 0))); }

void LifeSystem::addLife(int n) { setLife(getLife() + n); }

bool LifeSystem::takeLife() {
    int lives = getLife();
    if (lives <= 0) {
        // Keep a broken negative count from staying below 0.
        if (lives < 0) setLife(0);
        return false;
    }
    setLife(lives - 1);
    return true;
}

void LifeSystem::setMaxLife(int n) {
    maxLife = n;
    store().setInt("maxlife", n);
}

void LifeSystem::setTwoHour(int s) {
    if (isTimeOne) {
        timeOver = s;
        store().setInt("timeOver", timeOver);
        store().setBool("istimeone", false);
        isTimeOne = false;
        timeNow = 0;
    } else {
        // timeNow stays as it is, so the time left grows by exactly s: 600 seconds into 3600,
        // adding 1800 leaves 5400 - 600 = 4800.
        timeOver += s;
        store().setInt("timeOver", timeOver);
    }
}

void LifeSystem::updata(float) {
    if (isTimeOne) {
        if (getLife() >= maxLife) {
            // With full lives no time is saved up; the wait starts from 0 once a life is spent.
            timeNow = 0;
            return;
        }
        if (++timeNow >= recoverTime) {
            timeNow = 0;
            addLife(1);
        }
        return;
    }
    if (++timeNow >= timeOver) {
        // The mode reaches the store at the next catch-up.
        isTimeOne = true;
        timeNow = 0;
    }
}

void LifeSystem::applyNormal(long long seconds) {
    // With 1200 seconds a life, 2500 seconds give 2 lives and leave 100 in timeNow. The sum is
    // clamped as long long before it is narrowed to int.
    long long lives = seconds / recoverTime;
    long long lifeNow = std::clamp<long long>(getLife() + lives, 0, std::max(maxLife, 0));
    setLife(int(lifeNow));
    timeNow = int(seconds % recoverTime);
}

void LifeSystem::timeAndTime() {
    auto& s = store();
    Clock now = nowClock();
    // A missing key falls back to the current value, so a first run sees a gap of 0 days and 0
    // seconds elapsed.
    Clock saved{s.getInt("year", now.year),  s.getInt("month", now.month), s.getInt("day", now.day),
                s.getInt("hour", now.hour),  s.getInt("min", now.minute),  s.getInt("second", now.second)};

    auto reset = [&] {
        timeNow = 0;
        isTimeOne = true;
        setLife(s.getInt("maxlife", kDefaultMaxLife));
    };

    int gap = dayGap(now, saved);
    if (gap < 0 || gap == 2) {
        reset();
    } else {
        // The differences may be negative and cancel out: from 23:59:50 to 00:00:10 the next day
        // gives 86400 - 82800 - 3540 - 40 = 20.
        long long elapsed = gap * 86400LL + (now.hour - saved.hour) * 3600LL + (now.minute - saved.minute) * 60LL +
                            (now.second - saved.second);
        if (elapsed < 0) {
            // The clock was set back.
            reset();
        } else {
            long long counted = timeNow + elapsed;
            if (isTimeOne) {
                applyNormal(counted);
            } else if (counted < timeOver) {
                timeNow = int(counted);
            } else {
                isTimeOne = true;
                // Time left over after the unlimited period goes to lives: 3000 of 3600 seconds
                // counted plus 3100 away is 6100, so 2500 are passed on.
                applyNormal(counted - timeOver);
            }
        }
    }
    // Moves the reference point to now; without it the next catch-up would count the same time
    // again.
    storeClock();
    eng::log("--------------%d-%d-%d-%d-%d-%d", now.year, now.month, now.day, now.hour, now.minute, now.second);
}

void LifeSystem::storeClock() {
    auto& s = store();
    Clock now = nowClock();
    s.setInt("year", now.year);
    s.setInt("month", now.month);
    s.setInt("day", now.day);
    s.setInt("hour", now.hour);
    s.setInt("min", now.minute);
    s.setInt("second", now.second);
    s.setInt("timenow", timeNow);
    s.setBool("istimeone", isTimeOne);
}

void LifeSystem::setEndTime() { storeClock(); }
