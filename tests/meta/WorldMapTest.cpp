// The world map on the engine and wall clocks: what a visit builds and in what
// order, the icons' gates, dots and taps, the lives and coin counters, the
// drawer, the automatic popups with their blocker, the event guide, the polled
// requests and the free-coins icon.
#include "meta/MapFixture.h"
#include "bridge/SDKUtil.h"
#include "core/AudioUtils.h"
#include "core/MyLabel.h"
#include "core/RewardLayer.h"
#include "core/TimeRecorder.h"
#include "engine/AudioRecorder.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/Notifications.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "meta/CardLayer.h"
#include "meta/DailyLayer.h"
#include "meta/LibaoLayer.h"
#include "meta/LifeLayer.h"
#include "meta/ShopLayer.h"
#include "meta/SpinLayer.h"
#include "meta/SuperLayer.h"
#include "meta/VipLayer.h"
#include "meta/WatchVideo.h"
#include "modes/event/Carnival.h"

using namespace eng;

namespace {

// Builds the world map from values in the store and then drives it by taps, by the clock and by
// calling its ticks directly. A visit reads the level reached, dates and counts while it builds
// its icons, so tests write the store first and open the map afterwards. Later changes come in
// through scheduled ticks, which refresh lives and coins and poll the request flags in SDKUtil.
// LevelScene::popLayer ties the popups together: it marks one as open or due and holds back
// others. Static hooks stand between the map and the side modes, and the fixture replaces them
// with recorders.
class WorldMap : public test::MapTest {
protected:
    // Much of what the map reads lives in statics and singletons, which outlast a scene and a
    // test. They are put back here so that the outcome does not depend on which test ran before.
    void SetUp() override {
        MapTest::SetUp();
        auto* spine = SpinAnimation::getInstance();
        // The icons' skeletons are cached under these keys before a map is opened, so that
        // animOf() has real animation names to read.
        for (std::string key : {"icon_vip", "icon_daily", "icon_spin", "icon_sale", "xiang_ani", "win_card"})
            spine->addSkeletonData(key, "ani/" + key + "/skeleton.atlas", "ani/" + key + "/skeleton.json");
        resetLives();
        auto* sdk = SDKUtil::getInstance();
        sdk->popGiftRequest = sdk->popJnhRequest = false;
        // Zero means that no date has been asked for yet, so the next visit sends a request for
        // it.
        sdk->networkTime = 0;
        sdk->videoType = -1;
        LevelScene::popLayer = false;
        GameScene::g_sceneType = 0;
        TargetUtils::debug = 0;
        clearHooks();
    }
    // The recorded hooks capture this fixture. Left in LevelScene's statics they would write into
    // a destroyed object when the next test opened a side mode, so they are cleared before the
    // base class tears down.
    void TearDown() override {
        clearHooks();
        resetLives();
        TargetUtils::debug = 0;
        GameScene::g_sceneType = 0;
        AudioUtils::music = AudioUtils::sound = true;
        MapTest::TearDown();
    }
    // Puts the clock back to the normal refill with no time counted. Unlimited lives left over
    // from one case would otherwise show up on the next map.
    static void resetLives() {
        auto* life = LifeSystem::getInstance();
        life->isTimeOne = true;
        life->timeNow = 0;
        life->timeOver = LifeSystem::kDefaultTimeOver;
    }
    // An empty hook is a state the map handles: a tap then logs a line and opens nothing.
    static void clearHooks() {
        LevelScene::showEventInvitation = nullptr;
        LevelScene::showCastingUnlock = nullptr;
        LevelScene::showCastingMainLayer = nullptr;
        LevelScene::showAutomaticLayer = nullptr;
        LevelScene::showNewWorldLayer = nullptr;
    }

    // What the hooks were asked for: each adds a node named after its popup.
    struct Opened {
        std::string popup;
        Node* host;
        int z, arg;  // the tag, or the invitation's mode
        int sceneType;
    };
    // Calls are kept in the order they were made, so a test can check by index which hook ran
    // first. Tests clear the list between visits.
    std::vector<Opened> opened;
    // Fills the five hooks with recorders made by one factory. Call it before the visit, because a
    // map can open a side mode while it is being built.
    void recordHooks() {
        auto record = [this](const std::string& popup) {
            // The popup's name is captured by value, since the reference passed to the factory is
            // gone when the hook runs. The fixture is captured by pointer, which is why the hooks
            // must not outlive it.
            return [this, popup](Node* host, int z, int arg) -> Node* {
                // The scene type is copied at the moment of the call. Reading the static after the
                // visit would only show what the map reset it to.
                opened.push_back({popup, host, z, arg, GameScene::g_sceneType});
                auto* n = Node::create();
                n->setName(popup);
                // The node gets a name but no tag, so the tag the map asked for has to be checked
                // through the recorded arg.
                host->addChild(n, z);
                return n;
            };
        };
        LevelScene::showEventInvitation = record("CarnivalUnlock");
        LevelScene::showCastingUnlock = record("CastingUnlock");
        LevelScene::showCastingMainLayer = record("CastingMainLayer");
        LevelScene::showAutomaticLayer = record("AutomaticLayer");
        LevelScene::showNewWorldLayer = record("NewWorldLayer");
    }

