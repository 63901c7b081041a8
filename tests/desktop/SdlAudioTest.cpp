#include "EngineTest.h"
#include "desktop/SdlAudio.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include <cstdlib>
#include <string>

namespace {

std::string fixture(const std::string& name) { return std::string(ZK_TEST_FIXTURES) + "/audio/" + name; }

class SdlAudioTest : public test::EngineTest {
protected:
    void TearDown() override {
        desktop::SdlAudio::uninstall();
        EngineTest::TearDown();
    }
};

// The dummy driver stands in for a sound card, so this runs on any machine.
TEST_F(SdlAudioTest, PlaysThroughTheMixerAndStaysSilentOnBadFiles) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(desktop::SdlAudio::install());
    auto& audio = eng::Audio::instance();
    EXPECT_EQ(audio.recorder(), nullptr);

    audio.preloadEffect(fixture("click.wav"));
    int id = audio.playEffect(fixture("click.wav"), false, 1, -1, 0.5f);
    EXPECT_GT(id, 0);
    audio.stopEffect(id);
    audio.playEffect(fixture("click.wav"), true);
    audio.stopAllEffects();
    audio.playMusic(fixture("click.wav"), true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(logLines().empty());

    // A broken file and a missing one: one line each, however often they are played.
    for (int i = 0; i < 3; ++i) {
        audio.playEffect(fixture("broken.wav"));
        audio.playEffect(fixture("nothing.wav"));
        audio.playMusic(fixture("nothing.wav"));
    }
    EXPECT_EQ(logLines().size(), 2u);
    EXPECT_FALSE(audio.isMusicPlaying());
}

// The game asks for ".mp3"; the mixer plays the shipped ".wav" stand-ins, the
// 8-bit loops as music and the 16-bit effects.
TEST_F(SdlAudioTest, PlaysTheShippedStandIns) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(desktop::SdlAudio::install());
    auto& audio = eng::Audio::instance();
    for (auto* loop : {"music/level_bg.mp3", "music/game_bg.mp3"}) {
        audio.playMusic(loop, true);
        EXPECT_TRUE(audio.isMusicPlaying()) << loop;
    }
    audio.playMusic("music/voice_win.mp3", false);
    EXPECT_TRUE(audio.isMusicPlaying());
    for (auto* effect : {"music/click.mp3", "music/swap.mp3", "music/combo4.mp3"}) {
        audio.preloadEffect(effect);
        audio.playEffect(effect);
    }
    audio.stopMusic();
    EXPECT_TRUE(logLines().empty());
}

TEST_F(SdlAudioTest, NoDeviceLeavesTheSilentBackEnd) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(desktop::SdlAudio::install());
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_TRUE(logged("silent"));
    ASSERT_NE(eng::Audio::instance().recorder(), nullptr);
    eng::Audio::instance().playEffect("music/click.mp3");
    EXPECT_EQ(eng::Audio::instance().recorder()->effectsPlayed().size(), 1u);
}

} // namespace
