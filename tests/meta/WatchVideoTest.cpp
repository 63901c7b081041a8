// The free-coins popup: the day's reset it shares with the map's icon, five
// coins for a watched video on the map or the level scene, and nothing for a
// video that fails, never answers or belongs to another screen.
#include "MetaFixture.h"
#include "core/RewardLayer.h"
#include "meta/WatchVideo.h"

using namespace eng;

namespace {

// Plays the free-coins popup through to its award, with the host's video answers set by the test.
// Opening it brings the day's count up to date in the store, a tap starts a video of type 0, and a
// success replaces the popup with a RewardLayer on the map, or on the level scene when there is no
// map. The coins arrive only when that award is claimed. Other answers, and videos of another
// type, leave the popup open.
class FreeCoins : public test::MetaTest {
protected:
    // The half second lets the opening animation finish before a test taps a button.
    WatchVideo* open(Node* host) {
        auto* w = WatchVideo::create();
        EXPECT_NE(w, nullptr);
        if (w) host->addChild(w, 500, 10005);
        seconds(0.5);
        return w;
    }
};

TEST_F(FreeCoins, ANewDayResetsTheMapCountAndTheSameDayKeepsIt) {
    WatchVideo* first = open(map());
    EXPECT_EQ(first->videoNum, 5);
    EXPECT_EQ(store().getInt("Map_Video_Num", -1), 5);
    EXPECT_EQ(store().getInt("Map_Video_Last_Date", 0), 2026069);
    EXPECT_TRUE(sent("bonus", "video_show"));

    // A count other than the daily 5 shows whether the second opening resets it. The date stored
    // by the first opening is today's, so 2 stays.
    store().setInt("Map_Video_Num", 2);
    WatchVideo* again = open(map());
    EXPECT_EQ(again->videoNum, 2);
    EXPECT_EQ(store().getInt("Map_Video_Num", -1), 2);
}

TEST_F(FreeCoins, AWatchedVideoGivesFiveCoinsAndClosesThePopupAtOnce) {
    stock()->coin = 50;
    store().setInt("Map_Video_Num", 4);
    store().setInt("Map_Video_Last_Date", 2026069);
    LevelScene* m = map();
    LevelScene::popLayer = true;
    WatchVideo* w = open(m);
    // The popup removes itself when the video succeeds; without this reference the getParent()
    // check would read a freed node.
    RefPtr<WatchVideo> keep = w;
    ASSERT_NE(w->videoButton, nullptr);
    tap(w->videoButton);
    EXPECT_EQ(sdk()->videoType, 0);
    seconds(2.05);
    EXPECT_EQ(w->getParent(), nullptr);
    auto awards = childrenOf<RewardLayer>(m);
    ASSERT_EQ(awards.size(), 1u);
    EXPECT_EQ(awards[0]->getLocalZOrder(), 500);
    EXPECT_EQ(awards[0]->goods, (std::map<int, int>{{7, 5}}));
    EXPECT_TRUE(sent("bonus", "video_shop_coin_5"));
    EXPECT_EQ(store().getInt("Map_Video_Num", -1), 4) << "only the map's icon counts it down";
    EXPECT_TRUE(LevelScene::popLayer) << "the popup leaves the flag set";

    // The award needs its own opening time before its button is tapped. The balance then goes from
    // 50 to 55.
    seconds(1.5);
    tap(awards[0]->claimButton);
    seconds(3);
    EXPECT_EQ(stock()->coin, 55);
}

TEST_F(FreeCoins, WithoutAMapTheCoinsAreAwardedOnTheLevelScene) {
    GameScene* g = level();
    WatchVideo* w = open(g);
    tap(w->videoButton);
    seconds(2.05);
    EXPECT_EQ(childrenOf<RewardLayer>(g).size(), 1u);
}

TEST_F(FreeCoins, AVideoNotWatchedNeverAnsweredOrAnotherScreensGivesNothing) {
    for (auto answer : {host::HostSettings::VideoAnswer::Failure, host::HostSettings::VideoAnswer::None}) {
        SCOPED_TRACE(host::HostSettings::videoAnswerName(answer));
        // install() has to follow the change of settings, and the map is opened after both, so
        // that the new answer is the one in use.
        settings.videoAnswer = answer;
        install();
        LevelScene* m = map();
        WatchVideo* w = open(m);
        tap(w->videoButton);
        // Six seconds is well past the 2.05 s in which a successful video has paid, so a late
        // answer would show up here.
        seconds(6);
        EXPECT_NE(w->getParent(), nullptr) << "it stays open";
        EXPECT_TRUE(childrenOf<RewardLayer>(m).empty());
        // The first map is taken away before the next answer is tried, so its popup cannot react
        // to the second video.
        m->removeFromParent();
        frames(1);
    }
    settings.videoAnswer = host::HostSettings::VideoAnswer::Success;
    install();
    LevelScene* m = map();
    WatchVideo* w = open(m);
    // The popup is open and a video does succeed, but its type is 8 and not the popup's 0, so no
    // award may appear.
    sdk()->playVideo(nullptr, nullptr, 8);  // the wheel's video
    seconds(2.1);
    EXPECT_NE(w->getParent(), nullptr);
    EXPECT_TRUE(childrenOf<RewardLayer>(m).empty());
    EXPECT_FALSE(sent("bonus", "video_shop_coin_5"));
}

TEST_F(FreeCoins, ItsCloseLeavesTheFlagAsItIs) {
    LevelScene* m = map();
    // The flag is raised by the test itself; a popup that cleared it on closing would fail the
    // last check.
    LevelScene::popLayer = true;
    WatchVideo* w = open(m);
    RefPtr<WatchVideo> keep = w;
    tap(w, "Button_2");
    EXPECT_NE(w->getParent(), nullptr) << "it pops out first";
    seconds(0.4);
    EXPECT_EQ(w->getParent(), nullptr);
    EXPECT_TRUE(LevelScene::popLayer);
}

} // namespace
