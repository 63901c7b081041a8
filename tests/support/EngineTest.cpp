/*
 * Gives tests an engine whose stage time advances only in steps of 1/60 s. SetUp puts the shared
 * engine singletons into a known state before it starts an empty scene, and the stepping helpers
 * then drive the stage. Log lines collect in the fixture for later searches.
 */
#include "EngineTest.h"
#include "engine/Files.h"
#include "engine/Notifications.h"
#include "engine/Random.h"
#include "engine/ReleasePool.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/WallClock.h"
#include <cmath>

namespace test {

void EngineTest::SetUp() {
    eng::setLogSink([this](const std::string& line) { log_.push_back(line); });
    auto& st = stage();
    st.reset();
    st.setDesignSize(720, 1280);
    st.setFrameSize(720, 1280);
    st.setFrameInterval(1.0 / 60);
    eng::Files::instance().setSearchPaths({ZK_TEST_RES});
    eng::Store::instance().openMemory();
    eng::Random::instance().seed(12345);
    eng::WallClock::instance().setLocal(2026, 3, 10, 12, 0, 0);
    st.runWithScene(eng::Scene::create());
}

void EngineTest::TearDown() {
    stage().reset();
    eng::Notifications::instance().clear();
    // The sink captures `this`, so it has to go before the fixture is destroyed.
    eng::setLogSink(nullptr);
}

eng::Node* EngineTest::scene() { return stage().getRunningScene(); }

void EngineTest::frames(int n) {
    for (int i = 0; i < n; ++i) stage().frame(1.0 / 60);
}

// Rounds to the nearest whole frame: 0.51 s is 30.6, so 31 frames run.
void EngineTest::seconds(double s) { frames(int(std::lround(s * 60))); }

bool EngineTest::runUntil(const std::function<bool()>& done, double limit) {
    int maxFrames = int(std::lround(limit * 60));
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        stage().frame(1.0 / 60);
    }
    // Checks the outcome of the last frame, which the loop has not tested.
    return done();
}

void EngineTest::setWallClock(int year, int month, int day, int hour, int minute, int second) {
    eng::WallClock::instance().setLocal(year, month, day, hour, minute, second);
}

bool EngineTest::logged(const std::string& part) const {
    for (auto& l : log_)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

} // namespace test
