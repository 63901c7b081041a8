// The tutorials on the engine clock, on the fixture levels of
// tests/fixtures/tutorial: every level's steps in their order with their
// overlay, text or picture, restriction, event and key; the tool gift; the five
// overlays, what each lets through and how each closes; the steps a board
// cannot play; the levels and modes that show nothing.
#include "TutorialFixture.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "level/GameScene.h"
#include <algorithm>
#include <map>

using test::TutorialTest;
using Kind = TutorialTest::Kind;

namespace {

// One expected row, compared field by field with the Seen that playTutorial takes while the step
// is still on screen.
struct Step {
    int index;  // gradeStep once it is shown (its mask index)
    Kind kind;
    // The image name for a Picture, otherwise the card's text. It is compared as a whole string,
    // so line breaks and runs of spaces in the table count.
    std::string content;
    // The value gradeShowing must have while the step is up. It is false for some bubbles and goal
    // spotlights that swallow taps all the same, so it does not say whether touches reach the
    // board.
    bool restricts;
    // Two steps may name the same event: both rows of level 25 carry "showGrade25_1", so its
    // expected count goes from 1 to 2.
    const char* event;  // ("bonus", event), or null
    bool key;           // "grade_<level>" is written with it
};
// The order of the steps matters, the order of the levels does not: each level is opened afresh
// and left before the next one.
struct Tutorial {
    int level;
    std::vector<Step> steps;
};

// The tutorial table, step by step, as the player meets it.
const std::vector<Tutorial> kTable = {
    {1, {{1, Kind::Picture, "grade/level1.png", true, nullptr, true}}},
    {2, {{1, Kind::Picture, "grade/level2.png", true, "showGrade2_1", true}}},
    {3, {{1, Kind::Picture, "grade/level3.png", true, nullptr, true}}},
    {4, {{1, Kind::Picture, "grade/level4.png", true, nullptr, true}}},
    {5, {{1, Kind::Picture, "grade/level5.png", true, "showGrade5_1", true}}},
    {8, {{2, Kind::Picture, "grade/level8.png", true, nullptr, true}}},
    {10, {{1, Kind::Picture, "grade/level10.png", true, "showGrade10_1", true}}},
    {12,
     {{1, Kind::Bubble, "These barrels are immovable!", false, "showGrade12_1", false},
      {2, Kind::Hand, "let's clear the gems around barrels to collect bubbles.", true, "showGrade12_2", true}}},
    {15,
     {{1, Kind::Bubble, "Those wooden case need to be cleaned up.", false, "showGrade15_1", false},
      {2, Kind::Hand, "Try to clear these wooden \ncase.", true, "showGrade15_2", true}}},
    {19,
     {{1, Kind::ToolSpot, "We've got a hook! Let's tap on \nit to use it!", true, "showGrade19_1", false},
      {2, Kind::Hand, "We can tap any elements on the board to remove it.", true, "showGrade19_2", true}}},
    {24,
     {{1, Kind::ToolSpot, "Another new booster! Let's   give it a whirl!", true, "showGrade24_1", false},
      {2, Kind::Hand, "This removes an entire row   and column of gems!", true, "showGrade24_2", true}}},
    {25,
     {{1, Kind::Bubble, "Those gems are trapped! But we can still match them with the same color.", false,
       "showGrade25_1", false},
      {2, Kind::Hand, "Try to make a match!", true, "showGrade25_1", true}}},
    {30,
     {{1, Kind::Bubble, "Some animals are hidden under the ice block! Clear the ice and free our animals.", false,
       nullptr, true}}},
    {36,
     {{1, Kind::ToolSpot, "A colorful cyclone. Another new Booster!", true, nullptr, false},
      {2, Kind::Hand, "This one lets us remove all gems of a certain color.", true, nullptr, true}}},
    {46,
     {{1, Kind::Bubble, "Gems are wrapped by bubbles.", true, nullptr, false},
      {2, Kind::Hand, "Matching the surrounding gems to break the bubbles.", true, nullptr, true}}},
    {47,
     {{1, Kind::GoalSpot, "Our goal is to collect the \nspecial gem", false, nullptr, false},
      {2, Kind::Hand, "Try to make a match!", true, nullptr, true}}},
    {53,
     {{1, Kind::Hand, "A new jewel. See what will happen.", true, nullptr, false},
      {2, Kind::Hand, "Surrounding gems will be edged. Try to collect!", true, nullptr, false},
      {3, Kind::GoalSpot, "There still are some goals left! Come on!", false, nullptr, true}}},
    {76,
     {{1, Kind::Bubble, "They are ink. ", true, nullptr, false},
      {2, Kind::Hand, "Try give a match.", true, nullptr, false},
      {3, Kind::Bubble, "They are spreading. Try to \nstop them!", true, nullptr, true}}},
    {121,
     {{1, Kind::Bubble, "These yellow bottles are \nempty now!", false, nullptr, false},
      {2, Kind::Hand, "Try to give a hit.", true, nullptr, false},
      {3, Kind::Hand, "Try again!", true, nullptr, false},
      {4, Kind::Hand, "Final hit! Then you can get 3 gems!", true, nullptr, true}}},
    {160,
     {{1, Kind::Bubble, "These yellow bottles are \nempty now!", false, nullptr, false},
      {2, Kind::Hand, "Try to give a hit.", true, nullptr, false},
      {3, Kind::Hand, "Try again!", true, nullptr, false},
      {4, Kind::Hand, "Final hit! Then you can get 3 gems!", true, nullptr, true}}},
    {301,
     {{1, Kind::Bubble, "These yellow bottles are \nempty now!", false, nullptr, false},
      {2, Kind::Hand, "Try to give a hit.", true, nullptr, false},
      {3, Kind::Hand, "Try again!", true, nullptr, false},
      {4, Kind::Hand, "Final hit! Then you can get 3 gems!", true, nullptr, true}}},
    {136, {{1, Kind::Bubble, "The dye holes will cange the color of gems.", false, nullptr, true}}},
    {215, {{1, Kind::Bubble, "The dye holes will cange the color of gems.", false, nullptr, true}}},
    {262, {{1, Kind::Bubble, "The dye holes will cange the color of gems.", false, nullptr, true}}},
};

std::string key(int level) { return "grade_" + std::to_string(level); }
// A key that was never written reads as false, the same as one that was reset.
bool stored(const std::string& k) { return eng::Store::instance().getBool(k, false); }

} // namespace

