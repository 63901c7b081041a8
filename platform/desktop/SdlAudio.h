#pragma once
#include "engine/AudioBackend.h"
#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace desktop {

// Plays the game's music and effects through SDL2_mixer. Pitch is not supported
// by the mixer and is ignored. Files that cannot be loaded stay silent, with one
// log line each.
class SdlAudio : public eng::AudioBackend {
public:
    // Opens the audio device and makes this the back end of eng::Audio. Without
    // a device it logs one line, leaves the silent back end and answers false.
    static bool install();
    // Puts the silent back end back and closes the device; call before SDL_Quit.
    static void uninstall();

    ~SdlAudio() override;

    void preloadMusic(const std::string& name, const std::string& path) override;
    void playMusic(const std::string& name, const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;

    void preloadEffect(const std::string& name, const std::string& path) override;
    void playEffect(int id, const std::string& name, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;

private:
    SdlAudio() = default;
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);

    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<int> channelIds_;      // the effect id each channel last played
    bool paused_ = false;
};

} // namespace desktop
