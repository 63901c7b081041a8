/*
 * Plays music and effects for eng::Audio through SDL2_mixer, on one audio device. install() opens
 * the device and hands the object over to eng::Audio, while `installed` keeps a plain pointer to
 * it; the destructor closes the device again. Sounds are loaded from their path on first use and
 * kept until then. Effects go by the caller's id, which channelIds_ ties to the mixer channel
 * playing it.
 */
#include "SdlAudio.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <memory>

namespace desktop {

namespace {
constexpr int kChannels = 32;
SdlAudio* installed = nullptr;
} // namespace

bool SdlAudio::install() {
    if (installed) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::log("audio: no audio device (%s); sounds stay silent", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        eng::log("audio: cannot open the audio device (%s); sounds stay silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The mixer starts with 8 channels, too few for many effects at once. channelIds_ gets one
    // entry per channel, with 0 for no effect.
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlAudio> backend(new SdlAudio());
    backend->channelIds_.assign(kChannels, 0);
    // Taken before the move below, which leaves `backend` empty.
    installed = backend.get();
    eng::Audio::instance().setBackend(std::move(backend));
    return true;
}

void SdlAudio::uninstall() {
    if (!installed) return;
    // Destroys the mixer back end, which closes the device.
    eng::Audio::instance().setBackend(nullptr);
}

SdlAudio::~SdlAudio() {
    if (installed == this) installed = nullptr;
    // After SDL_Quit there is no device left to close.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) return;
    // Playback stops before the sounds are freed, and they are freed before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, m] : music_)
        if (m) Mix_FreeMusic(m);
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudio::music(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = music_.find(path);
    if (it != music_.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) eng::log("audio: cannot play %s (%s); it stays silent", path.c_str(), Mix_GetError());
    music_[path] = m;  // a failure is remembered too, so it is logged once
    return m;
}

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) eng::log("audio: cannot play %s (%s); it stays silent", path.c_str(), Mix_GetError());
    chunks_[path] = c;
    return c;
}

void SdlAudio::preloadMusic(const std::string&, const std::string& path) { music(path); }

void SdlAudio::playMusic(const std::string&, const std::string& path, bool loop) {
    paused_ = false;
    Mix_Music* m = music(path);
    if (!m) {
        // A track that cannot be loaded still ends the one before it, so the old music does not
        // run on in its place.
        Mix_HaltMusic();
        return;
    }
    // Mix_PlayMusic counts plays, so 1 is once; Mix_PlayChannel counts repeats, so there 0 is
    // once. -1 loops in both.
    Mix_PlayMusic(m, loop ? -1 : 1);
}

void SdlAudio::stopMusic() {
    paused_ = false;
    Mix_HaltMusic();
}

void SdlAudio::pauseMusic() {
    // The mixer reports paused music as playing, so both are asked. paused_ is set only when this
    // call did the pausing, and resumeMusic() acts on nothing else.
    if (Mix_PlayingMusic() && !Mix_PausedMusic()) {
        Mix_PauseMusic();
        paused_ = true;
    }
}

void SdlAudio::resumeMusic() {
    if (paused_) Mix_ResumeMusic();
    paused_ = false;
}

bool SdlAudio::isMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlAudio::preloadEffect(const std::string&, const std::string& path) { chunk(path); }

void SdlAudio::playEffect(int id, const std::string&, const std::string& path, bool loop, float /*pitch*/,
                          float pan, float gain) {
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return;  // every channel busy: dropped, as a phone would
    if (size_t(channel) >= channelIds_.size()) channelIds_.resize(size_t(channel) + 1, 0);
    channelIds_[size_t(channel)] = id;
    // A channel keeps the volume and panning of its last effect, so both are set anew.
    Mix_Volume(channel, int(gain * MIX_MAX_VOLUME));
    // The side the sound moves away from gets quieter, the other stays full: pan 0.5 gives left
    // 127 and right 255.
    Uint8 left = Uint8(255 * std::min(1.f, 1.f - pan));
    Uint8 right = Uint8(255 * std::min(1.f, 1.f + pan));
    Mix_SetPanning(channel, left, right);
}

void SdlAudio::stopEffect(int id) {
    for (size_t ch = 0; ch < channelIds_.size(); ++ch) {
        if (channelIds_[ch] == id) {
            // A finished effect leaves its id behind until the channel is used again, so the
            // channel may be silent by now.
            if (Mix_Playing(int(ch))) Mix_HaltChannel(int(ch));
            channelIds_[ch] = 0;
        }
    }
}

void SdlAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
}

} // namespace desktop