// Runs on the fixture levels that TutorialTest::SetUp selects, with the three tool gift keys
// cleared. A test that wants no gift or no steps writes the keys itself before it opens the level.
class Tutorials : public TutorialTest {
protected:
    // Adds the comparison itself, 1 for a match and 0 otherwise, over the recorded pairs of
    // category and event name.
    static int bonusEvents(const std::string& name) {
        int n = 0;
        for (auto& e : analytics()) n += e.first == "bonus" && e.second == name;
        return n;
    }
    // The total under "bonus", whatever the name. Compared with the sum of the expected ones, it
    // shows up an event that no table row asks for.
    static int bonusEvents() {
        int n = 0;
        for (auto& e : analytics()) n += e.first == "bonus";
        return n;
    }
    // The level layer and its board go, as when the level is left.
    void leave() {
        // The null check and the reset below make a second call harmless, and a loop can build its
        // next level into an empty place.
        if (layer) layer->removeFromParent();
        layer = nullptr;
        frames(2);
    }
};

// The checks sit in the callback because playTutorial calls it between a step's arrival and its
// closing. Afterwards gradeShowing, the overlay and the state of the key at that moment could no
// longer be read.
TEST_F(Tutorials, EveryLevelShowsItsStepsInOrderWithTheirContentEventAndKey) {
    for (const Tutorial& t : kTable) {
        SCOPED_TRACE("level " + std::to_string(t.level));
        // The totals below are per level, so each level has to start from an empty record.
        host::JavaHalf::instance().clear();
        GameKernel* k = open(t.level);
        ASSERT_NE(k, nullptr);
        size_t i = 0;
        std::map<std::string, int> events;
        auto seen = playTutorial(k, [&](const Seen& s) {
            // A step beyond the table's last row is passed over here, so that the index stays in
            // range; the size check after the run reports it.
            if (i >= t.steps.size()) return;
            const Step& want = t.steps[i++];
            SCOPED_TRACE("step " + std::to_string(want.index));
            EXPECT_EQ(s.step, want.index);
            EXPECT_EQ(s.kind, want.kind);
            EXPECT_EQ(s.content, want.content);
            EXPECT_EQ(s.showing, want.restricts);
            // Expected counts add up over the level, and all names met so far are checked again at
            // each step. An earlier event sent a second time therefore fails too. In level 12,
            // step 2 expects one showGrade12_1 and one showGrade12_2.
            if (want.event) ++events[want.event];
            for (auto& [name, n] : events) EXPECT_EQ(bonusEvents(name), n) << name;
            // The key comes with its step, before the player has done it.
            EXPECT_EQ(stored(key(t.level)), want.key);
        });
        // Catches both a step too few and a step too many. Too few would otherwise go unnoticed,
        // since the callback checks just the steps that came.
        ASSERT_EQ(seen.size(), t.steps.size());
        EXPECT_TRUE(stored(key(t.level)));
        int sent = 0;
        // Level 12 gives 1 + 1 = 2. Level 19 gives 1 + 1 from its steps and 1 from the gift, 3 in
        // all; levels 24 and 36 expect nothing on top of their rows.
        for (auto& e : events) sent += e.second;
        // The tool gift of level 19 sends one more.
        EXPECT_EQ(bonusEvents(), sent + (t.level == 19 ? 1 : 0));
        // After the last step the board plays on, with nothing more shown.
        EXPECT_FALSE(k->gradeShowing);
        // Hand, picture and bubble steps raise the board layer to 20, so 0 shows that the last
        // close lowered it again.
        EXPECT_EQ(k->boardLayer->getLocalZOrder(), 0);
        // A real move is the proof that no touch filter of the tutorial is left on the board.
        EXPECT_TRUE(playMove(k));
        EXPECT_EQ(shown(k), Kind::None);
        leave();
    }
}

// A gradeStep of 0 is the point here: the steps are not even counted. That differs from a step the
// board cannot play, which is counted and writes its key without being shown.
TEST_F(Tutorials, AKeyOfALevelShowsNothingThereAndLevelsWithoutATutorialShowNothing) {
    eng::Store::instance().setBool("grade_12", true);
    GameKernel* k = open(12);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(shown(k), Kind::None);
    EXPECT_EQ(k->gradeStep, 0);
    leave();
    // A level the table does not list, on the fixture board of level 1.
    GameKernel* other = started(build(fixtures() + "/map/map1.tmx", 7));
    // The board file belongs to level 1 but the level number is 7, so a tutorial picked by its
    // board instead of its number would show up here.
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(shown(other), Kind::None);
    EXPECT_EQ(other->gradeStep, 0);
    EXPECT_FALSE(stored("grade_7"));
}

// The mode is read when play begins, not when the level is built, so each round changes it between
// the two.
TEST_F(Tutorials, SideModesAndTheTestModeShowNothingAndWriteNoKey) {
    // Rounds 0 and 1 are the two side modes, round 2 the test mode. One global is changed per
    // round, so a failure points to one mode.
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        // build() and not open(), because open() would run on to the start of play before the mode
        // could be changed.
        GameKernel* k = build("", 1);
        ASSERT_NE(k, nullptr);
        // The level was built as a normal one; its start of play comes in a side mode or the test mode.
        if (mode == 0) GameScene::g_sceneType = GameScene::kEvent;
        if (mode == 1) GameScene::g_sceneType = GameScene::kTimed;
        if (mode == 2) GameScene::g_automaticMode = true;
        // 5.25 s after the build, just past the 5.2 s at which the first step would come. A fixed
        // time is needed, as there is no step to wait for.
        until(built, kStartOfPlay);
        EXPECT_EQ(shown(k), Kind::None);
        EXPECT_EQ(k->gradeStep, 0);
        EXPECT_FALSE(stored("grade_1"));
        // Both are globals that outlive the level. Left set, they would carry over into the next
        // round and into later tests.
        GameScene::g_sceneType = GameScene::kNormal;
        GameScene::g_automaticMode = false;
        leave();
    }
}

