// The pre-level screen: the goals read from the level file, the boosters and
// their one-time gifts with the spotlight walk-through, the free-booster video
// and its tour, and play with its lives check.
#include "meta/MapFixture.h"
#include "bridge/SDKUtil.h"
#include "engine/ClippingNode.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Notifications.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/PlayLayer.h"
#include "level/PropLayer.h"

using namespace eng;

namespace {

// Opens the pre-level screen for a chosen level and follows it from its goals and gifts to the
// start of the level. Tests go through open(), which builds the host scene, sets curLevel, adds a
// PlayLayer and runs one frame. The screen takes its state from the store, the stock and
// LevelScene's statics, so these are set before open() and read back after the taps. SetUp marks
// all three boosters as handed out, because a gift due at opening would hold the buttons and hide
// the video offer. Chosen boosters end up in g_bringBoots, and a started level shows as a change
// of the running scene.
class PreLevel : public test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        store().setInt("life", 5);
        // Every booster handed out already, unless a test says otherwise.
        for (int i = 1; i <= 3; ++i) store().setBool("out_tool_grade_" + std::to_string(i), true);
    }

    // The pre-level screen of `level`, on a new map (or on a level layer).
    PlayLayer* open(int level, bool onMap = true) {
        // The casts give both branches of the conditional the same pointer type.
        Node* host = onMap ? static_cast<Node*>(openMap()) : static_cast<Node*>(openLevel());
        // Set after the host scene is up, so opening that scene can't replace the number, and
        // before create(), so the new screen finds it.
        LevelScene::curLevel = level;
        PlayLayer* play = PlayLayer::create();
        if (!play || !host) return nullptr;
        host->addChild(play, 500, PlayLayer::kTag);
        frames(1);
        return play;
    }
    // Counts boosters from 1, as the store keys do. toolButtons, toolNums and g_bringBoots count
    // from 0, so ungift(1) concerns index 0.
    void ungift(int booster) { store().setBool("out_tool_grade_" + std::to_string(booster), false); }
    // Drops the alpha of the label's text colour so that it can be compared with a Color3B.
    static Color3B colour(const Label* l) {
        Color4B c = l->getTextColor();
        return Color3B(c.r, c.g, c.b);
    }
};

