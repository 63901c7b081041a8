/*
 * Plays a loaded script against the running game, step by step, and stops at the first step that
 * returns something other than 0. Taps, drags and typing are fed to eng::Input with frames run
 * around them, so the game gets to react before the next step. In the background no frames are
 * run: a wait moves only the wall clock, and steps that need the player's hands fail. The message
 * of a failed step is kept for the caller to print, while dumps go to the stream given.
 */
#include "ScriptRunner.h"
#include "HeadlessRunner.h"
#include "SceneInspector.h"
#include "board/GameKernel.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/Store.h"
#include "engine/WallClock.h"
#include "engine/ui/TextField.h"
#include "host/AppLifecycle.h"
#include <algorithm>
#include <cmath>
#include <ostream>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace desktop {

namespace {

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. The bytes C3
// A9 make one character.
size_t characters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string storeLine() {
    rapidjson::Document values;
    // A store text that does not parse, or is not an object, is written as an empty object, so the
    // line stays valid JSON.
    if (!eng::Json::parse(eng::Store::instance().toJson(), values, "the store") || !values.IsObject()) values.SetObject();
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("event");
    w.String("store");
    w.Key("values");
    values.Accept(w);
    w.EndObject();
    return out.GetString();
}

} // namespace

ScriptRunner::ScriptRunner(std::ostream& out) : ScriptRunner(out, Config{}) {}

// The stream is held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(std::ostream& out, Config config) : out_(out), config_(config) {}

// Always returns 1, so a caller can return it directly; move drops that value where it has a
// status of its own.
int ScriptRunner::fail(const ScriptSteps::Step& s, const std::string& why) {
    error_ = "line " + std::to_string(s.line) + " (" + s.text + "): " + why;
    return 1;
}

int ScriptRunner::run(const ScriptSteps& script) {
    error_.clear();
    for (auto& s : script.steps()) {
        int rc = step(s);
        if (rc != 0) return rc;
    }
    out_.flush();
    return 0;
}

// Rounds to the nearest frame: at 1/60 s a frame, 0.5 s gives 30 frames and 0.02 s gives 1. A
// frame interval of 0 gives no frames instead of a division by zero.
int ScriptRunner::framesFor(double seconds) const {
    double dt = eng::Stage::instance().getFrameInterval();
    return dt > 0 ? int(std::lround(seconds / dt)) : 0;
}

void ScriptRunner::frames(int n) {
    for (int i = 0; i < n; ++i) HeadlessRunner::frame();
}

void ScriptRunner::wait(double seconds) {
    if (eng::Stage::instance().isLoopRunning()) {
        frames(framesFor(seconds));
        return;
    }
    // In the background the game stands still; only the phone's clock moves on.
    backgroundCarry_ += seconds;
    // Only whole seconds move the clock and the rest is carried over: after two waits of 0.5 it
    // moves by 1. The 1e-9 is for sums that fall just short, as ten waits of 0.1 do, and the max
    // below keeps the carry from then going negative.
    double whole = std::floor(backgroundCarry_ + 1e-9);
    backgroundCarry_ = std::max(0.0, backgroundCarry_ - whole);
    if (whole > 0) eng::WallClock::instance().advance(long(whole));
}

void ScriptRunner::tapAt(float x, float y) {
    auto& input = eng::Input::instance();
    input.touchBegan(x, y);
    // At least one frame lies between press and release, even if the tap time rounds to none.
    frames(std::max(1, framesFor(kTapSeconds)));
    input.touchEnded(x, y);
    frames(1);
}

