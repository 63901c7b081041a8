// The first-clear reward of a hard level: its two layouts and their rewards,
// the video, and the win screen it hands over to as it goes.
#include "level/WinFixture.h"
#include "core/LifeSystem.h"
#include "core/RewardLayer.h"
#include "engine/ui/Button.h"

using namespace eng;

namespace {

class FirstClear : public test::WinTest {
protected:
    // The first clear of hard level 12, with or without a video ready.
    MasterReward* reward(bool videoReady) {
        settings.videoAvailable = videoReady;
        install();
        store().setInt("maxlevel", 12);
        if (!playLevel(12)) return nullptr;
        decideWin();
        frames(1);
        return named<MasterReward>("MasterReward");
    }
    RewardLayer* award() { return named<RewardLayer>("RewardLayer"); }
    // Claims the award popup and waits for it to go.
    void claimAward() {
        RewardLayer* a = award();
        ASSERT_NE(a, nullptr);
        RefPtr<RewardLayer> keep(a);
        seconds(1.5);
        tap(a->claimButton);
        ASSERT_TRUE(runUntil([a] { return a->getParent() == nullptr; }, 5));
    }
    // Waits for the win screen that follows the first-clear reward.
    WinLayer* followingWin(MasterReward* m) {
        RefPtr<MasterReward> keep(m);
        // Seen at the frame the reward goes: the win screen is already there.
        bool together = false;
        runUntil([&] {
            if (m->getParent()) return false;
            together = shownWin() != nullptr;
            return true;
        }, 3);
        EXPECT_TRUE(together);
        return shownWin();
    }
};

TEST_F(FirstClear, BothLayoutsAndTheirClaims) {
    struct Case {
        bool video;
        std::string layout;
        int coins;
    };
    const Case cases[] = {{false, "ui/freegold_3.csb", 8}, {true, "ui/freegold_2.csb", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        MasterReward* m = reward(c.video);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getParent(), GameScene::myGameScene);
        EXPECT_EQ(m->getLocalZOrder(), 200);
        EXPECT_EQ(m->getLayoutName(), c.layout);
        EXPECT_EQ(m->videoButton != nullptr, c.video);
        EXPECT_EQ(GameScene::myGameScene->gameState, GameScene::kWon) << "a finished level: no pause on return";
        EXPECT_TRUE(sent("bonus", "video_show"));
        EXPECT_EQ(shownWin(), nullptr);
        const int before = coins();

        seconds(0.5);
        tap(m->claimButton);
        EXPECT_FALSE(m->claimButton->isTouchEnabled());
        ASSERT_NE(award(), nullptr);
        EXPECT_EQ(award()->getParent(), GameScene::myGameScene);
        EXPECT_EQ(award()->getLocalZOrder(), 500);
        EXPECT_EQ(award()->goods, (std::map<int, int>{{7, c.coins}}));
        claimAward();
        WinLayer* w = followingWin(m);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getParent(), GameScene::myGameScene);
        EXPECT_EQ(w->getLocalZOrder(), 100);
        EXPECT_EQ(store().getInt("maxlevel"), 13) << "the win screen moves the progress on";
        EXPECT_EQ(coins(), before + c.coins + 3);
    }
}

TEST_F(FirstClear, TheVideoGivesCoinsAndUnlimitedLives) {
    MasterReward* m = reward(true);
    ASSERT_NE(m, nullptr);
    seconds(0.5);
    watched(12);  // another screen's video
    EXPECT_EQ(award(), nullptr);

    // A video that fails leaves both buttons to try again.
    settings.videoAnswer = host::HostSettings::VideoAnswer::Failure;
    install();
    tap(m->videoButton);
    EXPECT_EQ(SDKUtil::getInstance()->videoType, MasterReward::kVideo);
    seconds(4.5);
    EXPECT_EQ(award(), nullptr);
    EXPECT_TRUE(touchable(m->videoButton));
    EXPECT_TRUE(touchable(m->claimButton));

    settings.videoAnswer = host::HostSettings::VideoAnswer::Success;
    install();
    tap(m->videoButton);
    ASSERT_TRUE(runUntil([this] { return award() != nullptr; }, 4));
    EXPECT_EQ(award()->goods, (std::map<int, int>{{7, 10}, {8, 20}}));
    EXPECT_TRUE(sent("bonus", "video_hard"));
    const int before = coins();
    claimAward();
    EXPECT_FALSE(LifeSystem::getInstance()->isTimeOne);
    EXPECT_EQ(LifeSystem::getInstance()->timeOver, 20 * 60);
    ASSERT_NE(followingWin(m), nullptr);
    EXPECT_EQ(coins(), before + 10 + 3);
}

TEST_F(FirstClear, AScreenThatGoesWithItsLevelLeavesNoWinScreenBehind) {
    MasterReward* m = reward(false);
    ASSERT_NE(m, nullptr);
    RefPtr<MasterReward> keep(m);
    playLevel(13);  // the level is left without the reward closing
    keep = nullptr;
    frames(2);
    EXPECT_EQ(shownWin(), nullptr);
    EXPECT_EQ(store().getInt("maxlevel"), 12);
}

} // namespace
