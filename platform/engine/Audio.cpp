#include "Audio.h"
#include "AudioRecorder.h"
#include "Files.h"
#include "Log.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <vector>

namespace eng {

namespace {
float clampOr(float v, float lo, float hi, float def) { return std::isfinite(v) ? std::clamp(v, lo, hi) : def; }

// The formats the mixer reads. A sound named in one of them may be shipped in
// another: the game names ".mp3" files and our own stand-ins are ".wav".
constexpr const char* kSoundExtensions[] = {".ogg", ".wav", ".mp3"};

// The name as asked, then the same sound under the other extensions above.
std::vector<std::string> candidates(const std::string& file) {
    std::vector<std::string> names{file};
    size_t dot = file.rfind('.');
    size_t slash = file.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return names;
    std::string ext = file.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (std::find(std::begin(kSoundExtensions), std::end(kSoundExtensions), ext) == std::end(kSoundExtensions))
        return names;
    std::string stem = file.substr(0, dot);
    for (const char* other : kSoundExtensions)
        if (ext != other) names.push_back(stem + other);
    return names;
}

// Folder by folder, so that a stand-in in an earlier folder (--res) wins over
// the asked name in a later one.
std::string findSound(const std::string& file) {
    if (file.empty()) return {};
    auto names = candidates(file);
    std::vector<std::string> dirs{""};
    if (!Files::isAbsolute(file)) dirs = Files::instance().getSearchPaths();
    for (auto& dir : dirs)
        for (auto& name : names)
            if (Files::fileExists(dir + name)) return dir + name;
    return {};
}
} // namespace

Audio& Audio::instance() {
    static Audio a;
    return a;
}

Audio::Audio() : backend_(std::make_unique<AudioRecorder>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) backend_->stopAllEffects();
    backend_ = backend ? std::move(backend) : std::make_unique<AudioRecorder>();
}

AudioRecorder* Audio::recorder() { return dynamic_cast<AudioRecorder*>(backend_.get()); }

std::string Audio::resolve(const std::string& file) {
    std::string path = findSound(file);
    if (path.empty() && reportedMissing_.insert(file).second)
        log("audio: cannot find %s; it stays silent", file.c_str());
    return path;
}

void Audio::preloadMusic(const std::string& file) { backend_->preloadMusic(file, resolve(file)); }
void Audio::playMusic(const std::string& file, bool loop) { backend_->playMusic(file, resolve(file), loop); }
void Audio::stopMusic() { backend_->stopMusic(); }
void Audio::pauseMusic() { backend_->pauseMusic(); }
void Audio::resumeMusic() { backend_->resumeMusic(); }
bool Audio::isMusicPlaying() const { return backend_->isMusicPlaying(); }

void Audio::preloadEffect(const std::string& file) { backend_->preloadEffect(file, resolve(file)); }

int Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    int id = nextId_++;
    if (nextId_ <= 0) nextId_ = 1;
    backend_->playEffect(id, file, resolve(file), loop, clampOr(pitch, 0.01f, 100.f, 1), clampOr(pan, -1, 1, 0),
                         clampOr(gain, 0, 1, 1));
    return id;
}

void Audio::stopEffect(int id) { backend_->stopEffect(id); }
void Audio::stopAllEffects() { backend_->stopAllEffects(); }

} // namespace eng
