#pragma once
#include "AudioBackend.h"
#include <memory>
#include <set>
#include <string>

namespace eng {

class AudioRecorder;

// The game's audio engine: one background music track and short effects, by
// resource name. The sound goes to a pluggable back end; until the window
// installs its mixer that is a silent recorder. A sound asked as ".mp3" plays
// the ".ogg" or ".wav" file of the same name when only that one is there (and
// each of the three stands in for the others). A sound with no file at all is
// silent, with one log line per name.
class Audio {
public:
    static Audio& instance();

    // Null puts a fresh recorder back.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The back end when it is the recorder, else null.
    AudioRecorder* recorder();

    // ---- music: one track at a time; starting one replaces what plays
    void preloadMusic(const std::string& file);
    void playMusic(const std::string& file, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;

    // ---- effects
    void preloadEffect(const std::string& file);
    // Pitch 1 is as recorded; pan -1 left .. 1 right; gain 0 .. 1. Returns this play's id.
    int playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void stopEffect(int id);
    void stopAllEffects();

private:
    Audio();
    std::string resolve(const std::string& file);

    std::unique_ptr<AudioBackend> backend_;
    std::set<std::string> reportedMissing_;
    int nextId_ = 1;
};

} // namespace eng
