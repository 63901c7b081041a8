#pragma once
#include "LevelPlay.h"
#include <ctime>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// The steps of a headless script, one a line: wait, tap, drag, move, key back,
// type, background, return, screenshot, dump, store and clock. Blank lines and
// lines starting with '#' are skipped. Reading checks every line before any
// step runs, so a bad script changes nothing.
class ScriptSteps {
public:
    enum class Kind {
        Wait, TapAt, TapName, Drag, Move, KeyBack, Type, Background, Return, Screenshot, Dump, Store, Clock
    };

    struct Step {
        Kind kind = Kind::Wait;
        int line = 0;          // 1-based, in the script
        std::string text;      // the line as written, trimmed
        double seconds = 0;    // wait, drag
        float x1 = 0, y1 = 0;  // tap, drag: design points
        float x2 = 0, y2 = 0;
        std::string name;      // tap, type: the node's name
        std::string value;     // type: the text; screenshot: the file
        LevelPlay::Move move;  // move
        std::tm clock{};       // clock: the local time
    };

    // Drag time when the step gives none.
    static constexpr double kDragSeconds = 0.1;

    // Reads a script; nothing and `error` ("line 3 (jump): unknown step ...") on
    // the first bad line.
    static std::optional<ScriptSteps> parse(std::istream& in, std::string& error);
    static std::optional<ScriptSteps> parse(const std::string& text, std::string& error);
    // Reads the file at `path`, or standard input for "-"; `error` also names
    // a file that cannot be read.
    static std::optional<ScriptSteps> load(const std::string& path, std::string& error);

    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
};

} // namespace desktop
