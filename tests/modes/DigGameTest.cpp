// The dig game on the engine clock: what a dig stores and when, the prizes of
// the grid, the diamonds and the big chest, the last chest, closing with and
// without a pending chance and the exit popup's two answers.
#include "core/GoodsType.h"
#include "core/TimeRecorder.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/Label.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/ui/Layout.h"
#include "meta/MetaFixture.h"
#include "modes/dig/NewWorldExit.h"
#include "modes/dig/NewWorldLayer.h"
#include <cstdio>
#include <fstream>
#include <map>
#include <rapidjson/document.h>
#include <sstream>

using namespace eng;

namespace {

// Drives the dig game by touches and clock steps, then checks the stored values, the store file,
// the running animations and the music. A test first puts the dig chance and earlier progress into
// the store, because the layer shows what is stored when it opens. It then opens the layer over a
// map or a level, taps a chest or button, and advances the clock to the step it wants to look at.
// Tests that check saving call onDisk() before storing their own values, and fileStore() then
// reads the file back independently of the store object.
class Dig : public test::MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        // What the loading screen caches.
        SpinAnimation::getInstance()->addSkeletonData("nodig", "newworld/nodig/skeleton.atlas",
                                                      "newworld/nodig/skeleton.json");
        quietMap(store());
    }

    // A map that opens none of its own popups over the game.
    static void quietMap(Store& s) {
        // These values have to be in the store before the map is built, so SetUp() writes them
        // ahead of any test body and onDisk() writes them again for the store it opens.
        s.setInt("maxlevel", 41);
        s.setInt("Daily_Reward_Last_Date", TimeRecorder::getCurrentDateCode());
        s.setBool("first-spin", false);
    }
    // The store written to a file of this test's own from here on.
    void onDisk() {
        // Any file left by an earlier run is removed before the open, so old progress cannot leak
        // into the test. Call this before setting a test's own values, since the map settings are
        // put in again right after the open.
        path = Files::instance().getWritablePath() + "dig-store.json";
        std::remove(path.c_str());
        store().open(path);
        quietMap(store());
        store().setInt("life", 2);
    }
    // What the store file holds now.
    rapidjson::Document fileStore() {
        // Reads the file through its own stream, so a value that was only changed in memory does
        // not show up here. Needs onDisk() first, which sets the path. Assert IsObject() before
        // indexing the result, because rapidjson's operator[] with a key needs an object.
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        Json::parse(text.str(), doc, "dig store file");
        return doc;
    }

    NewWorldLayer* openOnMap() {
        // The map stands first (it starts its own music), then the game opens over it.
        LevelScene* host = map();
        auto* game = NewWorldLayer::create();
        EXPECT_NE(game, nullptr);
        // The layer hangs on the map at z-order 500, and the single frame that follows lets the
        // scene run once before the caller touches anything.
        host->addChild(game, 500, 10003);
        frames(1);
        return game;
    }
    NewWorldLayer* openOnLevel() {
        GameScene* l = level();
        // The level is registered as the current one before the layer is created, so the layer
        // already finds it while it is being built.
        GameScene::myGameScene = l;
        auto* game = NewWorldLayer::create();
        EXPECT_NE(game, nullptr);
        l->addChild(game, 500);
        frames(1);
        return game;
    }
    // Opened on the map and given time until the close button takes touches.
    NewWorldLayer* openReady() {
        NewWorldLayer* game = openOnMap();
        seconds(1.4);
        return game;
    }

    // c is the column and r the row, both from 0. A dug chest is stored as a decimal digit: column
    // c goes to the key newworld_reward_(c+1), and row r is the digit worth 10^r. Chest (2, 3)
    // therefore turns newworld_reward_3 into 1000, and chest (4, 4) adds 10000 to
    // newworld_reward_5.
    void tapChest(NewWorldLayer* game, int c, int r) { tap(game->chestNodes[c][r]); }
    // Runs until the dig's prize step has stored the chance as spent.
    bool untilSpent() {
        // A missing key does not count as spent, so a test that forgot to store a chance fails
        // here instead of passing at once. Tests use this to stop right at the prize step, before
        // the picture and the unlocking of the buttons have run.
        return runUntil([this] { return store().has("newworld_dig") && !store().getBool("newworld_dig", true); }, 5);
    }
    static NewWorldExit* exitOf(NewWorldLayer* game) {
        // Gives null both when there is no such child and when the child has another type, so a
        // null result can be read as "no popup is open".
        return dynamic_cast<NewWorldExit*>(game->getChildByName("NewWorldExit"));
    }
    // A null node gives a text that matches no animation, so the comparison fails with a readable
    // message instead of crashing.
    static std::string playing(SkeletonNode* n) { return n ? n->getCurrentAnimation() : "(none)"; }
    std::string music() { return Audio::instance().recorder()->currentMusic(); }

    std::string path;
};