TEST_F(PreLevel, GoalsFromTheLevelFile) {
    // counts and xs run in parallel, one entry per goal from left to right.
    struct Case {
        int level;
        std::vector<std::string> counts;
        std::vector<float> xs;
        bool hard;
    };
    // Each row of goals is centred on x 350, and the gap shrinks as goals are added: 160 for two,
    // 130 for three, 120 for four. Four goals thus start at 350 - 180 = 170.
    const Case cases[] = {
        {3, {"x50"}, {350}, true},  // hard, and its file names no goals
        {1, {"x20", "x20"}, {270, 430}, false},
        {6, {"x2", "x3", "x30"}, {220, 350, 480}, false},
        {2, {"x10", "x5", "x3", "x2"}, {170, 290, 410, 530}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        PlayLayer* play = open(c.level);
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(named<Text>("Text_2_0")->getString(), std::to_string(c.level));
        auto* panel = named<Sprite>("bg_1");
        EXPECT_EQ(panel->getImageName(), c.hard ? "ui/play/hardbg.png" : "ui/play/bg.png");
        ASSERT_EQ(play->goals.size(), c.counts.size());
        for (size_t k = 0; k < c.counts.size(); ++k) {
            auto* icon = named<Sprite>("goal_icon_" + std::to_string(k));
            auto* count = named<Label>("goal_num_" + std::to_string(k));
            ASSERT_TRUE(icon && count) << "goal " << k;
            EXPECT_EQ(icon->getParent(), panel);
            EXPECT_EQ(icon->getPosition(), Vec2(c.xs[k], 450));
            // Anchored at the middle of the bottom edge, icons of different heights stand on the
            // same line at y 450, with the count 25 below it.
            EXPECT_EQ(icon->getAnchorPoint(), Vec2(0.5f, 0));
            EXPECT_EQ(icon->getLocalZOrder(), 52);
            float w = icon->getContentSize().width, h = icon->getContentSize().height;
            EXPECT_FLOAT_EQ(icon->getScaleX(), 70 / w);
            // Width is brought to exactly 70, and height follows at the same scale unless that
            // would exceed 86. A 100 by 100 icon gets 0.7 both ways; a 70 by 100 icon keeps its
            // width and is squashed to 0.86 in height.
            EXPECT_FLOAT_EQ(icon->getScaleY(), std::min(70 / w, 86 / h));
            EXPECT_EQ(count->getString(), c.counts[k]);
            EXPECT_EQ(count->getPosition(), Vec2(c.xs[k], 425));
            EXPECT_EQ(colour(count), c.hard ? Color3B(255, 255, 255) : Color3B(125, 78, 36));
        }
        // The name after the last goal must not exist, which shows that no extra icon was made.
        EXPECT_EQ(named("goal_icon_" + std::to_string(c.counts.size())), nullptr);
    }
}

TEST_F(PreLevel, AnUnreadableOrUnknownLevelShowsTheDefaultGoal) {
    // Added before the first open(), because the screen reads the level's goals while it opens.
    Files::instance().addSearchPath(std::string(ZK_TEST_FIXTURES) + "/prelevel", true);
    for (int level : {4, 9, 0}) {  // a broken file, beyond the set of 8, no level at all
        SCOPED_TRACE("level " + std::to_string(level));
        // The same message is expected in each round, so the log is emptied to keep an earlier one
        // from counting.
        clearLog();
        PlayLayer* play = open(level);
        ASSERT_NE(play, nullptr);
        ASSERT_EQ(play->goals.size(), 1u);
        // The fallback is a single goal, code 11 with 50 to collect. The label shows only the
        // number as x50; the log names both as 11:50.
        EXPECT_EQ(play->goals[0].code, 11);
        EXPECT_EQ(play->goals[0].num, 50);
        EXPECT_EQ(named<Label>("goal_num_0")->getString(), "x50");
        EXPECT_TRUE(logged("its goal shows as 11:50"));
    }
}

TEST_F(PreLevel, OneBoosterIsHandedOutPerOpeningInOrder) {
    // given uses the store's numbering from 1, unlocked the array index from 0.
    struct Case {
        int maxLevel;
        std::vector<int> given;  // boosters handed out before
        int unlocked;            // booster index, -1 for none
    };
    // The pairs sit around the limits: 8 gives nothing and 9 the first booster; with the first
    // given, 16 gives nothing and 17 the second. At 17 with none given only the first comes, so
    // the second has to wait for another opening.
    const Case cases[] = {
        {8, {}, -1}, {9, {}, 0}, {17, {}, 0}, {17, {1}, 1}, {20, {1}, 1},
        {21, {1}, 1}, {21, {1, 2}, 2}, {16, {1}, -1}, {40, {1, 2, 3}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("maxlevel " + std::to_string(c.maxLevel) + ", " + std::to_string(c.given.size()) + " given");
        // SetUp and the previous round both leave flags set, so all three are cleared before this
        // round's own are written.
        for (int b = 1; b <= 3; ++b) ungift(b);
        for (int b : c.given) store().setBool("out_tool_grade_" + std::to_string(b), true);
        store().setInt("maxlevel", c.maxLevel);
        // Starting from 1 makes a gift of 3 visible as 4 and an untouched booster as 1. SaveData()
        // writes the counts out, since the check below reads them from the store.
        stock().outTool1 = stock().outTool2 = stock().outTool3 = 1;
        stock().SaveData();
        // False means the video tour has been shown. Otherwise the round at level 40 could start
        // the tour, which sets rewarding, where false is expected.
        store().setBool("first-grade-video", false);
        // A static that an earlier round's gift leaves true.
        LevelScene::rewarding = false;
        PlayLayer* play = open(1);
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->unlocking, c.unlocked >= 0);
        EXPECT_EQ(LevelScene::rewarding, c.unlocked >= 0);
        // Close and play are both held while a gift runs, so the player can't leave in the middle
        // of it.
        EXPECT_EQ(play->closeButton->isTouchEnabled(), c.unlocked < 0);
        EXPECT_EQ(play->playButton->isTouchEnabled(), c.unlocked < 0);
        for (int i = 0; i < 3; ++i) {
            bool now = i == c.unlocked;
            EXPECT_EQ(store().getInt("out_tool_" + std::to_string(i + 1)), now ? 4 : 1) << "booster " << i;
            EXPECT_EQ(play->toolCounts[i], now ? 4 : 1);
            bool givenBefore = std::find(c.given.begin(), c.given.end(), i + 1) != c.given.end();
            // Count and flag are stored at opening, ahead of the reveal; only the button lags
            // behind.
            EXPECT_EQ(store().getBool("out_tool_grade_" + std::to_string(i + 1)), givenBefore || now);
            // Locked until handed out (the gift opens it at its reveal).
            EXPECT_EQ(play->toolButtons[i]->isEnabled(), givenBefore) << "booster " << i;
        }
        if (c.unlocked >= 0) {
            EXPECT_FALSE(play->videoButton->isVisible()) << "no video offer during a gift";
        }
    }
}

TEST_F(PreLevel, TheFirstGiftWalksThePlayerIntoTheLevel) {
    // The lowest level at which the first booster is due. All three are ungifted below, yet only
    // the first is handed out.
    store().setInt("maxlevel", 9);
    ungift(1);
    ungift(2);
    ungift(3);
    store().setInt("life", 0);  // the walk-through needs no life
    PlayLayer* play = open(1);
    ASSERT_NE(play, nullptr);
    Button* booster = play->toolButtons[0];
    EXPECT_FALSE(touchable(booster));

    seconds(1.0);
    tap(play->closeButton);  // held: a gift is running
    EXPECT_NE(play->getParent(), nullptr);
    EXPECT_EQ(play->getChildByName("grade_node"), nullptr);

    // Together with the second above this makes 1.85 s, just past the reveal.
    seconds(0.85);  // the reveal at 1.8 s
    Node* spot = play->getChildByName("grade_node");
    ASSERT_NE(spot, nullptr);
    EXPECT_NE(LayoutLoader::seekByName(spot, "grade_clip"), nullptr);
    EXPECT_NE(LayoutLoader::seekByName(spot, "grade_cicle"), nullptr);
    EXPECT_NE(named("grade_hand"), nullptr);
    EXPECT_TRUE(touchable(booster));
    EXPECT_TRUE(play->toolNums[0]->isVisible());
    // The gift adds 3 to a stock of none.
    EXPECT_EQ(play->toolNums[0]->getString(), "3");
    EXPECT_EQ(play->toolBadges[0]->getImageName(), "ui/play/blue.png");
    // tipReady turns true once the spotlight has finished growing; until then even a tap on the
    // booster is swallowed.
    EXPECT_FALSE(play->tipReady);

    tap(booster);  // the spotlight is still growing: nothing gets through
    EXPECT_EQ(play->getChildByName("grade_node"), spot);
    seconds(0.6);
    EXPECT_TRUE(play->tipReady);
    tap(play->closeButton);  // outside the spotlight: swallowed
    EXPECT_EQ(play->getChildByName("grade_node"), spot);

    // The same tap that was swallowed before now reaches the booster: it removes the first
    // spotlight, chooses the booster and moves on to the play button.
    tap(booster);
    EXPECT_EQ(play->getChildByName("grade_node"), nullptr);
    EXPECT_TRUE(play->toolSelected[0]);
    EXPECT_TRUE(LevelScene::g_bringBoots[0]);
    EXPECT_FALSE(LevelScene::rewarding);
    // The second spotlight hangs directly on the screen, not inside a grade_node like the first.
    EXPECT_NE(play->getChildByName("grade_clip"), nullptr);
    EXPECT_FALSE(play->playButton->isVisible());
    // The ordinary play button is hidden, and a separate one with the pointing hand takes its
    // place for this step.
    auto* go = named<Button>("gradePlayButton");
    ASSERT_NE(go, nullptr);
    EXPECT_NE(LayoutLoader::seekByName(go, "grade_hand"), nullptr);
    seconds(0.3);
    tap(go);
    EXPECT_TRUE(runUntil([&] { return runningSceneName() == "GameScene"; }, 2));
    // With 0 lives an ordinary play would have opened the gift pack; the walk-through goes past
    // that check.
    EXPECT_EQ(named("LibaoLayer"), nullptr);
}

TEST_F(PreLevel, TheChoiceOfAnEarlierVisitAndTheCounts) {
    // squeeze is the horizontal scale of the count label.
    struct Case {
        int count;
        bool broughtBefore;
        bool selected;
        const char* badge;
        bool countShown;
        float squeeze;
    };
    // An earlier choice holds only while there is stock: with 0 left it is dropped and the badge
    // turns to add.png. Longer counts are narrowed, 1 for one digit, 0.94 for two, 0.83 for three,
    // while their height stays.
    const Case cases[] = {
        {2, true, true, "ui/play/gouqi.png", false, 1},
        {0, true, false, "ui/play/add.png", false, 1},
        {2, false, false, "ui/play/blue.png", true, 1},
        {10, false, false, "ui/play/blue.png", true, 0.94f},
        {100, false, false, "ui/play/blue.png", true, 0.83f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + (c.broughtBefore ? ", chosen before" : ""));
        stock().outTool2 = c.count;
        // Index 1 here is the booster counted by outTool2. The mark is set before open() to stand
        // for a choice made on an earlier visit.
        LevelScene::g_bringBoots[1] = c.broughtBefore;
        PlayLayer* play = open(1);
        ASSERT_NE(play, nullptr);
        seconds(1);  // everything has bounced in
        EXPECT_EQ(play->toolSelected[1], c.selected);
        // The static is corrected along with the screen, so a dropped choice isn't carried into
        // the level.
        EXPECT_EQ(LevelScene::g_bringBoots[1], c.selected);
        EXPECT_EQ(play->toolBadges[1]->getImageName(), c.badge);
        EXPECT_EQ(play->toolNums[1]->isVisible(), c.countShown);
        EXPECT_EQ(play->toolNums[1]->getString(), std::to_string(c.count));
        EXPECT_FLOAT_EQ(play->toolNums[1]->getScaleX(), c.squeeze);
        EXPECT_FLOAT_EQ(play->toolNums[1]->getScaleY(), 1);
        EXPECT_EQ(play->toolButtons[1]->getNormalImage(),
                  c.selected ? "ui/play/tool_select2.png" : "ui/play/out_tool2.png");
    }
}

TEST_F(PreLevel, ABoosterIsChosenAndUnchosenByTaps) {
    // One in stock is enough for the tap to choose the booster; with none it would open the shop.
    stock().outTool3 = 1;
    PlayLayer* play = open(1);
    seconds(1);
    Button* b = play->toolButtons[2];
    tap(b);
    EXPECT_TRUE(LevelScene::g_bringBoots[2]);
    EXPECT_EQ(b->getNormalImage(), "ui/play/tool_select3.png");
    EXPECT_FALSE(play->toolNums[2]->isVisible());
    // The second tap undoes the first completely: the mark, the button's picture, the badge and
    // the count.
    tap(b);
    EXPECT_FALSE(LevelScene::g_bringBoots[2]);
    EXPECT_EQ(b->getNormalImage(), "ui/play/out_tool3.png");
    EXPECT_EQ(play->toolBadges[2]->getImageName(), "ui/play/blue.png");
    EXPECT_TRUE(play->toolNums[2]->isVisible());
    EXPECT_EQ(stock().outTool3, 1) << "choosing spends nothing";
}

TEST_F(PreLevel, TheVideoOfferNeedsLevel12ALifeNoGiftAndAVideo) {
    struct Case {
        const char* what;
        int maxLevel, life;
        bool videoReady, giftDue, offered;
    };
    // The first row meets all conditions; each later row breaks just one, so a failure points at
    // the condition concerned.
    const Case cases[] = {
        {"all met", 12, 1, true, false, true},  {"level 11", 11, 1, true, false, false},
        {"no life", 12, 0, true, false, false}, {"no video", 12, 1, false, false, false},
        {"a gift", 12, 1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::Host::instance().uninstall();
        settings.videoAvailable = c.videoReady;
        install();
        store().setInt("maxlevel", c.maxLevel);
        store().setInt("life", c.life);
        // The flag says "handed out", the opposite of due. At level 12 only the first booster can
        // be due, since SetUp has marked the other two.
        store().setBool("out_tool_grade_1", !c.giftDue);
        PlayLayer* play = open(1);
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->videoButton->isVisible(), c.offered);
        EXPECT_EQ(play->videoButton->isTouchEnabled(), c.offered);
        // As on the lose screen, the play button moves 140 to the left only to make room for the
        // video button.
        EXPECT_EQ(play->playButton->getPositionX(), c.offered ? -140 : 0);
    }
}

TEST_F(PreLevel, TheVideoStartsTheLevelWithFreeBoosters) {
    store().setInt("maxlevel", 12);
    PlayLayer* play = open(5);
    // Gives the buttons time to bounce in before the tap.
    seconds(0.6);
    tap(play->videoButton);
    EXPECT_FALSE(play->videoButton->isTouchEnabled());
    EXPECT_EQ(SDKUtil::getInstance()->videoType, PlayLayer::kFreeBoostersVideo);
    // Hands the result over directly instead of waiting for the video to play out. The value 1
    // leads to the reward.
    SDKUtil::getInstance()->getVideoResult(1);
    EXPECT_EQ(LevelScene::freeBoots, 1);
    EXPECT_TRUE(sent("bonus", "play_boots_video"));
    EXPECT_TRUE(runUntil([&] { return runningSceneName() == "GameScene"; }, 1));

    // Another type is not this screen's.
    LevelScene::freeBoots = 0;
    // A new screen on a new map, as the first one has gone with its scene.
    play = open(5);
    SDKUtil::getInstance()->videoType = 12;
    // Sent with a type that isn't this screen's, the shared notification must neither give
    // boosters nor start the level.
    Notifications::instance().post(SDKUtil::kVideoCallback);
    frames(2);
    EXPECT_EQ(LevelScene::freeBoots, 0);
    EXPECT_EQ(runningSceneName(), "LevelScene");
}

TEST_F(PreLevel, TheVideoTourIsShownOnceFromLevel28) {
    // The lowest level for the tour. No gift competes with it, because SetUp has marked all
    // boosters.
    store().setInt("maxlevel", 28);
    PlayLayer* play = open(1);
    EXPECT_TRUE(LevelScene::rewarding);
    // The default of true stands for "not shown yet", so reading false proves the flag was
    // written, and that happens as the tour begins, not when it ends.
    EXPECT_FALSE(store().getBool("first-grade-video", true));
    seconds(0.35);
    ASSERT_NE(play->getChildByName("grade_clip"), nullptr);
    ASSERT_NE(play->getChildByName("grade_cicle"), nullptr);
    auto* clip = dynamic_cast<ClippingNode*>(play->getChildByName("grade_clip"));
    ASSERT_NE(clip, nullptr);
    // Inverted, the node draws its content outside the stencil, which leaves a hole in the shade.
    EXPECT_TRUE(clip->isInverted());
    seconds(0.7);
    // Unequal scales stretch the hole more in width than in height.
    EXPECT_FLOAT_EQ(clip->getStencil()->getScaleX(), 5);
    EXPECT_FLOAT_EQ(clip->getStencil()->getScaleY(), 2);
    tap(play->closeButton);  // held during the tour
    EXPECT_NE(play->getParent(), nullptr);
    // About 3.75 s after opening, the tour has removed its own nodes without a tap and released
    // the buttons.
    seconds(2.7);
    EXPECT_EQ(play->getChildByName("grade_clip"), nullptr);
    EXPECT_EQ(play->getChildByName("grade_cicle"), nullptr);
    EXPECT_FALSE(LevelScene::rewarding);
    EXPECT_GT(play->videoButton->getNumberOfRunningActions(), 0u) << "the video button wobbles";

    play = open(1);
    EXPECT_FALSE(LevelScene::rewarding);
    // Longer than the 0.35 s after which the first visit already had its spotlight, so its absence
    // means there is no tour.
    seconds(0.5);
    EXPECT_EQ(play->getChildByName("grade_clip"), nullptr);
}

TEST_F(PreLevel, PlayChecksTheLives) {
    struct Case {
        const char* what;
        int life;
        bool unlimited;
        bool starts;
    };
    const Case cases[] = {
        {"a life", 1, false, true},
        {"no life", 0, false, false},
        {"no life in an unlimited period", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LifeSystem::getInstance()->isTimeOne = !c.unlimited;
        store().setInt("life", c.life);
        // Set to true by hand, so that the check after the tap proves that play clears it.
        LevelScene::rewarding = true;
        PlayLayer* play = open(2);
        // The gift pack is added to the map and not to the pre-level screen, hence the pointer to
        // look it up with.
        LevelScene* map = LevelScene::myLevelScene;
        seconds(0.6);
        tap(play->playButton);
        EXPECT_FALSE(LevelScene::rewarding);
        EXPECT_TRUE(sent("bonus", "play_play"));
        if (c.starts) {
            // With a counted life the button goes dead on a successful start; in an unlimited
            // period it stays touchable.
            EXPECT_EQ(play->playButton->isTouchEnabled(), c.unlimited);
            EXPECT_TRUE(runUntil([&] { return runningSceneName() == "GameScene"; }, 1));
        } else {
            Node* gift = map->getChildByTag(10005);
            ASSERT_NE(gift, nullptr);
            EXPECT_EQ(gift->getName(), "LibaoLayer");
            EXPECT_EQ(gift->getLocalZOrder(), 500);
            // A few frames pass, so that a wrongly started level would have had time to replace
            // the map.
            frames(5);
            EXPECT_EQ(runningSceneName(), "LevelScene");
        }
    }
    EXPECT_TRUE(sent("bonus", "play_show"));
}

TEST_F(PreLevel, CloseOnTheMapOrBackToTheMapAfterALevel) {
    // Starts out true, so that closing the screen can be seen to clear it.
    LevelScene::popLayer = true;
    PlayLayer* play = open(1);
    // Holds the layer past its removal; without the reference getParent() would be called on a
    // freed object.
    RefPtr<PlayLayer> keep(play);
    seconds(0.6);
    tap(play->closeButton);
    EXPECT_TRUE(runUntil([&] { return play->getParent() == nullptr; }, 1));
    EXPECT_FALSE(LevelScene::popLayer);
    EXPECT_EQ(runningSceneName(), "LevelScene");

    // Over a level there is no map beneath to return to, so closing has to change the scene
    // instead of just removing the layer.
    play = open(1, false);  // after a win or a loss
    seconds(0.6);
    tap(play->closeButton);
    EXPECT_TRUE(runUntil([&] { return runningSceneName() == "LevelScene"; }, 1));
}

TEST_F(PreLevel, ABoosterWithNoneLeftOpensItsShopAndComesBackChosen) {
    stock().outTool1 = 0;
    // Enough for one at 15, which leaves 5.
    stock().coin = 20;
    PlayLayer* play = open(1);
    LevelScene* map = LevelScene::myLevelScene;
    seconds(0.6);
    tap(play->toolButtons[0]);
    EXPECT_TRUE(logged("tan kuang!!"));
    // The shop too is added to the map. The RefPtr keeps it alive after the purchase removes it,
    // so its parent can still be checked.
    RefPtr<PropLayer> shop(dynamic_cast<PropLayer*>(map->getChildByTag(PropLayer::kPreLevelTag)));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 500);
    EXPECT_TRUE(shop->preLevel);
    EXPECT_EQ(shop->index, 0);
    frames(1);
    tap(LayoutLoader::seekByName(shop.get(), "Button_1"));  // one for 15
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_EQ(stock().coin, 5);
    EXPECT_EQ(stock().outTool1, 1);
    EXPECT_TRUE(logged("buy tool success : 0"));
    // The new count is visible first; it gives way to the tick only when the booster is chosen at
    // the end of the swell.
    EXPECT_TRUE(play->toolNums[0]->isVisible());
    EXPECT_EQ(play->toolNums[0]->getString(), "1");
    seconds(0.45);  // the chosen booster swells and settles
    EXPECT_TRUE(play->toolSelected[0]);
    EXPECT_TRUE(LevelScene::g_bringBoots[0]);
    EXPECT_FALSE(play->toolNums[0]->isVisible());
    EXPECT_EQ(play->toolBadges[0]->getImageName(), "ui/play/gouqi.png");

    // Short of coins: the coin shop over the offer, and no call back.
    stock().outTool2 = 0;
    // One coin short of the second booster's price of 25.
    stock().coin = 24;
    tap(play->toolButtons[1]);
    shop = dynamic_cast<PropLayer*>(map->getChildByTag(PropLayer::kPreLevelTag));
    ASSERT_NE(shop, nullptr);
    frames(1);
    tap(LayoutLoader::seekByName(shop.get(), "Button_1"));  // 25
    // A refused purchase leaves the offer open under the coin shop, takes no coins and doesn't
    // choose the booster.
    EXPECT_NE(shop->getParent(), nullptr);
    EXPECT_NE(map->getChildByTag(PropLayer::kShopTag), nullptr);
    EXPECT_FALSE(play->toolSelected[1]);
    EXPECT_EQ(stock().coin, 24);
}

} // namespace
