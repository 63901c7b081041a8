// The rate screen: its idle animations, the demo hand, the stars under a
// finger, the two ways out and the win screen that follows, and when a run
// offers it.
#include "level/WinFixture.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Input.h"
#include "core/MyLabel.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

using namespace eng;

namespace {

// The tests win a level to reach the rate screen, then step the engine clock and compare the
// rating with the star pictures.
class Rate : public test::WinTest {
protected:
    // The base set-up comes first and install() last, so the video setting is already changed when
    // install() runs.
    void SetUp() override {
        WinTest::SetUp();
        settings.videoAvailable = false;
        install();
    }
    // Level `level` won for the first time: the screen the win decision shows.
    RateLayer* rateAfter(int level) {
        // Setting maxlevel to the level itself makes this its first win. For level 20 the stored
        // value becomes 21 once the win screen has come.
        store().setInt("maxlevel", level);
        // Null can mean that the level was not won or that no rate screen came, so a test
        // expecting null also checks that the win screen is up.
        if (!playLevel(level)) return nullptr;
        decideWin();
        frames(1);
        return named<RateLayer>("RateLayer");
    }
    // Counts the pictures and not the rating, so the two can be checked against each other. A
    // touch on star k gives rating k and k + 1 lit stars.
    int litStars(RateLayer* r) {
        int lit = 0;
        for (ImageView* s : r->stars)
            if (s && s->getImageName() == "ui/rate/star.png") ++lit;
        return lit;
    }
    // Where star k (0 to 4) is on the screen.
    Vec2 star(RateLayer* r, int k) { return centreOf(r->stars[k]); }
    // A phase other than "began" or "moved" ends the touch. The frame afterwards lets the screen
    // react before the test looks at it.
    void touch(const char* phase, Vec2 at) {
        auto& in = Input::instance();
        if (std::string(phase) == "began") in.touchBegan(at.x, at.y);
        else if (std::string(phase) == "moved") in.touchMoved(at.x, at.y);
        else in.touchEnded(at.x, at.y);
        frames(1);
    }
    // Waits for the win screen that follows the rate screen.
    WinLayer* followingWin(RateLayer* r, double within) {
        // The win screen's arrival removes the rate screen, so a reference is held here to make
        // the getParent() check possible.
        RefPtr<RateLayer> keep(r);
        if (!runUntil([&] { return shownWin() != nullptr; }, within)) return nullptr;
        EXPECT_EQ(r->getParent(), nullptr) << "the rate screen goes as the win screen comes";
        return shownWin();
    }
};

// The demo runs in rounds: the rating climbs from 0 to 4, drops to -1 with all stars dark, and
// starts over. Rating 0 lights nothing in the demo, which is why the first lit step shows two
// stars.
TEST_F(Rate, TheDemoHandLightsTwoToFiveStarsInTurn) {
    RateLayer* r = rateAfter(20);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getParent(), stage().getRunningScene());
    EXPECT_EQ(r->getLocalZOrder(), 100);
    EXPECT_EQ(GameScene::myGameScene->gameState, GameScene::kWon) << "a finished level: no pause on return";
    EXPECT_FALSE(r->submitButton->isVisible());
    EXPECT_EQ(shownWin(), nullptr);
    // No hand is out shortly before the first second is over, while the first step, at 1.1 s,
    // already needs one. This brackets its appearance.
    seconds(0.95);
    EXPECT_EQ(named("grade_hand"), nullptr);
    struct Step {
        double at;
        int rating, lit;
    };
    // The sample times lie between two changes, not on them, so a frame more or less doesn't
    // matter. The rows from 2.35 s on belong to the second round.
    const Step steps[] = {{1.1, 0, 0}, {1.3, 1, 2}, {1.5, 2, 3}, {1.7, 3, 4}, {1.85, 4, 5},
                          {1.95, -1, 0}, {2.35, 1, 2}, {2.95, 4, 5}, {3.05, -1, 0}};
    double now = 0.95;
    for (const Step& s : steps) {
        // The table holds times since the screen opened, so only the difference is waited: 0.2 s
        // from 1.1 to 1.3.
        seconds(s.at - now);
        now = s.at;
        SCOPED_TRACE("at " + std::to_string(s.at) + " s");
        ASSERT_NE(r->hand, nullptr);
        EXPECT_EQ(r->rating, s.rating);
        EXPECT_EQ(litStars(r), s.lit);
    }
    EXPECT_EQ(r->hand->getName(), "grade_hand");
}