TEST_F(Dig, WithoutAChanceTheChestsOnlyShowAndCloseLeavesAtOnce) {
    NewWorldLayer* game = openReady();
    // Closing takes the layer off the map, which could destroy it. The extra reference keeps it
    // alive for the getParent() check at the end.
    RefPtr<Node> keep = game;
    EXPECT_EQ(music(), "music/happybg.mp3");
    EXPECT_FALSE(game->hasDigChance);
    EXPECT_EQ(playing(game->chestNodes[2][3]), "animation");
    tapChest(game, 2, 3);
    seconds(2.5);
    EXPECT_FALSE(game->isDigging);
    EXPECT_TRUE(game->chestNodes[2][3]->isVisible());
    // A chest being dug is lifted to z-order 10, so 0 shows that the tap did not even start the
    // flight.
    EXPECT_EQ(game->chestNodes[2][3]->getLocalZOrder(), 0);
    EXPECT_FALSE(store().has("newworld_reward_3"));
    EXPECT_EQ(named(game, "prize"), nullptr);

    tap(game->closeButton);
    EXPECT_EQ(exitOf(game), nullptr);
    EXPECT_EQ(music(), "music/level_bg.mp3");
    // The music changes with the tap, while the layer itself leaves a little later, so its removal
    // is waited for.
    EXPECT_TRUE(runUntil([&] { return game->getParent() == nullptr; }, 0.6));
}

TEST_F(Dig, TheWheelTicketChestSpendsTheChanceBeforeItsPictureShows) {
    onDisk();
    store().setBool("newworld_dig", true);
    NewWorldLayer* game = openReady();
    EXPECT_EQ(playing(game->chestNodes[2][3]), "animation2");
    tapChest(game, 2, 3);
    EXPECT_TRUE(game->isDigging);
    EXPECT_FALSE(game->closeButton->isTouchEnabled());
    EXPECT_EQ(game->chestNodes[2][3]->getLocalZOrder(), 10);
    EXPECT_EQ(playing(game->chestNodes[0][0]), "animation") << "the glow stops";
    EXPECT_TRUE(played("music/digbox.mp3"));

    // Flying and opening: nothing is spent yet.
    seconds(1.4);
    // The chance must still be stored while the chest flies and opens. It is spent only in the
    // step that also stores the prize, so stopping before that step costs the player nothing.
    EXPECT_TRUE(store().getBool("newworld_dig", false));
    EXPECT_EQ(playing(game->chestNodes[2][3]), "animation3");

    ASSERT_TRUE(untilSpent());
    // Row 3 is the digit worth 1000, and column 2 has the key ending in 3.
    EXPECT_EQ(store().getInt("newworld_reward_3"), 1000);
    EXPECT_EQ(store().getInt("spin-ticket-num"), 2);
    EXPECT_TRUE(store().getBool("newworld_open", false));
    auto* picture = named<Sprite>(game, "prize");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getImageName(), "daoju/daoju10.png");
    EXPECT_EQ(picture->getOpacity(), 0) << "granted before the picture pops in";
    EXPECT_EQ(named<Label>(picture, "prizeLabel")->getString(), "x1");
    // The file is read at the same moment as the store, which shows that the spent chance, the dug
    // chest and the ticket are already written and do not wait for the picture.
    auto file = fileStore();
    ASSERT_TRUE(file.IsObject());
    EXPECT_FALSE(file["newworld_dig"].GetBool());
    EXPECT_EQ(file["newworld_reward_3"].GetInt(), 1000);
    EXPECT_EQ(file["spin-ticket-num"].GetInt(), 2);

    // The picture shows for 1.8 s and shrinks out; then the grid is back.
    seconds(1.5);
    // The close button stays locked while the picture is up, and comes back only once the picture
    // is gone.
    EXPECT_FALSE(game->closeButton->isTouchEnabled());
    EXPECT_TRUE(runUntil([&] { return game->closeButton->isTouchEnabled(); }, 1));
    EXPECT_EQ(named(game, "prize"), nullptr);
    EXPECT_FALSE(game->chestNodes[2][3]->isVisible());
    EXPECT_EQ(sdk()->intersCount, 1);

    // The chance is gone, so another tap digs nothing and close leaves.
    tapChest(game, 0, 0);
    seconds(2);
    EXPECT_EQ(store().getInt("newworld_reward_1"), 0);
    tap(game->closeButton);
    EXPECT_EQ(exitOf(game), nullptr);
}

