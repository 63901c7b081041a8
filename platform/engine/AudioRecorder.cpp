/*
 * Logs each request as an event and keeps a small model of the music state beside it, without
 * producing sound. The paths are ignored, so a sound with no file is recorded like any other.
 * Clearing the events leaves the music state alone.
 */
#include "AudioRecorder.h"

namespace eng {

void AudioRecorder::preloadMusic(const std::string& name, const std::string&) {
    events_.push_back({Kind::PreloadMusic, name});
}

void AudioRecorder::playMusic(const std::string& name, const std::string&, bool loop) {
    Event e{Kind::PlayMusic, name};
    e.loop = loop;
    events_.push_back(e);
    music_ = name;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void AudioRecorder::stopMusic() {
    events_.push_back({Kind::StopMusic, ""});
    music_.clear();
    musicPlaying_ = musicPaused_ = false;
}

void AudioRecorder::pauseMusic() {
    events_.push_back({Kind::PauseMusic, ""});
    // Only playing music can become paused. After a stop, a pause is logged but sets nothing, so a
    // later resume does not bring music back.
    if (musicPlaying_) {
        musicPlaying_ = false;
        musicPaused_ = true;
    }
}

void AudioRecorder::resumeMusic() {
    events_.push_back({Kind::ResumeMusic, ""});
    if (musicPaused_) {
        musicPlaying_ = true;
        musicPaused_ = false;
    }
}

void AudioRecorder::preloadEffect(const std::string& name, const std::string&) {
    events_.push_back({Kind::PreloadEffect, name});
}

void AudioRecorder::playEffect(int id, const std::string& name, const std::string&, bool loop, float pitch,
                               float pan, float gain) {
    // Filled by position: the order must match the fields of Event, where id comes last although
    // it is the first argument here.
    events_.push_back({Kind::PlayEffect, name, loop, pitch, pan, gain, id});
}

void AudioRecorder::stopEffect(int id) {
    Event e{Kind::StopEffect, ""};
    e.id = id;
    events_.push_back(e);
}

void AudioRecorder::stopAllEffects() { events_.push_back({Kind::StopAllEffects, ""}); }

// Repeats are kept, so an effect played twice appears twice.
std::vector<std::string> AudioRecorder::effectsPlayed() const {
    std::vector<std::string> out;
    for (auto& e : events_)
        if (e.kind == Kind::PlayEffect) out.push_back(e.name);
    return out;
}

std::vector<std::string> AudioRecorder::musicPlayed() const {
    std::vector<std::string> out;
    for (auto& e : events_)
        if (e.kind == Kind::PlayMusic) out.push_back(e.name);
    return out;
}

} // namespace eng
