// The booster shop: both offers with their prices, what a purchase with
// exactly enough or too few coins does, the pictures, the coin bar and its tick.
#include "meta/MapFixture.h"
#include "bridge/SDKUtil.h"
#include "engine/Format.h"
#include "engine/Label.h"
#include "engine/Notifications.h"
#include "engine/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "level/PropLayer.h"

using namespace eng;

namespace {

// Each test builds its offers through open(), presses the layout's own buttons by name, and reads
// the result back from the stock, the store and the calls recorded on the Java side.
class Shop : public test::MapTest {
protected:
    // The in-level offer over a level layer, or the pre-level offer on the map.
    PropLayer* open(bool preLevel, int index, std::vector<int>* calls = nullptr) {
        Node* host = preLevel ? static_cast<Node*>(openMap()) : static_cast<Node*>(openLevel());
        PropLayer* shop = PropLayer::create();
        if (!shop || !host) return nullptr;
        // The two offers are set up in opposite orders. The pre-level one gets its tool and
        // callback before it joins the map, while the in-level one joins the level layer first and
        // is then told its tool.
        if (preLevel) {
            // The lambda copies the pointer, not the vector, so the caller's vector must outlive
            // the shop. A null pointer means the test doesn't look at the callbacks.
            shop->setTools(index, [calls](int i) {
                if (calls) calls->push_back(i);
            });
            host->addChild(shop, 500, PropLayer::kPreLevelTag);
        } else {
            host->addChild(shop, 200);
            shop->setTools(index);
        }
        frames(1);
        return shop;
    }
    Node* button(PropLayer* shop, const char* name) { return LayoutLoader::seekByName(shop, name); }
    // A live GameScene wins, so this finds the map only while myGameScene is null. The tests use
    // it to look for the coin shop on the same node that open() put the offer on.
    Node* host() { return GameScene::myGameScene ? static_cast<Node*>(GameScene::myGameScene) : LevelScene::myLevelScene; }
    // The two offers fill separate counters, outTool1 to outTool3 before a level and tool1 to
    // tool3 inside it. An index other than 0 or 1 reads the third.
    int count(bool preLevel, int index) {
        auto& s = stock();
        if (preLevel) return index == 0 ? s.outTool1 : index == 1 ? s.outTool2 : s.outTool3;
        return index == 0 ? s.tool1 : index == 1 ? s.tool2 : s.tool3;
    }
    // Keeps only the calls whose first argument is the spending event, because other events go
    // through the same Java method. The list covers all calls still on record, so a test compares
    // its size with one taken before the tap.
    std::vector<std::vector<std::string>> spends() {
        std::vector<std::vector<std::string>> out;
        for (auto& c : java().callsTo("FirebaselogEvent")) {
            std::vector<std::string> args;
            for (auto& a : c.args) args.push_back(a.asString());
            if (!args.empty() && args[0] == "spend_virtual_currency") out.push_back(args);
        }
        return out;
    }
};

// Runs nine offers twice each. Tool 0 costs 25: with 25 coins the stock ends at 0 coins and one
// tool, with 24 it keeps the 24 coins and the coin shop opens over the offer.
TEST_F(Shop, EveryOfferWithExactlyEnoughAndTooFewCoins) {
    struct Case {
        bool preLevel;
        int index;
        const char* button;
        // The gain is the count expected after the purchase, which for in-level tools is not the
        // difference, since they start from -1.
        int price, gain;
        const char* item;
    };
    const Case cases[] = {
        {false, 0, "Button_1", 25, 1, "item1"},    {false, 1, "Button_1", 35, 1, "item2"},
        {false, 2, "Button_1", 50, 1, "item3"},    {true, 0, "Button_1", 15, 1, "out-item1"},
        {true, 1, "Button_1", 25, 1, "out-item2"}, {true, 2, "Button_1", 35, 1, "out-item3"},
        {true, 0, "Button_3", 40, 3, "out-item1"}, {true, 1, "Button_3", 63, 3, "out-item2"},
        {true, 2, "Button_3", 85, 3, "out-item3"},
    };
    for (const Case& c : cases) {
        for (bool enough : {true, false}) {
            SCOPED_TRACE(std::string(c.preLevel ? "booster " : "tool ") + std::to_string(c.index) + " " + c.button +
                         (enough ? ", exact coins" : ", short"));
            // One coin below the price is the closest amount that must fail, so each pair of runs
            // pins the limit exactly: 63 coins buy the three-pack of booster 1, 62 do not.
            stock().coin = enough ? c.price : c.price - 1;
            // Starting at -1 checks that buying a locked tool gives 1. Simply adding the gain to
            // -1 would give 0 and fail the test.
            stock().tool1 = stock().tool2 = stock().tool3 = -1;
            stock().outTool1 = stock().outTool2 = stock().outTool3 = 0;
            std::vector<int> calls;
            // The reference keeps the shop alive after a purchase takes it off its parent, so
            // getParent() can still be asked below.
            RefPtr<PropLayer> shop(open(c.preLevel, c.index, &calls));
            ASSERT_NE(shop, nullptr);
            size_t spent = spends().size();
            tap(button(shop.get(), c.button));
            // The event reports the press, not the purchase, so it is expected in the short run as
            // well. Booster 2 gives prop_buy_out_2.
            std::string event = format(c.preLevel ? "prop_buy_out_%d" : "prop_buy_%d", c.index);
            EXPECT_TRUE(sent("bonus", event));
            if (enough) {
                EXPECT_EQ(stock().coin, 0);
                EXPECT_EQ(count(c.preLevel, c.index), c.gain);
                // The default of -1 tells a saved 0 from a key that was never written.
                EXPECT_EQ(store().getInt("coin", -1), 0) << "saved";
                EXPECT_EQ(shop->getParent(), nullptr);
                ASSERT_EQ(spends().size(), spent + 1);
                EXPECT_EQ(spends().back(), (std::vector<std::string>{"spend_virtual_currency", c.item, "coin",
                                                                     std::to_string(c.price)}));
                // Only the pre-level offer was given a callback. It must run exactly once and
                // carry the index of the booster bought.
                EXPECT_EQ(calls, c.preLevel ? std::vector<int>{c.index} : std::vector<int>{});
                EXPECT_EQ(host()->getChildByTag(PropLayer::kShopTag), nullptr);
            } else {
                EXPECT_EQ(stock().coin, c.price - 1);
                EXPECT_EQ(count(c.preLevel, c.index), c.preLevel ? 0 : -1);
                EXPECT_NE(shop->getParent(), nullptr) << "the offer stays";
                EXPECT_EQ(spends().size(), spent);
                EXPECT_TRUE(calls.empty());
                // Too few coins lead to the coin shop, added to the offer's host and not to the
                // offer itself, which stays open beneath it.
                Node* coinShop = host()->getChildByTag(PropLayer::kShopTag);
                ASSERT_NE(coinShop, nullptr);
                EXPECT_EQ(coinShop->getName(), "ShopLayer");
                EXPECT_EQ(coinShop->getLocalZOrder(), PropLayer::kShopZ);
            }
        }
    }
}

// The number in each button picture is the price charged in the purchase test, such as btn_ze_63
// for three of booster 1, so pictures and prices have to change together.
TEST_F(Shop, PicturesOfEachOffer) {
    struct Case {
        bool preLevel;
        int index;
        const char* skeleton;
        const char* one;
        const char* three;  // null: no such button in this offer
    };
    const Case cases[] = {
        {false, 0, "exp_prop", "ui/prop/btn_25.png", nullptr},
        {false, 1, "exp_prop", "ui/prop/btn_35.png", nullptr},
        {false, 2, "exp_prop", "ui/prop/btn_50.png", nullptr},
        {true, 0, "exp_prop_out", "ui/prop/btn_15.png", "ui/prop/btn_ze_40.png"},
        {true, 1, "exp_prop_out", "ui/prop/btn_25.png", "ui/prop/btn_ze_63.png"},
        {true, 2, "exp_prop_out", "ui/prop/btn_35.png", "ui/prop/btn_ze_85.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preLevel ? "booster " : "tool ") + std::to_string(c.index));
        PropLayer* shop = open(c.preLevel, c.index);
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(shop->offerSkeleton, nullptr);
        EXPECT_EQ(shop->offerSkeleton->getData(), SpinAnimation::getInstance()->getSkeletonData(c.skeleton));
        // Animations count from 1 and offers from 0, so index 2 plays animation3.
        EXPECT_EQ(shop->offerSkeleton->getCurrentAnimation(), "animation" + std::to_string(c.index + 1));
        EXPECT_EQ(shop->offerSkeleton->getParent(), shop->getLayout());
        // A negative order draws the skeleton behind the layout's children that have order 0 or
        // higher.
        EXPECT_EQ(shop->offerSkeleton->getLocalZOrder(), -1);
        auto* one = dynamic_cast<Button*>(button(shop, "Button_1"));
        EXPECT_EQ(one->getNormalImage(), c.one);
        EXPECT_EQ(one->getPressedImage(), c.one);
        // Button_3 is part of the in-level layout too. It has to be found there and be hidden, not
        // be absent.
        auto* three = dynamic_cast<Button*>(button(shop, "Button_3"));
        EXPECT_EQ(three->isVisible(), c.three != nullptr);
        if (c.three) {
            EXPECT_EQ(three->getNormalImage(), c.three);
        }
        if (c.preLevel) {
            EXPECT_TRUE(sent("bonus", "out_prop_show_" + std::to_string(c.index)));
        }
    }
}

// With 100 coins either offer of index 1 could be paid for, so an unchanged count shows that
// closing buys nothing and not that the coins ran short.
TEST_F(Shop, ClosingSpendsNothing) {
    for (bool preLevel : {false, true}) {
        stock().coin = 100;
        std::vector<int> calls;
        RefPtr<PropLayer> shop(open(preLevel, 1, &calls));
        tap(button(shop.get(), "Button_2"));
        EXPECT_EQ(shop->getParent(), nullptr);
        EXPECT_EQ(stock().coin, 100);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(Shop, TheCoinBarOpensTheCoinShopAndTicksOnlyInTheLevel) {
    stock().coin = 100;
    PropLayer* shop = open(false, 0);
    ASSERT_NE(shop->coinBar, nullptr);
    // The bar sits 170 in from the right edge and 60 down from the top of a 720 by 1280 screen, at
    // (550, 1220).
    EXPECT_EQ(shop->coinBar->getPosition(), Vec2(720 - 170, 1280 - 60));
    EXPECT_EQ(shop->coinLabel->getString(), "100");
    stock().coin = 80;
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        seconds(0.05);
        shown.push_back(shop->coinLabel->getString());
    }
    // The label walks towards the stock by 5 every 0.05 s. From 100 to 80 takes four steps, and
    // the fifth sample shows that it stops there.
    EXPECT_EQ(shown, (std::vector<std::string>{"95", "90", "85", "80", "80"}));
    // A wide gap is closed in bigger steps: with 1220 coins missing, one tick takes the label from
    // 80 to 280.
    stock().coin = 1300;
    seconds(0.05);
    EXPECT_EQ(shop->coinLabel->getString(), "280");
    tap(shop->coinBar);
    Node* coinShop = GameScene::myGameScene->getChildByTag(PropLayer::kShopTag);
    ASSERT_NE(coinShop, nullptr);
    EXPECT_EQ(coinShop->getLocalZOrder(), PropLayer::kShopZ);

    // The pre-level offer's bar keeps what it opened with.
    stock().coin = 50;
    shop = open(true, 0);
    stock().coin = 10;
    // Half a second is ten ticks of the in-level bar, enough to walk from 50 down to 10, so a
    // label still at 50 isn't ticking.
    seconds(0.5);
    EXPECT_EQ(shop->coinLabel->getString(), "50");
    tap(shop->coinBar);
    EXPECT_NE(LevelScene::myLevelScene->getChildByTag(PropLayer::kShopTag), nullptr);
}

// Not reached in the game: no screen asks for video type 13.
TEST_F(Shop, ItsVideoWouldGiveFiveCoins) {
    PropLayer* shop = open(false, 0);
    // The notification is posted without any data, so the video type has to be set first for the
    // shop to recognise the video as its own.
    SDKUtil::getInstance()->videoType = PropLayer::kCoinsVideo;
    Notifications::instance().post(SDKUtil::kVideoCallback);
    frames(1);
    Node* reward = LayoutLoader::seekByName(GameScene::myGameScene, "RewardLayer");
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getParent(), shop->getParent());
}

} // namespace
