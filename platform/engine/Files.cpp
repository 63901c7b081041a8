/*
 * Resolves resource names against an ordered list of folders, works out the writable data folder,
 * and reads and writes whole files. The reading calls build on each other: readBytes uses
 * readText, which resolves the name with fullPath and hands the result to readFile. Both the
 * search folders and the writable path are kept ending in '/' where it matters, so names can
 * simply be appended. The static helpers take real paths and ignore the search list.
 */
#include "Files.h"
#include "Log.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ZK_SOURCE_RES
#define ZK_SOURCE_RES ""
#endif

namespace eng {

namespace fs = std::filesystem;

Files& Files::instance() {
    static Files f;
    return f;
}

// Starts from an empty list, so calling it again drops folders added earlier. The order of the
// calls is the order of the search: a file under resOption hides one of the same name further
// down.
void Files::initDefaults(const std::string& programPath, const std::string& resOption) {
    search_.clear();
    if (!resOption.empty()) addSearchPath(resOption);
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(programPath), ec);
    // An empty program path is skipped, as it would say nothing about where the program lies.
    if (!ec && !programPath.empty()) addSearchPath((exe.parent_path() / "res").string());
    if (std::strlen(ZK_SOURCE_RES) > 0) addSearchPath(ZK_SOURCE_RES);
}

void Files::setSearchPaths(std::vector<std::string> dirs) {
    search_.clear();
    for (auto& d : dirs) addSearchPath(d);
}

void Files::addSearchPath(const std::string& dir, bool front) {
    std::string d = dir;
    // Folders are stored with their final slash because fullPath joins by plain concatenation:
    // "res" is kept as "res/", so "a.png" becomes "res/a.png". An empty folder stays empty and
    // means the working directory.
    if (!d.empty() && d.back() != '/') d += '/';
    if (front) {
        search_.insert(search_.begin(), d);
    } else {
        search_.push_back(d);
    }
}

bool Files::fileExists(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts, while a folder does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Files::fullPath(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return fileExists(name) ? name : std::string();
    // The first folder that has the file wins.
    for (auto& dir : search_) {
        std::string p = dir + name;
        if (fileExists(p)) return p;
    }
    return {};
}

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string, which
// differs from the nullopt of one that cannot be opened.
std::optional<std::string> Files::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Files::readText(const std::string& name) const {
    std::string p = fullPath(name);
    if (p.empty()) return std::nullopt;
    return readFile(p);
}

std::optional<std::vector<uint8_t>> Files::readBytes(const std::string& name) const {
    auto text = readText(name);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

// Worked out anew on each call, so a change through setWritablePath shows at once. A variable that
// is set but empty counts as unset. With only HOME=/home/me the answer is
// /home/me/.local/share/zaffrimoke/. The folder is not created here; writeAtomically does that
// when it writes.
std::string Files::getWritablePath() const {
    std::string dir = writable_;
    if (dir.empty()) {
        if (const char* e = std::getenv("ZAFFRIMOKE_DATA_DIR"); e && *e) {
            dir = e;
        } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
            dir = std::string(x) + "/zaffrimoke";
        } else if (const char* h = std::getenv("HOME"); h && *h) {
            dir = std::string(h) + "/.local/share/zaffrimoke";
        } else {
            dir = "/tmp/zaffrimoke";
        }
    }
    // Each branch above leaves dir non-empty, which back() requires.
    if (dir.back() != '/') dir += '/';
    return dir;
}

void Files::setWritablePath(const std::string& dir) { writable_ = dir; }

bool Files::makeDirs(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories returns false for a folder that already exists, so its return value is
    // not used; what counts is the error code, or else that the folder is there.
    return !ec || fs::is_directory(dir);
}

bool Files::writeAtomically(const std::string& path, const std::string& data) {
    fs::path target(path);
    if (target.has_parent_path() && !makeDirs(target.parent_path().string())) {
        log("files: cannot create the folder of %s", path.c_str());
        return false;
    }
    // The temporary file lies beside the target because rename is atomic only within one file
    // system.
    std::string tmp = path + ".tmp";
    // O_TRUNC clears what an interrupted earlier write may have left under the same name.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("files: cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so it is simply tried
            // again.
            if (errno == EINTR) continue;
            log("files: write to %s failed: %s", tmp.c_str(), std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        // write may take fewer bytes than asked; the loop goes on with the rest.
        p += n;
        left -= size_t(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        log("files: cannot finish %s: %s", tmp.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Comes after the data is synced, so the final name never points at content that has not
    // reached the disk. Until this succeeds, the old file stays untouched.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        log("files: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // The new file is already in place here, so the result does not depend on the folder sync.
    return true;
}

} // namespace eng
