#pragma once
#include <string>

namespace eng {

// Where Audio sends its sounds: a recorder headless and in tests, the mixer in
// the window. Each call names the sound as the game did and gives its full
// path, which is empty when no such resource exists (the back end then stays
// silent for it).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const std::string& name, const std::string& path) = 0;
    virtual void playMusic(const std::string& name, const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& name, const std::string& path) = 0;
    // `id` is chosen by Audio and names this play in stopEffect.
    virtual void playEffect(int id, const std::string& name, const std::string& path, bool loop, float pitch,
                            float pan, float gain) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
};

} // namespace eng
