// Music by kind of screen, the two switches and the throttled effects.
#include "EngineTest.h"
#include "core/AudioUtils.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Scene.h"
#include "level/GameScene.h"

using Names = std::vector<std::string>;
using eng::AudioRecorder;

// Plays sounds through the static helper and reads back what reached the engine's audio recorder,
// so no sound device is needed. SetUp removes the backend, after which rec() can be used and
// effects() lists the names of the effects played. The helper keeps its switches and busy flags in
// statics, so one call can change what a later one does. Time moves through seconds() and
// frames(), which is how the tests step in and out of a throttle window or wait for a delayed
// sound.
class Sounds : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Audio::instance().setBackend(nullptr);
    }
    AudioRecorder& rec() { return *eng::Audio::instance().recorder(); }
    Names effects() { return rec().effectsPlayed(); }
};

TEST_F(Sounds, SwitchesStartOnAndEffectsPlayOnceAtNormalPitch) {
    EXPECT_TRUE(AudioUtils::music);
    EXPECT_TRUE(AudioUtils::sound);
    EXPECT_FALSE(AudioUtils::isBuzy || AudioUtils::isBuzy2 || AudioUtils::isBuzy3 || AudioUtils::isBuzy4);
    AudioUtils::playClickSound();
    AudioUtils::playSound("music/keyborad.mp3");
    EXPECT_EQ(effects(), (Names{"music/click.mp3", "music/keyborad.mp3"}));
    auto& e = rec().events().back();
    EXPECT_FALSE(e.loop);
    EXPECT_EQ(e.pitch, 1);
    EXPECT_EQ(e.pan, 0);
    EXPECT_EQ(e.gain, 1);

    AudioUtils::sound = false;
    AudioUtils::playClickSound();
    AudioUtils::playSound("music/x.mp3");
    AudioUtils::playSwingSound();
    // The list was not cleared, so 2 is the click and the key sound from above: the three calls
    // made with the switch off added nothing.
    EXPECT_EQ(effects().size(), 2u);
}

TEST_F(Sounds, ThrottledEffectsDropCallsInsideTheirWindow) {
    AudioUtils::playSound4("music/a.mp3");
    seconds(0.05);
    // This comes 0.05 s after a and is lost for good: it is not queued to play when the window
    // ends.
    AudioUtils::playSound4("music/b.mp3");
    seconds(0.07);  // 0.12 s after the first
    AudioUtils::playSound4("music/c.mp3");
    EXPECT_EQ(effects(), (Names{"music/a.mp3", "music/c.mp3"}));

    rec().clear();
    seconds(1);
    AudioUtils::playSound2("music/d.mp3");
    seconds(0.05);
    AudioUtils::playSound2("music/e.mp3");
    AudioUtils::playSound4("music/f.mp3");  // the two throttles are separate
    frames(1);                              // 0.067 s after d
    AudioUtils::playSound2("music/g.mp3");
    EXPECT_EQ(effects(), (Names{"music/d.mp3", "music/f.mp3", "music/g.mp3"}));
}

TEST_F(Sounds, WithSoundOffTheThrottleIsStillTaken) {
    AudioUtils::sound = false;
    // The muted call still sets isBuzy3, the flag behind playSound4. So b, 0.05 s later with the
    // sound on again, is dropped, and c at 0.05 + 0.06 = 0.11 s is the first to be heard.
    AudioUtils::playSound4("music/a.mp3");
    EXPECT_TRUE(AudioUtils::isBuzy3);
    AudioUtils::sound = true;
    seconds(0.05);
    AudioUtils::playSound4("music/b.mp3");
    EXPECT_TRUE(effects().empty());
    seconds(0.06);
    AudioUtils::playSound4("music/c.mp3");
    EXPECT_EQ(effects(), (Names{"music/c.mp3"}));
}

TEST_F(Sounds, AChangeOfSceneInsideTheWindowDoesNotSilenceTheRestOfTheRun) {
    AudioUtils::playSound4("music/a.mp3");
    AudioUtils::playSound2("music/b.mp3");
    // The scene changes while both windows are open. If the flags were cleared by something that
    // dies with the old scene, they would stay set and c and d would be silent.
    stage().replaceScene(eng::Scene::create());
    frames(2);
    seconds(0.2);
    AudioUtils::playSound4("music/c.mp3");
    AudioUtils::playSound2("music/d.mp3");
    EXPECT_EQ(effects(), (Names{"music/a.mp3", "music/b.mp3", "music/c.mp3", "music/d.mp3"}));
}

TEST_F(Sounds, ComboSoundComesATenthOfASecondLaterThroughTheThrottle) {
    AudioUtils::playClearSound(7);
    seconds(0.08);
    EXPECT_TRUE(effects().empty());
    seconds(0.04);
    EXPECT_EQ(effects(), (Names{"music/combo4.mp3"}));

    rec().clear();
    seconds(1);
    // The combo is due 0.1 s after this call. The hit at 0.05 s opens a window that still holds
    // then, so the combo is dropped and does not turn up later.
    AudioUtils::playClearSound(2);
    seconds(0.05);
    AudioUtils::playSound4("music/hit.mp3");  // takes the throttle before the combo plays
    seconds(0.1);
    EXPECT_EQ(effects(), (Names{"music/hit.mp3"}));

    rec().clear();
    seconds(1);
    AudioUtils::sound = false;
    AudioUtils::playClearSound(1);
    // The switch is back on before the combo would be due, yet nothing plays: what counts is its
    // state at the moment of the call.
    AudioUtils::sound = true;
    seconds(0.2);
    EXPECT_TRUE(effects().empty());
}

