#pragma once
#include "engine/Log.h"
#include "engine/Stage.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace test {

// Base fixture: a fresh stage with a running scene, a memory store, a fixed wall
// clock and a fixed random seed. Time only moves when the test says so.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    eng::Stage& stage() { return eng::Stage::instance(); }
    // The running scene, made in SetUp.
    eng::Node* scene();

    void frames(int n);
    // Runs frames of 1/60 s until `seconds` of engine time have passed.
    void seconds(double s);
    // Runs frames until `done` is true, at most `limit` seconds; returns whether it became true.
    bool runUntil(const std::function<bool()>& done, double limit = 10);
    void setWallClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);

    // Log lines written since SetUp (or since clearLog()).
    const std::vector<std::string>& logLines() const { return log_; }
    bool logged(const std::string& part) const;
    void clearLog() { log_.clear(); }

private:
    std::vector<std::string> log_;
};

} // namespace test
