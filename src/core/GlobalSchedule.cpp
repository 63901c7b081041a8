/*
 * Keeps at most one heap-allocated ticker behind a pointer that starts out null, and uses that
 * pointer as the running flag. start() builds the ticker, the scheduler calls tick(), and each
 * tick writes the count to the store, so a later ticker carries on from there. stop() deletes it.
 */
#include "core/GlobalSchedule.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/Store.h"

namespace {

const char* const kKey = "Spin_Times";
const char* const kTick = "global_tick";

GlobalSchedule*& current() {
    static GlobalSchedule* g = nullptr;
    return g;
}

eng::Scheduler& scheduler() { return eng::Stage::instance().getScheduler(); }

} // namespace

GlobalSchedule::GlobalSchedule() {
    eng::log("GlobalSchedule()");
    count_ = eng::Store::instance().getInt(kKey, 0);
}

// The scheduled callback holds a raw pointer to this object, so it has to be gone before the
// memory is.
GlobalSchedule::~GlobalSchedule() { scheduler().unscheduleAll(this); }

void GlobalSchedule::tick() {
    ++count_;
    eng::Store::instance().setInt(kKey, count_);
}

void GlobalSchedule::start(float interval, float delay) {
    if (!current()) current() = new GlobalSchedule();
    GlobalSchedule* g = current();
    scheduler().schedule(g, kTick, [g](float) { g->tick(); }, interval, eng::Scheduler::kForever, delay);
}

void GlobalSchedule::stop() {
    GlobalSchedule* g = current();
    if (!g) return;
    eng::log("GlobalSchedule().stop()");
    eng::Store::instance().setInt(kKey, g->count_);
    // Cleared first, so that running() is already false while the destructor runs.
    current() = nullptr;
    delete g;
}

void GlobalSchedule::pause() {
    if (!current()) return;
    eng::log("GlobalSchedule().pause()");
    scheduler().pauseTarget(current());
}

void GlobalSchedule::resume() {
    if (!current()) return;
    eng::log("GlobalSchedule().resume()");
    scheduler().resumeTarget(current());
}

int GlobalSchedule::getPlayTimes() { return current() ? current()->count_ : 0; }

void GlobalSchedule::reset() {
    eng::Store::instance().setInt(kKey, 0);
    initData();
}

void GlobalSchedule::initData() {
    if (current()) current()->count_ = eng::Store::instance().getInt(kKey, 0);
}

bool GlobalSchedule::running() { return current() != nullptr; }