    // A visit at `reached` ("maxlevel"; 0: none stored).
    LevelScene* visit(int reached) {
        // Removing the key is not the same as storing zero: it gives the map a player with no
        // progress, whose maxLevel becomes 1. The store is written before openMap() because the
        // icons' gates are decided during the build.
        if (reached > 0) store().setInt("maxlevel", reached);
        else store().remove("maxlevel");
        return openMap();
    }
    // The map opens its automatic popups again.
    void loud() {
        // With the three keys gone, the daily reward counts as not taken, the wheel as not yet
        // opened by itself and the event guide as not yet shown. Tests then write back single keys
        // to choose which of them may open.
        store().remove("Daily_Reward_Last_Date");
        store().remove("first-spin");
        store().remove("first-jiannianhua");
    }
    // Visibility is checked up through the parents, because an icon can sit inside a holder node
    // that is hidden in its place. A name that is not found counts as not shown.
    bool shown(const std::string& name) {
        Node* n = named(name);
        return n && n->isVisibleInTree();
    }
    // Looks at direct children only, since popups are added to the map itself. Matching by type
    // keeps it independent of names and tags, and the result follows the order of the children.
    template <class T> std::vector<T*> popupsOf(Node* host) {
        std::vector<T*> out;
        for (Node* c : host->getChildren())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // An idle skeleton gives an empty string. The text for a node that is not a skeleton differs
    // from it, so a wrong or missing node cannot pass for an idle icon.
    static std::string animOf(const Node* n) {
        auto* s = dynamic_cast<const SkeletonNode*>(n);
        return s ? s->getCurrentAnimation(0) : "(no skeleton)";
    }
    bool blocked(LevelScene* m) { return m->touchBlocker->isTouchEnabled(); }
    int todayCode() { return TimeRecorder::getCurrentDateCode(); }
};

// ---- what a visit builds

TEST_F(WorldMap, AVisitSetsTheClassWideStateAndBuildsItsLayers) {
    // These flags start on the wrong value on purpose, so the checks below prove that the visit
    // itself resets them.
    Carnival::m_isPlay = Carnival::m_playNext = true;
    LevelScene::popLayer = true;
    LevelScene* m = visit(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(LevelScene::myLevelScene, m);
    EXPECT_EQ(GameScene::myGameScene, nullptr);
    EXPECT_FALSE(Carnival::m_isPlay);
    EXPECT_FALSE(Carnival::m_playNext);
    EXPECT_FALSE(LevelScene::popLayer);
    EXPECT_EQ(m->maxLevel, 1);
    EXPECT_EQ(Audio::instance().recorder()->currentMusic(), "music/level_bg.mp3");

    auto* bg = dynamic_cast<Sprite*>(m->getChildren().front());
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getImageName(), "level/bg1.png");
    EXPECT_EQ(bg->getLocalZOrder(), -1000);
    EXPECT_FLOAT_EQ(bg->getScale(), 2);
    EXPECT_EQ(m->touchBlocker->getLocalZOrder(), 2000);
    EXPECT_EQ(m->touchBlocker->getContentSize(), Size(720, 1280));
    EXPECT_FALSE(blocked(m));
    EXPECT_EQ(m->topBar, m->coinButton) << "the goods popup lifts the coin bar";
    bool iris = false;
    // The iris has no name to look up, so it is recognised as a clipping node at z 1000.
    for (Node* c : m->getChildren()) iris = iris || (dynamic_cast<ClippingNode*>(c) && c->getLocalZOrder() == 1000);
    EXPECT_TRUE(iris) << "the iris opens over the new map";
    EXPECT_EQ(m->coinButton->getLocalZOrder(), 100);
    EXPECT_EQ(m->coinButton->getPosition(), Vec2(550, 1220));
    EXPECT_EQ(m->livesButton->getPosition(), Vec2(170, 1220));
    // The first chest opens at level 5; the next index moves this to 15.
    EXPECT_EQ(m->cardIndex, 0);
    EXPECT_EQ(m->cardChestLevel, 5);
    // Every node the driver looks for carries its name.
    for (const char* name : {"coinButton", "livesButton", "touchBlocker", "saleButton", "spinCountLabel", "livesLabel",
                             "coinLabel", "livesTimeLabel", "drawerShade", "musicButton", "soundButton", "quitButton",
                             "spinButton", "vipButton", "settingButton", "dailyButton", "dailyDot", "spinDot",
                             "cardButton", "cardLabel", "eventButton", "castingButton", "digButton"})
        EXPECT_NE(named(name), nullptr) << name;
}

TEST_F(WorldMap, TheBackKeyDoesNothingAndLeavingWritesTheWeekKeys) {
    LevelScene* m = visit(30);
    // Leaving stamps the wall clock as a date code and as seconds of the day. March 10 is day 31 +
    // 28 + 10 = 69, giving 2026069, and 8:30:15 is 28800 + 1800 + 15 = 30615.
    setWallClock(2026, 3, 10, 8, 30, 15);
    Input::instance().keyReleased(KeyCode::Back);
    frames(2);
    EXPECT_EQ(runningSceneName(), "LevelScene");
    EXPECT_EQ(LevelScene::myLevelScene, m);
    // A value other than zero is stored first, so that the zero read after leaving must have been
    // written by the map.
    store().setInt("week-time", 7);
    EXPECT_TRUE(Notifications::instance().hasObserver(m, SDKUtil::kGetDateResult));
    openLevel();
    // One frame is needed for the old scene to be replaced and its exit code to run.
    frames(1);
    EXPECT_EQ(store().getInt("week-time", -1), 0);
    EXPECT_EQ(store().getInt("WeekRecordDate", 0), 2026069);
    EXPECT_EQ(store().getInt("WeekRecordTime", 0), 8 * 3600 + 30 * 60 + 15);
    // An observer that stayed registered would be called for a map that no longer exists when the
    // next date arrives.
    EXPECT_FALSE(Notifications::instance().hasObserver(m, SDKUtil::kGetDateResult)) << "the map is gone";
}

TEST_F(WorldMap, NarrowAndWideWindows) {
    // The icons scale with the width but not above 1: 540 / 720 = 0.75, while 900 wide still gives
    // 1. The coin bar keeps a fixed 170 from the right edge, 540 - 170 = 370. The event node's
    // margin of 120 shrinks with the scale, 540 - 120 * 0.75 = 450, and at 900 it is 900 - 120 =
    // 780.
    stage().setFrameSize(540, 1280);
    LevelScene* m = visit(60);
    EXPECT_FLOAT_EQ(m->coinButton->getScale(), 0.75f);
    EXPECT_EQ(m->coinButton->getPosition(), Vec2(370, 1220));
    EXPECT_FLOAT_EQ(m->spinButton->getParent()->getScale(), 0.75f);
    EXPECT_EQ(m->spinButton->getParent()->getPosition(), Vec2(460, 880));
    EXPECT_EQ(m->eventNode->getPosition(), Vec2(450, 110));
    // Here too the offset is scaled: 350 * 0.75 = 262.5 from the right edge.
    EXPECT_EQ(m->castingButton->getParent()->getPosition(), Vec2(540 - 262.5f, 100));
    EXPECT_FLOAT_EQ(dynamic_cast<Sprite*>(m->getChildren().front())->getScale(), 2);

    stage().setFrameSize(900, 1280);
    m = visit(60);
    // The background grows for wide windows, 2 * 900 / 720 = 2.5, but does not shrink for narrow
    // ones, where it stays at 2.
    EXPECT_FLOAT_EQ(dynamic_cast<Sprite*>(m->getChildren().front())->getScale(), 2.5f);
    EXPECT_FLOAT_EQ(m->spinButton->getParent()->getScale(), 1);
    EXPECT_EQ(m->eventNode->getPosition(), Vec2(780, 110));
}

// ---- the icons

TEST_F(WorldMap, EachIconShowsFromItsLevel) {
    // The rows stand on both sides of each gate: daily from 7, wheel from 11, sale from 16, free
    // coins from 23, dig from 41. The last two columns are pictures, because those icons are shown
    // from the start and only change their look, the timed one at 50 and the event at 60.
    struct Case {
        int reached;
        bool daily, spin, sale, dig, video;
        const char* event;
        const char* casting;
    } cases[] = {
        {0, false, false, false, false, false, "jiannianhua/icon2.png", "casting/coinbtn2.png"},
        {6, false, false, false, false, false, "jiannianhua/icon2.png", "casting/coinbtn2.png"},
        {7, true, false, false, false, false, "jiannianhua/icon2.png", "casting/coinbtn2.png"},
        {10, true, false, false, false, false, "jiannianhua/icon2.png", "casting/coinbtn2.png"},
        {11, true, true, false, false, false, "jiannianhua/icon2.png", "casting/coinbtn2.png"},
        {15, true, true, false, false, false, "jiannianhua/icon2.png", "casting/coinbtn2.png"},
        {16, true, true, true, false, false, "jiannianhua/icon2.png", "casting/coinbtn2.png"},
        {22, true, true, true, false, false, "jiannianhua/icon2.png", "casting/coinbtn2.png"},
        {23, true, true, true, false, true, "jiannianhua/icon2.png", "casting/coinbtn2.png"},
        {40, true, true, true, false, true, "jiannianhua/icon2.png", "casting/coinbtn2.png"},
        {41, true, true, true, true, true, "jiannianhua/icon2.png", "casting/coinbtn2.png"},
        {49, true, true, true, true, true, "jiannianhua/icon2.png", "casting/coinbtn2.png"},
        {50, true, true, true, true, true, "jiannianhua/icon2.png", "casting/coinbtn.png"},
        {59, true, true, true, true, true, "jiannianhua/icon2.png", "casting/coinbtn.png"},
        {60, true, true, true, true, true, "jiannianhua/icon1.png", "casting/coinbtn.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("maxlevel " + std::to_string(c.reached));
        LevelScene* m = visit(c.reached);
        EXPECT_EQ(shown("dailyButton"), c.daily);
        EXPECT_EQ(shown("spinButton"), c.spin);
        EXPECT_EQ(shown("saleButton"), c.sale);
        EXPECT_EQ(shown("digButton"), c.dig);
        EXPECT_EQ(shown("video_free"), c.video);
        // These four have no gate, so they are expected in all rows, the first visit included.
        EXPECT_TRUE(shown("vipButton") && shown("cardButton") && shown("eventButton") && shown("castingButton"));
        EXPECT_EQ(m->eventButton->getNormalImage(), c.event);
        EXPECT_EQ(m->castingButton->getNormalImage(), c.casting);
        EXPECT_EQ(named("testButton"), nullptr);
    }
    // Every chest dug and the big one opened: no dig icon.
    store().setBool("newworld_big", true);
    // It takes both values to hide the icon: with "newworld_big" still true, setting
    // "newworld_open" to true brings it back.
    store().setBool("newworld_open", false);
    visit(60);
    EXPECT_FALSE(shown("digButton"));
    store().setBool("newworld_open", true);
    visit(60);
    EXPECT_TRUE(shown("digButton"));
    // The test icon with the debug switch, unscaled even on a narrow window.
    TargetUtils::debug = 1;
    // The frame size has to change before the visit, since positions and scales are worked out
    // while the map is built.
    stage().setFrameSize(540, 1280);
    LevelScene* m = visit(1);
    ASSERT_NE(m->testButton, nullptr);
    EXPECT_EQ(m->testButton->getParent(), m);
    EXPECT_EQ(m->testButton->getPosition(), Vec2(90, 190));
    EXPECT_FLOAT_EQ(m->testButton->getScale(), 1);
}

TEST_F(WorldMap, TheDailyDotShowsForTheAutomaticPopupOrAnUntouchedVideoRepeat) {
    // Either reason is enough for the dot. The first row has no videos left and shows it because
    // of the date alone; the other rows have today's reward taken and depend on the video count.
    struct Case {
        const char* what;
        bool claimedToday;
        int videosLeft;  // "Daily_Video_Num", -1 for none stored
        bool dot;
    } cases[] = {
        {"not claimed today", false, 0, true},
        {"claimed, no video used", true, -1, true},
        {"claimed, all three videos left", true, 3, true},
        {"claimed, a video used", true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.claimedToday) TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");
        else store().remove("Daily_Reward_Last_Date");
        // A missing count must be read as a full one. If it were read as zero, the second row
        // would lose its dot.
        if (c.videosLeft >= 0) store().setInt("Daily_Video_Num", c.videosLeft);
        else store().remove("Daily_Video_Num");
        LevelScene* m = visit(8);
        EXPECT_EQ(m->dailyDot->isVisible(), c.dot);
        // The icon's animation follows the dot: it plays while the dot shows, and stays idle with
        // an empty name when there is nothing to point at.
        EXPECT_EQ(animOf(m->dailyAnim), c.dot ? "animation" : "");
        EXPECT_EQ(m->dailyDot->getPosition(), Vec2(50, 48));
    }
}

TEST_F(WorldMap, TheWheelIconCountsTicketsAndTheHourlyFreeSpin) {
    // The number is the tickets plus one when the free spin is due. A missing ticket key counts as
    // one, so a new player sees 1 + 1 = 2, and twelve tickets with a spin taken 61 minutes ago
    // give 13. Ten minutes after a free spin with no ticket the sum is zero and the dot is hidden.
    struct Case {
        const char* what;
        int tickets;  // -1: none stored (1)
        int minutesSinceFreeSpin;  // -1: never
        const char* text;  // "" for no dot
        float scale;
    } cases[] = {
        {"no ticket, free spin 10 minutes ago", 0, 10, "", 1},
        {"no ticket, free spin 2 hours ago", 0, 120, "1", 1},
        {"the first ticket and a spin never taken", -1, -1, "2", 1},
        {"twelve tickets and the free spin", 12, 61, "13", 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tickets >= 0) store().setInt("spin-ticket-num", c.tickets);
        else store().remove("spin-ticket-num");
        if (c.minutesSinceFreeSpin >= 0) {
            // Noon is set before the date is recorded, so that going back two hours stays within
            // the same day. For 61 minutes the stored time is 43200 - 3660 = 39540.
            setWallClock(2026, 3, 10, 12, 0, 0);
            TimeRecorder::recordCurrentDate("Spin_Reward_Last_Date");
            store().setInt("Spin_Reward_Last_Time", 12 * 3600 - c.minutesSinceFreeSpin * 60);
        } else {
            // Date and time are removed together, which stands for a free spin that was never
            // taken.
            store().remove("Spin_Reward_Last_Date");
            store().remove("Spin_Reward_Last_Time");
        }
        LevelScene* m = visit(20);
        bool dot = *c.text != 0;
        EXPECT_EQ(m->spinDot->isVisible(), dot);
        EXPECT_EQ(animOf(m->spinAnim), dot ? "animation" : "");
        // The text is checked only while the dot shows, as it means nothing when the dot is
        // hidden.
        if (dot) {
            EXPECT_EQ(m->spinCountLabel->getString(), c.text);
        }
        // The label shrinks to 0.8 for the two-digit 13 and keeps its full size for the single
        // digits.
        EXPECT_FLOAT_EQ(m->spinCountLabel->getScale(), c.scale);
    }
    // The wheel rewrites the number through the map.
    LevelScene* m = LevelScene::myLevelScene;
    m->setSpinCount(4);
    EXPECT_EQ(m->spinCountLabel->getString(), "4");
    // Zero hides the dot instead of writing "0".
    m->setSpinCount(0);
    EXPECT_FALSE(m->spinDot->isVisible());
}

TEST_F(WorldMap, TheCardChestCountsToItsLevel) {
    // The label counts levels won, which is one less than maxlevel. At maxlevel 5 it reads 4 of 5
    // and the chest is shut; at 6 it reads as five won and the chest can be opened.
    LevelScene* m = visit(5);
    EXPECT_EQ(m->cardLabel->getString(), "lv. 4 / 5 ");
    EXPECT_EQ(animOf(m->cardAnim), "animation");
    // A tap on the shut chest plays its own short animation and shows a notice naming the level,
    // but opens no popup.
    tap(m->cardButton);
    EXPECT_EQ(animOf(m->cardAnim), "animation1_d");
    EXPECT_TRUE(popupsOf<CardLayer>(m).empty());
    auto* notice = named("notice");
    ASSERT_NE(notice, nullptr);
    // The notice also has children that are not labels. The flag makes sure the checks inside the
    // loop ran at least once.
    bool found = false;
    for (Node* c : notice->getChildren())
        if (auto* l = dynamic_cast<MyLabel*>(c)) {
            found = true;
            EXPECT_EQ(l->getText(), "   Unlock level 5.");
            EXPECT_EQ(l->getPosition(), Vec2(280 + 90, 100 - 10));
        }
    EXPECT_TRUE(found);

    m = visit(6);
    EXPECT_EQ(animOf(m->cardAnim), "animation2");
    tap(m->cardButton);
    auto cards = popupsOf<CardLayer>(m);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->getLocalZOrder(), 500);
    EXPECT_EQ(cards[0]->getTag(), -1);
    // Closing after a flip moves the chest on and runs the map's refresh.
    store().setInt("card-reward-index", 1);
    // The test runs the popup's callback itself, without flipping a card. The index is stored
    // beforehand because the callback takes the new chest from the store: index 1 means level 15,
    // so the label becomes 5 of 15 and the chest is shut again.
    ASSERT_TRUE(cards[0]->callback);
    cards[0]->callback();
    EXPECT_EQ(m->cardIndex, 1);
    EXPECT_EQ(m->cardChestLevel, 15);
    EXPECT_EQ(m->cardLabel->getString(), "lv. 5 / 15 ");
    EXPECT_EQ(animOf(m->cardAnim), "animation");
}

TEST_F(WorldMap, TheTimedIconCountsTheStagesNotPlayedToday) {
    // The badge counts the open stages whose "Casting-lv-" key is zero. The first stage is open at
    // 50 and the second at 80 but not at 79; at 150 there are three. So 150 with the second stage
    // played gives 3 - 1 = 2.
    struct Case {
        int reached, lv1, lv2, lv3;
        const char* badge;  // "" for none
    } cases[] = {
        {49, 0, 0, 0, ""},
        {50, 0, 0, 0, "1"},
        {80, 1, 0, 0, "1"},
        {80, 1, 1, 0, ""},
        {79, 0, 0, 0, "1"},
        {150, 0, 0, 0, "3"},
        {150, 0, 1, 0, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reached) + " " + c.badge);
        store().setInt("Casting-lv-1", c.lv1);
        store().setInt("Casting-lv-2", c.lv2);
        store().setInt("Casting-lv-3", c.lv3);
        LevelScene* m = visit(c.reached);
        if (!*c.badge) {
            // With nothing left to play the badge is not created at all, so code that uses
            // castingBadge has to expect null.
            EXPECT_EQ(m->castingBadge, nullptr);
            continue;
        }
        ASSERT_NE(m->castingBadge, nullptr);
        EXPECT_EQ(m->castingBadge->getPosition(), Vec2(70, 68));
        // The number is the badge's first child, so adding another child in front of it would
        // break this lookup.
        auto* label = dynamic_cast<Label*>(m->castingBadge->getChildren().front());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.badge);
    }
}

