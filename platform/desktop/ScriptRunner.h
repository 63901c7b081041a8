#pragma once
#include "ScriptSteps.h"
#include <iosfwd>
#include <string>

namespace desktop {

// Runs the steps of a script on the engine clock, frame by frame, the way a
// player's finger, keys and phone would: touches and keys go through
// eng::Input, the background and the return through host::AppLifecycle, as
// the window's own do. Dumps go to `out`, one JSON line each.
class ScriptRunner {
public:
    struct Config {
        int width = 720, height = 1280;  // screenshots
    };

    // A touch stays down this long in a tap.
    static constexpr double kTapSeconds = 0.05;
    // A drag moves the touch in this many steps.
    static constexpr int kDragSteps = 6;

    explicit ScriptRunner(std::ostream& out);
    ScriptRunner(std::ostream& out, Config config);

    // Runs every step in order. Returns 0; 1 when a step could not be done
    // (error() names the line and why), such as a tap while the app is in the
    // background; or LevelPlay::kNotSettled when a move's board did not come to rest.
    int run(const ScriptSteps& script);
    // One step; the same statuses.
    int step(const ScriptSteps::Step& s);
    const std::string& error() const { return error_; }

private:
    int fail(const ScriptSteps::Step& s, const std::string& why);
    // S seconds of game time, or of wall-clock time alone while in the background.
    void wait(double seconds);
    void frames(int n);
    int framesFor(double seconds) const;
    void tapAt(float x, float y);
    void drag(float x1, float y1, float x2, float y2, double seconds);
    int move(const ScriptSteps::Step& s);
    int type(const ScriptSteps::Step& s);

    std::ostream& out_;
    Config config_;
    std::string error_;
    double backgroundCarry_ = 0;  // background seconds not yet a whole wall-clock second
};

} // namespace desktop
