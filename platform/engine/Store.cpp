/*
 * Keeps typed settings in a map and saves them as one JSON object. Access by key opens the store
 * on first use, setters change the map and mark it dirty, and flush() writes it out. Getters
 * convert between the stored types and give the caller's default when they cannot. A file that
 * cannot be read is moved aside; if that fails, the store works in memory and flush() refuses to
 * save until the store is opened again.
 */
#include "Store.h"
#include "Files.h"
#include "Json.h"
#include "Log.h"
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace eng {

Store& Store::instance() {
    static Store s;
    return s;
}

void Store::ensureOpen() {
    if (!opened_) open(Files::instance().getWritablePath() + kFileName);
}

void Store::openMemory() {
    values_.clear();
    rangeLogged_.clear();
    path_.clear();
    memory_ = true;
    noSave_ = false;
    opened_ = true;
    dirty_ = false;
}

// Drops what was in memory, unsaved changes included. A missing file is no error: the store starts
// empty.
void Store::open(const std::string& path) {
    values_.clear();
    rangeLogged_.clear();
    path_ = path;
    memory_ = false;
    noSave_ = false;
    opened_ = true;
    dirty_ = false;
    if (!Files::fileExists(path)) return;

    std::string why;
    auto text = Files::readFile(path);
    rapidjson::Document doc;
    if (!text) why = "cannot read it";
    else if (Json::read(*text, doc, why) && !doc.IsObject()) why = "not a JSON object";
    // Only `why` tells success from failure, so this relies on Json::read() filling it whenever it
    // returns false.
    if (why.empty()) {
        const rapidjson::Value& object = doc;
        for (auto& m : object.GetObject()) {
            // Built with the length, so a zero byte inside a key does not cut it short.
            const std::string key(m.name.GetString(), m.name.GetStringLength());
            const auto& v = m.value;
            // Int is tried before number because an int is a number too. A whole number too big
            // for int, such as 3000000000, is kept as a double.
            if (v.IsBool()) values_[key] = v.GetBool();
            else if (v.IsInt()) values_[key] = v.GetInt();
            else if (v.IsNumber()) values_[key] = v.GetDouble();
            else if (v.IsString()) values_[key] = std::string(v.GetString(), v.GetStringLength());
            else log("store: key '%s' has a value of no known type; ignored", key.c_str());
        }
        return;
    }
    // Keep the broken file for inspection; never write over it.
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string aside = path + ".corrupt-" + stamp;
    // The stamp counts whole seconds, so a name already taken gets "-1", "-2" and so on; a rename
    // could otherwise replace the earlier copy.
    for (int n = 1; Files::fileExists(aside); ++n) aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        log("store: %s is unreadable (%s); kept it as %s and started from defaults", path.c_str(),
            why.c_str(), aside.c_str());
    } else {
        log("store: %s is unreadable (%s) and cannot be moved aside; playing without saving",
            path.c_str(), why.c_str());
        noSave_ = true;
    }
}