TEST_F(Dig, ADiamondLandsInItsSlot) {
    onDisk();
    store().setBool("newworld_dig", true);
    NewWorldLayer* game = openReady();
    tapChest(game, 3, 3);
    ASSERT_TRUE(untilSpent());
    // A diamond is stored twice: as its chest in newworld_reward_4 and as its slot in
    // newworld_zuan. Both read 1000 only because this chest is in row 3 and its slot is also index
    // 3; the two digits are independent.
    EXPECT_EQ(store().getInt("newworld_zuan"), 1000);
    EXPECT_EQ(store().getInt("newworld_reward_4"), 1000);
    auto file = fileStore();
    ASSERT_TRUE(file.IsObject());
    EXPECT_FALSE(file["newworld_dig"].GetBool());
    EXPECT_EQ(file["newworld_zuan"].GetInt(), 1000);
    EXPECT_EQ(file["newworld_reward_4"].GetInt(), 1000);
    EXPECT_EQ(named<Sprite>(game, "prize")->getImageName(), "box/box3.png");
    SkeletonNode* slot = game->diamondSlots[3];
    EXPECT_EQ(playing(slot), "diban_4");
    // The slot still plays its empty form when the diamond is already stored, and changes to the
    // "_in" form when the picture lands.
    EXPECT_TRUE(runUntil([&] { return playing(slot) == "diban_4_in"; }, 2.2));
    EXPECT_EQ(slot->getLocalZOrder(), 10);
    EXPECT_TRUE(played("music/diamond_collect.mp3"));
    EXPECT_TRUE(game->closeButton->isTouchEnabled());
    seconds(3);
    // One diamond out of seven leaves the big chest locked, even after time enough for an unlock
    // to have shown.
    EXPECT_EQ(game->bigChestArea, nullptr);
    EXPECT_EQ(playing(game->bigChestNode), "animation_1");
}

TEST_F(Dig, TheSeventhDiamondUnlocksTheBigChestInTheSameOpening) {
    store().setBool("newworld_dig", true);
    // Slot i is the digit worth 10^i, so 111111 fills slots 0 to 5. Digging the last one adds
    // 1000000 and gives 1111111, the value of kAllDiamonds.
    store().setInt("newworld_zuan", 111111);  // all but diamond 7, chest (4, 1)
    NewWorldLayer* game = openReady();
    // Slots filled before the opening start in the "_in2" form, while "_in" is played when a
    // diamond lands during this opening.
    EXPECT_EQ(playing(game->diamondSlots[5]), "diban_6_in2");
    EXPECT_EQ(playing(game->diamondSlots[6]), "diban_7");
    tapChest(game, 4, 1);
    ASSERT_TRUE(untilSpent());
    EXPECT_EQ(store().getInt("newworld_zuan"), NewWorldLayer::kAllDiamonds);
    EXPECT_EQ(named<Sprite>(game, "prize")->getImageName(), "box/box4.png");
    ASSERT_TRUE(runUntil([&] { return playing(game->diamondSlots[6]) == "diban_7_in"; }, 2.2));

    // The two waits bracket the unlock: 2.6 s after the landing the chest has no touch area yet,
    // and at 2.8 s it has one.
    seconds(2.6);
    EXPECT_EQ(game->bigChestArea, nullptr);
    EXPECT_EQ(playing(game->diamondSlots[0]), "diban_1_in2");
    seconds(0.2);
    ASSERT_NE(game->bigChestArea, nullptr);
    EXPECT_EQ(game->bigChestArea->getParent(), game->panelNode);
    EXPECT_EQ(game->bigChestArea->getLocalZOrder(), 5);
    EXPECT_EQ(playing(game->bigChestNode), "animation_2");
    EXPECT_TRUE(game->bigChestArea->isTouchEnabled());
}

