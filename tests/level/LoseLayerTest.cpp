// The lose screen over a lost level: what opening it does (a life, the level's
// state, the reports), the video offer, the lives bar, and its three ways on.
#include "meta/MapFixture.h"
#include "board/GameKernel.h"
#include "bridge/SDKUtil.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/Notifications.h"
#include "engine/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "level/LoseLayer.h"
#include "level/PlayLayer.h"

using namespace eng;

namespace {

// Opens the lose screen on a freshly replaced game scene and checks what opening and each button
// change. Every test gets its screen from lose(), which hangs a LoseLayer on the scene's board
// node and leaves the scene in level for the checks that follow. Opening already spends a life,
// files the reports and decides the video offer, so lives, video setting and unlimited period have
// to be set before lose() is called. Much of this state sits in singletons, statics and the store,
// which outlive a single screen; the loops therefore reset it or take a count beforehand.
class Lose : public test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Registered under the key exp_lose before a screen opens; the face test looks for a
        // SkeletonNode in the layout, playing "animation".
        SpinAnimation::getInstance()->addSkeletonData("exp_lose", "ani/exp_lose/skeleton.atlas",
                                                      "ani/exp_lose/skeleton.json");
        GameScene::g_sceneType = GameScene::kNormal;
        // A static path that outlives the test, so TearDown empties it again; otherwise later
        // boards would still find this fixture's path set.
        GameKernel::levelFile = std::string(ZK_TEST_FIXTURES) + "/lose/lose.tmx";
        LevelScene::curLevel = 4;
        store().setInt("life", 3);
    }
    void TearDown() override {
        GameKernel::levelFile.clear();
        // Tests that play an unlimited period set this singleton flag to false. True is the state
        // in which lives are counted.
        LifeSystem::getInstance()->isTimeOne = true;
        MapTest::TearDown();
    }
    // Changes the video setting while the host is uninstalled, then installs it again with the new
    // value. Call it before lose(), since the offer is already settled when lose() returns.
    void videoReady(bool ready) {
        host::Host::instance().uninstall();
        settings.videoAvailable = ready;
        install();
    }
    // A lost level: the lose screen added as the board controller adds it.
    LoseLayer* lose() {
        // A frame runs after the replacement and before myGameScene is read, so that the pointer
        // belongs to the new scene and not to the one being left.
        stage().replaceScene(GameScene::createScene());
        frames(1);
        level = GameScene::myGameScene;
        // A missing scene, board or layer comes back as nullptr, which the tests catch with
        // ASSERT_NE before they touch the screen.
        if (!level) return nullptr;
        board = level->getChildByName("GameKernel");
        if (!board) return nullptr;
        LoseLayer* l = LoseLayer::create();
        if (l) board->addChild(l, 100);
        frames(1);
        return l;
    }

    // Plain pointers that own nothing. Each lose() call overwrites them, so in a loop they refer
    // to the latest round's scene.
    GameScene* level = nullptr;
    Node* board = nullptr;
};

