// The card chest: which rewards the cards hold (the shipped card file and broken
// ones), the deal, the free pick, opening the rest for coins or one by video,
// what closing grants and advances, and the chest walked through the driver.
#include "bridge/BridgeFixture.h"
#include "bridge/SDKUtil.h"
#include "core/LifeSystem.h"
#include "core/PropSystem.h"
#include "core/SpinAnimation.h"
#include "desktop/ScriptRunner.h"
#include "desktop/ScriptSteps.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Label.h"
#include "engine/Notifications.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "meta/CardLayer.h"
#include "meta/LevelScene.h"
#include "meta/ShopLayer.h"
#include <filesystem>
#include <fstream>
#include <rapidjson/document.h>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace eng;
using Rewards = CardLayer::Rewards;

namespace {

// The store key for the chest the player is on: it picks the reward set, and closing after a flip
// moves it on by one.
const char* kIndex = "card-reward-index";

// The parse result is ignored on purpose, so that broken text reaches selectRewards in the state
// the parser leaves it.
Rewards selected(const std::string& text, int index) {
    rapidjson::Document doc;
    Json::parse(text, doc, "test card file");
    return CardLayer::selectRewards(doc, index);
}

// Holds a chest opened over a map, with sound off and the two card skeletons cached. Tests touch
// it by position like a player, step the clock through the deal and the turns, and compare the
// layer's fields with the stock and the store. `refreshed` counts the calls the chest makes back
// to its opener.
class Cards : public test::BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        Audio::instance().setBackend(nullptr);
        Store::instance().setInt("life", 5);
        LifeSystem::getInstance();
        // What the loading screen puts in the skeleton cache.
        SpinAnimation::getInstance()->addSkeletonData("exp_pai", "ani/exp_pai/skeleton.atlas",
                                                      "ani/exp_pai/skeleton.json");
        SpinAnimation::getInstance()->addSkeletonData("exp_pai_top", "ani/exp_pai_top/skeleton.atlas",
                                                      "ani/exp_pai_top/skeleton.json");
    }
    void TearDown() override {
        // The cache is a singleton that outlives the test, so it is emptied for the next one.
        SpinAnimation::getInstance()->destroy();
        // The folder exists just in tests that wrote a card file of their own.
        if (!scratch.empty()) fs::remove_all(scratch);
        BridgeTest::TearDown();
    }

    // The chest on a map, as the map's card icon shows it.
    CardLayer* open() {
        auto* map = LevelScene::create();
        scene()->addChild(map);
        auto* card = CardLayer::create();
        EXPECT_NE(card, nullptr);
        // The check above doesn't stop a helper that returns a value, so null has to be handed
        // back by hand.
        if (!card) return nullptr;
        card->setCallBack([this] { ++refreshed; });
        // The same order the win screen gives the chest, one below the coin shop's 501.
        map->addChild(card, 500);
        frames(1);
        return card;
    }
    // A card file of the test's own, found before the shipped one.
    void cardFile(const std::string& text) {
        // The process id in the name keeps test programs that run side by side out of each other's
        // files.
        scratch = (fs::temp_directory_path() / ("zk_cards_" + std::to_string(::getpid()))).string();
        fs::create_directories(scratch);
        std::ofstream(scratch + "/card.data") << text;
        Files::instance().addSearchPath(scratch, true);
    }
    void tapAt(Vec2 at) {
        Input::instance().touchBegan(at.x, at.y);
        // A frame runs between press and release, so the two arrive as separate steps, as a real
        // touch does.
        frames(1);
        Input::instance().touchEnded(at.x, at.y);
        frames(1);
    }
    void tap(Node* n) {
        ASSERT_NE(n, nullptr);
        // A node's position is in its parent's space, so the parent does the conversion to the
        // world.
        tapAt(n->getParent()->convertToWorldSpace(n->getPosition()));
    }
    // The touch goes to the card's image, not to the skeleton drawn over it; k counts from 0.
    void tapCard(CardLayer* c, int k) { tap(c->images[k]); }
    // Until the card's reward panel is up (its turn has ended).
    bool rewardShown(CardLayer* c, int k) {
        // Node names count from 1, so card 0 has the panel "reward_1".
        return runUntil([&] { return LayoutLoader::seekByName(c, "reward_" + std::to_string(k + 1)) != nullptr; }, 3);
    }
    PropSystem* stock() { return PropSystem::getInstance(); }
    // Looks at the parents too, so a button inside a hidden panel counts as not shown.
    bool shown(Node* n) { return n && n->isVisibleInTree(); }

    int refreshed = 0;
    std::string scratch;
};