TEST_F(Dig, TheBigChestGrantsItsFiveGoodsOnce) {
    onDisk();
    store().setInt("newworld_zuan", NewWorldLayer::kAllDiamonds);
    NewWorldLayer* game = openReady();
    EXPECT_FALSE(game->hasDigChance);
    ASSERT_NE(game->bigChestArea, nullptr);
    EXPECT_EQ(playing(game->bigChestNode), "animation_2");
    EXPECT_EQ(playing(game->diamondSlots[2]), "diban_3_in2");

    tap(game->bigChestArea);
    EXPECT_FALSE(game->bigChestArea->isTouchEnabled());
    EXPECT_FALSE(game->closeButton->isTouchEnabled());
    EXPECT_TRUE(played("music/bigreward.mp3"));
    // The goods are granted by the tap on the chest, not by the claim button. Everything is in the
    // store and the file before the cards have been shown, so leaving early loses nothing.
    EXPECT_TRUE(store().getBool("newworld_big", false));
    EXPECT_EQ(stock()->outTool1, 1);
    EXPECT_EQ(stock()->tool1, 1);
    EXPECT_EQ(stock()->coin, 40);
    EXPECT_EQ(store().getInt("spin-ticket-num"), 2);
    EXPECT_FALSE(LifeSystem::getInstance()->isTimeOne);
    EXPECT_EQ(LifeSystem::getInstance()->timeOver, 3600);
    auto file = fileStore();
    ASSERT_TRUE(file.IsObject());
    EXPECT_TRUE(file["newworld_big"].GetBool());
    EXPECT_EQ(file["coin"].GetInt(), 40);
    EXPECT_EQ(file["spin-ticket-num"].GetInt(), 2);
    EXPECT_FALSE(file["istimeone"].GetBool());
    std::vector<std::string> labels;
    for (int e = 1; e <= 5; ++e) {
        Node* card = named(game, "bigGoods_" + std::to_string(e));
        ASSERT_NE(card, nullptr) << e;
        // The count label is the last child of the card's first child. Changing how a card is put
        // together breaks this lookup, and the list comparison below then shows "(no label)".
        auto* label = dynamic_cast<Label*>(card->getChildren().front()->getChildren().back());
        labels.push_back(label ? label->getString() : "(no label)");
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"x1", "x1", "x1", "1h", "20"}));

    auto* claim = named<Button>(game, "claim");
    ASSERT_NE(claim, nullptr);
    seconds(2.9);
    tap(claim);
    // The claim button switches itself off on its first tap. The coins are checked again after the
    // cards have gone, to show that claiming adds nothing to the 40 already granted.
    EXPECT_FALSE(claim->isTouchEnabled());
    EXPECT_EQ(playing(game->bigChestNode), "animation_6");
    EXPECT_TRUE(runUntil([&] { return named(game, "bigGoods_5") == nullptr; }, 2));
    EXPECT_TRUE(runUntil([&] { return game->closeButton->isTouchEnabled(); }, 1));
    EXPECT_EQ(stock()->coin, 40) << "granted once";

    // Later openings show it open, with nothing to touch.
    tap(game->closeButton);
    seconds(1);
    NewWorldLayer* again = openReady();
    // All seven diamonds are still stored at this opening, but newworld_big is now set too, so the
    // chest starts in its opened form and gets no touch area.
    EXPECT_EQ(playing(again->bigChestNode), "animation_6");
    EXPECT_EQ(again->bigChestArea, nullptr);
}

