#pragma once
#include <string>

// Music and sound effects by file name, with the music and sound switches.
// Effects that the board can fire many times at once are throttled.
class AudioUtils {
public:
    // Background music on; set from "music" when loading ends.
    static bool music;
    // Sound effects on; set from "sound" when loading ends.
    static bool sound;
    // Busy flag of the piece-fall sound, kept by the piece code.
    static bool isBuzy;
    // Busy flag of the special-piece sounds, kept by the special-gem code.
    static bool isBuzy2;
    // Set when playSound4 / playSound2 last took their throttle; the throttle
    // itself is measured on the engine clock, so a change of scene cannot leave it stuck.
    static bool isBuzy3;
    static bool isBuzy4;

    static constexpr float kSound4Window = 0.1f;
    static constexpr float kSound2Window = 0.06f;

    // ---- music
    static void init();
    static void playLevelMusic();
    // The track of the kind of level (Screens::levelKind).
    static void playGameMusic();
    static void playWinMusic();
    static void playLoseMusic();
    static void playHappyMusic();
    static void playBonusMusic();
    static void plaClearBgMusic();

    // ---- effects
    static void playClickSound();
    static void playSound(const std::string& file);
    // At most one per 0.06 s; calls in between are dropped.
    static void playSound2(const std::string& file);
    // At most one per 0.1 s; calls in between are dropped.
    static void playSound4(const std::string& file);
    // The combo sound for a cascade count, 0.1 s later.
    static void playClearSound(int count);
    static void playWoodSound(int n);
    static void playSwingSound();

private:
    static bool takeThrottle(bool& flag, double& since, float window);
    static double sound2Since_;
    static double sound4Since_;
};
