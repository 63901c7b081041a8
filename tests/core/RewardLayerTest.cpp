// The goods-award popup: entries and their order, what each grants and when,
// the claim with its coin flight, the lifted top bar, and a popup taken away
// before it has finished.
#include "EngineTest.h"
#include "core/GoodsType.h"
#include "core/LifeSystem.h"
#include "core/PropSystem.h"
#include "core/RewardLayer.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Files.h"
#include "engine/ImageSizes.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include "modes/event/Carnival.h"
#include <fstream>
#include <sstream>

using namespace eng;
using Phase = Widget::TouchEventType;

namespace {

// Steps the clock through the life of a RewardLayer and checks the state just before and just
// after each due time. addGoods fills a map, initReward turns it into slots, most goods are
// granted as their slots pop in, and coins wait for the claim button. Waits within a test add up
// from the moment the popup is added, so changing one shifts the later checks. The helpers build
// the popup, press its button and count coins in flight, which are children of the running scene
// and not of the popup.
class Goods : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::instance().setBackend(nullptr);
        ImageSizes::instance().setManifest("200 200 daoju/daojubg.png\n240 90 daoju/btn_claim.png\n"
                                           "120 60 level/top_tiao_2.png\n");
        // Later checks count from these 2 lives: goods 9 with amount 1 ends at 3, with amount 2 at
        // 4.
        Store::instance().setInt("life", 2);
        LifeSystem::getInstance();
    }
    // All entries go in before initReward, because a slot's place depends on how many there are.
    // At order 500 the popup covers a bar beside it until the bar is lifted to 1000.
    RewardLayer* popup(std::vector<std::pair<int, int>> entries, Node* host = nullptr) {
        auto* r = RewardLayer::create();
        for (auto [id, n] : entries) r->addGoods(id, n);
        r->initReward();
        (host ? host : scene())->addChild(r, 500);
        return r;
    }
    // A frame after the press and another after the release let the button handle them one by one.
    // The button's own position serves as the touch point, which holds while its parents are
    // neither moved nor scaled.
    void claim(RewardLayer* r) {
        Vec2 at = r->claimButton->getPosition();
        Input::instance().touchBegan(at.x, at.y);
        frames(1);
        Input::instance().touchEnded(at.x, at.y);
        frames(1);
    }
    std::vector<std::string> effects() { return Audio::instance().recorder()->effectsPlayed(); }
    int coinSprites() {
        int n = 0;
        for (Node* c : scene()->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(c); s && s->getImageName() == "daoju/jintiao.png") ++n;
        return n;
    }
    // A level scene running with its coin bar, the way the level shows it.
    GameScene* level() {
        auto* l = GameScene::create();
        l->coinBar = Button::create("level/top_tiao_2.png");
        // Touch is off beforehand so that the tests can tell restoring the earlier state from
        // simply switching touch on.
        l->coinBar->setTouchEnabled(false);
        l->addChild(l->coinBar, 0);
        scene()->addChild(l);
        return l;
    }
    PropSystem* stock() { return PropSystem::getInstance(); }
};

TEST_F(Goods, EntriesAreKeptOncePerIdInIdOrder) {
    auto* r = RewardLayer::create();
    r->addGoods(9, 1);
    r->addGoods(7, 50);
    // A repeated id is ignored, not summed: goods 7 stays at 50 and does not become 70.
    r->addGoods(7, 20);
    r->addGoods(1, 2);
    EXPECT_EQ(r->goods, (std::map<int, int>{{1, 2}, {7, 50}, {9, 1}}));
    r->initReward();
    ASSERT_EQ(r->slots.size(), 3u);
    // Three entries: two at the top, one below.
    EXPECT_EQ(r->slots[0]->getPosition(), Vec2(260, 920));
    EXPECT_EQ(r->slots[1]->getPosition(), Vec2(460, 920));
    EXPECT_EQ(r->slots[2]->getPosition(), Vec2(360, 740));
    // Goods 7 are the coins. They come second in id order, so their flight starts from slot 1.
    EXPECT_EQ(r->coinStart, Vec2(460, 920));
    EXPECT_EQ(r->coinAmount, 50);
    EXPECT_EQ(effects(), std::vector<std::string>{"music/get_prop.mp3"});
}

