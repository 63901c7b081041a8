// The goal intro and the start offer on the engine clock: where the large
// icons stand and how big they grow, when they jump and their boxes pop in,
// when the offer is made, and how it is taken, dismissed or times out.
#include "LevelStartFixture.h"
#include "engine/ImageSizes.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

using test::LevelStartTest;

namespace {
// A tall icon for goal 12, for the 66 x 80 rule; every other image as usual.
eng::Size tallSecondIcon(const std::string& image) {
    // At 40 x 100 the icon is 2.5 times as tall as wide, well past the limit of 80/66, about 1.21.
    if (image == "box/box2.png") return {40, 100};
    return eng::ImageSizes::instance().sizeOf(image);
}
} // namespace

// Builds levels on the engine clock and checks them at moments counted from the start of the
// intro, which is 1.0 s after the build. Many checks come in pairs just before and just after an
// event, so a change to the intro's timing has to be carried into these numbers.
class GoalIntro : public LevelStartTest {
protected:
    void TearDown() override {
        // The size lookup is a static of Sprite; left in place, the tall icon would reach the
        // tests that follow.
        eng::Sprite::setSizeLookup(nullptr);
        LevelStartTest::TearDown();
    }
    // The condition lists the goals as code:count, parted by commas, so "11:5,13:5" is two goals
    // of five each. The board is the same for each condition, which leaves the goals as the
    // difference between levels.
    std::string plainLevel(const std::string& condition) {
        // No match, and one move: the top row's 2 and 1 swapped.
        return levelFile({"1 1 2 1 3", "2 3 4 5 1", "3 4 5 1 2", "4 5 1 2 3", "5 1 2 3 4"}, condition);
    }
    static eng::Node* named(eng::Node* k, const std::string& name) { return eng::LayoutLoader::seekByName(k, name); }
    // Seconds from the build to the intro (the heads-up display schedules it 1.0 s on).
    double intro() const { return built + 1.0; }
    void offerFor(int maxLevel) { eng::Store::instance().setInt("maxlevel", maxLevel); }
    // A touch down and up at a point of the screen.
    void tapAt(float x, float y) {
        // The frame between down and up lets the press be handled before the release arrives.
        eng::Input::instance().touchBegan(x, y);
        frames(1);
        eng::Input::instance().touchEnded(x, y);
        frames(1);
    }
};

