#pragma once
#include <map>
#include <set>
#include <string>
#include <variant>

namespace eng {

// The player's key-value settings. Values live in memory until flush() writes
// them to disk; what was set but not flushed is lost if the process is killed.
class Store {
public:
    static Store& instance();
    static inline const char* kFileName = "store.json";

    // Loads the store file at `path` (a missing file is an empty store).
    // A file that cannot be read is moved aside and the store starts empty.
    void open(const std::string& path);
    // No file at all (unit tests).
    void openMemory();
    const std::string& path() const { return path_; }

    int getInt(const std::string& key, int def = 0);
    bool getBool(const std::string& key, bool def = false);
    std::string getString(const std::string& key, const std::string& def = "");
    float getFloat(const std::string& key, float def = 0);
    double getDouble(const std::string& key, double def = 0);
    void setInt(const std::string& key, int v);
    void setBool(const std::string& key, bool v);
    void setString(const std::string& key, const std::string& v);
    void setFloat(const std::string& key, float v) { setDouble(key, v); }
    void setDouble(const std::string& key, double v);
    bool has(const std::string& key);
    void remove(const std::string& key);

    // Every key and its value, as one JSON object (the store file's form).
    std::string toJson() const { return serialise(); }

    // Writes atomically; false (with a log line) when it could not.
    bool flush();

private:
    using Value = std::variant<int, bool, std::string, double>;
    Store() = default;
    void ensureOpen();
    const Value* find(const std::string& key);
    std::string serialise() const;
    // A stored number the asked-for type cannot hold: the default, with a log line.
    template <class T> T outOfRange(const std::string& key, const char* kind, T def);

    std::map<std::string, Value> values_;
    std::set<std::string> rangeLogged_;
    std::string path_;
    bool opened_ = false;
    bool memory_ = false;
    bool noSave_ = false;  // the file on disk could not be moved aside
    bool dirty_ = false;
};

} // namespace eng