TEST_F(WorldMap, TheSideModesOpenThroughTheirHooks) {
    recordHooks();
    // Level 49 is one short of the timed mode, so its icon leads to the unlock notice. The event
    // is still locked too, while the dig icon has been open since 41.
    LevelScene* m = visit(49);
    tap(m->castingButton);
    tap(m->eventButton);
    tap(m->digButton);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].popup, "CastingUnlock");
    EXPECT_EQ(opened[1].popup, "CarnivalUnlock");
    EXPECT_EQ(opened[1].arg, 1) << "the locked preview";
    EXPECT_EQ(opened[2].popup, "NewWorldLayer");
    for (auto& o : opened) {
        EXPECT_EQ(o.host, m);
        EXPECT_EQ(o.z, 500);
    }
    EXPECT_EQ(opened[0].arg, 10003);
    EXPECT_EQ(opened[2].arg, 10003);

    opened.clear();
    TargetUtils::debug = 1;
    // One level later the same timed icon leads to the mode's own screen, and the debug switch
    // adds the test icon.
    m = visit(50);
    tap(m->castingButton);
    tap(m->testButton);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].popup, "CastingMainLayer");
    EXPECT_EQ(opened[1].popup, "AutomaticLayer");
    EXPECT_EQ(opened[1].arg, 10003);

    // Back from a timed level the entry popup opens again, before the type is reset.
    opened.clear();
    // The type is set before the visit, as a finished timed level would leave it. The build reads
    // it to reopen the entry popup without a tap.
    GameScene::g_sceneType = GameScene::kTimed;
    visit(50);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].popup, "CastingMainLayer");
    EXPECT_EQ(opened[0].sceneType, GameScene::kTimed);
    EXPECT_EQ(GameScene::g_sceneType, GameScene::kNormal);
    opened.clear();
    visit(50);
    EXPECT_TRUE(opened.empty()) << "from any other scene it does not";
}