TEST_F(GoalIntro, TheLargeIconsStandByTheNumberOfGoalsAndGrowToSixtySixPointsWide) {
    eng::Sprite::setSizeLookup(&tallSecondIcon);
    struct Case {
        const char* condition;
        std::vector<float> xs;
    };
    // Each row of icons is centred on x 360: two stand 140 apart, three and four stand 120 apart.
    // With four, 180 and 540 are equally far from the middle.
    const Case cases[] = {
        {"11:5", {360}},
        {"11:5,13:5", {290, 430}},
        {"11:5,13:5,14:5", {240, 360, 480}},
        {"11:5,13:5,14:5,15:5", {180, 300, 420, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        GameKernel* k = build(plainLevel(c.condition));
        ASSERT_NE(k, nullptr);
        // The two moments lie on either side of the growth: at 1.25 s the icon exists but has no
        // height, and by 1.55 s it has reached its full size.
        until(intro(), 1.25);
        ASSERT_NE(k->introIcons[0], nullptr);
        EXPECT_NEAR(k->introIcons[0]->getScaleY(), 0, 1e-4) << "flat until 1.3 s";
        until(intro(), 1.55);
        for (size_t i = 0; i < c.xs.size(); ++i) {
            eng::Sprite* icon = k->introIcons[i];
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->getName(), "intro_icon_" + std::to_string(i));
            EXPECT_NEAR(icon->getPositionX(), c.xs[i], 0.01);
            EXPECT_NEAR(icon->getPositionY(), 655, 0.01);
            eng::Rect box = icon->getBoundingBox();
            EXPECT_NEAR(box.size.width, 66, 0.01);
            EXPECT_NEAR(box.size.height, 66, 0.01);
            ASSERT_NE(k->introLabels[i], nullptr);
            EXPECT_EQ(k->introLabels[i]->getString(), "x5");
            EXPECT_NEAR(k->introLabels[i]->getPositionY(), 605, 0.01);
        }
        // There are four slots, and the ones past the last goal must stay null.
        for (size_t i = c.xs.size(); i < 4; ++i) EXPECT_EQ(k->introIcons[i], nullptr);
        // The level is taken down and given a frame to go before the next row builds its own.
        layer->removeFromParent();
        frames(1);
    }

    // An icon taller than 80/66 of its width is shown 66 wide and 80 tall, not in proportion.
    GameKernel* k = build(plainLevel("12:5"));
    ASSERT_NE(k, nullptr);
    until(intro(), 1.55);
    ASSERT_NE(k->introIcons[0], nullptr);
    // In proportion the icon would be 66 x 165; the height is held at 80 while the width stays 66.
    eng::Rect box = k->introIcons[0]->getBoundingBox();
    EXPECT_NEAR(box.size.width, 66, 0.01);
    EXPECT_NEAR(box.size.height, 80, 0.01);
}

TEST_F(GoalIntro, WithoutTheOfferTheIconsJumpAtTwoPointSixAndEachBoxIsInPlaceLater) {
    GameKernel* k = build(plainLevel("11:5,13:5,14:5,15:5"));
    ASSERT_NE(k, nullptr);
    // The first sound is due at 1.3 s and the second at 2.6 s, and each is checked 0.02 s before
    // and after its moment.
    until(intro(), 1.28);
    EXPECT_EQ(effectsPlayed("music/target_1.mp3"), 0);
    until(intro(), 1.32);
    EXPECT_EQ(effectsPlayed("music/target_1.mp3"), 1);
    EXPECT_NE(named(k, "target_bg"), nullptr);
    EXPECT_EQ(named(k, "target_watch"), nullptr) << "no offer below 37";
    until(intro(), 2.58);
    EXPECT_EQ(effectsPlayed("music/target_2.mp3"), 0);
    EXPECT_NEAR(k->introIcons[0]->getPositionY(), 655, 0.01);
    until(intro(), 2.62);
    EXPECT_EQ(effectsPlayed("music/target_2.mp3"), 1);
    // The later checks count from the moment the icons jump, not from the start of the intro.
    const double jump = intro() + 2.6;

    until(jump, 0.58);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(k->goalBoxes[i]->getScaleX(), 0, 1e-4) << "not landed yet";
        EXPECT_TRUE(k->introIcons[i]->isVisible());
        EXPECT_FALSE(k->goalIcons[i]->isVisible());
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The boxes come in 0.1 s apart, so they are checked at 0.82, 0.92, 1.02 and 1.12 s after
        // the jump.
        until(jump, 0.82 + 0.1 * i);
        EXPECT_NEAR(k->goalBoxes[i]->getScaleX(), 1, 1e-4);
        EXPECT_NEAR(k->goalBoxes[i]->getPositionY(), 1010, 0.01);
        // Landing is a handover: the large icon is hidden but stays in its slot, and the small
        // icon in the goal box becomes visible.
        EXPECT_FALSE(k->introIcons[i]->isVisible());
        EXPECT_EQ(k->introIcons[i]->getLocalZOrder(), 16);
        EXPECT_TRUE(k->goalIcons[i]->isVisible());
        EXPECT_EQ(k->introLabels[i], nullptr) << "its label went as the jump began";
    }
    EXPECT_EQ(named(k, "target_bg"), nullptr) << "the backdrop has faded out";
    // The flag belongs to the offer; icons that jump without one leave it false.
    EXPECT_FALSE(k->startOfferDecided);
}

