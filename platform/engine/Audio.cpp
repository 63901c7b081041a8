#include "Audio.h"
#include "AudioRecorder.h"
#include "Files.h"
#include "Log.h"
#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float clampOr(float v, float lo, float hi, float def) { return std::isfinite(v) ? std::clamp(v, lo, hi) : def; }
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
    std::string path = Files::instance().fullPath(file);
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