TEST_F(WorldMap, WithoutTheSideModesATapOnlySaysSo) {
    TargetUtils::debug = 1;
    // Level 41 is the first at which the dig icon can be tapped, and the debug switch has to be on
    // for the test icon to exist.
    LevelScene* m = visit(41);
    // An equal number of children afterwards shows that the taps added neither a popup nor a
    // notice node.
    size_t children = m->getChildrenCount();
    tap(m->castingButton);
    tap(m->eventButton);
    tap(m->digButton);
    tap(m->testButton);
    EXPECT_TRUE(logged("the timed mode's unlock notice is not built yet"));
    EXPECT_TRUE(logged("the event's unlock popup is not built yet"));
    EXPECT_TRUE(logged("the dig game is not built yet"));
    EXPECT_TRUE(logged("the test mode is not built yet"));
    EXPECT_EQ(m->getChildrenCount(), children);
}

TEST_F(WorldMap, TheIconsOpenTheirPopups) {
    struct Case {
        const char* button;
        const char* popup;
        int tag;
    } cases[] = {
        {"dailyButton", "DailyLayer", 10001},
        {"spinButton", "SpinLayer", 10001},
        {"saleButton", "SuperLayer", 10001},
        {"coinButton", "ShopLayer", 10001},
        {"livesButton", "LifeLayer", 10002},
    };
    // Three lives keep the lives bar open to taps, since a full bar ignores them.
    store().setInt("life", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each row gets a new map, so a popup from the row before cannot cover the next button.
        // Level 20 is past the gates of the daily, wheel and sale icons.
        LevelScene* m = visit(20);
        tap(named(c.button));
        Node* popup = m->getChildByName(c.popup);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getLocalZOrder(), 500);
        EXPECT_EQ(popup->getTag(), c.tag);
    }
    // The daily and wheel skeletons play once on a tap.
    LevelScene* m = visit(20);
    tap(m->spinButton);
    EXPECT_EQ(animOf(m->spinAnim), "animation");
    // Out of lives the bar opens the gift pack.
    store().setInt("life", 0);
    m = visit(20);
    tap(m->livesButton);
    Node* pack = m->getChildByName("LibaoLayer");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->getTag(), 10002);
}

TEST_F(WorldMap, TheEventIconGivesThreeTicketsANewDayAndLeadsToTheEvent) {
    setWallClock(2026, 3, 10, 9, 0, 0);
    // The stored date is yesterday's, 2026068 against 2026069, so the visit fills the tickets from
    // 0 to 3 and stores the new date.
    store().setInt("JiaNianHua_Last_Date", 2026068);
    store().setInt("carnival-ticket", 0);
    LevelScene* m = visit(60);
    EXPECT_EQ(store().getInt("carnival-ticket", -1), 3);
    EXPECT_EQ(store().getInt("JiaNianHua_Last_Date", 0), 2026069);
    EXPECT_EQ(m->eventTickets, 3);
    auto* tickets = dynamic_cast<Sprite*>(m->eventButton->getChildByName("eventTickets"));
    ASSERT_NE(tickets, nullptr);
    EXPECT_EQ(tickets->getImageName(), "jiannianhua/tickets3.png");
    EXPECT_EQ(tickets->getPosition(), Vec2(150, 160));

    // Four tickets show as the picture of none (count mod 4); the same day keeps the count.
    store().setInt("carnival-ticket", 4);
    m = visit(60);
    tickets = dynamic_cast<Sprite*>(m->eventButton->getChildByName("eventTickets"));
    EXPECT_EQ(tickets->getImageName(), "jiannianhua/tickets0.png");

    // The scene changes behind a transition, so the test polls for up to a second and does not
    // expect it at once.
    tap(m->eventButton);
    EXPECT_TRUE(runUntil([&] { return runningSceneName() == "Carnival"; }, 1));
}