TEST_F(GoalIntro, AGoalWithoutAnIconShowsNoneAndItsBoxStillPopsIn) {
    // Goal code 85 names no picture.
    GameKernel* k = build(plainLevel("11:5,85:3"));
    ASSERT_NE(k, nullptr);
    until(intro(), 1.6);
    EXPECT_NE(k->introIcons[0], nullptr);
    // The slot stays empty and the level goes on. The log counts goals from 1, so index 1 is
    // reported as goal 2.
    EXPECT_EQ(k->introIcons[1], nullptr);
    EXPECT_EQ(named(k, "intro_icon_1"), nullptr);
    EXPECT_TRUE(logged("goal intro: goal 2 (code 85) has no icon to show"));
    // The second box keeps its turn of 0.1 s after the first: still flat at 0.68 s and full at
    // 0.92 s after the jump, the same as for a goal with an icon.
    until(intro(), 2.6 + 0.68);
    EXPECT_NEAR(k->goalBoxes[1]->getScaleX(), 0, 1e-4);
    until(intro(), 2.6 + 0.92);
    EXPECT_NEAR(k->goalBoxes[1]->getScaleX(), 1, 1e-4);
    EXPECT_NEAR(k->goalBoxes[1]->getPositionY(), 1010, 0.01);
    EXPECT_EQ(k->targetLeft[1], 3);
}