// The pointer leads into the map, so it must not be kept across a remove() of the key or another
// open.
const Store::Value* Store::find(const std::string& key) {
    ensureOpen();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// The stored value stays as it is, so getString() and getDouble() can still read it.
template <class T> T Store::outOfRange(const std::string& key, const char* kind, T def) {
    // Once per key and open, as the same key is read again and again.
    if (rangeLogged_.insert(key).second)
        log("store: key '%s' holds %s, out of the range of %s; reading the default", key.c_str(),
            getString(key).c_str(), kind);
    return def;
}

int Store::getInt(const std::string& key, int def) {
    const Value* v = find(key);
    if (!v) return def;
    if (auto* i = std::get_if<int>(v)) return *i;
    if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    if (auto* d = std::get_if<double>(v)) {
        // Whatever truncates into an int; NaN fails both tests.
        if (*d > INT_MIN - 1.0 && *d < INT_MAX + 1.0) return int(*d);
        return outOfRange(key, "a whole number", def);
    }
    const std::string& s = std::get<std::string>(*v);
    // strtoll() sets errno on overflow but does not clear it, so an old ERANGE would look like a
    // failure here.
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(s.c_str(), &end, 10);
    // Text without a leading number gives the default, but what follows a number is ignored:
    // "12abc" reads as 12.
    if (!end || end == s.c_str()) return def;
    if (errno == ERANGE || n < INT_MIN || n > INT_MAX) return outOfRange(key, "a whole number", def);
    return int(n);
}

bool Store::getBool(const std::string& key, bool def) {
    const Value* v = find(key);
    if (!v) return def;
    if (auto* b = std::get_if<bool>(v)) return *b;
    if (auto* i = std::get_if<int>(v)) return *i != 0;
    if (auto* d = std::get_if<double>(v)) return *d != 0;
    const std::string& s = std::get<std::string>(*v);
    // The match is exact, so text such as "TRUE" or "yes" gives the default.
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return def;
}

std::string Store::getString(const std::string& key, const std::string& def) {
    const Value* v = find(key);
    if (!v) return def;
    if (auto* s = std::get_if<std::string>(v)) return *s;
    if (auto* i = std::get_if<int>(v)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(v)) return *b ? "true" : "false";
    char buf[64];
    // Six significant digits at most: 1234567.0 reads as "1.23457e+06". The file does not suffer,
    // as serialise() writes the double itself.
    std::snprintf(buf, sizeof buf, "%g", std::get<double>(*v));
    return buf;
}

double Store::getDouble(const std::string& key, double def) {
    const Value* v = find(key);
    if (!v) return def;
    if (auto* d = std::get_if<double>(v)) return *d;
    if (auto* i = std::get_if<int>(v)) return *i;
    if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    const std::string& s = std::get<std::string>(*v);
    char* end = nullptr;
    double n = std::strtod(s.c_str(), &end);
    return (end && end != s.c_str()) ? n : def;
}

float Store::getFloat(const std::string& key, float def) {
    double d = getDouble(key, def);
    // A finite value such as 1e39 has no float to convert to and gives the default. Infinity and
    // NaN exist as floats and pass through.
    if (std::isfinite(d) && (d > FLT_MAX || d < -FLT_MAX)) return outOfRange(key, "a float", def);
    return float(d);
}


void Store::setInt(const std::string& key, int v) {
    ensureOpen();
    // Replaces the type along with the value, whatever the key held before.
    values_[key] = v;
    dirty_ = true;
}

void Store::setBool(const std::string& key, bool v) {
    ensureOpen();
    values_[key] = v;
    dirty_ = true;
}

void Store::setString(const std::string& key, const std::string& v) {
    ensureOpen();
    values_[key] = v;
    dirty_ = true;
}

void Store::setDouble(const std::string& key, double v) {
    ensureOpen();
    values_[key] = v;
    dirty_ = true;
}

bool Store::has(const std::string& key) { return find(key) != nullptr; }

void Store::remove(const std::string& key) {
    ensureOpen();
    // The erase must stand first: with dirty_ on the left, a store already dirty would skip it and
    // keep the key.
    dirty_ = values_.erase(key) > 0 || dirty_;
}

std::string Store::serialise() const {
    rapidjson::StringBuffer buf;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    for (auto& [key, v] : values_) {
        w.Key(key.c_str(), rapidjson::SizeType(key.size()));
        if (auto* i = std::get_if<int>(&v)) w.Int(*i);
        else if (auto* b = std::get_if<bool>(&v)) w.Bool(*b);
        else if (auto* d = std::get_if<double>(&v)) w.Double(*d);
        else {
            auto& s = std::get<std::string>(v);
            w.String(s.c_str(), rapidjson::SizeType(s.size()));
        }
    }
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize()) + "\n";
}

bool Store::flush() {
    ensureOpen();
    // There is no file to write, so this counts as saved.
    if (memory_) return true;
    if (noSave_) {
        log("store: not saving over the unreadable %s", path_.c_str());
        return false;
    }
    // A missing file is written even without changes, so the first flush creates it.
    if (!dirty_ && Files::fileExists(path_)) return true;
    if (!Files::writeAtomically(path_, serialise())) {
        log("store: could not save %s", path_.c_str());
        return false;
    }
    // Cleared only after a successful write, so a failed save is tried again at the next flush.
    dirty_ = false;
    return true;
}

} // namespace eng