TEST_F(Lose, OpeningTakesALifeWhileCountedAndOffersTheVideoRetry) {
    // One opening: the state before it, then what must hold after it. livesShown is the bar's
    // text, with "&" standing in for a number during an unlimited period.
    struct Case {
        const char* what;
        int life;
        bool unlimited, video;
        int lifeAfter;
        bool offered;
        const char* livesShown;
    };
    // The offer depends on the lives left after the loss, not before it: with a video ready, 3
    // lives become 2 and the offer shows, while 1 life becomes 0 and it doesn't. An unlimited
    // period leaves the stored 3 as it is.
    const Case cases[] = {
        {"lives counted", 3, false, true, 2, true, "2"},
        {"unlimited period", 3, true, true, 3, true, "&"},
        {"the last life", 1, false, true, 0, false, "0"},
        {"no video", 3, false, false, 2, false, "2"},
        {"none left already", 0, false, true, 0, false, "0"},  // never below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        videoReady(c.video);
        LifeSystem::getInstance()->isTimeOne = !c.unlimited;
        store().setInt("life", c.life);
        // Opening sets this to true, so without the reset a later round would pass on the value
        // left by the one before.
        SDKUtil::getInstance()->popJnhRequest = false;
        // The loss counter lives on a singleton, so the check is for one more than before. The
        // failure reports are counted the same way, after videoReady() has reinstalled the host.
        int losses = SDKUtil::getInstance()->loseCount;
        size_t failures = java().callsTo("UMFailLevel").size();

        LoseLayer* l = lose();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getName(), "LoseLayer");
        EXPECT_EQ(l->getLayoutName(), "ui/lose_layer.csb");
        EXPECT_TRUE(l->isCascadeOpacityEnabled());
        EXPECT_EQ(level->gameState, GameScene::kLost);
        // The default of -9 tells a missing key apart from a stored 0.
        EXPECT_EQ(store().getInt("life", -9), c.lifeAfter);
        EXPECT_TRUE(SDKUtil::getInstance()->popJnhRequest);
        EXPECT_EQ(SDKUtil::getInstance()->loseCount, losses + 1);
        auto fails = java().callsTo("UMFailLevel");
        ASSERT_EQ(fails.size(), failures + 1);
        // The level is reported as text; it is the curLevel of 4 from SetUp.
        EXPECT_EQ(fails.back().args.at(0).asString(), "4");

        EXPECT_EQ(l->videoButton->isVisible(), c.offered);
        EXPECT_EQ(l->videoButton->isTouchEnabled(), c.offered);
        // Without the video button the retry button stands in the middle; with it, it moves 140 to
        // the left.
        EXPECT_EQ(l->retryButton->getPositionX(), c.offered ? -140 : 0);
        EXPECT_EQ(l->livesLabel->getString(), c.livesShown);
        if (c.offered) {
            EXPECT_GT(l->videoButton->getNumberOfRunningActions(), 0u) << "the video button wobbles";
            bool decorated = false;
            // One clipping node among the direct children is enough, whatever its position.
            for (Node* n : l->videoButton->getChildren()) decorated = decorated || dynamic_cast<ClippingNode*>(n);
            EXPECT_TRUE(decorated);
        }
    }
}

TEST_F(Lose, TheFaceAndTheLivesBar) {
    LoseLayer* l = lose();
    ASSERT_NE(l, nullptr);
    SkeletonNode* face = nullptr;
    for (Node* n : l->getLayout()->getChildren())
        if (auto* s = dynamic_cast<SkeletonNode*>(n)) face = s;
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getPosition(), Vec2(0, 0));
    EXPECT_EQ(face->getCurrentAnimation(), "animation");

    Button* bar = l->livesButton;
    EXPECT_EQ(bar->getParent(), l);
    EXPECT_EQ(bar->getLocalZOrder(), LoseLayer::kBarZ);
    EXPECT_EQ(bar->getPosition(), Vec2(180, 1280 - 60));
    EXPECT_EQ(bar->getNormalImage(), "level/top_tiao_1.png");
    EXPECT_FALSE(bar->isTouchEnabled());
    EXPECT_NE(bar->getChildByName("add"), nullptr);
    EXPECT_EQ(bar->getChildByName("livesLabel"), l->livesLabel);
    EXPECT_EQ(bar->getChildByName("livesTimeLabel"), l->livesTimeLabel);

    // The bar follows the lives once a second.
    store().setInt("life", 5);
    // Slightly more than one refresh period, so an update is sure to fall inside the wait.
    seconds(1.1);
    EXPECT_EQ(l->livesLabel->getString(), "5");
    EXPECT_EQ(l->livesTimeLabel->getString(), "Full");
}