TEST(CardRewards, TheShippedFileHoldsFiftySetsOfEveryKindOfGoods) {
    // This test runs without the fixture and has to point the search path at the shipped resources
    // itself.
    Files::instance().setSearchPaths({ZK_TEST_RES});
    rapidjson::Document doc;
    ASSERT_TRUE(Json::load("card.data", doc));
    ASSERT_TRUE(doc.IsArray());
    EXPECT_EQ(doc.Size(), 50u);
    std::set<int> types;
    bool ninetyMinutes = false;
    for (int k = 0; k < 50; ++k) {
        ASSERT_EQ(doc[k].Size(), 3u) << "set " << k;
        for (auto& r : CardLayer::selectRewards(doc, k)) {
            types.insert(r.type);
            // The 90-minute reward is looked for because it isn't a whole number of hours, a case
            // the label has to handle.
            ninetyMinutes |= r.type == 8 && r.count == 90;
            EXPECT_GT(r.count, 0) << "set " << k;
        }
    }
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(ninetyMinutes);
    // Later tests rely on this set: 10 coins, one tool and 30 minutes of unlimited lives, from
    // card 0 to card 2.
    EXPECT_EQ(CardLayer::selectRewards(doc, 0), (Rewards{{{7, 10}, {4, 1}, {8, 30}}}));
    EXPECT_EQ(CardLayer::selectRewards(doc, 1), (Rewards{{{7, 20}, {1, 1}, {10, 1}}}));
}

