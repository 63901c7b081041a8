#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng {

using ScheduleFn = std::function<void(float dt)>;

// Timed callbacks per target. A target is any object (a node, or a service that
// lives for the whole run); (target, key) names one schedule.
class Scheduler {
public:
    static constexpr int kForever = -1;
    static inline const std::string kUpdateKey = "update";

    // Fires every `interval` seconds (0: every frame), after `delay` for the first
    // time, `repeat` + 1 times in all (kForever: until unscheduled). Scheduling an
    // existing (target, key) again updates it in place.
    void schedule(const void* target, const std::string& key, ScheduleFn fn, float interval,
                  int repeat = kForever, float delay = 0, bool paused = false);
    void scheduleOnce(const void* target, const std::string& key, ScheduleFn fn, float delay,
                      bool paused = false);
    // The per-frame update; runs before the timed schedules each frame.
    void scheduleUpdate(const void* target, ScheduleFn fn, bool paused = false);
    void unscheduleUpdate(const void* target);
    void unschedule(const void* target, const std::string& key);
    void unscheduleAll(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Runs one frame. Schedules made during frame `frame` first run in the next one.
    void tick(float dt, uint64_t frame);
    void clear();
    size_t count() const;

private:
    struct Timer {
        const void* target;
        std::string key;
        ScheduleFn fn;
        double interval = 0, delay = 0, elapsed = 0;
        int repeat = kForever;
        int fired = 0;
        uint64_t createdFrame = 0;
        bool update = false;
        bool dead = false;
    };
    using Key = std::pair<const void*, std::string>;

    Timer* find(const void* target, const std::string& key) const;
    void add(std::unique_ptr<Timer> t);
    void kill(Timer* t);
    void compact();
    void runList(std::vector<std::unique_ptr<Timer>>& list, double dt, uint64_t frame);

    std::vector<std::unique_ptr<Timer>> updates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::map<Key, Timer*> index_;
    std::set<const void*> paused_;
    uint64_t currentFrame_ = 0;
    int ticking_ = 0;
    bool needCompact_ = false;
};

} // namespace eng
