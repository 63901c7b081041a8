/*
 * Plays music and effects by file name through the engine's audio object, subject to the two
 * switches. Music goes through one helper for looping tracks and one for tracks played once.
 * Effects go straight out or first pass takeThrottle, which keeps a flag and a start time for each
 * of its two callers. The wood and combo sounds both end in playSound4, so they share one window
 * and can drop each other.
 */
#include "core/AudioUtils.h"
#include "core/Screens.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/Timing.h"
#include <algorithm>
#include <cstdio>

bool AudioUtils::music = true;
bool AudioUtils::sound = true;
bool AudioUtils::isBuzy = false;
bool AudioUtils::isBuzy2 = false;
bool AudioUtils::isBuzy3 = false;
bool AudioUtils::isBuzy4 = false;
double AudioUtils::sound2Since_ = 0;
double AudioUtils::sound4Since_ = 0;

namespace {
eng::Audio& audio() { return eng::Audio::instance(); }

// With music off this also silences a track that is still playing, which playOnce does not do.
void loopMusicOrStop(const char* file) {
    if (AudioUtils::music) {
        audio().playMusic(file, true);
    } else {
        audio().stopMusic();
    }
}

void playOnce(const char* file) {
    if (AudioUtils::music) audio().playMusic(file, false);
}

void effect(const std::string& file) { audio().playEffect(file, false, 1, 0, 1); }
} // namespace

// ------------------------------------------------------------------ music

void AudioUtils::init() { audio().preloadMusic("music/level_bg.mp3"); }

void AudioUtils::playLevelMusic() { loopMusicOrStop("music/level_bg.mp3"); }

void AudioUtils::playGameMusic() {
    switch (Screens::levelKind) {
    case Screens::kEventLevel: loopMusicOrStop("music/bg_jnh.mp3"); break;
    case Screens::kTimedLevel: loopMusicOrStop("music/cast_bg.mp3"); break;
    default: loopMusicOrStop("music/game_bg.mp3"); break;
    }
}

void AudioUtils::playWinMusic() { playOnce("music/voice_win.mp3"); }
void AudioUtils::playLoseMusic() { playOnce("music/voice_fail.mp3"); }
void AudioUtils::playHappyMusic() { playOnce("music/happybg.mp3"); }
void AudioUtils::playBonusMusic() { playOnce("music/pk_win_2.mp3"); }
void AudioUtils::plaClearBgMusic() { loopMusicOrStop("music/clearbg.mp3"); }

// ------------------------------------------------------------------ effects

void AudioUtils::playClickSound() { playSound("music/click.mp3"); }

void AudioUtils::playSound(const std::string& file) {
    if (sound) effect(file);
}

// Returns true and opens a new window when the caller may play. A refused call leaves since alone,
// so a steady stream still gets through once per window: with 0.1, a call taken at 5.00 refuses
// one at 5.06 and lets one at 5.10 through.
bool AudioUtils::takeThrottle(bool& flag, double& since, float window) {
    double now = eng::Stage::instance().now();
    // A clock reading below since counts as expired, so a clock that starts over cannot block the
    // sound. The epsilon keeps rounding from refusing a call right at the window's edge.
    if (flag && now >= since && now - since < window - eng::kTimeEpsilon) return false;
    flag = true;
    since = now;
    return true;
}

void AudioUtils::playSound2(const std::string& file) {
    // The throttle is taken before the switch is checked, so a muted call opens a window too.
    if (!takeThrottle(isBuzy4, sound2Since_, kSound2Window)) return;
    if (sound) effect(file);
}

void AudioUtils::playSound4(const std::string& file) {
    if (!takeThrottle(isBuzy3, sound4Since_, kSound4Window)) return;
    if (sound) effect(file);
}

void AudioUtils::playClearSound(int count) {
    if (!sound) return;
    eng::Scene* scene = eng::Stage::instance().getRunningScene();
    if (!scene) return;
    char file[40];
    // Counts above 4 share the last file: 7 gives music/combo4.mp3.
    std::snprintf(file, sizeof file, "music/combo%d.mp3", std::min(count, 4));
    // The delayed call needs its own string, because the buffer is gone by the time it runs.
    std::string name = file;
    scene->runAction(eng::Sequence::create({
        eng::Delay::create(0.1f),
        eng::Call::create([name] { playSound4(name); }),
    }));
}

void AudioUtils::playWoodSound(int n) {
    char file[40];
    // Cycles through three files: n of 0, 1, 2, 3 picks 1, 2, 3, 1.
    std::snprintf(file, sizeof file, "music/obstacle_%d.mp3", n % 3 + 1);
    playSound4(file);
}

void AudioUtils::playSwingSound() {
    char file[40];
    std::snprintf(file, sizeof file, "music/swing%d.mp3", eng::randomInt(1, 4));
    playSound(file);
}