TEST_F(WorldMap, NoTicketShowsTheNoticeForAMomentAndStaysOnTheMap) {
    // Today's date has to be stored, or the visit would hand out three tickets and the notice
    // would not appear.
    TimeRecorder::recordCurrentDate("JiaNianHua_Last_Date");
    store().setInt("carnival-ticket", 0);
    LevelScene* m = visit(60);
    tap(m->eventButton);
    Node* notice = m->getChildByName("notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLocalZOrder(), 1001);
    EXPECT_EQ(notice->getPosition(), Vec2(350, 500));
    // The two waits bracket the notice's life: it is still there after 1.4 s and gone after 1.6 s.
    seconds(1.4);
    EXPECT_NE(notice->getParent(), nullptr);
    seconds(0.2);
    // The notice is looked up by name here because the pointer may no longer be valid once it has
    // left the map.
    EXPECT_EQ(m->getChildByName("notice"), nullptr);
    EXPECT_EQ(runningSceneName(), "LevelScene");
}

TEST_F(WorldMap, TheVipIconWaitsForTheNetworkDate) {
    LevelScene* m = visit(3);
    // The visit asks for the date once. Until the answer comes networkOk stays false, and a tap on
    // the icon gives the notice and not the gift.
    EXPECT_EQ(java().callsTo("getDate").size(), 1u);
    EXPECT_FALSE(m->networkOk);
    tap(m->vipButton);
    EXPECT_NE(m->getChildByName("notice"), nullptr);
    EXPECT_TRUE(popupsOf<VipLayer>(m).empty());
    seconds(0.6);  // the desktop Java half answers after 0.5 s
    EXPECT_TRUE(m->networkOk);
    EXPECT_TRUE(logged("network time : 2026069"));
    tap(m->vipButton);
    auto vips = popupsOf<VipLayer>(m);
    ASSERT_EQ(vips.size(), 1u);
    EXPECT_EQ(vips[0]->getTag(), 10003);
    // The gift gets the network's date and not the device's, so changing the device clock does not
    // make it due.
    EXPECT_EQ(vips[0]->networkDate, 2026069);

    // A known date is not asked for again; a failed one leaves the notice.
    java().clear();
    install();
    // Unlike zero, this value stands for a request that was made and failed. The map does not ask
    // again, yet it does not count as a network date either.
    SDKUtil::getInstance()->networkTime = SDKUtil::kNoNetworkTime;
    m = visit(3);
    EXPECT_TRUE(java().callsTo("getDate").empty());
    EXPECT_FALSE(m->networkOk);
    EXPECT_TRUE(logged("Failed to get network time!!"));
    tap(m->vipButton);
    Node* notice = m->getChildByName("notice");
    ASSERT_NE(notice, nullptr);
    bool found = false;
    for (Node* c : notice->getChildren())
        if (auto* l = dynamic_cast<MyLabel*>(c)) found = l->getText() == "   No Network!";
    EXPECT_TRUE(found);
}

// ---- the top bar

TEST_F(WorldMap, TheLivesBarReadsTheLivesClock) {
    // The time shown is what is left. A refill takes 1200 s, so 200 s counted leaves 1000 s or
    // 16:40. Unlimited lives run to timeOver: 3600 - 600 = 3000 s is 50:00, and 7200 - 100 = 7100
    // s is 01:58:20, which is scaled down to fit. A timeNow of zero computes nothing, which is why
    // the third row keeps "Full" and the last shows 00:00.
    struct Case {
        const char* what;
        bool counted;  // normal refill, else unlimited lives
        int lives, timeNow, timeOver;
        const char* count;
        const char* time;
        float scale;
        bool barTakesTouches;
    } cases[] = {
        {"full", true, 5, 0, 3600, "5", "Full", 1, false},
        {"counting toward a life", true, 3, 200, 3600, "3", "16:40", 1, true},
        {"a count not started keeps its text", true, 3, 0, 3600, "3", "Full", 1, true},
        {"unlimited, under an hour", false, 2, 600, 3600, "&", "50:00", 1, false},
        {"unlimited, over an hour", false, 2, 100, 7200, "&", "01:58:20", 0.85f, false},
        {"unlimited, just begun", false, 2, 0, 7200, "&", "00:00", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().setInt("life", c.lives);
        LevelScene* m = visit(3);
        auto* life = LifeSystem::getInstance();
        // The clock is set after the visit and one tick is run by hand, so no time passes between
        // setting the values and reading the labels.
        life->isTimeOne = c.counted;
        life->timeNow = c.timeNow;
        life->timeOver = c.timeOver;
        m->updata(0);
        EXPECT_EQ(m->livesLabel->getString(), c.count);
        EXPECT_EQ(m->livesTimeLabel->getString(), c.time);
        EXPECT_FLOAT_EQ(m->livesTimeLabel->getScale(), c.scale);
        // The bar takes touches only with a normal refill and fewer than five lives, and the add
        // picture turns grey along with it.
        EXPECT_EQ(m->livesButton->isTouchEnabled(), c.barTakesTouches);
        auto* add = dynamic_cast<Sprite*>(m->livesButton->getChildByName("add"));
        EXPECT_EQ(add->getImageName(), c.barTakesTouches ? "level/add.png" : "level/add_hui.png");
        resetLives();
    }
}

TEST_F(WorldMap, TheLivesCountdownRunsEverySecondAndAFullBarStaysGreyForTheVisit) {
    // With five lives the bar is switched off at the start. The ticks refresh its texts but do not
    // switch it on again when a life is spent.
    store().setInt("life", 5);
    LevelScene* m = visit(3);
    EXPECT_EQ(m->livesTimeLabel->getString(), "Full");
    EXPECT_FALSE(m->livesButton->isTouchEnabled());
    tap(m->livesButton);
    EXPECT_EQ(m->getChildByName("LifeLayer"), nullptr);
    // A life spent on the map's watch: the bar counts down but stays grey.
    store().setInt("life", 4);
    seconds(2.5);
    const std::string first = m->livesTimeLabel->getString();
    // The wait ends between two ticks, and where they fall depends on when the count began, so two
    // neighbouring values are accepted. Both lie just below the full 20 minutes.
    EXPECT_TRUE(first == "19:59" || first == "19:58") << first;
    seconds(1);
    EXPECT_NE(m->livesTimeLabel->getString(), first);
    EXPECT_EQ(m->livesLabel->getString(), "4");
    EXPECT_FALSE(m->livesButton->isTouchEnabled());
}

TEST_F(WorldMap, TheCoinCounterChasesTheCoins) {
    stock().coin = 100;
    LevelScene* m = visit(3);
    EXPECT_EQ(m->coinLabel->getString(), "100");
    // The step depends on the gap left. From 100 to 130 it adds 5 while the gap is above 10, and
    // at 120 it jumps the last 10. A gap of 7 is closed at once, and so is any of the falls tried
    // here. On the way to 1590 the gap at 690 is 900, so steps of 100 follow; at 1090 it is
    // exactly 500, which already takes the 20 step to 1110.
    struct Step {
        int coins;
        std::vector<int> shown;  // after each tick
    } steps[] = {
        {130, {105, 110, 115, 120, 130}},
        {137, {137}},
        {90, {90}},
        // A gap of 1500: +200 while it is above 1000, +100 above 500, then +20.
        {1590, {290, 490, 690, 790, 890, 990, 1090, 1110}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.coins);
        stock().coin = s.coins;
        for (int want : s.shown) {
            // The tick is called directly and no frame runs in between, so the scheduled counter
            // cannot add a step of its own.
            m->updataCoin(0);
            EXPECT_EQ(m->shownCoin, want);
        }
    }
    // And on its own, every 0.05 s.
    stock().coin = 40;
    // A lower balance takes a single tick, so 0.1 s leaves room for the scheduled one to come
    // round.
    EXPECT_TRUE(runUntil([&] { return m->coinLabel->getString() == "40"; }, 0.1));
}

// ---- the drawer

TEST_F(WorldMap, TheDrawerOpensClosesAndIgnoresTapsWhileMoving) {
    LevelScene* m = visit(5);  // native panels other than 5 from level 5
    EXPECT_EQ(m->drawer.settingButton->getPosition(), Vec2(80, 75));
    EXPECT_FALSE(m->drawer.shade->isVisible());
    // The drawer counts as opened from the tap on, while moving stays true until the buttons
    // arrive. The shade and native panel 2 come at once, before the animation ends.
    tap(m->drawer.settingButton);
    EXPECT_TRUE(m->drawer.opened);
    EXPECT_TRUE(m->drawer.moving);
    EXPECT_TRUE(touchable(m->drawer.shade));
    EXPECT_EQ(m->drawer.shade->getLocalZOrder(), 209);
    EXPECT_EQ(lastCall("showNative").args[0].asInt(), 2);
    tap(m->drawer.settingButton);  // moving: ignored
    EXPECT_TRUE(m->drawer.opened);
    seconds(0.5);
    EXPECT_FALSE(m->drawer.moving);
    EXPECT_EQ(m->drawer.musicButton->getPosition(), Vec2(240, 75));
    EXPECT_EQ(m->drawer.soundButton->getPosition(), Vec2(195, 190));
    EXPECT_EQ(m->drawer.quitButton->getPosition(), Vec2(80, 235));
    EXPECT_FLOAT_EQ(m->drawer.quitButton->getScale(), 1);
    // The three buttons can be tapped only once they have come to rest.
    EXPECT_TRUE(touchable(m->drawer.musicButton) && touchable(m->drawer.soundButton) && touchable(m->drawer.quitButton));

    // The shade closes it.
    tapAt({500, 700});
    EXPECT_FALSE(m->drawer.opened);
    EXPECT_FALSE(m->drawer.shade->isVisible());
    EXPECT_EQ(lastCall("hideNative").args[0].asInt(), 2);
    // The buttons stop taking touches as soon as closing begins, although they are still on their
    // way back. This prevents a tap on a moving button.
    EXPECT_FALSE(touchable(m->drawer.musicButton));
    seconds(0.6);
    EXPECT_FALSE(m->drawer.moving);
    // All three end up where the settings button stands, at 0.6 of their size, ready for the next
    // opening.
    for (Button* b : {m->drawer.musicButton, m->drawer.soundButton, m->drawer.quitButton}) {
        EXPECT_EQ(b->getPosition(), Vec2(80, 75));
        EXPECT_FLOAT_EQ(b->getScale(), 0.6f);
    }
    // And the toggle again.
    tap(m->drawer.settingButton);
    // Without this wait the second tap would fall into the opening move and be ignored.
    seconds(0.5);
    tap(m->drawer.settingButton);
    EXPECT_FALSE(m->drawer.opened);
}

TEST_F(WorldMap, TheDrawerSwitchesMusicAndSoundAndQuitsToTheTitle) {
    // The switch is stored before the visit because the drawer picks its pictures from the saved
    // settings when it is built.
    store().setBool("sound", false);
    LevelScene* m = visit(5);
    EXPECT_FALSE(m->drawer.soundOn);
    EXPECT_EQ(m->drawer.soundButton->getNormalImage(), "ui/setting/btn_sound_x.png");
    EXPECT_EQ(m->drawer.musicButton->getNormalImage(), "ui/setting/btn_music.png");
    tap(m->drawer.settingButton);
    seconds(0.5);
    // One tap has to change four things together: the drawer's own flag, AudioUtils, the stored
    // setting and the picture. The music also stops at once and not with the next track.
    tap(m->drawer.musicButton);
    EXPECT_FALSE(m->drawer.musicOn);
    EXPECT_FALSE(AudioUtils::music);
    EXPECT_FALSE(store().getBool("music", true));
    EXPECT_EQ(m->drawer.musicButton->getNormalImage(), "ui/setting/btn_music_x.png");
    EXPECT_FALSE(Audio::instance().recorder()->isMusicPlaying());
    tap(m->drawer.soundButton);
    EXPECT_TRUE(m->drawer.soundOn);
    EXPECT_TRUE(AudioUtils::sound);
    EXPECT_TRUE(store().getBool("sound", false));
    EXPECT_EQ(m->drawer.soundButton->getNormalImage(), "ui/setting/btn_sound.png");

    // The count is taken just before the tap, so the check is for one more call and does not
    // depend on earlier ones. Leaving with the drawer open has to hide its native panel.
    size_t hidden = java().callsTo("hideNative").size();
    tap(m->drawer.quitButton);
    frames(1);
    EXPECT_EQ(runningSceneName(), "StartScene") << "at once, without the iris";
    EXPECT_EQ(java().callsTo("hideNative").size(), hidden + 1);
}

// ---- the automatic popups

TEST_F(WorldMap, ANewDayOpensTheDailyRewardAfterASecondWithTheMapBlocked) {
    loud();
    stock().coin = 40;
    LevelScene* m = visit(11);
    // The flag and the blocker are set during the build, a second before the popup exists. This
    // keeps a tap or another popup from getting in ahead of it.
    EXPECT_TRUE(LevelScene::popLayer);
    EXPECT_TRUE(blocked(m));
    EXPECT_TRUE(m->dailyDot->isVisible());
    seconds(0.3);
    tap(m->coinButton);
    EXPECT_EQ(m->getChildByName("ShopLayer"), nullptr) << "blocked";
    // The popup is still missing after these waits and is there a tenth of a second later, which
    // places it at about one second.
    seconds(0.55);
    EXPECT_EQ(m->getChildByName("DailyLayer"), nullptr);
    seconds(0.1);
    Node* daily = m->getChildByName("DailyLayer");
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->getTag(), 10001);
    EXPECT_EQ(daily->getLocalZOrder(), 500);
    // The blocker goes when the popup appears, because it lies at z 2000 above the popup's 500 and
    // would swallow its taps.
    EXPECT_FALSE(blocked(m));
    EXPECT_EQ(m->getChildByName("SpinLayer"), nullptr) << "one automatic popup a visit";
    EXPECT_FALSE(store().has("first-spin")) << "the wheel waits for a later visit";
    // From level 7.
    store().remove("Daily_Reward_Last_Date");
    visit(7);
    EXPECT_TRUE(LevelScene::popLayer);
    store().remove("Daily_Reward_Last_Date");
    visit(6);
    EXPECT_FALSE(LevelScene::popLayer);
}

TEST_F(WorldMap, TheWheelOpensOnceWhenTheDailyRewardIsTaken) {
    loud();
    // The daily reward goes first, so it has to be marked as taken before the wheel gets its turn.
    TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");
    LevelScene* m = visit(11);
    // The default given here is true, so reading false proves that the visit stored the key. It
    // does so when the wheel is scheduled, before it appears.
    EXPECT_FALSE(store().getBool("first-spin", true));
    EXPECT_TRUE(blocked(m));
    seconds(1.05);
    Node* wheel = m->getChildByName("SpinLayer");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getTag(), 10001);
    EXPECT_FALSE(blocked(m));

    // Not again, and not without a spin or below level 11.
    m = visit(11);
    EXPECT_FALSE(LevelScene::popLayer);
    // The key is set back so that the wheel may open again. With no ticket and a free spin taken
    // only a minute ago there is no spin to offer, and that alone must hold it back.
    store().setBool("first-spin", true);
    store().setInt("spin-ticket-num", 0);
    TimeRecorder::recordCurrentDate("Spin_Reward_Last_Date");
    store().setInt("Spin_Reward_Last_Time", TimeRecorder::getCurTime() - 60);
    m = visit(11);
    EXPECT_FALSE(LevelScene::popLayer);
    // Removing the key brings back the one default ticket, so a spin is available and level 10 is
    // the only thing left in the way.
    store().remove("spin-ticket-num");
    m = visit(10);
    EXPECT_FALSE(LevelScene::popLayer);
    // A visit that did not open the wheel must not use up its single automatic opening.
    EXPECT_TRUE(store().getBool("first-spin", false));
}