TEST_F(Dig, TheLastChestClosesTheGrid) {
    onDisk();
    // 11111 marks all five rows of a column as dug. With 1111 in the fifth column, 24 of the 25
    // chests are gone and only row 4 of that column is left.
    for (int c = 1; c <= 4; ++c) store().setInt("newworld_reward_" + std::to_string(c), 11111);
    store().setInt("newworld_reward_5", 1111);  // (4, 4), the empty chest, is left
    store().setBool("newworld_dig", true);
    NewWorldLayer* game = openReady();
    int shown = 0;
    for (auto& column : game->chestNodes)
        for (SkeletonNode* chest : column) shown += chest->isVisible();
    EXPECT_EQ(shown, 1);
    tapChest(game, 4, 4);
    ASSERT_TRUE(untilSpent());
    // The default is true, so this passes only if false was really stored; a missing key would
    // fail.
    EXPECT_FALSE(store().getBool("newworld_open", true));
    EXPECT_EQ(store().getInt("newworld_reward_5"), 11111);
    auto file = fileStore();
    ASSERT_TRUE(file.IsObject());
    EXPECT_FALSE(file["newworld_open"].GetBool());
    EXPECT_FALSE(file["newworld_dig"].GetBool());
    EXPECT_EQ(named(game, "prize"), nullptr);
    SkeletonNode* empty = nullptr;
    // The empty chest's animation has no name to look up, so it is found as the skeleton that is a
    // direct child of the layer and is not the panel.
    for (Node* c : game->getChildren())
        if (auto* s = dynamic_cast<SkeletonNode*>(c); s && s != game->panelNode) empty = s;
    ASSERT_NE(empty, nullptr);
    // The node removes itself later, and its parent is read after that, so a reference has to be
    // held.
    RefPtr<Node> keep = empty;
    EXPECT_EQ(playing(empty), "animation4");
    EXPECT_FALSE(played("music/laugh.mp3"));
    seconds(0.6);
    EXPECT_TRUE(played("music/laugh.mp3"));
    EXPECT_FALSE(game->closeButton->isTouchEnabled());
    EXPECT_TRUE(runUntil([&] { return game->closeButton->isTouchEnabled(); }, 3));
    // The close button is back slightly before the animation node goes, so the node is still on
    // the layer here and gone 0.3 s later.
    EXPECT_EQ(empty->getParent(), game);
    seconds(0.3);
    EXPECT_EQ(empty->getParent(), nullptr);
}

TEST_F(Dig, SixtyMinutesOfLivesReadOneHour) {
    store().setBool("newworld_dig", true);
    NewWorldLayer* game = openReady();
    tapChest(game, 1, 1);
    ASSERT_TRUE(untilSpent());
    auto* label = named<Label>(game, "prizeLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "1h");
    EXPECT_FLOAT_EQ(label->getPositionX(), 130);
    EXPECT_FALSE(LifeSystem::getInstance()->isTimeOne);
    // The goods count is in minutes and timeOver in seconds: 60 * 60 = 3600. The label turns the
    // same 60 minutes into "1h".
    EXPECT_EQ(LifeSystem::getInstance()->timeOver, 3600);
}

TEST_F(Dig, OneDigPerOpeningAndOnlyOnAChest) {
    store().setBool("newworld_dig", true);
    NewWorldLayer* game = openReady();
    // Between the chests and the slots: nothing.
    Vec2 between = game->panelNode->convertToWorldSpace({0, 130});
    Input::instance().touchBegan(between.x, between.y);
    Input::instance().touchEnded(between.x, between.y);
    frames(2);
    EXPECT_FALSE(game->isDigging);
    tapChest(game, 0, 0);
    // The second tap comes while the first dig is running and must be ignored, not queued:
    // newworld_reward_5 is still 0 after the first dig has finished.
    tapChest(game, 4, 0);
    ASSERT_TRUE(untilSpent());
    seconds(2);
    EXPECT_EQ(store().getInt("newworld_reward_1"), 1);
    EXPECT_EQ(store().getInt("newworld_reward_5"), 0);
    EXPECT_EQ(stock()->coin, 25);
}

TEST_F(Dig, StoredDigitsAreTakenAsTheyStand) {
    // A chest is hidden when its digit is not 0, whatever the digit is. In 20 the lowest digit is
    // 0, so chest (0, 0) shows, and the next is 2, so chest (0, 1) is hidden. The diamonds differ:
    // a slot with a 2 looks filled, but the big chest compares the whole number, and 2111111 is
    // not 1111111.
    store().setInt("newworld_reward_1", 20);     // (0, 1) holds a 2
    store().setInt("newworld_reward_5", 30000);  // (4, 4) holds a 3
    store().setInt("newworld_zuan", 2111111);    // diamond 7 holds a 2
    NewWorldLayer* game = openReady();
    EXPECT_TRUE(game->chestNodes[0][0]->isVisible());
    EXPECT_FALSE(game->chestNodes[0][1]->isVisible());
    EXPECT_FALSE(game->chestNodes[4][4]->isVisible());
    EXPECT_EQ(playing(game->diamondSlots[6]), "diban_7_in2");
    EXPECT_EQ(game->bigChestArea, nullptr) << "only exactly 1111111 unlocks it";
    EXPECT_EQ(playing(game->bigChestNode), "animation_1");
}

TEST_F(Dig, ClosingWithAChanceAsksAndStayKeepsIt) {
    store().setBool("newworld_dig", true);
    NewWorldLayer* game = openReady();
    tap(game->closeButton);
    NewWorldExit* exit = exitOf(game);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->getLocalZOrder(), 500);
    EXPECT_TRUE(game->closeButton->isTouchEnabled());
    EXPECT_EQ(music(), "music/happybg.mp3");
    seconds(0.8);

    // The popup's backdrop keeps the chests and the close button from the finger.
    tapChest(game, 2, 3);
    tap(game->closeButton);
    seconds(0.5);
    EXPECT_FALSE(game->isDigging);
    // The popup is still the last child, so the tap on the covered close button has not put a
    // second one on top of it.
    EXPECT_EQ(game->getChildren().back(), exit);

    tap(exit->stayButton);
    EXPECT_EQ(exitOf(game), nullptr);
    EXPECT_EQ(game->getParent(), LevelScene::myLevelScene);
    EXPECT_TRUE(store().getBool("newworld_dig", false));
    tap(game->closeButton);
    EXPECT_NE(exitOf(game), nullptr) << "asks again while the chance is pending";
}