// The gift and the steps have separate keys, "grade_tool_<t>" and "grade_<level>", so both are
// written for each of the three tool levels.
TEST_F(Tutorials, RestoredProgressOfToolLevelsGivesNoGiftAndNoSteps) {
    // What the cloud restore writes for a restored level of 40.
    for (const char* k : {"grade_tool_0", "grade_19", "grade_tool_1", "grade_24", "grade_tool_2", "grade_36"})
        eng::Store::instance().setBool(k, true);
    for (int level : {19, 24, 36}) {
        SCOPED_TRACE(level);
        GameKernel* k = open(level);
        ASSERT_NE(k, nullptr);
        // A gift needs about 2.9 s to reach its button and bring the spotlight, so 3 s also leaves
        // time for one that came unannounced to end in a step.
        seconds(3);
        EXPECT_EQ(k->getChildByName("grade_gift"), nullptr);
        EXPECT_EQ(shown(k), Kind::None);
        EXPECT_EQ(k->gradeStep, 0);
        leave();
    }
}

// Step 1 of this level has no overlay but still counts, so the first thing on screen belongs to
// index 2. The number of stencil pieces shows that the cells are taken from mask 2 as well.
TEST_F(Tutorials, LevelEightCountsItsFirstStepAndShowsTheCardWithMaskTwo) {
    GameKernel* k = open(8);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->gradeStep, 2);
    EXPECT_EQ(shown(k), Kind::Picture);
    auto* clip = dynamic_cast<eng::ClippingNode*>(k->boardLayer->getChildByName("grade_clip"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getStencil()->getChildren().size(), cells(k, 2, 1).size());
}

// ---- the tool gift

TEST_F(Tutorials, TheToolGiftUnlocksTheToolWithThreeAndThenShowsTheSpotlight) {
    // The gift adds to the stock instead of setting it: 1 + 3 = 4 in the checks below, where a
    // plain gift would leave 3.
    PropSystem::getInstance()->tool1 = 1;  // one already won while it was locked
    GameKernel* k = build("", 19);
    ASSERT_NE(k, nullptr);
    // A count of -1 stands for a locked tool, even though the stock already holds one.
    EXPECT_EQ(k->toolCounts[0], -1);
    EXPECT_EQ(k->toolBacks[0]->getImageName(), "game/tool_suo.png");
    started(k);
    // The gift's first frame, since started() stops as soon as "grade_gift" exists. The times
    // below count from here.
    const double start = shownAt;
    // The gift is under way: its key written first, the stock saved, the button unlocked.
    EXPECT_TRUE(stored("grade_tool_0"));
    EXPECT_EQ(analytics().back(), std::make_pair(std::string("bonus"), std::string("showGrade19_0")));
    EXPECT_EQ(k->toolCounts[0], 4);
    EXPECT_EQ(eng::Store::instance().getInt("tool_0", 0), 4);
    EXPECT_EQ(effectsPlayed("music/daoju_1.mp3"), 1);
    // Input stays off for the whole flight, otherwise the player could use the tool before its
    // count is shown.
    EXPECT_FALSE(k->canTouch);
    EXPECT_TRUE(k->toolButtons[0]->isVisible());
    EXPECT_TRUE(k->toolButtons[0]->isTouchEnabled());
    // The lock picture goes: the highlight behind the button waits, hidden, for the tool mode.
    EXPECT_EQ(k->toolBacks[0]->getImageName(), "game/tool_bg.png");
    EXPECT_FALSE(k->toolBacks[0]->isVisible());
    EXPECT_FALSE(k->toolBadges[0]->isVisible());
    eng::Node* gift = k->getChildByName("grade_gift");
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(gift)->getImageName(), "game/tool_1.png");
    // Above the shade at 200, so the picture is not darkened with the rest of the screen.
    EXPECT_EQ(gift->getLocalZOrder(), 221);
    ASSERT_EQ(gift->getChildren().size(), 1u);
    EXPECT_EQ(dynamic_cast<eng::Label*>(gift->getChildren()[0])->getString(), "x3");
    // The shade has no name to look it up by, so it is found by its type and its z-order.
    eng::ColorLayer* shade = nullptr;
    for (eng::Node* c : k->getChildren())
        if (auto* l = dynamic_cast<eng::ColorLayer*>(c); l && c->getLocalZOrder() == 200) shade = l;
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getOpacity(), 150);

    // A tenth of a second into the fade: the opacity has begun to drop, while the x3 and the
    // second sound are still to come.
    until(start, 2.2);
    EXPECT_LT(shade->getOpacity(), 150) << "the shade fades from 2.1 s";
    EXPECT_EQ(gift->getChildren().size(), 1u);
    EXPECT_EQ(effectsPlayed("music/daoju_2.mp3"), 0);
    until(start, 2.35);
    EXPECT_TRUE(gift->getChildren().empty()) << "the x3 goes at 2.3 s";
    EXPECT_EQ(effectsPlayed("music/daoju_2.mp3"), 1);
    for (eng::Node* c : k->getChildren()) EXPECT_FALSE(dynamic_cast<eng::ColorLayer*>(c)) << "the shade is gone";
    // Just before the landing at about 2.9 s. The pair of checks at 2.85 and 2.95 pins that moment
    // to a tenth of a second.
    until(start, 2.85);
    EXPECT_FALSE(k->canTouch);
    EXPECT_EQ(shown(k), Kind::None);
    EXPECT_NE(gift->getPosition(), k->toolButtons[0]->getPosition());
    until(start, 2.95);
    // On the button: the count shows, input is back, and the spotlight comes.
    EXPECT_TRUE(near(gift->getPosition(), k->toolButtons[0]->getPosition()));
    EXPECT_TRUE(k->toolBadges[0]->isVisible());
    EXPECT_EQ(k->toolCountLabels[0]->getString(), "4");
    EXPECT_TRUE(k->canTouch);
    EXPECT_EQ(shown(k), Kind::ToolSpot);
    EXPECT_EQ(k->gradeStep, 1);
    // The gift outlives its landing for a moment, so its removal is checked a little later than
    // the spotlight.
    seconds(0.3);
    EXPECT_EQ(k->getChildByName("grade_gift"), nullptr);
}