// The first animation plays once as an opening. After that the second and third alternate, each
// seen here for two turns.
TEST_F(Rate, TheSkeletonTakesTurnsBetweenItsIdleAnimations) {
    RateLayer* r = rateAfter(20);
    ASSERT_NE(r->skeleton, nullptr);
    EXPECT_EQ(r->skeleton->getPosition(), Vec2(0, 30));
    EXPECT_EQ(r->skeleton->getLocalZOrder(), -1);
    const std::pair<double, std::string> at[] = {{0.5, "animation1"}, {1.5, "animation2"}, {3.0, "animation3"},
                                                 {4.5, "animation2"}, {6.0, "animation3"}};
    double now = 0;
    for (auto& [t, name] : at) {
        seconds(t - now);
        now = t;
        EXPECT_EQ(r->skeleton->getCurrentAnimation(), name) << "at " << t << " s";
    }
    EXPECT_TRUE(logged("--index: 0 -- animation name: animation2"));
    EXPECT_TRUE(logged("--index: 0 -- animation name: animation3"));
}

TEST_F(Rate, AFingerOnTheStarsEndsTheDemo) {
    RateLayer* r = rateAfter(20);
    seconds(1.1);
    // Off the stars: the button shows, the demo goes on.
    touch("began", Vec2(360, 1000));
    touch("ended", Vec2(360, 1000));
    EXPECT_TRUE(r->submitButton->isVisible());
    ASSERT_NE(named("grade_hand"), nullptr);
    // About 1.25 s have passed by now, when the undisturbed demo stands at rating 1. A demo ended
    // by the touch would not have got there.
    seconds(0.15);
    EXPECT_EQ(r->rating, 1);

    touch("began", star(r, 2));
    EXPECT_EQ(named("grade_hand"), nullptr);
    EXPECT_EQ(r->rating, 2);
    EXPECT_EQ(litStars(r), 3);
    touch("moved", star(r, 4));
    EXPECT_EQ(r->rating, 4);
    // A finger that slides off the stars keeps the last rating, and sliding back to a lower star
    // reduces it.
    touch("moved", Vec2(360, 1000));
    EXPECT_EQ(r->rating, 4);
    touch("moved", star(r, 0));
    EXPECT_EQ(r->rating, 0);
    EXPECT_EQ(litStars(r), 1);
    touch("ended", star(r, 0));
    // Three seconds would hold more than two demo rounds, so a demo still running would have
    // changed the rating.
    seconds(3);
    EXPECT_EQ(r->rating, 0) << "no demo once a star was touched";
}

TEST_F(Rate, FiveStarsOpenTheRatingPageForGood) {
    RateLayer* r = rateAfter(20);
    // After half a second the demo hand isn't out yet, so the rating comes from the finger alone.
    seconds(0.5);
    touch("began", star(r, 4));
    touch("ended", star(r, 4));
    tap(r->submitButton);
    EXPECT_FALSE(r->submitButton->isVisible());
    EXPECT_TRUE(sent("rate", "rate"));
    EXPECT_TRUE(store().getBool("has_aready_rate"));
    EXPECT_EQ(named("rate_thanks"), nullptr);
    WinLayer* w = followingWin(r, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getParent(), GameScene::myGameScene);
    EXPECT_EQ(w->getLocalZOrder(), 100);
    EXPECT_EQ(Audio::instance().recorder()->currentMusic(), "music/voice_win.mp3");
    EXPECT_EQ(store().getInt("maxlevel"), 21) << "the win screen moves the progress on";
}