TEST_F(Dig, LeaveGivesUpOnlyTheChance) {
    onDisk();
    store().setBool("newworld_dig", true);
    // 101 means that rows 0 and 2 of the second column are dug, and 10 that slot 1 is filled. This
    // progress must survive leaving.
    store().setInt("newworld_reward_2", 101);
    store().setInt("newworld_zuan", 10);
    store().setBool("newworld_open", true);
    NewWorldLayer* game = openReady();
    RefPtr<Node> keep = game;
    tap(game->closeButton);
    NewWorldExit* exit = exitOf(game);
    ASSERT_NE(exit, nullptr);
    seconds(0.8);
    // The chance is switched off just long enough to take a picture of the whole store, then
    // switched on again. Comparing with that picture after leaving shows that the chance is the
    // only value that changed.
    store().setBool("newworld_dig", false);
    std::string expected = store().toJson();
    store().setBool("newworld_dig", true);

    tap(exit->leaveButton);
    EXPECT_EQ(game->getParent(), nullptr) << "removed at once, without a pop-out";
    EXPECT_EQ(store().toJson(), expected);
    EXPECT_FALSE(fileStore()["newworld_dig"].GetBool());
    EXPECT_EQ(music(), "music/level_bg.mp3");
}

TEST_F(Dig, OnALevelTheLevelMusicComesBack) {
    NewWorldLayer* game = openOnLevel();
    EXPECT_EQ(game->bgSprite->getImageName(), "game/bluebg.png");
    seconds(1.4);
    tap(game->closeButton);
    EXPECT_EQ(music(), "music/game_bg.mp3");
}

TEST_F(Dig, ANarrowWindowScalesThePanel) {
    // The window is narrowed before the layer is built, because the panel takes its scale and
    // position from the window size: 0.95 * 540 / 720 = 0.7125, centred at (270, 640).
    stage().setFrameSize(540, 1280);
    NewWorldLayer* game = openOnMap();
    EXPECT_FLOAT_EQ(game->panelNode->getScale(), 0.95f * 540 / 720);
    EXPECT_EQ(game->panelNode->getPosition(), Vec2(270, 640));
}

TEST_F(Dig, AChestSkeletonWithoutItsFileCannotBeHit) {
    auto* cache = SpinAnimation::getInstance();
    cache->addSkeletonData("newworld_jiemian", "newworld/jiemian/skeleton.atlas", "newworld/jiemian/skeleton.json");
    // The chest skeleton is cached under the name the layer uses, but with a path that does not
    // exist. This has to happen before the layer is opened.
    cache->addSkeletonData("newworld_zhaxiang", "newworld/none/skeleton.atlas", "newworld/none/skeleton.json");
    store().setBool("newworld_dig", true);
    NewWorldLayer* game = openReady();
    EXPECT_TRUE(logged("skeleton: cannot find newworld/none/skeleton.json"));
    // Well inside where a chest of the shipped file would take it.
    Vec2 at = game->panelNode->convertToWorldSpace(NewWorldLayer::chestPosition(2, 3) + Vec2(20, 20));
    // A raw touch at the chest's grid position is used, since a skeleton without data has no size
    // of its own to aim at.
    Input::instance().touchBegan(at.x, at.y);
    Input::instance().touchEnded(at.x, at.y);
    frames(2);
    EXPECT_FALSE(game->isDigging);
    EXPECT_TRUE(store().getBool("newworld_dig", false));
}