// Both steps of level 19 need the tool. Each is skipped and counted in turn within the same frame,
// so gradeStep already stands at 2 when open() returns, and the second one has written the key.
TEST_F(Tutorials, AToolStepWithNoToolLeftIsCountedAndNotShown) {
    // The gift was given in an earlier attempt, and the tools spent since.
    eng::Store::instance().setBool("grade_tool_0", true);
    // The gift key alone would not do: the stock must be empty too, or the spotlight would come.
    PropSystem::getInstance()->tool1 = 0;
    GameKernel* k = open(19);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(shown(k), Kind::None);
    EXPECT_EQ(k->gradeStep, 2);
    EXPECT_FALSE(k->gradeShowing);
    EXPECT_TRUE(stored("grade_19"));
    EXPECT_TRUE(logged("tutorial: level 19 step 1 is not shown: its tool has none left"));
    EXPECT_TRUE(logged("tutorial: level 19 step 2 is not shown: its tool has none left"));
    // The board takes moves.
    EXPECT_TRUE(k->canTouch);
    EXPECT_TRUE(playMove(k));
}

// ---- the hand overlays

TEST_F(Tutorials, ThePictureStepLightsItsCellsAndItsHandSweepsDownFromTheUpperPairCell) {
    GameKernel* k = open(1);
    ASSERT_NE(k, nullptr);
    const double start = shownAt;
    const float w = k->visibleSize.width, h = k->visibleSize.height;
    // Raised for the length of the step and lowered again when it closes.
    EXPECT_EQ(k->boardLayer->getLocalZOrder(), 20);
    auto* clip = dynamic_cast<eng::ClippingNode*>(k->boardLayer->getChildByName("grade_clip"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getLocalZOrder(), 110);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
    // One white piece per lit cell, at the cell.
    auto lit = cells(k, 1, 1);
    ASSERT_EQ(lit.size(), 4u);
    const auto& pieces = clip->getStencil()->getChildren();
    ASSERT_EQ(pieces.size(), 4u);
    // The order of the pieces is left open: each may stand at any lit cell, and the equal counts
    // above rule out extra ones.
    for (eng::Node* p : pieces) {
        EXPECT_EQ(dynamic_cast<eng::Sprite*>(p)->getImageName(), "grade/bai.png");
        bool atALitCell = false;
        for (auto [c, r] : lit) atALitCell = atALitCell || p->getPosition() == k->getPoint(c, r);
        EXPECT_TRUE(atALitCell);
    }
    ASSERT_EQ(clip->getChildren().size(), 1u);
    eng::Node* dim = clip->getChildren()[0];
    EXPECT_EQ(dim->getScale(), 2);
    eng::Node* card = k->boardLayer->getChildByName("grade_bg");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getLocalZOrder(), 200);
    // The card starts 30 above its resting place and transparent, then comes down to h / 2 + 320
    // while it fades in.
    EXPECT_EQ(card->getPosition(), eng::Vec2(w / 2, h / 2 + 350));
    EXPECT_EQ(card->getOpacity(), 0);
    ASSERT_EQ(card->getChildren().size(), 1u);
    EXPECT_EQ(card->getChildren()[0]->getPosition(), eng::Vec2(260, 100));
    eng::Node* hand = k->boardLayer->getChildByName("grade_hand");
    ASSERT_NE(hand, nullptr);
    // Rows count from the bottom, so (3, 5) is the upper cell of the pair (3, 4) and (3, 5). The
    // hand stands at (20, -30) from the cell's point.
    const eng::Vec2 from = k->getPoint(3, 5) + eng::Vec2(20, -30);
    EXPECT_EQ(hand->getPosition(), from);

    // Each check lies 0.01 s beside a boundary of the loop: wait to 0.2, down to 0.7, pause to
    // 0.8, back to 1.1. The next round waits to 1.3 and is down again at 1.8.
    until(start, 0.19);
    EXPECT_TRUE(near(hand->getPosition(), from)) << "it waits 0.2 s";
    until(start, 0.21);
    EXPECT_EQ(dim->getOpacity(), 160);
    EXPECT_EQ(card->getOpacity(), 255);
    EXPECT_TRUE(near(card->getPosition(), eng::Vec2(w / 2, h / 2 + 320)));
    until(start, 0.71);
    EXPECT_TRUE(near(hand->getPosition(), from + eng::Vec2(0, -80))) << "80 down in 0.5 s";
    until(start, 1.11);
    EXPECT_TRUE(near(hand->getPosition(), from)) << "back in 0.3 s after 0.1 s";
    until(start, 1.81);
    EXPECT_TRUE(near(hand->getPosition(), from + eng::Vec2(0, -80))) << "and again";
}

// pieceSelected tells whether a touch reached the board, while moves and canTouch tell whether it
// made a swap. The two have to be told apart, since a touch may pass the filter and its swap still
// be refused.
TEST_F(Tutorials, AHandStepLetsThroughOnlyTouchesThatBeginInAPairCell) {
    GameKernel* k = open(1);
    ASSERT_NE(k, nullptr);
    const int moves = k->moves;
    // A lit cell that is no pair cell: the board never sees it.
    tapCell(k, 2, 4);
    EXPECT_FALSE(k->pieceSelected);
    // A swipe from outside the lit cells is swallowed.
    drag(k, 0, 0, 0, 1);
    EXPECT_EQ(k->moves, moves);
    EXPECT_TRUE(k->canTouch);
    // A touch in a pair cell reaches the board; its swap with a cell outside the pair is refused.
    drag(k, 3, 4, 1, 0);
    // (3, 4) is a pair cell, so the touch passes and selects the piece; the drag then leads to (4,
    // 4), which is outside the pair.
    EXPECT_TRUE(k->pieceSelected);
    // Leaves time for a swap to run its course, so an unchanged moves count means that none was
    // made.
    seconds(0.5);
    EXPECT_EQ(k->moves, moves);
    EXPECT_TRUE(k->canTouch);
    EXPECT_EQ(shown(k), Kind::Picture);
    // And the filter decides again at every touch.
    k->pieceSelected = false;
    tapCell(k, 2, 4);
    EXPECT_FALSE(k->pieceSelected);
    // The pair's swap closes the step when it has been made.
    drag(k, 3, 5, 0, -1);
    EXPECT_FALSE(k->canTouch);
    // The step closes at the end of the swap and not at the touch, so the swap is given 0.2 s
    // first.
    seconds(0.2);
    EXPECT_EQ(k->moves, moves - 1);
    EXPECT_EQ(shown(k), Kind::None);
    EXPECT_FALSE(k->gradeShowing);
    EXPECT_EQ(k->boardLayer->getLocalZOrder(), 0);
    EXPECT_EQ(k->boardLayer->getChildByName("grade_clip"), nullptr);
    EXPECT_EQ(k->boardLayer->getChildByName("grade_hand"), nullptr);
    // The board takes no touch while it is still settling, so the free tap below has to wait.
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 20));
    // The board is free again.
    tapCell(k, 0, 0);
    EXPECT_TRUE(k->pieceSelected);
}

