#pragma once
#include "AudioBackend.h"
#include <string>
#include <vector>

namespace eng {

// The silent back end: remembers what was asked of it, in order, so that tests
// can check which sounds a flow plays. Headless this is what plays.
class AudioRecorder : public AudioBackend {
public:
    enum class Kind { PreloadMusic, PlayMusic, StopMusic, PauseMusic, ResumeMusic, PreloadEffect, PlayEffect,
                      StopEffect, StopAllEffects };
    struct Event {
        Kind kind;
        std::string name;  // the sound as the game named it; empty for stops and pauses
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;
        int id = 0;        // effects
    };

    void preloadMusic(const std::string& name, const std::string& path) override;
    void playMusic(const std::string& name, const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }

    void preloadEffect(const std::string& name, const std::string& path) override;
    void playEffect(int id, const std::string& name, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;

    const std::vector<Event>& events() const { return events_; }
    // The effects played, in order.
    std::vector<std::string> effectsPlayed() const;
    // The music tracks started, in order.
    std::vector<std::string> musicPlayed() const;
    // The track playing or paused now ("" when stopped).
    const std::string& currentMusic() const { return music_; }
    bool isMusicPaused() const { return musicPaused_; }
    void clear() { events_.clear(); }

private:
    std::vector<Event> events_;
    std::string music_;
    bool musicPlaying_ = false, musicPaused_ = false;
};

} // namespace eng
