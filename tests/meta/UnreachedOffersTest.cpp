// The update gift and the cross-promotion popup, which no flow opens: their
// timelines in and out, the gift given once whichever button is pressed, and
// the native panel that takes the promotion's place.
#include "MetaFixture.h"
#include "engine/Armature.h"
#include "engine/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Timeline.h"
#include "meta/NewGame.h"
#include "meta/UpdateGift.h"

using namespace eng;

namespace {

class UnreachedOffers : public test::MetaTest {
protected:
    template <class T> T* open(Node* host) {
        T* p = T::create();
        EXPECT_NE(p, nullptr);
        if (p) host->addChild(p, 500);
        seconds(0.8);  // the opening frames are done
        return p;
    }
    int nativeCalls(const char* method) { return int(java().callsTo(method).size()); }
};

TEST_F(UnreachedOffers, TheUpdateGiftGivesTenCoinsOnceAndClosesOnItsTimeline) {
    stage().setFrameSize(540, 1280);
    stock()->coin = 20;
    LevelScene* m = map();
    LevelScene::popLayer = true;
    auto* gift = open<UpdateGift>(m);
    RefPtr<UpdateGift> keep = gift;
    EXPECT_TRUE(sent("bonus", "update_gift"));
    EXPECT_EQ(gift->getLayout()->getPosition(), Vec2(-90, 0));
    ASSERT_NE(gift->timeline, nullptr);
    EXPECT_EQ(gift->timeline->getEndFrame(), 40);
    EXPECT_FALSE(gift->timeline->isPlaying()) << "frames 0 to 40 have played";

    auto* one = named<Widget>(gift, "Button_1");
    auto* two = named<Widget>(gift, "Button_2");
    tap(one);
    EXPECT_FALSE(one->isTouchEnabled());
    EXPECT_FALSE(two->isTouchEnabled());
    EXPECT_EQ(stock()->coin, 30);
    EXPECT_EQ(store().getInt("coin", 0), 30);
    EXPECT_TRUE(LevelScene::rewarding);
    EXPECT_TRUE(played("music/get_prop.mp3"));
    EXPECT_EQ(childrenOf<Layout>(gift).size(), 1u) << "the dark panel";
    EXPECT_EQ(childrenOf<Armature>(gift).size(), 1u);
    tap(two);
    EXPECT_EQ(stock()->coin, 30) << "one gift";

    // The gem's show ends at 1.3 s: the flag goes and the closing frames play.
    seconds(1.3);
    EXPECT_FALSE(LevelScene::rewarding);
    EXPECT_FALSE(LevelScene::popLayer);
    EXPECT_EQ(gift->timeline->getStartFrame(), 55);
    EXPECT_NE(gift->getParent(), nullptr);
    // Frame 85's "close" event takes it away.
    seconds(0.6);
    EXPECT_EQ(gift->getParent(), nullptr);
    EXPECT_EQ(stock()->coin, 30);
}

TEST_F(UnreachedOffers, TheSecondButtonAloneGivesTheSameGift) {
    stock()->coin = 0;
    auto* gift = open<UpdateGift>(map());
    tap(gift, "Button_2");
    EXPECT_EQ(stock()->coin, 10);
    EXPECT_FALSE(named<Widget>(gift, "Button_1")->isTouchEnabled());
}

TEST_F(UnreachedOffers, TheCrossPromotionShowsItsOwnPictureWithoutANativePanel) {
    auto* promo = open<NewGame>(map());
    RefPtr<NewGame> keep = promo;
    EXPECT_TRUE(sent("bonus", "new_game_show"));
    EXPECT_FALSE(promo->nativeShown);
    ASSERT_NE(promo->goButton, nullptr);
    EXPECT_TRUE(promo->goButton->isVisible());
    EXPECT_TRUE(named(promo, "ad_6")->isVisible());
    EXPECT_EQ(nativeCalls("showNative"), 0);

    tap(promo->goButton);
    EXPECT_TRUE(sent("newgame", "newgame"));
    tap(promo, "Button_2");
    EXPECT_EQ(promo->timeline->getStartFrame(), 52);
    seconds(0.2);
    EXPECT_NE(promo->getParent(), nullptr);
    seconds(0.1);
    EXPECT_EQ(promo->getParent(), nullptr);
    EXPECT_EQ(nativeCalls("hideNative"), 0);
}

TEST_F(UnreachedOffers, AReadyNativePanelTakesThePromotionsPlace) {
    settings.nativeAvailable = true;
    install();
    store().setInt("maxlevel", 5);  // native panels other than 5 show from level 5
    auto* promo = NewGame::create();
    ASSERT_NE(promo, nullptr);
    map()->addChild(promo, 500);
    EXPECT_TRUE(promo->nativeShown);
    EXPECT_FALSE(promo->goButton->isVisible());
    EXPECT_FALSE(named(promo, "ad_6")->isVisible());
    // The panel shows at frame 30's "enter" event.
    seconds(0.3);
    EXPECT_EQ(nativeCalls("showNative"), 0);
    seconds(0.3);
    ASSERT_EQ(nativeCalls("showNative"), 1);
    EXPECT_EQ(lastCall("showNative").args, std::vector<host::JavaValue>{6});

    RefPtr<NewGame> keep = promo;
    tap(promo, "Button_2");
    EXPECT_EQ(lastCall("hideNative").args, std::vector<host::JavaValue>{6});
    seconds(0.4);
    EXPECT_EQ(promo->getParent(), nullptr);
}

TEST_F(UnreachedOffers, TheCrossPromotionsUncalledVideoMembers) {
    // On a plain scene: a map would have started the day's count at 5 itself.
    auto* promo = open<NewGame>(scene());
    promo->initData();
    EXPECT_EQ(promo->videoNum, 3);
    EXPECT_EQ(store().getInt("Map_Video_Num", -1), 3);
    promo->videoResult();
    EXPECT_EQ(store().getInt("Map_Video_Num", -1), 2);
    EXPECT_TRUE(LevelScene::rewarding);
    EXPECT_FALSE(promo->goButton->isTouchEnabled());
    EXPECT_TRUE(played("music/get_coin.mp3"));

    auto* other = open<NewGame>(map());
    other->hasVideo(1);
    EXPECT_TRUE(other->goButton->isTouchEnabled());
    other->hasVideo(0);
    EXPECT_FALSE(other->goButton->isTouchEnabled());
}

} // namespace