TEST_F(Cards, SelectionTable) {
    // An empty Rewards isn't blank: each of its three places starts as 30 coins, and whatever
    // can't be read from the file keeps that value.
    const Rewards coins{};  // three times 30 coins
    // The rows show that a fault stays local. A short set is filled up with 30 coins, a long one
    // is cut after three, and a bad entry loses just its own place while its neighbours stay where
    // they are.
    struct Case {
        const char* what;
        const char* text;
        int index;
        Rewards want;
        const char* logLine;  // "" when nothing is logged
    } cases[] = {
        {"the set at the index", R"([[{"type":7,"num":1}],[{"type":4,"num":2},{"type":9,"num":1},{"type":10,"num":3}]])",
         1, {{{4, 2}, {9, 1}, {10, 3}}}, "count -- 0"},
        {"past the last set", R"([[{"type":4,"num":2},{"type":9,"num":1},{"type":10,"num":3}]])", 1, coins,
         "count -- 0"},
        {"a short set", R"([[{"type":5,"num":2}]])", 0, {{{5, 2}, {7, 30}, {7, 30}}}, ""},
        {"a long set", R"([[{"type":1,"num":1},{"type":2,"num":2},{"type":3,"num":3},{"type":9,"num":4}]])", 0,
         {{{1, 1}, {2, 2}, {3, 3}}}, "has 4 rewards; the cards take the first 3"},
        {"missing members read as 0", R"([[{"type":6},{}]])", 0, {{{6, 0}, {0, 0}, {7, 30}}}, ""},
        {"not an array", R"({"0":[{"type":4,"num":2}]})", 0, coins, "not an array of reward sets"},
        {"a set that is not an array", R"([{"type":4,"num":2}])", 0, coins, "set 0 is not an array"},
        {"an entry that is not an object", R"([[5,{"type":4,"num":2},"x"]])", 0, {{{7, 30}, {4, 2}, {7, 30}}},
         "reward 0 of set 0 is not an object"},
        {"broken JSON", R"([[{"type":4,)", 0, coins, "not an array of reward sets"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that a line logged by an earlier row can't satisfy this one.
        clearLog();
        EXPECT_EQ(selected(c.text, c.index), c.want) << c.what;
        // An empty logLine skips the look at the log.
        if (*c.logLine) {
            EXPECT_TRUE(logged(c.logLine)) << c.what;
        }
    }

    // The file itself: unreadable or missing, the cards keep their coins.
    cardFile("[[{\"type\": 4,");
    clearLog();
    EXPECT_EQ(CardLayer::readRewards(0), coins);
    EXPECT_TRUE(logged("card.data: cannot be read"));
    // This replaces the whole search path, so the shipped file can't be found either and the
    // missing-file case is reached.
    Files::instance().setSearchPaths({scratch + "/nothing"});
    EXPECT_EQ(CardLayer::readRewards(0), coins);
}

TEST_F(Cards, ANegativeIndexReadsAsTheFirstChestAndIsLeftUntilAFlip) {
    Store::instance().setInt(kIndex, -4);
    CardLayer* c = open();
    EXPECT_EQ(c->rewards, (Rewards{{{7, 10}, {4, 1}, {8, 30}}}));
    tap(c->closeButton);
    // Closing without a flip doesn't write the index, not even to put a negative one right.
    EXPECT_EQ(Store::instance().getInt(kIndex), -4);

    c = open();
    seconds(1.2);
    tapCard(c, 2);
    tap(c->closeButton);
    // The index is taken as 0 before it moves on, so -4 becomes 1 and not -3.
    EXPECT_EQ(Store::instance().getInt(kIndex), 1);
}

// Follows the opening on the clock: card 0 shows by 0.32 s, card 2 by 0.72 s, and by 1.22 s the
// cards lie ready with the hand and both buttons. That is why the other tests wait 1.2 s before
// they touch a card.
TEST_F(Cards, TheDeal) {
    CardLayer* c = open();
    ASSERT_NE(c->getLayout(), nullptr);
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(c->cards[k], nullptr);
        // The three places come out at -230, 0 and 230. The images start fully see-through, and
        // the skeletons wait hidden at the same spots until they are dealt.
        EXPECT_EQ(c->images[k]->getPosition(), Vec2(-230.f + 230 * k, 0)) << "Image_" << k + 1;
        EXPECT_EQ(c->images[k]->getOpacity(), 0);
        EXPECT_EQ(c->cards[k]->getPosition(), c->images[k]->getPosition());
        EXPECT_FALSE(c->cards[k]->isVisible());
    }
    ASSERT_NE(c->top, nullptr);
    EXPECT_EQ(c->top->getPosition(), Vec2(0, 640 - 170));
    EXPECT_FALSE(shown(c->videoButton));
    seconds(0.32);
    EXPECT_TRUE(c->cards[0]->isVisible());
    EXPECT_EQ(c->cards[0]->getCurrentAnimation(), "p1");
    EXPECT_FALSE(c->cards[1]->isVisible());
    seconds(0.4);
    EXPECT_TRUE(c->cards[2]->isVisible());
    seconds(0.5);
    EXPECT_EQ(c->cards[0]->getCurrentAnimation(), "p2");
    EXPECT_TRUE(shown(c->hand));
    EXPECT_FLOAT_EQ(c->hand->getPositionX(), -200.31f);
    EXPECT_EQ(c->openAllButton->getOpacity(), 255);
    EXPECT_EQ(c->freeButton->getOpacity(), 255);
    // The hand moves on to the next card after each round.
    seconds(1.6);
    EXPECT_EQ(c->handStep, 1);
    EXPECT_FLOAT_EQ(c->hand->getPositionX(), -6);
}