// The three levels cover the bottom card with a swipe right, the top card with a swipe down
// (gesture 0) and the top card with a tap.
TEST_F(Tutorials, TheGuideCardsComeInAtTheTopOrTheBottomAndTheHandTapsOrSwipesRight) {
    struct Case {
        int level;
        int top;      // the card in the upper half
        int gesture;  // 1 right, 2 tap
    };
    for (const Case& c : {Case{12, 0, 1}, Case{76, 1, 0}, Case{19, 1, 2}}) {
        SCOPED_TRACE(c.level);
        GameKernel* k = open(c.level);
        ASSERT_NE(k, nullptr);
        // to the hand step: the bubble tapped away, or the tool taken from its spotlight
        ASSERT_TRUE(nextStep(k, 5));
        close(k);
        ASSERT_EQ(shown(k), Kind::Hand);
        // The hand step appears in the frame that took the touch-down. close() runs one frame more
        // for the release, so the current time would already be late for the checks below.
        const double start = touchedAt;
        const float w = k->visibleSize.width, h = k->visibleSize.height;
        eng::Node* card = k->boardLayer->getChildByName("grade_bg");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(dynamic_cast<eng::Sprite*>(card)->getImageName(), "grade/grade_bg2.png");
        // Where the card starts. It moves 30 towards the middle of the screen: down from the upper
        // place, up from the lower one.
        const eng::Vec2 place(w / 2, c.top ? h / 2 + 350 : 150);
        // The hand from the last pair cell of the scan.
        auto pair = cells(k, k->gradeIndex(), 2);
        // cells() scans from the bottom row up and from left to right, so back() is the rightmost
        // cell of the highest row. The loop then goes to the leftmost in that row: for (3, 4) and
        // (4, 4) it moves from (4, 4) to (3, 4).
        auto last = pair.back();
        for (auto p : pair)
            if (p.second == last.second && p.first < last.first) last = p;
        const eng::Vec2 from = k->getPoint(last.first, last.second) + eng::Vec2(20, -30);
        eng::Node* hand = k->boardLayer->getChildByName("grade_hand");
        ASSERT_NE(hand, nullptr);
        // A tap stands at the start + (10, -10); a swipe at the start.
        EXPECT_TRUE(near(hand->getPosition(), from + (c.gesture == 2 ? eng::Vec2(10, -10) : eng::Vec2())));
        until(start, 0.3);
        EXPECT_EQ(card->getOpacity(), 255);
        EXPECT_TRUE(near(card->getPosition(), place + eng::Vec2(0, c.top ? -30 : 30)));
        if (c.gesture == 2) {
            // after 0.3 s, strokes of (-25, 15) and back, 0.3 s each
            until(start, 0.6);
            // The tapping hand started at (10, -10) from the place; one stroke of (-25, 15) brings
            // it to (-15, 5).
            EXPECT_TRUE(near(hand->getPosition(), from + eng::Vec2(-15, 5)));
        } else {
            // 0.2 s of waiting and 0.5 s of sweep, as in the picture step.
            until(start, 0.71);
            EXPECT_TRUE(near(hand->getPosition(), from + (c.gesture == 1 ? eng::Vec2(80, 0) : eng::Vec2(0, -80))));
        }
        leave();
    }
}

// The tap step has one pair cell. A tool used there closes the step within the tap itself, with no
// swap to wait for.
TEST_F(Tutorials, AToolUsedOnThePairCellClosesTheTapStep) {
    GameKernel* k = open(24);
    ASSERT_NE(k, nullptr);
    // Runs through the gift first, which is why the tool has 3 to start with.
    ASSERT_TRUE(nextStep(k, 5));
    close(k);  // the spotlight: tool 1 selected
    ASSERT_EQ(shown(k), Kind::Hand);
    EXPECT_EQ(k->selectedTool, 1);
    // A tap on another lit cell of the cross is swallowed: the tool stays selected.
    tapCell(k, 0, 4);
    EXPECT_EQ(k->selectedTool, 1);
    // Still the 3 of the gift: a swallowed tap must not use up a tool.
    EXPECT_EQ(k->toolCounts[1], 3);
    tapCell(k, 3, 4);
    EXPECT_EQ(k->toolCounts[1], 2);
    EXPECT_EQ(shown(k), Kind::None);
    EXPECT_FALSE(k->gradeShowing);
    EXPECT_EQ(k->boardLayer->getLocalZOrder(), 0);
}

// ---- the bubble