TEST_F(Rate, FewerStarsGetAThankYou) {
    RateLayer* r = rateAfter(20);
    seconds(0.5);
    touch("began", star(r, 2));
    touch("ended", star(r, 2));
    tap(r->submitButton);
    // Three stars neither send the rating event nor set the stored flag, so a later run of the app
    // may ask again.
    EXPECT_FALSE(sent("rate", "rate"));
    EXPECT_FALSE(store().getBool("has_aready_rate"));
    auto* thanks = named<Sprite>("rate_thanks");
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->getParent(), stage().getRunningScene());
    EXPECT_EQ(thanks->getLocalZOrder(), 2000);
    bool said = false;
    for (Node* c : thanks->getChildren())
        if (auto* l = dynamic_cast<MyLabel*>(c)) said = said || l->getText() == "Thanks for your rate!";
    EXPECT_TRUE(said);
    // The thank-you note delays the win screen beyond 1.2 s, where five stars bring it within one
    // second.
    seconds(1.2);
    EXPECT_EQ(shownWin(), nullptr) << "the note stays its time first";
    ASSERT_NE(followingWin(r, 1), nullptr);
    // The note may still be there when the win screen arrives, but must be gone half a second
    // later.
    seconds(0.5);
    EXPECT_EQ(named("rate_thanks"), nullptr);
}

TEST_F(Rate, TheButtonTakesTheDemosRatingWhenItIsPressed) {
    RateLayer* r = rateAfter(20);
    seconds(0.5);
    // A touch away from the stars brings up the button without ending the demo, the only state in
    // which the demo's rating can be submitted.
    touch("began", Vec2(360, 1000));
    touch("ended", Vec2(360, 1000));
    // The demo holds rating 4 only briefly, reached by 1.85 s and gone by 1.95 s, so the press has
    // to follow without another wait.
    ASSERT_TRUE(runUntil([r] { return r->rating == 4; }, 3));
    tap(r->submitButton);
    EXPECT_TRUE(store().getBool("has_aready_rate")) << "five stars, lit by the demo";
}

// Three conditions are separated here: a level that is a multiple of 10, the per-run flag
// g_gameRate, and the stored flag that five stars set.
TEST_F(Rate, OfferedOncePerRunUntilFiveStars) {
    // Rates three stars, or five, on the rate screen shown.
    auto rate = [this](RateLayer* r, int star) {
        seconds(0.5);
        // The parameter hides the fixture's star() method, hence the explicit this. It is a star
        // index, so 2 means three stars and 4 means five.
        touch("began", this->star(r, star));
        touch("ended", this->star(r, star));
        tap(r->submitButton);
        ASSERT_NE(followingWin(r, 2), nullptr);
    };
    // The highest level played here is 40, so the limit of 60 keeps each of them below the last
    // level.
    LevelScene::MAX_LEVEL = 60;
    RateLayer* r = rateAfter(20);
    ASSERT_NE(r, nullptr) << "level 20 of a run";
    rate(r, 2);
    EXPECT_EQ(rateAfter(30), nullptr) << "once per run";
    EXPECT_NE(shownWin(), nullptr);

    // Only the static flag is cleared. The store keeps its contents, as it would across a restart.
    LevelScene::g_gameRate = false;  // the next run of the app
    EXPECT_EQ(rateAfter(35), nullptr) << "only at multiples of 10";
    r = rateAfter(30);
    ASSERT_NE(r, nullptr) << "three stars before: offered again in a new run";
    rate(r, 4);

    LevelScene::g_gameRate = false;
    EXPECT_EQ(rateAfter(40), nullptr) << "never again after five stars";
    EXPECT_NE(shownWin(), nullptr);
}

} // namespace