TEST_F(GoalIntro, TheOfferComesFromLevelThirtySevenWithAVideoAndNoBoostersOwedOrChosen) {
    struct Case {
        const char* what;
        int maxLevel;
        bool video;
        int freeBoots;
        int chosen;  // a pre-level booster index chosen, or -1
        bool offer;
    };
    // The first row meets all the conditions; each later row breaks one of them and must get no
    // offer. Levels 36 and 37 mark the two sides of the limit.
    const Case cases[] = {
        {"level 37 with a video", 37, true, 0, -1, true},
        {"level 36", 36, true, 0, -1, false},
        {"free boosters owed", 37, true, 1, -1, false},
        {"a pre-level booster chosen", 40, true, 0, 1, false},
        {"no video to show", 37, false, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.videoAvailable = c.video;
        // The host is installed again after the video setting changes and before the level is
        // built, so the row runs with its own setting.
        host::Host::instance().install(settings, eng::Files::instance().getWritablePath());
        offerFor(c.maxLevel);
        LevelScene::freeBoots = c.freeBoots;
        // All three flags are written on each pass, which also clears the choice of the row
        // before; a chosen of -1 matches no index and leaves them all false.
        for (int i = 0; i < 3; ++i) LevelScene::g_bringBoots[i] = i == c.chosen;
        // The recorder keeps the sounds of earlier rows, and the counts of 0 and 1 below are meant
        // for one row.
        if (auto* rec = eng::Audio::instance().recorder()) rec->clear();
        GameKernel* k = build(plainLevel("11:5"));
        ASSERT_NE(k, nullptr);
        until(intro(), 1.4);
        // An offered intro opens without the first sound, so its count tells the two kinds of
        // intro apart before the button is looked for.
        EXPECT_EQ(effectsPlayed("music/target_1.mp3"), c.offer ? 0 : 1);
        until(intro(), 2.2);
        auto* watch = dynamic_cast<eng::Button*>(named(k, "target_watch"));
        EXPECT_EQ(watch != nullptr, c.offer);
        if (watch) {
            EXPECT_NEAR(watch->getScaleX(), 1, 1e-4);
        }
        until(intro(), 2.7);
        // Without the offer the icons are on their way; with it they wait for the choice.
        EXPECT_EQ(effectsPlayed("music/target_2.mp3"), c.offer ? 0 : 1);
        layer->removeFromParent();
        frames(1);
        // A static that would otherwise suppress the offer in later tests. The booster flags need
        // no reset, as the last row leaves them false.
        LevelScene::freeBoots = 0;
    }
}

TEST_F(GoalIntro, WatchingWhileTheButtonStillGrowsTakesTheOfferAndEndsTheIntro) {
    // The test reads the card's and the captain's animations, so both skeletons are cached before
    // the level is built.
    cacheSkeletons({"target_exp", "haidaochuanzhang"});
    offerFor(37);
    GameKernel* k = build(plainLevel("11:5,13:5"));
    ASSERT_NE(k, nullptr);
    until(intro(), 0.15);
    ASSERT_NE(k->introCard, nullptr);
    EXPECT_TRUE(k->introCard->isVisible());
    EXPECT_EQ(k->introCard->getCurrentAnimation(), "animation1");
    EXPECT_EQ(k->introCaptain->getCurrentAnimation(), "pingchang1");
    auto* watch = dynamic_cast<eng::Button*>(named(k, "target_watch"));
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->getParent(), k->introCard) << "the offer stands on the card";

    // The button is at full size by 2.2 s, so 1.98 s falls within its growth. The two asserts make
    // sure of that, for otherwise the tap would not test an early press.
    until(intro(), 1.98);
    ASSERT_GT(watch->getScaleX(), 0.1);
    ASSERT_LT(watch->getScaleX(), 1);
    tap(watch);
    double watched = stage().now();
    EXPECT_TRUE(k->startOfferDecided);
    // Taking the offer leaves 7 as the video type; the dismissal test checks that it is not 7.
    EXPECT_EQ(SDKUtil::getInstance()->videoType, 7);
    EXPECT_FALSE(watch->isTouchEnabled());
    EXPECT_EQ(k->introCard->getCurrentAnimation(), "animation2");
    EXPECT_NEAR(k->introCard->getTimeScale(), 1.6, 1e-6);
    EXPECT_EQ(effectsPlayed("music/target_2.mp3"), 0) << "taking the offer plays no sound";
    // The first box is in place 0.82 s after the tap, the same delay as after the jump at 2.6 s
    // when there is no offer.
    until(watched, 0.82);
    EXPECT_NEAR(k->goalBoxes[0]->getScaleX(), 1, 1e-4);
    EXPECT_NEAR(watch->getScaleX(), 0, 1e-4);

    // No backdrop listener came at 2.6 s and the button's own timer never fires.
    ASSERT_EQ(named(k, "target_bg"), nullptr);
    // At 3.0 s a pending offer could be dismissed by a touch and at 5.8 s its timer would have run
    // out. Passing both without the second sound shows that neither way out is still active.
    until(intro(), 3.0);
    tapAt(600, 1100);
    until(intro(), 5.8);
    EXPECT_EQ(effectsPlayed("music/target_2.mp3"), 0);
    EXPECT_EQ(k->introCard, nullptr) << "the card has played out and gone";
    EXPECT_EQ(k->introCaptain, nullptr);
}

TEST_F(GoalIntro, ATouchAnywhereAfterTwoPointSixDismissesTheOfferOnceAndIsSwallowed) {
    offerFor(37);
    // The type lives in a singleton, and a 7 left from a watched offer would spoil the check that
    // dismissing does not set it.
    SDKUtil::getInstance()->videoType = 0;
    GameKernel* k = build(plainLevel("11:5"));
    ASSERT_NE(k, nullptr);
    until(intro(), 2.5);
    // Before 2.6 s the backdrop takes no touch.
    eng::Node* backdrop = named(k, "target_bg");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_FALSE(eng::Input::instance().hasTouchListener(backdrop));
    // The backdrop is on screen before it listens, so the listener is checked on both sides of 2.6
    // s.
    until(intro(), 2.65);
    EXPECT_TRUE(eng::Input::instance().hasTouchListener(backdrop));
    tapAt(600, 1100);
    double dismissed = stage().now();
    EXPECT_TRUE(k->startOfferDecided);
    EXPECT_EQ(effectsPlayed("music/target_2.mp3"), 1);
    EXPECT_NE(SDKUtil::getInstance()->videoType, 7);
    tapAt(600, 1100);
    EXPECT_EQ(effectsPlayed("music/target_2.mp3"), 1) << "a second tap does nothing";
    until(dismissed, 0.85);
    EXPECT_NEAR(k->goalBoxes[0]->getScaleX(), 1, 1e-4);
    until(dismissed, 0.45);
    EXPECT_EQ(named(k, "target_bg"), nullptr) << "gone 0.2 s after a 0.2 s wait";
    until(intro(), 5.8);
    EXPECT_EQ(effectsPlayed("music/target_2.mp3"), 1) << "the timer does not fire once decided";
}

