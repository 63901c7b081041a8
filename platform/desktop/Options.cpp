/*
 * Turns the command line into an Options value, driven by a table of option rows that also
 * produces the help text. The table starts with the built-in rows, and addOption lets other code
 * add or replace rows; that has to happen before parseOptions or usage runs, or the new names are
 * unknown to them. For each argument parseOptions finds the row, collects its value and calls the
 * row's apply function, which checks the text and writes the result. The first failure ends
 * parsing with a message in error.
 */
#include "Options.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace desktop {

namespace {

bool toNumber(const std::string& s, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "3s" fails the end test. It also
    // accepts "inf" and "nan", which isfinite turns away, and "1e999" sets errno.
    return !s.empty() && end && *end == '\0' && errno == 0 && std::isfinite(out);
}

bool toUnsigned(const std::string& s, unsigned long long& out) {
    // strtoull accepts a minus sign and wraps the value, so "-1" would become the largest number
    // instead of an error.
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(s.c_str(), &end, 10);
    return end && *end == '\0' && errno == 0;
}

bool toSize(const std::string& s, int& w, int& h) {
    char x = 0;
    char tail = 0;
    // The fourth field is there to catch trailing text: "450x800" fills three fields and passes,
    // "450x800p" fills four and "450x" two, and both fail.
    if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &tail) != 3 || (x != 'x' && x != 'X')) return false;
    return w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}

} // namespace

bool parseClock(const std::string& s, std::tm& out) {
    int y, mo, d, h = 0, mi = 0, se = 0;
    char tail = 0;
    int n = std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &se, &tail);
    // Three fields are a date alone, which starts at midnight by the defaults above; six add a
    // full time. "2026-03-10 12:00" fills five and is refused.
    if (n != 3 && n != 6) return false;
    if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
        se < 0 || se > 60)
        return false;
    out = std::tm{};
    // std::tm counts years from 1900 and months from 0, so 2026-03-10 is stored as tm_year 126 and
    // tm_mon 2.
    out.tm_year = y - 1900;
    out.tm_mon = mo - 1;
    out.tm_mday = d;
    out.tm_hour = h;
    out.tm_min = mi;
    out.tm_sec = se;
    // A negative value leaves it to mktime to work out whether daylight saving time applies.
    out.tm_isdst = -1;
    return true;
}