TEST_F(Goods, SlotPositions) {
    auto* r = RewardLayer::create();
    struct Case {
        int n, i;
        Vec2 at;
    } cases[] = {{1, 0, {360, 890}}, {2, 0, {260, 870}}, {2, 1, {460, 870}}, {4, 2, {210, 740}},
                 {4, 3, {510, 740}}, {5, 2, {160, 740}}, {5, 3, {560, 740}}, {5, 4, {360, 740}}};
    // getPosByIndex takes the index first and the number of entries second, the reverse of the
    // table's columns.
    for (auto& c : cases) EXPECT_EQ(r->getPosByIndex(c.i, c.n), c.at) << c.n << " entries, slot " << c.i;
}

TEST_F(Goods, EachEntryIsGrantedAsItsSlotPopsIn) {
    stock()->tool1 = -1;
    stock()->outTool2 = 4;
    auto* r = popup({{2, 3}, {4, 3}, {8, 30}, {9, 2}, {10, 3}});
    // Slot i pops in from 0.8 + 0.2 i s and is granted 0.2 s later.
    seconds(0.95);
    EXPECT_EQ(stock()->outTool2, 4);
    seconds(0.1);
    EXPECT_EQ(stock()->outTool2, 7);
    EXPECT_EQ(Store::instance().getInt("out_tool_2"), 7);  // saved
    EXPECT_EQ(stock()->tool1, -1);
    seconds(0.2);
    EXPECT_EQ(stock()->tool1, 3);  // a tool never had counts from 0
    EXPECT_TRUE(LifeSystem::getInstance()->isTimeOne);
    seconds(0.2);
    EXPECT_FALSE(LifeSystem::getInstance()->isTimeOne);
    // The amount of goods 8 is in minutes: 30 x 60 = 1800 s.
    EXPECT_EQ(LifeSystem::getInstance()->timeOver, 1800);
    EXPECT_EQ(Store::instance().getInt("life"), 2);
    seconds(0.2);
    EXPECT_EQ(Store::instance().getInt("life"), 4);
    EXPECT_FALSE(Store::instance().has("spin-ticket-num"));
    seconds(0.2);
    EXPECT_EQ(Store::instance().getInt("spin-ticket-num"), 2);  // one ticket, whatever the amount
    ASSERT_EQ(r->slots.size(), 5u);
    for (Sprite* s : r->slots) EXPECT_FLOAT_EQ(s->getScale(), 1);
}

TEST_F(Goods, AmountLabels) {
    auto* r = popup({{7, 50}, {8, 30}, {9, 1}});
    auto label = [&](int slot) {
        for (Node* c : r->slots[slot]->getChildren())
            if (auto* l = dynamic_cast<Label*>(c)) return l;
        return static_cast<Label*>(nullptr);
    };
    auto icon = [&](int slot) {
        for (Node* c : r->slots[slot]->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(c)) return s->getImageName();
        return std::string();
    };
    EXPECT_EQ(label(0)->getString(), "50");
    EXPECT_EQ(label(0)->getFont(), "daoju/font_gold.fnt");
    EXPECT_EQ(label(0)->getPosition(), Vec2(130, 70));
    EXPECT_EQ(label(1)->getString(), "30min");
    // The minutes form sits 40 further right than a plain amount. 120 minutes turn into "2h",
    // which goes back to x = 130.
    EXPECT_EQ(label(1)->getPosition(), Vec2(170, 70));
    EXPECT_EQ(label(2)->getString(), "x1");
    EXPECT_EQ(label(2)->getFont(), "daoju/font_shu.fnt");
    EXPECT_EQ(icon(0), "daoju/daoju7.png");
    EXPECT_EQ(icon(2), "daoju/daoju9.png");
    EXPECT_EQ(r->slots[1]->getChildren().size(), 2u);

    auto* hours = popup({{8, 120}});
    Label* h = nullptr;
    for (Node* c : hours->slots[0]->getChildren())
        if (auto* l = dynamic_cast<Label*>(c)) h = l;
    EXPECT_EQ(h->getString(), "2h");
    EXPECT_EQ(h->getPosition(), Vec2(130, 70));
    // Both popups run from the same moment. At 1.1 s the second has granted its slot 0, due at 1.0
    // s, but the first popup's 30 minutes are in slot 1, due at 1.2 s. The 7200 is therefore 120 x
    // 60 alone.
    seconds(1.1);
    EXPECT_EQ(LifeSystem::getInstance()->timeOver, 7200);
}