TEST_F(Cards, AFreePickThenTheOtherTwoForCoins) {
    stock()->coin = 100;
    // A stock below zero counts as none: the one tool from card 1 brings it to 1, not to 0.
    stock()->tool1 = -1;
    CardLayer* c = open();
    seconds(1.2);
    tapCard(c, 1);
    EXPECT_TRUE(c->flipped);
    EXPECT_EQ(c->cards[1]->getCurrentAnimation(), "p3");
    // faceDown holds the cards still closed, counted from 0 and in order; the picked card leaves
    // it as soon as its turn starts.
    EXPECT_EQ(c->faceDown, (std::vector<int>{0, 2}));
    // The casts give the list one element type, as the hand isn't the same type as the buttons.
    for (Node* b : {(Node*)c->openAllButton, (Node*)c->freeButton, (Node*)c->hand}) EXPECT_FALSE(shown(b));
    EXPECT_EQ(stock()->tool1, -1);  // not before the turn has ended
    ASSERT_TRUE(rewardShown(c, 1));
    EXPECT_EQ(stock()->tool1, 1);
    // The first tool's stock is saved under a key that counts from 0.
    EXPECT_EQ(Store::instance().getInt("tool_0"), 1);
    EXPECT_EQ(c->cards[1]->getCurrentAnimation(), "p4");
    // Further touches on cards do nothing now.
    tapCard(c, 0);
    EXPECT_EQ(c->faceDown, (std::vector<int>{0, 2}));

    // A video is ready: both options after 0.5 s, the hand on the video button.
    seconds(0.6);
    EXPECT_TRUE(shown(c->openAllButton));
    EXPECT_TRUE(shown(c->videoButton));
    EXPECT_TRUE(shown(c->hand));
    EXPECT_FLOAT_EQ(c->hand->getPositionX(), 188);
    tap(c->openAllButton);
    // Opening the rest costs 100 - 65 = 35 coins, taken and saved at the press, before any card
    // has turned.
    EXPECT_EQ(stock()->coin, 65);
    EXPECT_EQ(Store::instance().getInt("coin"), 65);
    EXPECT_TRUE(c->faceDown.empty());
    EXPECT_FALSE(shown(c->videoButton));
    ASSERT_TRUE(rewardShown(c, 0));
    ASSERT_TRUE(rewardShown(c, 2));
    // Card 0 of the first set holds 10 coins, so 65 becomes 75 once its turn has ended.
    EXPECT_EQ(stock()->coin, 75);
    EXPECT_FALSE(LifeSystem::getInstance()->isTimeOne);
    // The 30 minutes of card 2 in seconds; the isTimeOne flag is false while they run.
    EXPECT_EQ(LifeSystem::getInstance()->timeOver, 1800);
    EXPECT_FALSE(shown(c->openAllButton));

    // Closing removes the layer from the map, and this reference keeps it readable for the checks
    // that follow.
    RefPtr<Node> keep = c;
    tap(c->closeButton);
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(Store::instance().getInt(kIndex), 1);
    EXPECT_EQ(refreshed, 1);
    // Each reward once.
    EXPECT_EQ(stock()->coin, 75);
    EXPECT_EQ(stock()->tool1, 1);
    EXPECT_EQ(LifeSystem::getInstance()->timeOver, 1800);
}

// Without a free pick the same 35 coins open all three cards, so the player gives up the free one:
// 100 - 35 + 10 = 75.
TEST_F(Cards, OpenAllBeforeAnyPick) {
    stock()->coin = 100;
    CardLayer* c = open();
    seconds(1.2);
    tap(c->openAllButton);
    EXPECT_EQ(stock()->coin, 65);
    EXPECT_TRUE(c->faceDown.empty());
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c->cards[k]->getCurrentAnimation(), "p3");
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(rewardShown(c, k));
    EXPECT_EQ(stock()->coin, 75);
    EXPECT_EQ(stock()->tool1, 1);
    seconds(1);
    // Nothing is left to offer.
    for (Node* b : {c->openAllButton, c->freeButton, c->videoButton}) EXPECT_FALSE(shown(b));
}

TEST_F(Cards, TooFewCoinsOpenTheCoinShopOnTheMap) {
    // One coin short of the price of 35.
    stock()->coin = 34;
    CardLayer* c = open();
    seconds(1.2);
    tap(c->openAllButton);
    Node* shop = LevelScene::myLevelScene->getChildByTag(CardLayer::kShopTag);
    ASSERT_NE(dynamic_cast<ShopLayer*>(shop), nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 501);
    EXPECT_EQ(stock()->coin, 34);
    // A failed purchase leaves the chest as it was, with three closed cards and the free pick
    // still open to the player.
    EXPECT_FALSE(c->flipped);
    EXPECT_EQ(c->faceDown.size(), 3u);
}