TEST_F(WorldMap, AfterTheAutomaticPopupThePreLevelScreenOfTheLevelReached) {
    loud();
    TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");
    store().setInt("Daily_Reward_Serial_Day", 1);
    LevelScene* m = visit(12);
    seconds(1.05);
    // The cast gives access to closeButton. Closing through the real button matters, because that
    // is what leads on to the pre-level screen.
    auto* wheel = dynamic_cast<SpinLayer*>(m->getChildByName("SpinLayer"));
    ASSERT_NE(wheel, nullptr);
    tap(wheel->closeButton);
    frames(1);
    Node* play = m->getChildByTag(10000);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getName(), "PlayLayer");
    // The road knows eight levels: the level reached is kept within them.
    EXPECT_EQ(LevelScene::curLevel, std::clamp(12, 1, LevelScene::MAX_LEVEL));
    EXPECT_FALSE(LevelScene::popLayer);
}

TEST_F(WorldMap, TheEventGuidePointsAtTheEventIconAboveTheDailyReward) {
    loud();
    stock().coin = 40;
    LevelScene* m = visit(60);
    // The guide is marked as shown when the visit schedules it, not when the player follows it, so
    // leaving early does not bring it back.
    EXPECT_FALSE(store().getBool("first-jiannianhua", true));
    EXPECT_TRUE(LevelScene::popLayer);
    seconds(1.05);
    EXPECT_NE(m->getChildByName("DailyLayer"), nullptr);
    ASSERT_NE(m->guideShade, nullptr);
    // The layers decide what can be tapped. The guide's shade at 1000 covers the daily reward at
    // 500, the map's blocker at 2000 covers both, and the event node is raised to 2001 so that it
    // alone lies above the blocker.
    EXPECT_EQ(m->guideShade->getLocalZOrder(), 1000);
    EXPECT_TRUE(m->guideShade->isTouchEnabled());
    EXPECT_EQ(m->eventNode->getLocalZOrder(), 2001);
    EXPECT_TRUE(blocked(m)) << "the guide keeps the map blocked";
    Node* hand = m->eventButton->getChildByName("grade_hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getPosition(), Vec2(160, 50));
    ASSERT_NE(m->guideBubble, nullptr);
    EXPECT_EQ(m->guideBubble->getLocalZOrder(), 1001);
    // The wait covers the fade-in, after which the shade stands at 150 and the bubble is fully
    // opaque.
    seconds(0.35);
    EXPECT_EQ(m->guideShade->getOpacity(), 150);
    EXPECT_EQ(m->guideBubble->getOpacity(), 255);
    MyLabel* text = nullptr;
    for (Node* c : m->guideBubble->getChildren())
        if (auto* l = dynamic_cast<MyLabel*>(c)) text = l;
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->getText(), "The carnival is coming. More free gifts can be got here!");
    // The text is complete in the label from the start, and only the number of letters shown
    // grows. That is why getText() already matches while the typing is still going on.
    EXPECT_TRUE(text->getShownCount() < text->getText().size()) << "typing";

    // Only the event icon takes the tap: the coin bar is under the blocker.
    tap(m->coinButton);
    EXPECT_EQ(m->getChildByName("ShopLayer"), nullptr);
    seconds(5);
    EXPECT_NE(m->guideShade, nullptr) << "nothing removes it by itself";
    tap(m->eventButton);
    EXPECT_TRUE(runUntil([&] { return runningSceneName() == "Carnival"; }, 1));

    // Once in the game's life.
    TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");
    store().setBool("first-spin", false);
    visit(60);
    EXPECT_FALSE(LevelScene::popLayer);
}