TEST_F(Lose, TheLivesBarTexts) {
    // Input and expected text of one call. counter is the seconds already passed, so the bar shows
    // what remains.
    struct Case {
        bool counted;
        int lives, counter, timeOver;
        const char* shownLives;
        const char* time;  // "" keeps the text shown
        float scale;
    };
    // Counted lives wait 1200 s: with 200 passed, 1000 remain, shown as 16:40. From 5 lives up the
    // text is "Full". An unlimited period counts down from timeOver: 7200 - 100 = 7100 s gives
    // 01:58:20, and this longer form is drawn at 0.85. Note the row with 0 of 3600 passed, which
    // expects 00:00 and not an hour.
    const Case cases[] = {
        {true, 5, 0, 3600, "5", "Full", 1},
        {true, 6, 300, 3600, "6", "Full", 1},
        {true, 3, 200, 3600, "3", "16:40", 1},
        {true, 0, 1199, 3600, "0", "00:01", 1},
        {true, 4, 0, 3600, "4", "", 1},
        {false, 0, 0, 3600, "&", "00:00", 1},
        {false, 2, 1, 3600, "&", "59:59", 1},
        {false, 2, 100, 7200, "&", "01:58:20", 0.85f},
        {false, 2, 3600, 7200, "&", "01:00:00", 0.85f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.counted ? "counted " : "unlimited ") + std::to_string(c.lives) + " lives, " +
                     std::to_string(c.counter) + " s");
        // barText() is called on the class without a screen, so the table needs no scene.
        LoseLayer::BarText t = LoseLayer::barText(c.counted, c.lives, c.counter, 1200, c.timeOver);
        EXPECT_EQ(t.lives, c.shownLives);
        EXPECT_EQ(t.time, c.time);
        EXPECT_FLOAT_EQ(t.timeScale, c.scale);
    }

    // On screen: a long unlimited period is drawn smaller.
    auto* clock = LifeSystem::getInstance();
    // The clock is set before the screen opens, so that its first texts already come from these
    // values.
    clock->isTimeOne = false;
    clock->timeOver = 7200;
    clock->timeNow = 100;
    LoseLayer* l = lose();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->livesLabel->getString(), "&");
    // The length is compared and not the text, because the clock may move on meanwhile: hh:mm:ss
    // has 8 characters, mm:ss only 5.
    EXPECT_EQ(l->livesTimeLabel->getString().size(), 8u);
    EXPECT_FLOAT_EQ(l->livesTimeLabel->getScaleX(), 0.85f);
}

TEST_F(Lose, BackToTheMap) {
    LoseLayer* l = lose();
    ASSERT_NE(l, nullptr);
    tap(l->mapButton);
    // The button goes dead with the tap, so a second tap during the change of scene has no effect.
    EXPECT_FALSE(l->mapButton->isTouchEnabled());
    EXPECT_TRUE(sent("bonus", "fail_close"));
    EXPECT_TRUE(runUntil([&] { return runningSceneName() == "LevelScene"; }, 1));
    EXPECT_TRUE(java().callsTo("showInters").empty()) << "no interstitial on the way";
}