TEST_F(Goods, AnUnknownIdIsLeftOutAndGrantsNothing) {
    int coins = stock()->coin;
    auto* r = popup({{11, 5}, {0, 1}, {9, 1}});
    EXPECT_EQ(r->goods.size(), 1u);
    EXPECT_TRUE(logged("goods id 11 is unknown"));
    ASSERT_EQ(r->slots.size(), 1u);
    // Unknown ids are dropped before layout, so the one left is centred as if it had been added
    // alone.
    EXPECT_EQ(r->slots[0]->getPosition(), r->getPosByIndex(0, 1));
    // The direct call skips the filter in addGoods, so getReward has to ignore an unknown id by
    // itself.
    RewardLayer::getReward(12, 5, Vec2());
    seconds(3);
    EXPECT_EQ(stock()->coin, coins);
    EXPECT_EQ(Store::instance().getInt("life"), 3);
    EXPECT_FALSE(logged("daoju11"));
}

TEST_F(Goods, ClaimingFliesTheCoinsAndCreditsThemOnce) {
    GameScene* l = level();
    stock()->coin = 100;
    auto* r = popup({{7, 50}, {1, 1}}, l);
    int closed = 0;
    r->setCallBack([&] {
        ++closed;
        EXPECT_EQ(l->coinBar->getLocalZOrder(), 0);  // the bar is back first
    });
    seconds(0.65);
    EXPECT_EQ(l->coinBar->getLocalZOrder(), RewardLayer::kLiftedZ);
    seconds(1.0);
    EXPECT_FLOAT_EQ(r->claimButton->getScale(), 1);
    EXPECT_EQ(stock()->coin, 100);  // coins wait for the claim

    claim(r);
    // The button goes dead at once, so a second tap cannot start another flight and credit the
    // coins again.
    EXPECT_FALSE(r->claimButton->isTouchEnabled());
    EXPECT_EQ(coinSprites(), 10);
    // c = 0.2 + 0.2 x 2 = 0.6 s, then one second of flight.
    seconds(1.55);
    EXPECT_EQ(stock()->coin, 100);
    seconds(0.1);
    EXPECT_EQ(stock()->coin, 150);
    EXPECT_EQ(Store::instance().getInt("coin"), 150);
    EXPECT_EQ(effects().back(), "music/get_coin.mp3");
    EXPECT_EQ(closed, 0);
    // The popup goes at c + 1.5 s.
    seconds(0.4);
    EXPECT_EQ(r->getParent(), l);
    // 1.55 + 0.1 + 0.4 = 2.05 s have passed since the claim, just short of 0.6 + 1.5 = 2.1 s. This
    // step crosses it.
    seconds(0.1);
    EXPECT_EQ(closed, 1);
    frames(2);
    for (Node* c : l->getChildren()) EXPECT_EQ(dynamic_cast<RewardLayer*>(c), nullptr);
    EXPECT_EQ(coinSprites(), 0);
    EXPECT_EQ(stock()->coin, 150);
    EXPECT_FALSE(l->coinBar->isTouchEnabled());  // as it was before
}