TEST_F(Cards, WithoutAVideoOnlyTheCoinsButtonComesBackCentred) {
    // Set before the chest is opened, so that no video is on offer after the first pick.
    settings.videoAvailable = false;
    install();
    CardLayer* c = open();
    seconds(1.2);
    tap(c->freeButton);  // the card the hand points at: card 1
    EXPECT_EQ(c->faceDown, (std::vector<int>{1, 2}));
    ASSERT_TRUE(rewardShown(c, 0));
    seconds(1);
    EXPECT_TRUE(shown(c->openAllButton));
    // With both options the buttons stand side by side; alone, this one moves to the middle. The
    // hand stays away because its place is at the video button.
    EXPECT_FLOAT_EQ(c->openAllButton->getPositionX(), 0);
    EXPECT_FALSE(shown(c->videoButton));
    EXPECT_FALSE(shown(c->freeButton));
    EXPECT_FALSE(shown(c->hand));
}

TEST_F(Cards, AVideoOpensOneMoreCardAndTheLastStaysClosed) {
    CardLayer* c = open();
    seconds(1.2);
    tapCard(c, 0);
    ASSERT_TRUE(rewardShown(c, 0));
    seconds(0.6);
    ASSERT_TRUE(shown(c->videoButton));
    tap(c->videoButton);
    EXPECT_EQ(SDKUtil::getInstance()->videoType, 14);
    // Asking for the video opens nothing yet; a card turns when the video has been watched.
    EXPECT_EQ(c->faceDown.size(), 2u);
    // The desktop video plays for 2 s and is watched to the end.
    ASSERT_TRUE(runUntil([&] { return c->faceDown.size() == 1; }, 4));
    EXPECT_FALSE(shown(c->openAllButton));
    EXPECT_FALSE(shown(c->videoButton));
    // The video may open either of the two closed cards, so the test works out which from the one
    // that is left: if card 1 is still closed, card 2 was opened.
    int opened = c->faceDown[0] == 1 ? 2 : 1;
    ASSERT_TRUE(rewardShown(c, opened));
    seconds(1);
    EXPECT_EQ(c->faceDown.size(), 1u);
    for (Node* b : {c->openAllButton, c->freeButton, c->videoButton}) EXPECT_FALSE(shown(b));
    // Looks through the arguments of each recorded call, so the test depends neither on which call
    // carries the name nor on its place there.
    bool reported = false;
    for (auto& e : sdkHost().analytics())
        for (auto& a : e.args) reported |= a == host::JavaValue("card_video");
    EXPECT_TRUE(reported);
    // A second answer for the same place opens nothing more.
    SDKUtil::getInstance()->videoType = 14;
    Notifications::instance().post(SDKUtil::kVideoCallback);
    EXPECT_EQ(c->faceDown.size(), 1u);
}

TEST_F(Cards, ClosingWithoutAFlipChangesNothing) {
    // Set to true first, so that the false below shows the closing itself cleared it.
    LevelScene::popLayer = true;
    CardLayer* c = open();
    RefPtr<Node> keep = c;
    seconds(1.2);
    tap(c->closeButton);
    EXPECT_EQ(c->getParent(), nullptr);  // at once
    EXPECT_FALSE(LevelScene::popLayer);
    // The key must be absent altogether, as a stored 0 would also mean that closing had written
    // something.
    EXPECT_FALSE(Store::instance().has(kIndex));
    EXPECT_EQ(refreshed, 0);
}