TEST_F(Dig, GoodsAreGrantedById) {
    struct Case {
        int id, count;
        std::function<int()> read;
        int expected;
    };
    // The cases run in order on one stock and store, but each reads its own value, so they do not
    // disturb one another. Coins start at 20, hence 20 + 7 = 27, and 30 minutes of lives become 30
    // * 60 = 1800 seconds. Goods 10 does not follow its count: 9 leaves 2 tickets, the same as the
    // single ticket from the chest.
    const Case cases[] = {
        {1, 2, [this] { return stock()->outTool1; }, 2},
        {2, 1, [this] { return stock()->outTool2; }, 1},
        {3, 3, [this] { return stock()->outTool3; }, 3},
        {4, 1, [this] { return stock()->tool1; }, 1},
        {5, 2, [this] { return stock()->tool2; }, 2},
        {6, 1, [this] { return stock()->tool3; }, 1},
        {7, 7, [this] { return stock()->coin; }, 27},
        {8, 30, [] { return LifeSystem::getInstance()->timeOver; }, 1800},
        {9, 2, [this] { return store().getInt("life"); }, 4},
        {10, 9, [this] { return store().getInt("spin-ticket-num"); }, 2},
    };
    for (const Case& c : cases) {
        NewWorldLayer::getReward(c.id, c.count);
        EXPECT_EQ(c.read(), c.expected) << "goods " << c.id;
    }
    EXPECT_EQ(store().getInt("tool_0"), 1) << "saved with the stock";
    std::string before = store().toJson();
    // 0 and 11 lie just outside the known ids 1 to 10. They must be ignored, which the unchanged
    // store text shows.
    NewWorldLayer::getReward(0, 5);
    NewWorldLayer::getReward(11, 1);
    EXPECT_EQ(store().toJson(), before);
}

TEST_F(Dig, TheStandInSkeletonsHaveWhatTheGamePlays) {
    std::vector<std::string> slots;
    // Seven slots with three forms each give 21 names, numbered from 1, while diamondSlots counts
    // from 0.
    for (int i = 1; i <= 7; ++i)
        for (const char* form : {"diban_%d", "diban_%d_in", "diban_%d_in2"}) slots.push_back(format(form, i));
    const std::map<std::string, std::vector<std::string>> skeletons = {
        {"jiemian", {"animation", "animation2"}},
        {"zhaxiang", {"animation", "animation2", "animation3"}},
        {"zuanbian", slots},
        {"baoxiang", {"animation_1", "animation_2", "animation_3", "animation_4", "animation_5", "animation_6"}},
        {"nodig", {"animation", "animation2", "animation4", "animation5", "animation6"}},
    };
    for (auto& [name, animations] : skeletons) {
        SCOPED_TRACE(name);
        std::string base = "newworld/" + name + "/skeleton";
        RefPtr<SkeletonData> data = SkeletonData::load(base + ".atlas", base + ".json");
        ASSERT_TRUE(data->isLoaded());
        EXPECT_GT(data->getBounds().size.width, 0);
        EXPECT_GT(data->getBounds().size.height, 0);
        for (auto& a : animations) {
            EXPECT_TRUE(data->hasAnimation(a)) << a;
            // A missing length counts as 0 and fails. An animation that exists but has no length
            // is caught here as well, which hasAnimation() alone would let through.
            EXPECT_GT(data->getAnimationLength(a).value_or(0), 0) << a;
        }
    }
    // The chests do not overlap, so a touch finds one chest at most.
    RefPtr<SkeletonData> chest = SkeletonData::load("newworld/zhaxiang/skeleton.atlas", "newworld/zhaxiang/skeleton.json");
    EXPECT_LE(chest->getBounds().size.width, 115);
    EXPECT_LE(chest->getBounds().size.height, 118);
}

} // namespace
