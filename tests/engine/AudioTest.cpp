/*
 * Drives the audio front end and reads back, through the recorder that serves as its back end,
 * what it was asked to do. A call goes to the front end, which looks up the file, logs a missing
 * one once and passes the request on with an id and a path. Tests that need the path install a
 * recorder subclass that notes it. The back end is shared state, so a recorder fetched before
 * setBackend() must not be used after it.
 */
#include "EngineTest.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Files.h"
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Kind = eng::AudioRecorder::Kind;

class AudioTest : public test::EngineTest {
protected:
    eng::Audio& audio() { return eng::Audio::instance(); }
    // Asks for the recorder on every call, so it follows a change of back end. There must be one,
    // since the pointer is dereferenced unchecked.
    eng::AudioRecorder& rec() { return *audio().recorder(); }
};

TEST_F(AudioTest, RecorderKeepsWhatWasPlayedInOrder) {
    ASSERT_NE(audio().recorder(), nullptr);
    audio().preloadMusic("music/level_bg.mp3");
    audio().preloadEffect("music/click.mp3");
    audio().playMusic("music/game_bg.mp3");
    int a = audio().playEffect("music/click.mp3");
    int b = audio().playEffect("music/swap.mp3", false, 1.5f, -0.5f, 0.25f);
    // Two effects get different ids, which lets stopEffect(b) name one of them.
    EXPECT_NE(a, b);
    audio().stopEffect(b);
    audio().playMusic("music/voice_win.mp3", false);
    audio().stopAllEffects();

    // The two lists hold plays alone: the preloaded level_bg.mp3 is absent, and click.mp3 appears
    // once although it was also preloaded.
    EXPECT_EQ(rec().effectsPlayed(), (std::vector<std::string>{"music/click.mp3", "music/swap.mp3"}));
    EXPECT_EQ(rec().musicPlayed(), (std::vector<std::string>{"music/game_bg.mp3", "music/voice_win.mp3"}));
    std::vector<Kind> kinds;
    for (auto& e : rec().events()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::PreloadMusic, Kind::PreloadEffect, Kind::PlayMusic, Kind::PlayEffect,
                                        Kind::PlayEffect, Kind::StopEffect, Kind::PlayMusic, Kind::StopAllEffects}));
    // The indexes below follow the order of kinds checked above: 2 and 6 are the music plays, 4
    // the second effect and 5 its stop.
    const auto& swap = rec().events()[4];
    EXPECT_EQ(swap.id, b);
    EXPECT_FLOAT_EQ(swap.pitch, 1.5f);
    EXPECT_FLOAT_EQ(swap.pan, -0.5f);
    EXPECT_FLOAT_EQ(swap.gain, 0.25f);
    // Music loops unless told otherwise: the first call gave no loop argument, the second gave
    // false.
    EXPECT_TRUE(rec().events()[2].loop);
    EXPECT_FALSE(rec().events()[6].loop);
    EXPECT_EQ(rec().events()[5].id, b);
}

TEST_F(AudioTest, OneMusicTrackWithPauseAndResume) {
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().resumeMusic();  // nothing paused: nothing starts
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().playMusic("music/level_bg.mp3");
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().pauseMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    // A pause keeps the track's name, so resuming knows what to go on with, while stopMusic()
    // clears it.
    EXPECT_EQ(rec().currentMusic(), "music/level_bg.mp3");
    audio().resumeMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().playMusic("music/game_bg.mp3");
    EXPECT_EQ(rec().currentMusic(), "music/game_bg.mp3");
    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(rec().currentMusic(), "");
}

TEST_F(AudioTest, MissingFileIsLoggedOnceAndStaysSilent) {
    audio().playEffect("music/nothing.mp3");
    audio().playEffect("music/nothing.mp3");
    audio().preloadEffect("music/nothing.mp3");
    // Two plays and a preload of one name share a single log line.
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_TRUE(logged("music/nothing.mp3"));
    // Still recorded: tests see what the game asked for.
    EXPECT_EQ(rec().effectsPlayed().size(), 2u);
}