TEST_F(GoalIntro, UntouchedTheOfferDismissesItselfAtFivePointSixAfterPlayHasBegun) {
    offerFor(37);
    GameKernel* k = build(plainLevel("11:5"));
    ASSERT_NE(k, nullptr);
    // The two clocks differ by 1.0 s: play begins 5.7 s after the build, while the offer ends 5.6
    // s into the intro, 6.6 s after the build. For about 0.9 s the board is open and the offer is
    // still up.
    until(built, 5.75);
    EXPECT_TRUE(k->canTouch) << "play begins at 5.7 s";
    EXPECT_FALSE(k->startOfferDecided);
    until(intro(), 5.58);
    EXPECT_FALSE(k->startOfferDecided);
    EXPECT_EQ(effectsPlayed("music/target_2.mp3"), 0);
    until(intro(), 5.62);
    EXPECT_TRUE(k->startOfferDecided);
    EXPECT_EQ(effectsPlayed("music/target_2.mp3"), 1);
    until(intro(), 5.62 + 0.85);
    EXPECT_NEAR(k->goalBoxes[0]->getScaleX(), 1, 1e-4);
}

TEST_F(GoalIntro, WhileTheOfferIsUpAfterPlayBeginsTheBackdropKeepsTheBoardFromTouches) {
    offerFor(37);
    GameKernel* k = build(plainLevel("11:5"));
    ASSERT_NE(k, nullptr);
    // Falls between the start of play at 5.7 s and the end of the offer at 6.6 s, when the drag
    // could reach both the backdrop and the board.
    until(built, 6.0);
    ASSERT_TRUE(k->canTouch);
    int moves = k->moves;
    drag(k, 0, 0, 1, 0);
    seconds(1);
    EXPECT_EQ(k->moves, moves) << "the drag only dismissed the offer";
    EXPECT_TRUE(k->startOfferDecided);
}

TEST_F(GoalIntro, TheWatchedOfferBringsTwoMovesOnceTheBoardIsIdle) {
    offerFor(37);
    GameKernel* k = build(plainLevel("11:5"));
    ASSERT_NE(k, nullptr);
    until(intro(), 2.2);
    // The desktop Java half answers once the video has played (2 s), and the
    // moves follow 2 s later, once the board takes input.
    tap(named(k, "target_watch"));
    // The tap comes 3.2 s after the build and the video's answer at about 5.2 s, so the reward is
    // already earned here but play has not begun, and the count is still the level's 20.
    until(built, 5.6);
    EXPECT_EQ(k->moves, 20) << "held until play begins";
    EXPECT_TRUE(runUntil([&] { return k->moves == 22 && k->canTouch; }, 6));
    // Leaves time for a second grant to show itself, which would take the count past 22.
    seconds(3);
    EXPECT_EQ(k->moves, 22) << "once";
}

TEST_F(GoalIntro, OnlyAMovesLevelHasAnIntro) {
    GameKernel* k = build(plainLevel("11:5"));
    ASSERT_NE(k, nullptr);
    // The mode is changed after the build but before the intro falls due at 1.0 s, so the intro
    // has to look at the mode when it starts and not when the level was made.
    k->mode = 2;
    until(intro(), 1.6);
    EXPECT_EQ(named(k, "target_bg"), nullptr);
    EXPECT_EQ(k->introIcons[0], nullptr);
}
