/*
 * Turns the text of a script into a list of checked steps, and runs none of them. Text from a
 * file, standard input or a string is read line by line; a line is trimmed, split into words and
 * matched against the step names, and its arguments become the fields of one Step. The first line
 * that does not fit ends the reading with a message and no list, so a caller gets either the whole
 * script or nothing.
 */
#include "ScriptSteps.h"
#include "Options.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace desktop {

namespace {

const char* kStepList = "wait, tap, drag, move, key, type, background, return, screenshot, dump, store, clock";

// A blank line comes out empty, which parse() then skips. The \r in the set drops what getline
// leaves of a Windows line end, which would otherwise stick to the last word.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

bool toNumber(const std::string& s, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so `end` must be at the terminator:
    // "0.5s" is refused although it starts with a number. strtod also accepts "inf" and "nan",
    // hence isfinite. `out` is written even when the answer is false.
    return !s.empty() && end && *end == '\0' && errno == 0 && std::isfinite(out) && std::fabs(out) < 1e7;
}

// What follows the first `words` words of the line, with the space before it.
std::string restAfter(const std::string& line, int words) {
    // Walks over the original line instead of joining the split words, so the spacing inside the
    // rest survives: "type box a  b" after two words gives "a  b" with both spaces.
    size_t i = 0;
    for (int w = 0; w < words; ++w) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string::npos) return "";
        i = line.find_first_of(" \t", i);
        if (i == std::string::npos) return "";
    }
    size_t a = line.find_first_not_of(" \t", i);
    return a == std::string::npos ? "" : line.substr(a);
}

// Reads one line into `step`; false and `error` (without the line number) when it cannot.
bool readStep(const std::string& line, ScriptSteps::Step& step, std::string& error) {
    using Kind = ScriptSteps::Kind;
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    const std::string& word = w[0];
    size_t args = w.size() - 1;
    // Fills `outs` from consecutive words and stops at the first one missing or not a number; the
    // targets before it have been written by then.
    auto numbers = [&](size_t from, std::initializer_list<double*> outs) {
        size_t i = from;
        for (double* o : outs) {
            if (i >= w.size() || !toNumber(w[i], *o)) return false;
            ++i;
        }
        return true;
    };
    auto noArgs = [&](Kind k) {
        if (args != 0) {
            error = word + " takes nothing after it";
            return false;
        }
        step.kind = k;
        return true;
    };

    if (word == "wait") {
        step.kind = Kind::Wait;
        // The order of the tests matters: numbers() has to fill step.seconds before its sign is
        // looked at. Zero is accepted.
        if (args != 1 || !numbers(1, {&step.seconds}) || step.seconds < 0) {
            error = "wait needs a number of seconds, such as 0.5";
            return false;
        }
        return true;
    }
    if (word == "tap") {
        double x = 0, y = 0;
        // Two words must both be numbers, while a single word is taken as a name even when it
        // looks like a number: "tap 5" taps the node named "5".
        if (args == 2 && numbers(1, {&x, &y})) {
            step.kind = Kind::TapAt;
            step.x1 = float(x);
            step.y1 = float(y);
            return true;
        }
        if (args == 1) {
            step.kind = Kind::TapName;
            step.name = w[1];
            return true;
        }
        error = "tap needs a point X Y in design points or a node's name";
        return false;
    }
    if (word == "drag") {
        // The coordinates have no value until numbers() fills them, so they are read only after
        // `ok` has proved true. `s` keeps the default time unless a fifth argument replaces it.
        double x1, y1, x2, y2, s = ScriptSteps::kDragSeconds;
        bool ok = (args == 4 || args == 5) && numbers(1, {&x1, &y1, &x2, &y2}) && (args == 4 || numbers(5, {&s}));
        if (!ok || s <= 0) {
            error = "drag needs X1 Y1 X2 Y2 in design points and, if given, a number of seconds above 0";
            return false;
        }
        step.kind = Kind::Drag;
        step.x1 = float(x1);
        step.y1 = float(y1);
        step.x2 = float(x2);
        step.y2 = float(y2);
        step.seconds = s;
        return true;
    }
    if (word == "move") {
        std::vector<LevelPlay::Move> moves;
        std::string ignored;
        // The words of "move 3 0 up" are joined into "3,0,up" for the parser of move lists. The
        // size check refuses an argument that would make it more than one move.
        if (args != 3 || !LevelPlay::parseMoves(w[1] + "," + w[2] + "," + w[3], moves, ignored) || moves.size() != 1) {
            error = "move needs a column, a row and up, down, left or right, such as: move 3 0 up";
            return false;
        }
        step.kind = Kind::Move;
        step.move = moves[0];
        step.move.text = w[1] + "," + w[2] + "," + w[3];
        return true;
    }
    if (word == "key") {
        if (args != 1 || w[1] != "back") {
            error = "the only key is back: key back";
            return false;
        }
        step.kind = Kind::KeyBack;
        return true;
    }
    if (word == "type") {
        if (args < 1) {
            error = "type needs a text field's name and then the text";
            return false;
        }
        step.kind = Kind::Type;
        step.name = w[1];
        // The text may be empty, as in "type box". Spaces at its end are gone already, since the
        // line was trimmed.
        step.value = restAfter(line, 2);
        return true;
    }
    if (word == "background") return noArgs(Kind::Background);
    if (word == "return") return noArgs(Kind::Return);
    if (word == "dump") return noArgs(Kind::Dump);
    if (word == "store") return noArgs(Kind::Store);
    if (word == "screenshot") {
        step.kind = Kind::Screenshot;
        step.value = restAfter(line, 1);
        if (step.value.empty()) {
            error = "screenshot needs a file name";
            return false;
        }
        return true;
    }
    if (word == "clock") {
        std::string t = restAfter(line, 1);
        // The quotes are optional. The length check keeps a lone quote from counting as both the
        // opening and the closing one.
        if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
        step.kind = Kind::Clock;
        if (!parseClock(t, step.clock)) {
            error = "clock needs a local time such as \"2026-03-10 12:00:00\", not '" + t + "'";
            return false;
        }
        return true;
    }
    error = "unknown step '" + word + "' (the steps are " + kStepList + ")";
    return false;
}

} // namespace

std::optional<ScriptSteps> ScriptSteps::parse(std::istream& in, std::string& error) {
    ScriptSteps script;
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        std::string line = trim(raw);
        // The test comes after trimming, so an indented '#' also starts a comment. Skipped lines
        // have been counted by then, which keeps step.line equal to the line in the script.
        if (line.empty() || line[0] == '#') continue;
        Step step;
        step.line = number;
        step.text = line;
        std::string why;
        if (!readStep(line, step, why)) {
            error = "line " + std::to_string(number) + " (" + line + "): " + why;
            return std::nullopt;
        }
        script.steps_.push_back(std::move(step));
    }
    // getline ends the loop both at the end of the input and on a read error; without this check a
    // script cut short would pass as a whole one.
    if (in.bad()) {
        error = "the script could not be read to the end";
        return std::nullopt;
    }
    return script;
}

std::optional<ScriptSteps> ScriptSteps::parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return parse(in, error);
}

std::optional<ScriptSteps> ScriptSteps::load(const std::string& path, std::string& error) {
    if (path == "-") return parse(std::cin, error);
    std::error_code ec;
    std::ifstream in(path);
    // Some platforms let a directory be opened and fail on the first read, so it is tested for by
    // itself. Passing `ec` keeps that test from throwing.
    if (!in || std::filesystem::is_directory(path, ec)) {
        error = "cannot read the script '" + path + "'";
        return std::nullopt;
    }
    return parse(in, error);
}

} // namespace desktop