// A back end of the test's own: what a window's mixer would receive.
class PathLog : public eng::AudioRecorder {
public:
    // Borrowed from the test: the vector must outlive every effect played through this back end.
    std::vector<std::string>* paths;
    explicit PathLog(std::vector<std::string>* p) : paths(p) {}
    void playEffect(int id, const std::string& name, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override {
        paths->push_back(path);
        // Passing the call on keeps the recorder's event list filled, which the test of levels
        // reads.
        AudioRecorder::playEffect(id, name, path, loop, pitch, pan, gain);
    }
};

TEST_F(AudioTest, BackEndsGetFullPathsAndSafeLevels) {
    std::vector<std::string> paths;
    audio().setBackend(std::make_unique<PathLog>(&paths));
    const std::string click = std::string(ZK_TEST_FIXTURES) + "/audio/click.wav";
    audio().playEffect(click, false, 1, 7, -3);
    audio().playEffect("music/nothing.mp3");
    // A missing file still reaches the back end, with an empty path.
    EXPECT_EQ(paths, (std::vector<std::string>{click, ""}));
    const auto& e = audio().recorder()->events()[0];
    // Levels are clamped before the back end sees them: pan 7 becomes 1 and gain -3 becomes 0.
    EXPECT_FLOAT_EQ(e.pan, 1);
    EXPECT_FLOAT_EQ(e.gain, 0);

    // Null does not leave the engine without a back end: a new recorder with no events takes over.
    audio().setBackend(nullptr);
    ASSERT_NE(audio().recorder(), nullptr);
    EXPECT_TRUE(audio().recorder()->events().empty());
}

// The game names ".mp3" files; the shipped stand-ins are ".wav" or ".ogg".
TEST_F(AudioTest, AFileUnderAnotherSoundExtensionStandsIn) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder, and the
    // removal clears what an aborted run with the same id left.
    const fs::path dir = fs::temp_directory_path() / ("zk-audio-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path front = dir / "front", back = dir / "back";
    for (auto* f : {"music/front.ogg", "music/both.wav"}) {
        fs::create_directories((front / f).parent_path());
        std::ofstream(front / f) << "x";
    }
    // front.mp3 and both.mp3 exist here under the exact names asked for, which shows that the
    // folder order counts for more than the extension.
    for (auto* f : {"music/front.mp3", "music/both.mp3", "music/late.wav", "music/late.ogg", "music/notes.txt"}) {
        fs::create_directories((back / f).parent_path());
        std::ofstream(back / f) << "x";
    }
    eng::Files::instance().setSearchPaths({front.string(), back.string()});
    std::vector<std::string> paths;
    audio().setBackend(std::make_unique<PathLog>(&paths));

    const struct {
        std::string asked, found;
    } cases[] = {
        {"music/front.mp3", (front / "music/front.ogg").string()},  // an earlier folder's stand-in wins
        {"music/both.mp3", (front / "music/both.wav").string()},
        {"music/both.wav", (front / "music/both.wav").string()},    // the asked file itself
        {"music/late.mp3", (back / "music/late.ogg").string()},     // .ogg before .wav in one folder
        {"music/late.WAV", (back / "music/late.ogg").string()},     // extensions of either case
        {"music/notes.mp3", ""},                                    // only sound formats stand in
        {"music/notes", ""},
        {"music/none.mp3", ""},
        {(back / "music/late.mp3").string(), (back / "music/late.ogg").string()},  // an absolute name
    };
    for (auto& c : cases) {
        // Without this the paths would pile up and the size check would fail from the second case
        // on.
        paths.clear();
        audio().playEffect(c.asked);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0], c.found) << c.asked;
    }
    audio().playEffect("music/none.mp3");
    EXPECT_EQ(logLines().size(), 3u);  // notes.mp3, notes, none.mp3: once each
    EXPECT_TRUE(logged("music/none.mp3"));
    // A sound found under another extension is not reported as missing.
    EXPECT_FALSE(logged("front"));
    fs::remove_all(dir);
}

} // namespace