TEST_F(Lose, RetryGoesThroughThePreLevelScreenOrTheGiftPack) {
    struct Case {
        const char* what;
        int life;
        bool unlimited;
        bool preLevel, reported;
    };
    // life is the count before opening, which takes one: 3 leaves 2 and leads to the pre-level
    // screen, 1 leaves 0 and leads to the gift pack. An unlimited period passes even with 0 lives,
    // but sends no retry report.
    const Case cases[] = {
        {"lives left", 3, false, true, true},
        {"unlimited period", 0, true, true, false},
        {"the last life lost", 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the earlier rounds' calls; a fail_retry left from the first case would spoil the
        // two that expect none.
        java().clearCalls();
        LifeSystem::getInstance()->isTimeOne = !c.unlimited;
        store().setInt("life", c.life);
        LoseLayer* l = lose();
        ASSERT_NE(l, nullptr);
        tap(l->retryButton);
        seconds(0.2);
        // Both follow-up screens are looked up on the scene, whereas the lose screen itself sits
        // on the board node.
        Node* play = level->getChildByTag(LoseLayer::kPlayTag);
        EXPECT_EQ(play != nullptr, c.preLevel);
        EXPECT_EQ(sent("bonus", "fail_retry"), c.reported);
        if (c.preLevel) {
            EXPECT_EQ(play->getName(), "PlayLayer");
            EXPECT_EQ(play->getLocalZOrder(), 500);
            EXPECT_EQ(l->getOpacity(), 0) << "faded out beneath";
            // The lose screen is only transparent and its retry button off; it has not been
            // removed.
            EXPECT_NE(l->getParent(), nullptr);
            EXPECT_FALSE(l->retryButton->isTouchEnabled());
            if (c.unlimited) {
                EXPECT_EQ(l->videoButton->getChildrenCount(), 0u) << "the video decoration goes";
            }
        } else {
            Node* gift = level->getChildByName("LibaoLayer");
            ASSERT_NE(gift, nullptr);
            EXPECT_EQ(gift->getLocalZOrder(), 500);
            EXPECT_EQ(l->getOpacity(), 255) << "the lose screen stays beneath";
            // With no life left nothing was started, so the player must be able to press retry
            // again.
            EXPECT_TRUE(l->retryButton->isTouchEnabled());
        }
        EXPECT_EQ(runningSceneName(), "GameScene");
    }
}

TEST_F(Lose, TheVideoRetryReplaysTheLevelWithFreeBoosters) {
    // Marks the second booster in advance, so the last check can tell that the replay kept the
    // mark.
    LevelScene::g_bringBoots[1] = true;
    LevelScene::freeBoots = 0;
    LoseLayer* l = lose();
    ASSERT_NE(l, nullptr);
    // Kept only to compare addresses later; it is not dereferenced once the scene has been
    // replaced.
    GameScene* lost = level;

    // Another screen's video is not this one's.
    SDKUtil::getInstance()->videoType = 11;
    // The notification is shared by the screens that show videos, so the layer has to compare
    // videoType before it rewards.
    Notifications::instance().post(SDKUtil::kVideoCallback);
    frames(2);
    EXPECT_EQ(LevelScene::freeBoots, 0);

    tap(l->videoButton);
    EXPECT_FALSE(l->videoButton->isTouchEnabled());
    EXPECT_EQ(SDKUtil::getInstance()->videoType, LoseLayer::kRetryVideo);
    // The desktop's video plays for 2 s and counts as watched.
    EXPECT_TRUE(runUntil([&] { return LevelScene::freeBoots == 1; }, 3));
    EXPECT_TRUE(sent("bonus", "fail_boots_retry"));
    // The pointer is tested for null first, as there may be no game scene while one replaces the
    // other.
    EXPECT_TRUE(runUntil([&] { return GameScene::myGameScene && GameScene::myGameScene != lost; }, 1));
    EXPECT_EQ(runningSceneName(), "GameScene");
    EXPECT_EQ(named("PlayLayer"), nullptr) << "straight into the level";
    EXPECT_TRUE(LevelScene::g_bringBoots[1]) << "the boosters stay marked";
}

TEST_F(Lose, AFailedVideoLeavesTheOtherWaysOpen) {
    host::Host::instance().uninstall();
    settings.videoAnswer = host::HostSettings::VideoAnswer::Failure;
    install();
    LoseLayer* l = lose();
    ASSERT_NE(l, nullptr);
    tap(l->videoButton);
    // Outlasts the 2 s video, so its failure has arrived by the time of the checks.
    seconds(2.5);
    // A failed video isn't offered again on this screen: the button stays off after its one try.
    EXPECT_FALSE(l->videoButton->isTouchEnabled());
    EXPECT_EQ(LevelScene::freeBoots, 0);
    EXPECT_TRUE(l->retryButton->isTouchEnabled());
    EXPECT_TRUE(l->mapButton->isTouchEnabled());
}

} // namespace