TEST_F(WorldMap, TheGuideGivesWayWhenTheEventIconHasNoTicket) {
    loud();
    // These keys leave the guide as the only thing to open: the reward is taken, the wheel has had
    // its turn, and today's tickets are handed out and spent.
    TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");
    TimeRecorder::recordCurrentDate("JiaNianHua_Last_Date");
    store().setInt("carnival-ticket", 0);
    store().setBool("first-spin", false);
    LevelScene* m = visit(61);
    seconds(1.05);
    ASSERT_NE(m->guideShade, nullptr);
    tap(m->eventButton);
    // The tap cannot lead to the event without a ticket, so the map has to undo the whole guide:
    // shade, bubble and hand go, the event node returns to z 5 and the blocker is lifted. If one
    // part stayed, the player would be stuck on a covered map.
    EXPECT_NE(m->getChildByName("notice"), nullptr);
    EXPECT_EQ(m->guideShade, nullptr);
    // The nodes are looked up by name as well, because a cleared pointer alone does not show that
    // the node has left the map.
    EXPECT_EQ(m->getChildByName("guideShade"), nullptr);
    EXPECT_EQ(m->getChildByName("guideBubble"), nullptr);
    EXPECT_EQ(m->eventButton->getChildByName("grade_hand"), nullptr);
    EXPECT_EQ(m->eventNode->getLocalZOrder(), 5);
    EXPECT_FALSE(blocked(m));
    // The map takes taps again.
    tap(m->coinButton);
    EXPECT_NE(m->getChildByName("ShopLayer"), nullptr);
}

// ---- the requests

TEST_F(WorldMap, TheCoinShopsCloseAsksForTheFreeCoinsOrTheSuperSale) {
    // Up to 100 coins the answer is the free-coins popup, provided a video is ready, and it opens
    // even when the flag is already set. From 101 coins it is the sale, which needs a level above
    // 10 and no popup already there. With few coins and no video nothing opens, not even the sale
    // at level 20.
    struct Case {
        const char* what;
        int coins, reached;
        bool video, flagBefore;
        const char* opens;  // "" for nothing
    } cases[] = {
        {"few coins and a video", 50, 5, true, false, "WatchVideo"},
        {"few coins, a video, a popup already", 100, 5, true, true, "WatchVideo"},
        {"few coins, no video", 50, 20, false, false, ""},
        {"coins enough past level 10", 101, 11, true, false, "SuperLayer"},
        {"coins enough at level 10", 500, 10, true, false, ""},
        {"coins enough, a popup already", 500, 20, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.videoAvailable = c.video;
        install();
        stock().coin = c.coins;
        LevelScene* m = visit(c.reached);
        // The flag is set after the visit because opening a map clears it.
        LevelScene::popLayer = c.flagBefore;
        SDKUtil::getInstance()->popGiftRequest = true;
        frames(4);  // one tick
        EXPECT_FALSE(SDKUtil::getInstance()->popGiftRequest) << "always cleared";
        // Both offers use tag 10005, so one lookup finds either, and the name then tells which one
        // came.
        auto* offer = m->getChildByTag(10005);
        if (!*c.opens) {
            EXPECT_EQ(offer, nullptr);
            EXPECT_EQ(LevelScene::popLayer, c.flagBefore);
            continue;
        }
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getName(), c.opens);
        EXPECT_EQ(offer->getLocalZOrder(), 500);
        EXPECT_TRUE(LevelScene::popLayer);
    }
}