TEST_F(Goods, WithoutCoinsThePopupGoesSoonAfterTheClaim) {
    auto* r = popup({{9, 1}});
    int closed = 0;
    r->setCallBack([&] { ++closed; });
    seconds(1.5);
    claim(r);
    // c + f = 0.2 + 0.2 + 0.2 s.
    seconds(0.55);
    EXPECT_EQ(closed, 0);
    seconds(0.1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(coinSprites(), 0);
    // Waits on to show that the callback does not fire a second time.
    seconds(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(Goods, TheMapBarIsLiftedWithItsButtonsAndPutBackAsItWas) {
    auto* map = LevelScene::create();
    map->topBar = Node::create();
    auto* plus = Button::create("level/top_tiao_2.png");
    map->topBar->addChild(plus);
    map->addChild(map->topBar, 100);
    scene()->addChild(map);
    auto* r = popup({{9, 1}}, map);
    seconds(0.65);
    EXPECT_EQ(map->topBar->getLocalZOrder(), 1000);
    // A lifted bar lies above the popup, so its buttons must not take touches meant for the claim.
    // This one was enabled before and has to come back enabled.
    EXPECT_FALSE(plus->isTouchEnabled());
    seconds(1);
    claim(r);
    seconds(1);
    EXPECT_EQ(map->topBar->getLocalZOrder(), 100);
    EXPECT_TRUE(plus->isTouchEnabled());
}

TEST_F(Goods, OnTheEventRouteTheCoinsFlyToItsCounter) {
    auto* route = Carnival::create();
    route->topBar = Node::create();
    route->addChild(route->topBar, 100);
    scene()->addChild(route);
    auto* r = popup({{7, 5}}, route);
    seconds(1.7);
    EXPECT_EQ(route->topBar->getLocalZOrder(), 1000);
    claim(r);
    // The last coin, a few frames from the end of its flight, is at the route's counter.
    ASSERT_TRUE(runUntil([&] { return coinSprites() == 1; }, 3));
    for (Node* c : scene()->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(c); s && s->getImageName() == "daoju/jintiao.png") {
            EXPECT_LT(s->getPosition().distance(Vec2(130, 1200)), 100);
        }
    seconds(0.5);
    EXPECT_EQ(coinSprites(), 0);
    EXPECT_EQ(route->topBar->getLocalZOrder(), 100);
    // The 20 coins of a fresh install plus the 5 claimed.
    EXPECT_EQ(stock()->coin, 25);
}

TEST_F(Goods, APopupTakenAwayEarlyPutsTheBarBackAndStillPaysClaimedCoins) {
    stock()->coin = 10;
    {
        GameScene* l = level();
        auto* r = popup({{7, 40}}, l);
        seconds(1.7);
        claim(r);
        seconds(0.5);  // coins in the air
        EXPECT_EQ(l->coinBar->getLocalZOrder(), 1000);
        // The level and popup go with the old scene, so l and r must not be used after this. With
        // one entry the credit is due 0.4 + 1 = 1.4 s after the claim; only 0.5 s have passed, so
        // the popup has to pay as it goes: 10 + 40 = 50.
        stage().replaceScene(Scene::create());
        frames(2);
    }
    EXPECT_EQ(stock()->coin, 50);
    // Runs past the time the flight would have landed. A second credit would show as 90.
    seconds(3);
    EXPECT_EQ(stock()->coin, 50);  // once

    // Taken away before the claim: the bar goes back, the coins were never claimed.
    GameScene* l = level();
    RefPtr<Button> bar = l->coinBar;
    auto* r = popup({{7, 40}}, l);
    seconds(1);
    EXPECT_EQ(bar->getLocalZOrder(), 1000);
    r->removeFromParent();
    frames(1);
    EXPECT_EQ(bar->getLocalZOrder(), 0);
    EXPECT_FALSE(bar->isTouchEnabled());
    seconds(3);
    EXPECT_EQ(stock()->coin, 50);
}

TEST_F(Goods, TheWheelTicketReachesTheStoreFile) {
    std::string path = Files::instance().getWritablePath() + "goods-store.json";
    std::remove(path.c_str());
    Store::instance().open(path);
    RewardLayer::getReward(GoodsType::WheelTicket, 5, Vec2());
    RewardLayer::getReward(GoodsType::WheelTicket, 1, Vec2());
    // Nothing saves explicitly between the grants and this read, so getReward itself must have
    // written the file.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"spin-ticket-num\""), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("3"), std::string::npos);
    // A missing count is taken as 1 and each grant adds one, whatever its amount: 1 + 1 + 1 = 3.
    EXPECT_EQ(Store::instance().getInt("spin-ticket-num"), 3);
}

} // namespace