TEST_F(Sounds, WoodSoundsCycleThroughThree) {
    // The file number is n % 3 + 1: 5 leaves 2 and gives obstacle_3, 9 leaves 0 and wraps round to
    // obstacle_1.
    struct Case { int n; const char* file; } cases[] = {
        {0, "music/obstacle_1.mp3"}, {1, "music/obstacle_2.mp3"}, {5, "music/obstacle_3.mp3"}, {9, "music/obstacle_1.mp3"},
    };
    for (auto& c : cases) {
        rec().clear();
        seconds(0.2);
        AudioUtils::playWoodSound(c.n);
        EXPECT_EQ(effects(), (Names{c.file})) << c.n;
    }
}

TEST_F(Sounds, SwingPicksOneOfFour) {
    for (int i = 0; i < 20; ++i) AudioUtils::playSwingSound();
    for (auto& name : effects()) EXPECT_TRUE(name >= "music/swing1.mp3" && name <= "music/swing4.mp3") << name;
}

TEST_F(Sounds, LevelMusicFollowsTheKindOfLevel) {
    // Type 7 has no track of its own and falls back to the one of type 0.
    struct Case { int type; const char* track; } cases[] = {
        {0, "music/game_bg.mp3"}, {1, "music/bg_jnh.mp3"}, {2, "music/cast_bg.mp3"}, {7, "music/game_bg.mp3"},
    };
    for (auto& c : cases) {
        GameScene::g_sceneType = c.type;
        AudioUtils::playGameMusic();
        EXPECT_EQ(rec().currentMusic(), c.track) << c.type;
        EXPECT_TRUE(rec().events().back().loop);
    }
    // Off means more than not starting a track: the loop left by type 7 is stopped.
    AudioUtils::music = false;
    AudioUtils::playGameMusic();
    EXPECT_EQ(rec().currentMusic(), "");
    EXPECT_EQ(rec().events().back().kind, AudioRecorder::Kind::StopMusic);
}

TEST_F(Sounds, EnteringALevelStartsItsMusic) {
    // The level picks its track while it is being created, so the type has to be set first.
    GameScene::g_sceneType = GameScene::kTimed;
    eng::RefPtr<GameScene> level = GameScene::create();
    ASSERT_TRUE(level);
    EXPECT_EQ(rec().currentMusic(), "music/cast_bg.mp3");
    EXPECT_TRUE(rec().events().back().loop);

    AudioUtils::music = false;
    level = GameScene::create();
    EXPECT_EQ(rec().currentMusic(), "");
}

TEST_F(Sounds, TracksAndWhetherTheyLoop) {
    struct Case { void (*play)(); const char* track; bool loop; } cases[] = {
        {AudioUtils::playLevelMusic, "music/level_bg.mp3", true},
        {AudioUtils::playWinMusic, "music/voice_win.mp3", false},
        {AudioUtils::playLoseMusic, "music/voice_fail.mp3", false},
        {AudioUtils::playHappyMusic, "music/happybg.mp3", false},
        {AudioUtils::playBonusMusic, "music/pk_win_2.mp3", false},
        {AudioUtils::plaClearBgMusic, "music/clearbg.mp3", true},
    };
    for (auto& c : cases) {
        c.play();
        EXPECT_EQ(rec().currentMusic(), c.track);
        EXPECT_EQ(rec().events().back().loop, c.loop) << c.track;
    }
}

TEST_F(Sounds, WithMusicOffLoopsStopButOneShotsLeaveTheTrack) {
    AudioUtils::playLevelMusic();
    AudioUtils::music = false;
    for (auto play : {AudioUtils::playWinMusic, AudioUtils::playLoseMusic, AudioUtils::playHappyMusic,
                      AudioUtils::playBonusMusic}) {
        play();
        EXPECT_EQ(rec().currentMusic(), "music/level_bg.mp3");
    }
    // A looping track asked for with the switch off stops the current one, where the one-shots
    // above left it playing. musicPlayed() below still holds the single start made before the
    // switch went off.
    AudioUtils::playLevelMusic();
    EXPECT_EQ(rec().currentMusic(), "");
    AudioUtils::playLevelMusic();
    AudioUtils::plaClearBgMusic();
    EXPECT_EQ(rec().musicPlayed(), Names{"music/level_bg.mp3"});

    rec().clear();
    AudioUtils::init();  // preloads whatever the switch says
    ASSERT_EQ(rec().events().size(), 1u);
    EXPECT_EQ(rec().events()[0].kind, AudioRecorder::Kind::PreloadMusic);
    EXPECT_EQ(rec().events()[0].name, "music/level_bg.mp3");
}