TEST_F(WorldMap, TheInvitationWaitsForNoLivesATicketAndNoPopup) {
    recordHooks();
    // All four conditions have to hold at once: no lives, a ticket, level 46 or more, and no
    // popup. The first row meets them and the others each break a single one.
    struct Case {
        const char* what;
        int life, ticket, reached;
        bool flag, opens;
    } cases[] = {
        {"out of lives with a ticket", 0, 1, 46, false, true},
        {"a life left", 1, 1, 46, false, false},
        {"no ticket", 0, 0, 46, false, false},
        {"before level 46", 0, 1, 45, false, false},
        {"a popup already", 0, 1, 46, true, false},
    };
    // With today's date stored the visit leaves the ticket count alone. Otherwise the row without
    // a ticket would be given three.
    TimeRecorder::recordCurrentDate("JiaNianHua_Last_Date");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        store().setInt("life", c.life);
        store().setInt("carnival-ticket", c.ticket);
        LevelScene* m = visit(c.reached);
        LevelScene::popLayer = c.flag;
        SDKUtil::getInstance()->popJnhRequest = true;
        frames(4);
        // A request that cannot be met is kept, unlike the coin shop's, which is cleared either
        // way.
        EXPECT_EQ(SDKUtil::getInstance()->popJnhRequest, !c.opens);
        ASSERT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (!c.opens) continue;
        EXPECT_EQ(opened[0].popup, "CarnivalUnlock");
        EXPECT_EQ(opened[0].host, m);
        EXPECT_EQ(opened[0].z, 500);
        EXPECT_EQ(opened[0].arg, 2) << "the invitation";
        EXPECT_TRUE(LevelScene::popLayer);
    }
    // A request kept on a map with a popup opens once the flag goes, in this visit or a later one.
    opened.clear();
    store().setInt("life", 0);
    store().setInt("carnival-ticket", 1);
    visit(50);
    LevelScene::popLayer = true;
    SDKUtil::getInstance()->popJnhRequest = true;
    frames(4);
    EXPECT_TRUE(opened.empty());
    // Nothing asks a second time: the kept request is picked up by the next tick once the flag is
    // down.
    LevelScene::popLayer = false;
    frames(4);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(WorldMap, WithoutTheEventScreensTheInvitationStaysQueued) {
    store().setInt("life", 0);
    store().setInt("carnival-ticket", 1);
    visit(50);
    SDKUtil::getInstance()->popJnhRequest = true;
    // Half a second covers several ticks, so the request is looked at again and again. It must
    // neither be dropped nor raise the flag, which would block the other popups for nothing.
    seconds(0.5);
    EXPECT_TRUE(SDKUtil::getInstance()->popJnhRequest);
    EXPECT_FALSE(LevelScene::popLayer);
    int lines = 0;
    // The count shows that repeated polling writes the line once and does not fill the log.
    for (auto& l : logLines())
        if (l.find("the event invitation is not built yet") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << "said once a visit";
}

// ---- the free-coins icon

TEST_F(WorldMap, TheFreeCoinsIconFromLevel23WhileVideosAreLeftToday) {
    // The reset does not depend on the icon. At level 22, or with no video ready, a new day still
    // stores 5. A count of 0 from yesterday becomes 5 and shows the icon, while a 0 from today
    // stays and hides it.
    struct Case {
        const char* what;
        int reached;
        bool video;
        int lastDate, left;  // "Map_Video_Last_Date" (0: none), "Map_Video_Num" (-1: none)
        bool icon;
        int leftAfter;
    } cases[] = {
        {"level 22", 22, true, 0, -1, false, 5},
        {"level 23, a new day", 23, true, 2026068, 0, true, 5},
        {"level 23, no video", 23, false, 0, -1, false, 5},
        {"none left today", 30, true, 2026069, 0, false, 0},
        {"two left today", 30, true, 2026069, 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.videoAvailable = c.video;
        // The new setting is installed before the visit, since the icon is decided while the map
        // is built.
        install();
        if (c.lastDate) store().setInt("Map_Video_Last_Date", c.lastDate);
        else store().remove("Map_Video_Last_Date");
        if (c.left >= 0) store().setInt("Map_Video_Num", c.left);
        else store().remove("Map_Video_Num");
        LevelScene* m = visit(c.reached);
        EXPECT_EQ(m->mapVideoNum, c.leftAfter);
        EXPECT_EQ(store().getInt("Map_Video_Num", -1), c.left < 0 && c.lastDate == 2026069 ? -1 : c.leftAfter);
        EXPECT_EQ(store().getInt("Map_Video_Last_Date", 0), 2026069);
        // The button is not created when the icon is held back, so videoButton stays null and has
        // to be checked before use.
        EXPECT_EQ(m->videoButton != nullptr, c.icon);
        if (!c.icon) continue;
        EXPECT_EQ(m->videoButton->getName(), "video_free");
        EXPECT_EQ(m->videoButton->getParent()->getPosition(), Vec2(640, 680));
    }
}

TEST_F(WorldMap, AWatchedFreeCoinsVideoGivesFiveCoinsOnce) {
    stock().coin = 10;
    LevelScene* m = visit(23);
    ASSERT_NE(m->videoButton, nullptr);
    tap(m->videoButton);
    // The icon goes on the tap itself, before the video has answered, so a second video cannot be
    // started from it.
    EXPECT_FALSE(m->videoButton->isVisible()) << "gone for the visit";
    // The map's own videos carry type 1 and the free-coins popup's type 0. This lets each tell its
    // own result from the other's.
    EXPECT_EQ(SDKUtil::getInstance()->videoType, 1);
    seconds(2.1);
    auto awards = popupsOf<RewardLayer>(m);
    ASSERT_EQ(awards.size(), 1u);
    EXPECT_EQ(awards[0]->goods, (std::map<int, int>{{7, 5}}));
    EXPECT_EQ(awards[0]->getLocalZOrder(), 500);
    // The map takes one off the day's five when the video succeeds, before the award is claimed.
    EXPECT_EQ(m->mapVideoNum, 4);
    EXPECT_EQ(store().getInt("Map_Video_Num", -1), 4);
    EXPECT_TRUE(sent("bonus", "video_map"));
    auto fx = Audio::instance().recorder()->effectsPlayed();
    EXPECT_NE(std::find(fx.begin(), fx.end(), "music/get_coin.mp3"), fx.end());
    seconds(1.5);
    // The bar is raised while the award is open and must return to 100 after the claim, when the
    // five coins bring the balance from 10 to 15.
    EXPECT_EQ(m->coinButton->getLocalZOrder(), RewardLayer::kLiftedZ) << "the coin bar is lifted";
    tap(awards[0]->claimButton);
    seconds(3);
    EXPECT_EQ(stock().coin, 15);
    EXPECT_EQ(m->coinButton->getLocalZOrder(), 100);

    // Another screen's video gives nothing here.
    SDKUtil::getInstance()->playVideo(nullptr, nullptr, 8);
    seconds(2.1);
    EXPECT_TRUE(popupsOf<RewardLayer>(m).empty());
    EXPECT_EQ(store().getInt("Map_Video_Num", -1), 4);
}

} // namespace