TEST_F(Tutorials, TheBubbleDimsItsLitCellsAndItsFirstTapShowsTheNextStepAtOnce) {
    GameKernel* k = open(12);
    ASSERT_NE(k, nullptr);
    const double start = shownAt;
    const float w = k->visibleSize.width, h = k->visibleSize.height;
    ASSERT_EQ(shown(k), Kind::Bubble);
    // False although the bubble swallows the tap below: its filter does not depend on this flag.
    EXPECT_FALSE(k->gradeShowing);
    EXPECT_EQ(k->boardLayer->getLocalZOrder(), 20);
    auto* clip = dynamic_cast<eng::ClippingNode*>(k->boardLayer->getChildByName("grade_clip"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getLocalZOrder(), 100);
    const auto& pieces = clip->getStencil()->getChildren();
    ASSERT_EQ(pieces.size(), cells(k, 1, 1).size());
    // Another piece than the "grade/bai.png" of the picture step, though the stencil is filled in
    // the same way, one for each lit cell.
    for (eng::Node* p : pieces) EXPECT_EQ(dynamic_cast<eng::Sprite*>(p)->getImageName(), "grade/aa.png");
    eng::Node* card = k->boardLayer->getChildByName("grade_card");
    EXPECT_EQ(card->getPosition(), eng::Vec2(w / 2, h / 2 + 350));
    // The prompt hangs on the level layer while the card hangs on the board layer, so the close
    // has to clean up in both.
    auto* prompt = dynamic_cast<eng::Label*>(k->getChildByName("grade_prompt"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getString(), "Tap to continue");
    EXPECT_EQ(prompt->getPosition(), eng::Vec2(w - 180, 190));
    EXPECT_TRUE(prompt->isVisible());
    until(start, 0.21);
    EXPECT_TRUE(near(card->getPosition(), eng::Vec2(w / 2, h / 2 + 320)));
    EXPECT_EQ(clip->getChildren()[0]->getOpacity(), 150);

    // The very first tap, on a cell even: the board never sees it.
    tapCell(k, 3, 4);
    EXPECT_FALSE(k->pieceSelected);
    // Closing the bubble brings the next step within the same tap, so there is no moment between
    // the two in which the board could take a touch.
    EXPECT_EQ(shown(k), Kind::Hand);
    EXPECT_EQ(k->gradeStep, 2);
    EXPECT_EQ(k->getChildByName("grade_prompt"), nullptr);
    EXPECT_EQ(k->boardLayer->getChildByName("grade_card"), nullptr);
    EXPECT_EQ(k->boardLayer->getLocalZOrder(), 20) << "raised again by the hand step";
    frames(2);  // the removed filter's layer is destroyed safely
    EXPECT_EQ(shown(k), Kind::Hand);
}

TEST_F(Tutorials, LevelSeventySixPutsTheBubblesPromptHigher) {
    GameKernel* k = open(76);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(shown(k), Kind::Bubble);
    EXPECT_TRUE(k->gradeShowing);
    // 590 in place of the 190 of level 12; the distance from the right edge stays the same. This
    // bubble also sets gradeShowing, which the one of level 12 does not.
    EXPECT_EQ(k->getChildByName("grade_prompt")->getPosition(), eng::Vec2(k->visibleSize.width - 180, 590));
}

// ---- the spotlights

TEST_F(Tutorials, TheToolSpotlightLetsTheFirstTouchInItsSquareThroughAndThenEveryTouch) {
    GameKernel* k = open(19);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(nextStep(k, 5));
    // shownAt would be wrong here: open() returned when the gift began, about 2.9 s before the
    // spotlight.
    const double start = stage().now();  // the frame the gift ended in
    const float w = k->visibleSize.width, h = k->visibleSize.height;
    const eng::Vec2 at = k->toolButtons[0]->getPosition();
    ASSERT_EQ(shown(k), Kind::ToolSpot);
    EXPECT_TRUE(k->gradeShowing);
    EXPECT_EQ(k->boardLayer->getLocalZOrder(), 0) << "the board stays down";
    auto* clip = dynamic_cast<eng::ClippingNode*>(k->getChildByName("grade_clip"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getLocalZOrder(), 100);
    eng::Node* square = clip->getStencil();
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(square)->getImageName(), "grade/fang.png");
    EXPECT_EQ(square->getPosition(), at);
    // The opening starts at six times its final scale, 9.6, and closes in to 1.6 by 0.5 s.
    EXPECT_FLOAT_EQ(square->getScaleX(), 6 * 1.6f);
    eng::Node* circle = k->getChildByName("grade_cicle");
    EXPECT_EQ(circle->getLocalZOrder(), 200);
    EXPECT_EQ(circle->getOpacity(), 0);
    eng::Node* card = clip->getChildByName("grade_bg");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getPosition(), eng::Vec2(w / 2 - 10, h / 2));
    EXPECT_FALSE(card->isVisible());
    eng::Node* hand = k->getChildByName("grade_hand");
    EXPECT_EQ(hand->getLocalZOrder(), 100);
    EXPECT_EQ(hand->getPosition(), at + eng::Vec2(50, -50));
    until(start, 0.21);
    EXPECT_EQ(circle->getOpacity(), 150);
    EXPECT_FALSE(card->isVisible());
    until(start, 0.51);
    // Once the spotlight has closed in, the card comes and stands still.
    EXPECT_FLOAT_EQ(square->getScaleX(), 1.6f);
    EXPECT_FLOAT_EQ(circle->getScaleY(), 1.6f);
    EXPECT_TRUE(card->isVisible());
    const eng::Vec2 place = card->getPosition();
    // Half a second with no change of place rules out a card that floats or keeps sliding.
    seconds(0.5);
    EXPECT_EQ(card->getPosition(), place);

    // Outside the square: swallowed.
    tapCell(k, 3, 4);
    EXPECT_FALSE(k->pieceSelected);
    // Inside while the board is busy: the button does nothing, but the filter lets everything through from now on.
    k->canTouch = false;
    tapNode(k->toolButtons[0]);
    EXPECT_EQ(k->selectedTool, -1);
    EXPECT_EQ(shown(k), Kind::ToolSpot);
    // With the board free again, a tap on a cell now arrives, though the same cell was swallowed
    // before.
    k->canTouch = true;
    tapCell(k, 3, 4);
    EXPECT_TRUE(k->pieceSelected) << "after the first touch inside every touch passes";
    // The button's tap closes the spotlight and the tap step follows.
    tapNode(k->toolButtons[0]);
    EXPECT_EQ(k->selectedTool, 0);
    EXPECT_EQ(k->getChildByName("grade_clip"), nullptr);
    EXPECT_EQ(k->getChildByName("grade_cicle"), nullptr);
    EXPECT_EQ(k->getChildByName("grade_hand"), nullptr);
    EXPECT_EQ(shown(k), Kind::Hand);
    EXPECT_EQ(k->gradeStep, 2);
    EXPECT_TRUE(stored("grade_19"));
    // A tool selected during a step stands under the raised board.
    EXPECT_EQ(k->toolButtons[0]->getLocalZOrder(), 19);
}

TEST_F(Tutorials, TheGoalSpotlightTakesNoTapUntilItsPromptHasComeUp) {
    GameKernel* k = open(47);
    ASSERT_NE(k, nullptr);
    const double start = shownAt;
    const float w = k->visibleSize.width, h = k->visibleSize.height;
    ASSERT_EQ(shown(k), Kind::GoalSpot);
    EXPECT_FALSE(k->gradeShowing);
    EXPECT_EQ(k->gradeStep, 1);
    EXPECT_EQ(k->boardLayer->getLocalZOrder(), 20);
    EXPECT_EQ(k->getChildByName("grade_clip"), nullptr) << "the tool buttons close what is named so";
    auto* clip = dynamic_cast<eng::ClippingNode*>(k->getChildByName("grade_spot"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getLocalZOrder(), 100);
    eng::Node* square = clip->getStencil();
    EXPECT_EQ(square->getPosition(), eng::Vec2(w / 2, h - 250));
    // From 5.4 down to 1.8 within 0.2 s.
    EXPECT_FLOAT_EQ(square->getScaleX(), 3 * 1.8f);
    eng::Node* card = k->getChildByName("grade_card");
    EXPECT_EQ(card->getPosition(), eng::Vec2(w / 2, 550));
    eng::Node* prompt = k->getChildByName("grade_prompt");
    EXPECT_EQ(prompt->getPosition(), eng::Vec2(w - 180, 180));
    EXPECT_FALSE(prompt->isVisible());
    until(start, 0.2);
    EXPECT_FLOAT_EQ(square->getScaleX(), 1.8f);
    // The spotlight has closed in by now but the prompt is still hidden, and the prompt is what
    // counts.
    tapAt(100, 100);
    EXPECT_EQ(shown(k), Kind::GoalSpot) << "a tap before the prompt does nothing";
    until(start, 0.3);
    EXPECT_TRUE(near(card->getPosition(), eng::Vec2(w / 2, 580)));
    EXPECT_TRUE(prompt->isVisible());
    // Visible but still transparent: it fades in over about the next 0.1 s. close() waits for the
    // same visibility before it taps.
    EXPECT_EQ(prompt->getOpacity(), 0);
    until(start, 0.41);
    EXPECT_EQ(prompt->getOpacity(), 255);
    tapAt(100, 100);
    EXPECT_EQ(k->getChildByName("grade_spot"), nullptr);
    EXPECT_EQ(k->getChildByName("grade_prompt"), nullptr);
    EXPECT_EQ(k->getChildByName("grade_card"), nullptr);
    EXPECT_EQ(shown(k), Kind::Hand);
    EXPECT_EQ(k->gradeStep, 2);
}

// ---- steps the board cannot play

TEST_F(Tutorials, AHandStepWithoutAPairToSwapIsCountedAndNotShown) {
    // Each board misses one condition for a swap: cells marked as a pair, the two side by side,
    // and both pieces free to move.
    struct Case {
        const char* name;
        std::string file;
    };
    // The last string is the bottom row. "+grade_1_2" marks a pair cell of step 1: in the second
    // board the two stand at columns 0 and 2, in the third one above the other but with the upper
    // one caged.
    const Case cases[] = {
        {"no tutorial objects", levelFile({"1 2 3", "2 3 1", "3 1 2"})},
        {"pair cells apart", levelFile({"1 2 3", "2 3 1", "3+grade_1_2 1 2+grade_1_2"})},
        {"a pair cell caged", levelFile({"1 2 3", "2+grade_1_2+cage_11 3 1", "3+grade_1_2 1 2"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        // The case before wrote this key although its step was skipped. Left set, it would stop
        // the tutorial before it counted anything.
        eng::Store::instance().setBool("grade_1", false);
        GameKernel* k = started(build(c.file, 1));
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(shown(k), Kind::None);
        EXPECT_EQ(k->gradeStep, 1);
        EXPECT_FALSE(k->gradeShowing);
        // A skipped last step still writes the key, so the level does not try it again the next
        // time.
        EXPECT_TRUE(stored("grade_1"));
        EXPECT_TRUE(logged("tutorial: level 1 step 1 is not shown: no two pair cells side by side hold free pieces"));
        leave();
    }
}

TEST_F(Tutorials, AfterASkippedStepTheDispatcherGoesOn) {
    // Level 12 on a board of its own: the bubble needs no cells; the hand step after it has none.
    GameKernel* k = started(build(levelFile({"1 2 3", "2 3 1", "3 1 2"}), 12));
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(shown(k), Kind::Bubble);
    // The tap closes the bubble, and the dispatcher tries the hand step at once, skips it and
    // finds nothing more, so the board is free after one tap.
    tapAt(100, 100);
    EXPECT_EQ(shown(k), Kind::None);
    EXPECT_EQ(k->gradeStep, 2);
    EXPECT_TRUE(stored("grade_12"));
    EXPECT_TRUE(logged("tutorial: level 12 step 2 is not shown"));
}

TEST_F(Tutorials, ATapStepWithNothingToTapIsCountedAndNotShown) {
    eng::Store::instance().setBool("grade_tool_0", true);
    PropSystem::getInstance()->tool1 = 2;
    // The cell to tap is no cell of the board.
    GameKernel* k = build(levelFile({"1 2 3", "2 3 1", "# 1 2"}), 19);
    ASSERT_NE(k, nullptr);
    // Column 0, row 0, mask 2. The mark is set straight in the mask since the "#" there is no cell
    // of the board, and before play begins, so that the step finds it.
    k->gradeMasks[0][0][2] = 2;
    started(k);
    ASSERT_EQ(shown(k), Kind::ToolSpot);
    tapNode(k->toolButtons[0]);
    EXPECT_EQ(shown(k), Kind::None);
    EXPECT_EQ(k->gradeStep, 2);
    EXPECT_FALSE(k->gradeShowing);
    EXPECT_TRUE(stored("grade_19"));
    EXPECT_TRUE(logged("tutorial: level 19 step 2 is not shown: no pair cell holds a piece or an obstacle"));
    // The spotlight step had already selected the tool when the tap step was skipped, and the skip
    // does not take that back.
    EXPECT_EQ(k->selectedTool, 0) << "the tool stays selected for the board";
}

// ---- operations no flow calls

TEST_F(Tutorials, TheStepOperationsOfTheirOwnShowTheirRowAndCountOneStep) {
    // With its key set, level 30 shows no bubble of its own, so the operations start on a free
    // board.
    eng::Store::instance().setBool("grade_30", true);
    GameKernel* k = open(30);
    ASSERT_NE(k, nullptr);
    struct Case {
        void (GameKernel::*op)();
        Kind kind;
        const char* content;
        bool restricts;
    };
    const Case cases[] = {
        {&GameKernel::showGrade1_1, Kind::Picture, "grade/level1.png", true},
        {&GameKernel::showGrade12_1, Kind::Bubble, "These barrels are immovable!", false},
        {&GameKernel::showGrade301_4, Kind::Hand, "Final hit! Then you can get 3 gems!", true},
        {&GameKernel::showGrade24_1, Kind::ToolSpot, "Another new booster! Let's   give it a whirl!", true},
        {&GameKernel::showGrade53_3, Kind::GoalSpot, "There still are some goals left! Come on!", false},
    };
    for (const Case& c : cases) {
        // Each operation adds one to gradeStep whatever the number in its name: even
        // showGrade301_4 is expected to leave 1, not 4.
        k->gradeStep = 0;
        k->gradeShowing = false;
        (k->*c.op)();
        std::string content;
        EXPECT_EQ(shown(k, &content), c.kind) << c.content;
        EXPECT_EQ(content, c.content);
        EXPECT_EQ(k->gradeStep, 1);
        EXPECT_EQ(k->gradeShowing, c.restricts) << c.content;
        // Nothing closes these overlays here, so they are taken down by name. Both parents are
        // searched, because some overlays hang on the board layer and others on the level layer.
        for (const char* name : {"grade_clip", "grade_hand", "grade_bg", "grade_card", "grade_cicle", "grade_spot",
                                 "grade_prompt"}) {
            while (eng::Node* n = k->boardLayer->getChildByName(name)) n->removeFromParent();
            while (eng::Node* n = k->getChildByName(name)) n->removeFromParent();
        }
    }
    // Neither the key nor the event comes from the operation itself, though a normal run of these
    // steps sends some of both.
    EXPECT_FALSE(stored("grade_1"));
    EXPECT_EQ(bonusEvents(), 0) << "events are the dispatcher's";
}

TEST_F(Tutorials, TheDelayedGoalSpotlightsComeAfterTheirWaitAndNeverOnceTheBoardHasGone) {
    eng::Store::instance().setBool("grade_30", true);
    GameKernel* k = open(30);
    ASSERT_NE(k, nullptr);
    const float w = k->visibleSize.width, h = k->visibleSize.height;
    k->showGrade5_2();
    // The step is counted and input restricted at once; the overlay alone waits, so nobody can
    // play in between.
    EXPECT_EQ(k->gradeStep, 1);
    EXPECT_TRUE(k->gradeShowing);
    // Nothing at 0.38 s, on screen at 0.43 s: the two checks place the wait at about 0.4 s.
    seconds(0.38);
    EXPECT_EQ(shown(k), Kind::None);
    seconds(0.05);
    std::string text;
    ASSERT_EQ(shown(k, &text), Kind::GoalSpot);
    EXPECT_EQ(text, " Only complete the goal can \nwe win!");
    eng::Node* square = dynamic_cast<eng::ClippingNode*>(k->getChildByName("grade_spot"))->getStencil();
    EXPECT_EQ(square->getPosition(), eng::Vec2(w / 2, h - 270));
    seconds(0.25);
    // The opening is wider than it is high, unlike the tool spotlight, and its centre sits 20
    // lower than that of level 47.
    EXPECT_FLOAT_EQ(square->getScaleX(), 5.8f);
    EXPECT_FLOAT_EQ(square->getScaleY(), 2.5f);

    // The board goes within the wait: nothing comes.
    k->showGrade1_2();
    leave();
    seconds(1);
    // There is nothing left to look at, so reaching this line without a crash is the result.
    SUCCEED();
}

TEST_F(Tutorials, TheToolTipSpotlightsAToolButtonWithFourMovesLeftAndGoesByItself) {
    eng::Store::instance().setBool("grade_30", true);
    GameKernel* k = open(30);
    ASSERT_NE(k, nullptr);
    // Level and moves are set straight on the running board, since the tip reads both when it is
    // called. The two refusals each miss one condition: level 9 with 4 moves, then level 10 with
    // 5.
    k->level = 9;
    k->moves = 4;
    k->showToolTip();
    EXPECT_EQ(k->boardLayer->getChildByName("grade_cicle"), nullptr) << "none below level 10";
    k->level = 10;
    k->moves = 5;
    k->showToolTip();
    EXPECT_EQ(k->boardLayer->getChildByName("grade_cicle"), nullptr) << "only with 4 moves left";
    k->moves = 4;
    k->showToolTip();
    // This circle hangs on the board layer, where shown() does not look for it, so it is fetched
    // by name instead of through its Kind.
    eng::Node* circle = k->boardLayer->getChildByName("grade_cicle");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getPosition(), k->toolButtons[0]->getPosition());
    EXPECT_NE(k->boardLayer->getChildByName("grade_clip"), nullptr);
    // The tip is a hint and no step: it leaves gradeShowing alone and needs no tap to go.
    EXPECT_FALSE(k->gradeShowing);
    seconds(1.45);
    EXPECT_EQ(k->boardLayer->getChildByName("grade_cicle"), nullptr);
    EXPECT_EQ(k->boardLayer->getChildByName("grade_clip"), nullptr);
    // The overlay goes within 1.45 s, but the button's own movement outlasts it.
    EXPECT_GT(k->toolButtons[0]->getNumberOfRunningActions(), 0u) << "the button wobbles on";
}
