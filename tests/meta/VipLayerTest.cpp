// The VIP gift: judged by the network date against the stored one, claimed
// through the goods popup on the map while the gift waits hidden, and only
// closed once taken.
#include "MapPopupFixture.h"
#include "core/GoodsType.h"
#include "core/LifeSystem.h"
#include "core/PropSystem.h"
#include "engine/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "meta/VipLayer.h"

using namespace eng;

namespace {

// Opens the VIP gift with a network date passed in by hand and follows it to either a claim or a
// plain close. The date is compared with "Vip_Reward_Last_Date", and only a newer one offers the
// gift. A claim stores the date, hides the popup and puts a RewardLayer on the map; the goods are
// paid when that award is claimed, and the hidden popup goes with it. The tests hold the popup in
// a RefPtr so that it can still be questioned after it has left the scene.
class Vip : public test::MapPopupTest {
protected:
    // The skeletons are cached after the base set-up and before a popup is created, since the
    // popup's animation is checked by name.
    void SetUp() override {
        MapPopupTest::SetUp();
        cacheSkeletons();
    }
    // initData() comes before addChild(), so the popup already knows its date when it enters the
    // scene. Tag 10003 is the one the map uses for this popup as well.
    VipLayer* open(Node* host, long date) {
        auto* v = VipLayer::create();
        EXPECT_NE(v, nullptr);
        if (!v) return nullptr;
        v->initData(date);
        host->addChild(v, 500, 10003);
        frames(1);
        return v;
    }
};

TEST_F(Vip, ANewerNetworkDateGivesTheGift) {
    struct Case {
        const char* what;
        int stored;  // "Vip_Reward_Last_Date", 0 for none
        long date;
        bool gift;
    } cases[] = {
        {"first opening ever", 0, 2026069, true},
        {"the next day", 2026068, 2026069, true},
        {"the same day", 2026069, 2026069, false},
        {"an older date than the stored one", 2026070, 2026069, false},
        {"a date below the default", 0, 999999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().openMemory();
        // A zero leaves the key out altogether, which is the state of a first opening. The last
        // row shows that a missing key is not read as zero: date 999999 is still refused.
        if (c.stored) store().setInt("Vip_Reward_Last_Date", c.stored);
        RefPtr<VipLayer> v = open(map(), c.date);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->claimedToday, !c.gift);
        ASSERT_NE(v->giftButton, nullptr);
        const char* image = c.gift ? "ui/vip/btn_claim1.png" : "ui/vip/btn_ok.png";
        EXPECT_EQ(v->giftButton->getNormalImage(), image);
        EXPECT_EQ(v->giftButton->getPressedImage(), image);
        EXPECT_FLOAT_EQ(v->giftButton->getPositionY(), c.gift ? -300 : -320);
        Size size = v->giftButton->getContentSize();
        EXPECT_EQ(size, c.gift ? Size(297, 129) : Size(305, 141));
        ASSERT_NE(v->vipAnim, nullptr);
        EXPECT_EQ(v->vipAnim->getCurrentAnimation(), c.gift ? "animation" : "animation2");

        // The confirm button only closes; the claim button grants.
        int coins = PropSystem::getInstance()->coin;
        seconds(0.5);
        tap(v->giftButton);
        frames(1);
        if (c.gift) {
            // The date is stored on the tap, before the award itself is claimed.
            EXPECT_EQ(store().getInt("Vip_Reward_Last_Date"), int(c.date));
            EXPECT_NE(award(LevelScene::myLevelScene), nullptr);
        } else {
            EXPECT_EQ(v->getParent(), nullptr);
            // Closing without a gift must not move the stored date: in the fourth row it stays at
            // 2026070.
            EXPECT_EQ(store().getInt("Vip_Reward_Last_Date", 0), c.stored);
            EXPECT_EQ(award(LevelScene::myLevelScene), nullptr);
            EXPECT_EQ(PropSystem::getInstance()->coin, coins);
        }
    }
}

TEST_F(Vip, TheGiftWaitsHiddenUntilTheAwardIsClaimed) {
    store().setInt("spin-ticket-num", 2);
    PropSystem::getInstance()->coin = 10;
    LevelScene* m = map();
    RefPtr<VipLayer> v = open(m, 2026069);
    seconds(0.5);
    tap(v->giftButton);
    frames(1);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(v->getParent(), m);
    RewardLayer* r = award(m);
    ASSERT_NE(r, nullptr) << "the award sits on the map, not on the gift";
    EXPECT_EQ(award(v.get()), nullptr);
    // These amounts explain the totals below: 10 + 45 = 55 coins and 2 + 1 = 3 tickets.
    EXPECT_EQ(r->goods, (std::map<int, int>{{GoodsType::Coin, 45}, {GoodsType::UnlimitedLifeMinutes, 30},
                                           {GoodsType::WheelTicket, 1}}));
    seconds(1.5);
    tap(r->claimButton);
    ASSERT_TRUE(runUntil([&] { return award(m) == nullptr; }));
    EXPECT_EQ(v->getParent(), nullptr);
    EXPECT_EQ(PropSystem::getInstance()->coin, 55);
    EXPECT_EQ(store().getInt("spin-ticket-num"), 3);
    // isTimeOne is true for the normal refill of lives and false while unlimited lives run.
    EXPECT_FALSE(LifeSystem::getInstance()->isTimeOne) << "unlimited lives run";

    // The same network date again: only the confirm button.
    v = open(m, 2026069);
    EXPECT_TRUE(v->claimedToday);
}

TEST_F(Vip, ItsCloseButtonRemovesItAtOnce) {
    RefPtr<VipLayer> v = open(map(), 2026069);
    seconds(0.5);
    tap(named(v.get(), "Button_2"));
    frames(1);
    EXPECT_EQ(v->getParent(), nullptr);
    // Closing without claiming leaves the date unstored, so the gift can still be offered for the
    // same date.
    EXPECT_FALSE(store().has("Vip_Reward_Last_Date"));
}

} // namespace
