// The coin shop: its first list sliding in, the one-time "more", the narrow
// window, what it reports on opening and what its close leaves for the map.
#include "MetaFixture.h"
#include "engine/ui/ScrollView.h"
#include "meta/ShopLayer.h"

using namespace eng;

namespace {

class Shop : public test::MetaTest {
protected:
    ShopLayer* open(Node* host) {
        auto* s = ShopLayer::create();
        EXPECT_NE(s, nullptr);
        if (s) host->addChild(s, 500, 10001);
        frames(1);
        return s;
    }
};

TEST_F(Shop, TheFirstListsPacksSlideInOneAfterAnother) {
    ShopLayer* shop = open(map());
    ASSERT_NE(shop->list1, nullptr);
    std::vector<Node*> items;
    for (int k = 1; k <= 5; ++k) items.push_back(named(shop->list1, "shop_" + std::to_string(k)));
    for (Node* n : items) ASSERT_NE(n, nullptr);
    const float home = 340;  // where the layout puts them
    EXPECT_FLOAT_EQ(items[0]->getPositionX(), home + 800);
    EXPECT_FALSE(items[0]->isVisible());

    // Item k shows at 0.1 k s and is home 0.3 s later, with a back-out overshoot on the way.
    seconds(0.15);
    EXPECT_TRUE(items[0]->isVisible());
    EXPECT_FALSE(items[1]->isVisible());
    seconds(0.3);
    EXPECT_FLOAT_EQ(items[0]->getPositionX(), home);
    EXPECT_TRUE(items[3]->isVisible());
    EXPECT_FALSE(items[4]->isVisible());
    EXPECT_GT(items[3]->getPositionX(), home);
    seconds(0.5);
    for (Node* n : items) {
        EXPECT_TRUE(n->isVisible());
        EXPECT_FLOAT_EQ(n->getPositionX(), home);
    }
    // The second list keeps its own places.
    EXPECT_FLOAT_EQ(named(shop->list2, "shop_1")->getPositionX(), home);
}

TEST_F(Shop, MoreSwapsTheListsOnce) {
    ShopLayer* shop = open(map());
    seconds(1);
    Node* top = named(shop, "ding_1");
    Node* bar = named(shop, "xiabuding_26");
    auto* more = named<Widget>(bar, "Button_more");
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(shop->list2->isVisible());
    std::vector<Node*> moving = {shop->list1, top, shop->list2, bar};
    std::vector<float> before;
    for (Node* n : moving) before.push_back(n->getPositionY());

    tap(more);
    EXPECT_FALSE(more->isTouchEnabled());
    EXPECT_TRUE(shop->list2->isVisible());
    seconds(0.4);
    EXPECT_LT(shop->list1->getPositionY(), before[0] + 1328) << "still moving";
    seconds(0.5);
    for (size_t i = 0; i < moving.size(); ++i)
        EXPECT_NEAR(moving[i]->getPositionY(), before[i] + 1280 + 48, 0.01) << moving[i]->getName();
    // The second list is now where the first one stood.
    EXPECT_NEAR(shop->list2->getPositionY(), 640, 0.01);

    // A second tap does nothing.
    tap(more);
    seconds(1);
    EXPECT_NEAR(shop->list1->getPositionY(), before[0] + 1328, 0.01);
    EXPECT_NE(shop->getParent(), nullptr);
}

TEST_F(Shop, ANarrowWindowShrinksTheShopAndLowersTheLowerHalf) {
    stage().setFrameSize(540, 1280);
    ASSERT_FLOAT_EQ(stage().getWinSize().width, 540);
    ShopLayer* shop = open(map());
    Node* root = shop->getLayout();
    float s = 0.75f;
    EXPECT_FLOAT_EQ(root->getScale(), s);
    EXPECT_FLOAT_EQ(root->getPositionY(), 640 + (1 - s) * 640);
    float e = (1 - s) * (640 - 65);
    EXPECT_FLOAT_EQ(shop->shift, e);
    EXPECT_FLOAT_EQ(named(shop, "xiabuding_26")->getPositionY(), 65 - e);
    EXPECT_FLOAT_EQ(shop->list2->getPositionY(), -688 - e);
    EXPECT_FLOAT_EQ(shop->list1->getPositionY(), 640);

    // "More" moves by the window height, 48 and the shift.
    seconds(1);
    tap(named(shop, "Button_more"));
    seconds(1);
    EXPECT_NEAR(shop->list1->getPositionY(), 640 + 1280 + 48 + e, 0.01);

    // The shift of a point: the scale about the centre and the lift.
    EXPECT_EQ(shop->getActualPoint({270, 640}), Vec2(270, 640 + (1 - s) * 640));
    EXPECT_EQ(shop->getActualPoint({0, 0}), Vec2(270 - 270 * s, 640 + (1 - s) * 640 - 640 * s));
}

TEST_F(Shop, AFullWidthWindowLeavesTheLayoutAsItIs) {
    ShopLayer* shop = open(map());
    EXPECT_FLOAT_EQ(shop->getLayout()->getScale(), 1);
    EXPECT_EQ(shop->getLayout()->getPosition(), Vec2(360, 640));
    EXPECT_FLOAT_EQ(shop->shift, 0);
    EXPECT_EQ(shop->getActualPoint({10, 20}), Vec2(10, 20));
}

TEST_F(Shop, OpeningReportsWhereAndClosingAsksTheMapForAnOffer) {
    LevelScene* m = map();
    // The map's own tick would take the request up at once (its tests show how).
    m->unschedule("updataCoin");
    ShopLayer* onMap = open(m);
    RefPtr<ShopLayer> keep = onMap;
    EXPECT_TRUE(sent("bonus", "shop_show_Level"));
    EXPECT_FALSE(sent("bonus", "shop_show_Game"));
    seconds(1);
    auto* close = named<Widget>(onMap, "Button_2");
    tap(close);
    // Gone at once, without a pop-out, and the map's next tick decides on an offer.
    EXPECT_EQ(onMap->getParent(), nullptr);
    EXPECT_FALSE(close->isTouchEnabled());
    EXPECT_TRUE(sdk()->popGiftRequest);
}

TEST_F(Shop, InsideALevelItReportsTheGameAndLeavesTheRequestForTheMap) {
    sdk()->popGiftRequest = false;
    GameScene* l = level();
    ShopLayer* shop = open(l);
    RefPtr<ShopLayer> keep = shop;
    EXPECT_TRUE(sent("bonus", "shop_show_Game"));
    seconds(1);
    tap(shop, "Button_2");
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_TRUE(sdk()->popGiftRequest);
}

} // namespace