TEST_F(Cards, ClosingDuringTheTurnGrantsTheTurnedCards) {
    // A card still turning.
    CardLayer* c = open();
    seconds(1.2);
    tapCard(c, 0);
    EXPECT_EQ(c->cards[0]->getCurrentAnimation(), "p3");
    tap(c->closeButton);
    // The card was still turning when the chest closed, so closing pays it itself: the 20 coins at
    // the start plus 10.
    EXPECT_EQ(stock()->coin, 30);
    EXPECT_EQ(Store::instance().getInt("coin"), 30);
    EXPECT_EQ(Store::instance().getInt(kIndex), 1);
    EXPECT_EQ(refreshed, 1);
    // Long enough for the turn to have ended, so a leftover step of it would show up as a second
    // payment.
    seconds(1);
    EXPECT_EQ(stock()->coin, 30);  // and only once

    // Right after paying for all three (chest 1 now).
    stock()->coin = 40;
    c = open();
    seconds(1.2);
    tap(c->openAllButton);
    tap(c->closeButton);
    // Of the 40 coins 35 go for opening, and chest 1's first card pays 20. Its other two cards
    // give the outTool1 and the spin ticket checked next.
    EXPECT_EQ(stock()->coin, 5 + 20);
    EXPECT_EQ(stock()->outTool1, 1);
    EXPECT_EQ(Store::instance().getInt("spin-ticket-num"), 2);
    EXPECT_EQ(Store::instance().getInt(kIndex), 2);
    EXPECT_EQ(refreshed, 2);
}

TEST_F(Cards, WithoutTheCardAnimationTheRewardComesAtOnce) {
    // With the cache empty the three card skeletons can't be made, so there is no turn whose end
    // could bring the reward.
    SpinAnimation::getInstance()->destroy();
    CardLayer* c = open();
    EXPECT_EQ(c->cards[0], nullptr);
    seconds(1.2);
    tapCard(c, 2);
    EXPECT_EQ(LifeSystem::getInstance()->isTimeOne, false);
    // Looked for directly and without a wait, since the panel has to be there right after the
    // touch.
    EXPECT_NE(LayoutLoader::seekByName(c, "reward_3"), nullptr);
}

// Unlimited lives show minutes below an hour and whole hours from there on, so 90 minutes read
// "1h" and 120 read "2h". Just the text is cut down: the grant below adds up the full (30 + 90) *
// 60 = 7200 seconds.
TEST_F(Cards, RewardLabels) {
    cardFile(R"([[{"type": 8, "num": 30}, {"type": 8, "num": 90}, {"type": 7, "num": 15}]])");
    stock()->coin = 100;
    CardLayer* c = open();
    seconds(1.2);
    tap(c->openAllButton);
    struct Want {
        std::string text, font;
        Vec2 at;
    } want[] = {{"30min", "daoju/font_shu.fnt", {170, 70}},
                {"1h", "daoju/font_shu.fnt", {130, 70}},
                {"15", "daoju/font_gold.fnt", {130, 70}}};
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(rewardShown(c, k));
        auto* label = LayoutLoader::seek<Label>(c, "reward_label_" + std::to_string(k + 1));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), want[k].text);
        EXPECT_EQ(label->getFont(), want[k].font);
        EXPECT_EQ(label->getPosition(), want[k].at);
        EXPECT_EQ(c->getLayout()->getChildByName("reward_" + std::to_string(k + 1))->getPosition(),
                  Vec2(230.f * k - 230, 250));
    }
    // 30 + 90 minutes of unlimited lives.
    EXPECT_EQ(LifeSystem::getInstance()->timeOver, 7200);
    EXPECT_EQ(CardLayer::labelFor(3, 2).text, "x2");
    EXPECT_EQ(CardLayer::labelFor(8, 120).text, "2h");
}

