#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Finds resources through a list of folders and knows the writable data folder.
class Files {
public:
    static Files& instance();

    // Sets up the usual places: `resOption` when given, res/ next to the program,
    // then the source tree's res/.
    void initDefaults(const std::string& programPath, const std::string& resOption = "");
    void setSearchPaths(std::vector<std::string> dirs);
    void addSearchPath(const std::string& dir, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return search_; }

    // Full path of a resource, or empty when it is in none of the folders.
    // Absolute names are taken as they are.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPath(name).empty(); }
    std::optional<std::string> readText(const std::string& name) const;
    std::optional<std::vector<uint8_t>> readBytes(const std::string& name) const;

    // The player's data folder, ending in '/'. Chosen from (first that is set):
    // setWritablePath, $ZAFFRIMOKE_DATA_DIR, $XDG_DATA_HOME/zaffrimoke, ~/.local/share/zaffrimoke.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    static bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }
    static bool fileExists(const std::string& path);
    static bool makeDirs(const std::string& dir);
    // Writes through a temporary file, fsync and rename: a crash never leaves half a file.
    static bool writeAtomically(const std::string& path, const std::string& data);
    static std::optional<std::string> readFile(const std::string& path);

private:
    std::vector<std::string> search_;
    std::string writable_;
};

} // namespace eng