void ScriptRunner::drag(float x1, float y1, float x2, float y2, double seconds) {
    auto& input = eng::Input::instance();
    // Every step gets at least one frame, so a very short drag lasts kDragSteps frames however few
    // seconds it asks for.
    int per = std::max(1, framesFor(seconds / kDragSteps));
    input.touchBegan(x1, y1);
    for (int i = 1; i <= kDragSteps; ++i) {
        frames(per);
        float t = float(i) / kDragSteps;
        input.touchMoved(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    input.touchEnded(x2, y2);
    frames(1);
}

int ScriptRunner::move(const ScriptSteps::Step& s) {
    if (!GameKernel::myGameKernel) return fail(s, "no board is running");
    char limit[96];
    std::snprintf(limit, sizeof limit, "the board did not come to rest within %.0f s of game time",
                  LevelPlay::kSettleLimit);
    if (!LevelPlay::settle()) {
        // Called for its message only; the status returned tells an unsettled board from other
        // failures.
        fail(s, std::string(limit) + " before the move");
        return LevelPlay::kNotSettled;
    }
    // Read again because settling lets the game go on, and the level may have ended or its kernel
    // gone by now.
    GameKernel* k = GameKernel::myGameKernel;
    if (!k || k->gameOver || k->flowTookOver || k->moves <= 0) return fail(s, "the level has ended");
    const LevelPlay::Move& m = s.move;
    if (!k->onBoard(m.col, m.row))
        return fail(s, "the cell " + std::to_string(m.col) + "," + std::to_string(m.row) + " is off the " +
                           std::to_string(k->cols) + " x " + std::to_string(k->rows) + " board");
    LevelPlay::drag(k, m);
    // Waits for rest again, so the next step finds the board with this move played out.
    if (!LevelPlay::settle()) {
        fail(s, std::string(limit) + " after the move");
        return LevelPlay::kNotSettled;
    }
    return 0;
}

int ScriptRunner::type(const ScriptSteps::Step& s) {
    eng::TextField* field = SceneInspector::textField(s.name);
    if (!field) return fail(s, "no text field named '" + s.name + "' on screen takes typing");
    // As the player would: the field takes the focus, the old text is
    // deleted key by key, the new one typed, and Enter ends the typing.
    field->attachWithIME();
    auto& input = eng::Input::instance();
    // One Backspace for each character, not each byte. The count is taken once, before the first
    // key changes the text.
    for (size_t i = characters(field->getString()); i > 0; --i) input.keyReleased(eng::KeyCode::Backspace);
    // An empty value leaves the field cleared.
    if (!s.value.empty()) input.textInput(s.value);
    input.keyReleased(eng::KeyCode::Enter);
    frames(1);
    return 0;
}

int ScriptRunner::step(const ScriptSteps::Step& s) {
    using Kind = ScriptSteps::Kind;
    // No finger, key or board move reaches an app in the background.
    bool hands = s.kind == Kind::TapAt || s.kind == Kind::TapName || s.kind == Kind::Drag || s.kind == Kind::Move ||
                 s.kind == Kind::KeyBack || s.kind == Kind::Type;
    if (hands && !eng::Stage::instance().isLoopRunning()) return fail(s, "the app is in the background");
    switch (s.kind) {
    case Kind::Wait: wait(s.seconds); return 0;
    case Kind::TapAt: tapAt(s.x1, s.y1); return 0;
    case Kind::TapName: {
        auto target = SceneInspector::touchTarget(s.name);
        if (!target) {
            bool shown = false;
            // Looks again without the touch condition, only to tell a node that takes no touches
            // from one that is not there.
            for (auto& item : SceneInspector::namedNodes()) shown |= item.node->getName() == s.name;
            return fail(s, shown ? "the node named '" + s.name + "' on screen takes no touches"
                                 : "no node named '" + s.name + "' is on screen");
        }
        // Aims at the middle of the visible part: a box from -40 to 60 shows 0 to 60 and is tapped
        // at 30, not at 10.
        tapAt(target->shown.getMidX(), target->shown.getMidY());
        return 0;
    }
    case Kind::Drag: drag(s.x1, s.y1, s.x2, s.y2, s.seconds); return 0;
    case Kind::Move: return move(s);
    case Kind::KeyBack:
        eng::Input::instance().keyReleased(eng::KeyCode::Back);
        frames(1);
        return 0;
    case Kind::Type: return type(s);
    case Kind::Background: host::AppLifecycle::instance().enterBackground(); return 0;
    case Kind::Return: host::AppLifecycle::instance().enterForeground(); return 0;
    case Kind::Screenshot: {
        std::string why;
        if (!HeadlessRunner::screenshot(s.value, config_.width, config_.height, why)) return fail(s, why);
        eng::log("script: picture saved as %s", s.value.c_str());
        return 0;
    }
    // Flushed at once, so a program reading the output gets the line before the next step runs.
    case Kind::Dump: out_ << SceneInspector::dump() << '\n' << std::flush; return 0;
    case Kind::Store: out_ << storeLine() << '\n' << std::flush; return 0;
    case Kind::Clock: {
        std::tm t = s.clock;
        eng::WallClock::instance().set(std::mktime(&t));
        // The carried fraction belonged to the old time and would make the new one run ahead.
        backgroundCarry_ = 0;
        return 0;
    }
    }
    return 0;
}

} // namespace desktop