namespace {

// A row's apply function returns true on success, which is why the plain switches can return the
// assignment itself.
std::vector<OptionSpec> builtIn() {
    return {
        {"--headless", "", "run without a window, on the engine clock, as fast as possible",
         [](Options& o, const std::string&, std::string&) { return o.headless = true; }},
        {"--seconds", "N", "seconds of game time to run (headless: 3; window: until closed)",
         [](Options& o, const std::string& v, std::string& e) {
             double s = 0;
             if (!toNumber(v, s) || s < 0 || s > 1e7) {
                 e = "--seconds needs a number of seconds, not '" + v + "'";
                 return false;
             }
             o.seconds = s;
             return true;
         }},
        {"--seed", "N", "seed of the random numbers (default: the time)",
         [](Options& o, const std::string& v, std::string& e) {
             unsigned long long s = 0;
             if (!toUnsigned(v, s)) {
                 e = "--seed needs a whole number, not '" + v + "'";
                 return false;
             }
             o.seed = s;
             return true;
         }},
        {"--data-dir", "DIR", "the player's data: store, analytics, cloud copy (headless default: a fresh "
                              "temporary folder)",
         [](Options& o, const std::string& v, std::string& e) {
             if (v.empty()) {
                 e = "--data-dir needs a folder";
                 return false;
             }
             o.dataDir = v;
             return true;
         }},
        {"--res", "DIR", "look for resources in DIR first",
         [](Options& o, const std::string& v, std::string& e) {
             if (v.empty()) {
                 e = "--res needs a folder";
                 return false;
             }
             o.resDir = v;
             return true;
         }},
        {"--screenshot", "FILE", "save the last frame as a PNG (headless: drawn without a display)",
         [](Options& o, const std::string& v, std::string& e) {
             if (v.empty()) {
                 e = "--screenshot needs a file name";
                 return false;
             }
             o.screenshot = v;
             return true;
         }},
        {"--size", "WxH", "window or frame size in pixels (window: 450x800; headless: 720x1280)",
         [](Options& o, const std::string& v, std::string& e) {
             if (!toSize(v, o.width, o.height)) {
                 e = "--size needs a size such as 450x800 (16 to 8192 pixels), not '" + v + "'";
                 return false;
             }
             return true;
         }},
        {"--clock", "TIME", "headless: start at this local time, \"YYYY-MM-DD\" or \"YYYY-MM-DD HH:MM:SS\"",
         [](Options& o, const std::string& v, std::string& e) {
             std::tm t{};
             if (!parseClock(v, t)) {
                 e = "--clock needs a date such as \"2026-03-10 12:00:00\", not '" + v + "'";
                 return false;
             }
             o.clock = t;
             return true;
         }},
        {"--video", "RESULT", "how rewarded videos end: success (default), failure or none (no answer)",
         [](Options& o, const std::string& v, std::string& e) {
             host::HostSettings::VideoAnswer a;
             if (!host::HostSettings::parseVideoAnswer(v, a)) {
                 e = "--video needs success, failure or none, not '" + v + "'";
                 return false;
             }
             o.video = a;
             return true;
         }},
        {"--login", "RESULT", "how social logins end: success (default) or failure",
         [](Options& o, const std::string& v, std::string& e) {
             if (v == "success" || v == "ok") o.loginSucceeds = true;
             else if (v == "failure" || v == "fail") o.loginSucceeds = false;
             else {
                 e = "--login needs success or failure, not '" + v + "'";
                 return false;
             }
             return true;
         }},
        {"--player-id", "ID", "the local social player's id (a decimal number)",
         [](Options& o, const std::string& v, std::string& e) {
             unsigned long long id = 0;
             // The number is parsed only as a check and the id is kept as text, so leading zeros
             // survive. Eighteen digits always fit a signed 64-bit integer.
             if (!toUnsigned(v, id) || v.size() > 18) {
                 e = "--player-id needs a decimal number of at most 18 digits, not '" + v + "'";
                 return false;
             }
             o.playerId = v;
             return true;
         }},
        {"--script", "FILE", "headless: run the steps of FILE, one a line (- reads them from standard input)",
         [](Options& o, const std::string& v, std::string& e) {
             if (v.empty()) {
                 e = "--script needs a file of steps, or - for standard input";
                 return false;
             }
             o.script = v;
             return true;
         }},
        {"--test-scene", "", "show the front end's test picture instead of the game",
         [](Options& o, const std::string&, std::string&) { return o.testScene = true; }},
        {"--help", "", "show this help", [](Options& o, const std::string&, std::string&) { return o.help = true; }},
    };
}

// Built on first use, so addOption finds the built-in rows whenever it is called.
std::vector<OptionSpec>& table() {
    static std::vector<OptionSpec> t = builtIn();
    return t;
}

} // namespace

void addOption(OptionSpec spec) {
    for (auto& s : table()) {
        if (s.name == spec.name) {
            // A row of the same name is replaced where it stands, so names stay unique and the
            // help order does not change.
            s = std::move(spec);
            return;
        }
    }
    table().push_back(std::move(spec));
}

std::string usage() {
    std::string out = "usage: zaffrimoke [options]\n";
    for (auto& s : table()) {
        std::string left = "  " + s.name + (s.value.empty() ? "" : " " + s.value);
        // Help texts line up at column 24: "  --seed N" is padded with spaces, while a longer left
        // part gets two spaces and pushes its help to the right.
        if (left.size() < 24) left.resize(24, ' ');
        else left += "  ";
        out += left + s.help + "\n";
    }
    return out;
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        if (a == "-h") a = "--help";
        // --name=value is the same as --name value.
        std::string inlineValue;
        bool hasInline = false;
        // Only the first = splits, so "--script=a=b" gives the value "a=b".
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasInline = true;
        }
        // This points into the table, so an apply function must not call addOption, which may move
        // the rows.
        const OptionSpec* spec = nullptr;
        for (auto& s : table())
            if (s.name == a) spec = &s;
        if (!spec) {
            error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
        std::string value;
        if (!spec->value.empty()) {
            if (hasInline) {
                value = inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like: "--script -" works, and
                // "--seed --headless" hands "--headless" to --seed, which refuses it.
                value = args[++i];
            } else {
                error = "option " + a + " needs a value (" + spec->value + ")";
                return std::nullopt;
            }
        } else if (hasInline) {
            error = "option " + a + " takes no value";
            return std::nullopt;
        }
        if (spec->apply) {
            if (!spec->apply(o, value, error)) return std::nullopt;
        } else {
            // Without an apply function the raw text is kept unchecked, and a plain switch leaves
            // an empty string whose presence is the signal.
            o.extra[spec->name] = value;
        }
    }
    return o;
}

} // namespace desktop