TEST_F(Cards, EachKindOfGoods) {
    auto& store = Store::instance();
    store.setInt("life", 2);
    stock()->coin = 0;
    // Type 11 is one past the last kind the card file uses, and it must leave all the amounts
    // below alone.
    for (int type = 1; type <= 11; ++type) CardLayer::getReward(type, 5);
    EXPECT_EQ((std::vector<int>{stock()->outTool1, stock()->outTool2, stock()->outTool3, stock()->tool1,
                                stock()->tool2, stock()->tool3, stock()->coin}),
              (std::vector<int>{5, 5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(store.getInt("out_tool_3"), 5);
    EXPECT_EQ(store.getInt("tool_2"), 5);
    EXPECT_EQ(store.getInt("coin"), 5);
    EXPECT_EQ(LifeSystem::getInstance()->timeOver, 300);
    EXPECT_EQ(store.getInt("life"), 5);  // 2 + 5, kept at the cap
    // A ticket reward ignores its count. The player already holds one here, so 2 means a single
    // ticket was added and not five.
    EXPECT_EQ(store.getInt("spin-ticket-num"), 2);  // exactly one ticket for a count of 5
}

TEST_F(Cards, ANarrowWindowScalesTheChest) {
    stage().setFrameSize(540, 1280);
    CardLayer* c = open();
    ASSERT_FLOAT_EQ(c->winSize.width, 540);
    // The layout is made for a width of 720, so this window scales it by 0.75, moves it down to
    // 640 - 0.25 * 640 = 480, and has to push the top part back up.
    float s = 540.f / 720;
    EXPECT_FLOAT_EQ(c->getLayout()->getScale(), s);
    EXPECT_FLOAT_EQ(c->getLayout()->getPositionY(), 640 - (1 - s) * 640);
    // The top part sits inside the scaled layout, so the 320 units lost in height are divided by
    // 0.75 to cover the same distance on screen: about 426.7 + 470 = 896.7.
    EXPECT_FLOAT_EQ(c->top->getPositionY(), (1 - s) * 1280 / s + 640 - 170);
}

// The chest on the map, walked by the headless driver's steps.
class CardScript : public Cards {
protected:
    // Runs the steps in this process against the stage the fixture has set up, and returns what
    // the driver printed, one JSON object a line.
    std::string run(const std::string& steps) {
        std::string error;
        auto script = desktop::ScriptSteps::parse(steps, error);
        EXPECT_TRUE(script) << error;
        std::ostringstream out;
        desktop::ScriptRunner runner(out);
        EXPECT_EQ(runner.run(*script), 0) << runner.error();
        return out.str();
    }
    void openOnTheMap() {
        stage().replaceScene(LevelScene::createScene());
        // The new scene takes over with the next frame, so one is run before the chest is put on
        // its map.
        frames(1);
        ASSERT_NE(LevelScene::myLevelScene, nullptr);
        LevelScene::myLevelScene->addChild(CardLayer::create(), 500);
    }
    // Returns the first line with the given event, so where a script dumps twice this is the
    // earlier dump.
    static rapidjson::Document line(const std::string& out, const std::string& event) {
        std::istringstream in(out);
        rapidjson::Document doc;
        for (std::string l; std::getline(in, l);) {
            doc.Parse(l.c_str());
            if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("event") && doc["event"].GetString() == event)
                return doc;
        }
        ADD_FAILURE() << "no " << event << " line in " << out;
        return doc;
    }
};

TEST_F(CardScript, FreeFlipThenCloseAtOnce) {
    openOnTheMap();
    // There is no wait between the flip and the close, so the card is still turning when the chest
    // goes and the coins below come from the closing.
    std::string out = run("wait 1.2\ndump\ntap Button_3\ntap Button_2\nstore\ndump\n");
    auto first = line(out, "dump");
    EXPECT_EQ(std::string(first["layers"][0].GetString()), "CardLayer");
    auto store = line(out, "store");
    ASSERT_TRUE(store.IsObject());
    EXPECT_EQ(store["values"][kIndex].GetInt(), 1);
    EXPECT_EQ(store["values"]["coin"].GetInt(), 20 + 10);  // set 0's first card
    EXPECT_EQ(LevelScene::myLevelScene->getChildByName("CardLayer"), nullptr);
}

TEST_F(CardScript, OpenAllForCoins) {
    stock()->coin = 100;
    // Saved as well as set, so that the store and the stock agree before the map scene is built.
    stock()->SaveData();
    openOnTheMap();
    std::string out = run("wait 1.2\ntap Button_1\nwait 1\nstore\n");
    auto store = line(out, "store");
    ASSERT_TRUE(store.IsObject());
    auto& v = store["values"];
    // 100 - 35 leaves 65, and the first card of set 0 adds 10.
    EXPECT_EQ(v["coin"].GetInt(), 65 + 10);
    EXPECT_EQ(v["tool_0"].GetInt(), 1);
    EXPECT_FALSE(v["istimeone"].GetBool());
    EXPECT_EQ(v["timeOver"].GetInt(), 1800);
}

} // namespace
