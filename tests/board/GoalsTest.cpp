// Goals and the heads-up display: the art by level, the moves counter, the goal
// panel, which goal takes an item, the flights and their counts, double-count
// tiles, the moves display and the level-start sequence.
#include "ClearFixture.h"
#include "engine/Label.h"
#include "meta/LevelScene.h"

using test::ClearTest;

class BoardGoals : public ClearTest {
protected:
    // Gives the first sprite at that order and passes over other node types there; null when there
    // is none.
    static eng::Sprite* spriteAt(eng::Node* parent, int z) {
        for (eng::Node* n : parent->getChildren())
            if (n->getLocalZOrder() == z)
                if (auto* s = dynamic_cast<eng::Sprite*>(n)) return s;
        return nullptr;
    }
    // Counts the check mark pictures hanging on a goal's box, which shows how many landings found
    // the goal complete.
    static int checkMarks(GameKernel* k, int goal) {
        int n = 0;
        for (eng::Node* c : k->goalBoxes[goal]->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(c);
            n += s && s->getImageName() == "game/gou.png";
        }
        return n;
    }
};

TEST_F(BoardGoals, TheArtChangesEveryTwelveLevelsAndTheCountersShowTheLevel) {
    struct Case {
        int level, n;
    };
    // The art number is (level - 1) / 12 % 4 + 1: level 12 gives 0 + 1 = 1, level 13 gives 2, and
    // level 49 gives 4 % 4 + 1, back to 1.
    for (Case c : {Case{1, 1}, {12, 1}, {13, 2}, {25, 3}, {37, 4}, {49, 1}}) {
        SCOPED_TRACE(c.level);
        // Set before the board is built, since the backgrounds and the level plate are made during
        // the build.
        LevelScene::curLevel = c.level;
        GameKernel* k = board({"1 2"}, "11:5", "  <property name=\"move\" value=\"17\"/>\n");
        ASSERT_NE(k, nullptr);
        std::string n = std::to_string(c.n);
        EXPECT_EQ(k->topBackground->getImageName(), "game/game_top_bg" + n + ".png");
        EXPECT_EQ(k->topBackground->getPosition(), eng::Vec2(360, 1280));
        EXPECT_EQ(k->topBackground->getLocalZOrder(), 8);
        EXPECT_EQ(k->fieldBackground->getImageName(), "game/gamebg" + n + ".png");
        EXPECT_EQ(k->fieldBackground->getPosition(), eng::Vec2(360, 1280 - 406));
        EXPECT_EQ(k->fieldBackground->getLocalZOrder(), -5);
        ASSERT_NE(k->movesLabel, nullptr);
        EXPECT_EQ(k->movesLabel->getString(), "17");
        eng::Sprite* levelPlate = spriteAt(k, 20);
        ASSERT_NE(levelPlate, nullptr);
        EXPECT_EQ(levelPlate->getPosition(), eng::Vec2(720 - 43, 1280 - 400));
        ASSERT_EQ(levelPlate->getChildrenCount(), 1u);
        EXPECT_EQ(static_cast<eng::Label*>(levelPlate->getChildren()[0])->getString(), "lv:" + std::to_string(c.level));
        // Each case builds its own board, so the old one leaves the scene first and a frame runs
        // before the next.
        k->removeFromParent();
        frames(1);
    }
}

TEST_F(BoardGoals, ThePanelPlacesOneBoxPerGoalAndOnlyMovesLevelsHaveIt) {
    GameKernel* k = board({"1 2"}, "11:5,23:2,84:7");
    ASSERT_EQ(k->targetCount, 3);
    // Three boxes stand 220 apart around the middle of the 720 wide screen: 140, 360 and 580.
    const float xs[3] = {360 - 220, 360, 360 + 220};
    const char* icons[3] = {"box/box1.png", "box/box101.png", "box/jelly_1.png"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(k->goalBoxes[i], nullptr);
        EXPECT_EQ(k->goalBoxes[i]->getPosition(), eng::Vec2(xs[i], 1010));
        EXPECT_EQ(k->goalBoxes[i]->getScale(), 0);  // the goal intro pops it in
        EXPECT_EQ(k->goalBoxes[i]->getLocalZOrder(), 15);
        EXPECT_EQ(k->goalIcons[i]->getImageName(), icons[i]);
        EXPECT_FALSE(k->goalIcons[i]->isVisible());
        EXPECT_EQ(k->goalIcons[i]->getPosition(), eng::Vec2(55, 55));
        // 50 points wide, whatever the picture's width
        eng::Size icon = k->goalIcons[i]->getContentSize();
        // The scale is 50 divided by the picture's width, so the product is 50 for a picture of
        // any size.
        EXPECT_NEAR(k->goalIcons[i]->getScaleX() * icon.width, 50.f, 1e-3);
        EXPECT_EQ(k->goalLabels[i]->getString(), std::to_string(k->targets[i].num));
        EXPECT_EQ(k->goalLabels[i]->getPosition(), eng::Vec2(100, 95));
        // Two counters per goal start out equal. targetLeft drops as soon as an item is taken,
        // targetShown when its flight lands, so they differ while pictures are in the air.
        EXPECT_EQ(k->targetLeft[i], k->targets[i].num);
        EXPECT_EQ(k->targetShown[i], k->targets[i].num);
    }
    // Slots past the goal count stay null, so code that walks the boxes has to stop at
    // targetCount.
    EXPECT_EQ(k->goalBoxes[3], nullptr);

    // In mode 2 neither the moves label nor the goal boxes are made and targetLeft stays 0,
    // although the level file names a goal. Code that touches these pointers must allow for null.
    GameKernel* timed = board({"1 2"}, "11:5", "  <property name=\"mode\" value=\"2\"/>\n");
    EXPECT_EQ(timed->movesLabel, nullptr);
    EXPECT_EQ(timed->goalBoxes[0], nullptr);
    EXPECT_EQ(timed->targetLeft[0], 0);
    EXPECT_TRUE(timed->topBackground != nullptr);
}

TEST_F(BoardGoals, PlayBeginsFiveSecondsSevenAfterTheBoardIsBuilt) {
    struct Case {
        const char* condition;
        const char* sound;
    };
    for (Case c : {Case{"11:5", "music/wuhu2.mp3"}, {"11:5,12:5", "music/wuhu.mp3"}}) {
        SCOPED_TRACE(c.condition);
        // Taken before board(), which itself runs the clock for 0.6 s. The waits below subtract
        // the time already gone: the first is 5.25 - 0.6 = 4.65 s.
        double built = stage().now();
        GameKernel* k = board({"1 2"}, c.condition);  // steps 0.6 s
        EXPECT_FALSE(k->canTouch);
        seconds(5.25 - (stage().now() - built));
        // The sound falls between 5.25 and 5.35 s, and touch opens between 5.65 and 5.75 s
        // together with the tip timer. One goal plays a different sound from two.
        EXPECT_EQ(played(c.sound), 0);
        seconds(0.1);
        EXPECT_EQ(played(c.sound), 1);
        seconds(5.65 - (stage().now() - built));
        EXPECT_FALSE(k->canTouch);
        EXPECT_FALSE(k->isScheduled("showTip"));
        seconds(0.1);
        EXPECT_TRUE(k->canTouch);
        EXPECT_TRUE(k->isScheduled("showTip"));
        k->removeFromParent();
        frames(1);
        sounds().clear();
    }
}

TEST_F(BoardGoals, WhichGoalTakesWhichItem) {
    struct Case {
        int goal, item;
        bool takes;
    };
    // A goal from 11 to 19 takes the piece type ten below it, so 13 takes 3 but not 13. Goal 70
    // takes the item 73, yet neither 70 nor 79. The other goals listed take the item with their
    // own number.
    const Case cases[] = {
        {13, 3, true},  {13, 4, false}, {19, 9, true},  {13, 13, false}, {70, 73, true}, {70, 70, false},
        {70, 79, false}, {21, 21, true}, {21, 22, false}, {31, 31, true}, {43, 43, true}, {82, 82, true},
        {55, 55, true}, {61, 61, true}, {13, -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(GameKernel::goalTakes(c.goal, c.item), c.takes) << c.goal << " " << c.item;
}

TEST_F(BoardGoals, EveryGoalOpenForAnItemFliesItsOwnCopyAndLandsOnItsCount) {
    GameKernel* k = board({"3 3"}, "13:1,13:2,82:1,82:1");
    // The level plate also sits at order 20, so the flights are measured as the difference from a
    // count taken beforehand.
    auto atZ20 = [&] {
        int n = 0;
        for (eng::Node* c : k->getChildren()) n += c->getLocalZOrder() == 20;
        return n;
    };
    int before = atZ20();
    // One gem serves both goals 13: the first goes from 1 to 0 and the second from 2 to 1.
    EXPECT_TRUE(k->setTarget(0, 0, 3, nullptr));
    EXPECT_EQ(k->targetLeft[0], 0);
    EXPECT_EQ(k->targetLeft[1], 1);
    // two goals of the line beams share one item: each flies its own picture
    EXPECT_TRUE(k->setTarget(1, 0, 82, eng::Sprite::create("box/box_row.png")));
    EXPECT_EQ(k->targetLeft[2], 0);
    EXPECT_EQ(k->targetLeft[3], 0);
    // Two gem copies and two beam copies are in the air.
    EXPECT_EQ(atZ20() - before, 4);
    // a goal that has all it needs takes no more; the others still do
    EXPECT_TRUE(k->setTarget(0, 0, 3, nullptr));
    EXPECT_EQ(k->targetLeft[0], 0);
    EXPECT_EQ(k->targetLeft[1], 0);
    // True means that some goal took the item. With both goals 13 at 0 the gem is refused, and the
    // beam likewise.
    EXPECT_FALSE(k->setTarget(0, 0, 3, nullptr));
    EXPECT_FALSE(k->setTarget(0, 0, 82, eng::Sprite::create("box/box_row.png")));
    EXPECT_EQ(k->targetShown[0], 1);  // the display lags until the flights land
    seconds(1.4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(k->targetShown[i], 0);
        EXPECT_FALSE(k->goalLabels[i]->isVisible());
        EXPECT_EQ(checkMarks(k, i), 1);
    }
    // Five copies flew, three gems and two beams, yet four plays are expected, as many as there
    // are goals that reached 0.
    EXPECT_EQ(played("music/shell_collect.mp3"), 4);
}

TEST_F(BoardGoals, TwoGoalsOfOneTaskPictureBothCountItAndACompletedOneDropsThePicture) {
    GameKernel* k = board({"1 2"}, "55:1,55:1");
    auto* first = eng::Sprite::create("box/task_50.png");
    first->setPosition(200, 600);
    k->addChild(first, 30);
    EXPECT_TRUE(k->setTarget(0, 0, 55, first));
    EXPECT_EQ(k->targetLeft[0], 0);
    EXPECT_EQ(k->targetLeft[1], 0);
    int pictures = 0;
    for (eng::Node* n : k->getChildren()) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        // The start position is part of the test, so a copy that began elsewhere would not count.
        pictures += s && s->getImageName() == "box/task_50.png" && s->getPosition() == eng::Vec2(200, 600);
    }
    EXPECT_EQ(pictures, 2);  // the picture and its copy start from the same place
    seconds(0.9);
    EXPECT_EQ(k->targetShown[0], 1);  // task pictures wait 1 s before they fly
    seconds(1.5);
    EXPECT_EQ(k->targetShown[0], 0);
    EXPECT_EQ(k->targetShown[1], 0);
    auto* second = eng::Sprite::create("box/task_50.png");
    k->addChild(second, 30);
    // Both goals are at 0, yet the answer is true, unlike for a gem, and the picture is taken off
    // the board. Item 56 has no goal here and gives false.
    EXPECT_TRUE(k->setTarget(0, 0, 55, second));
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_FALSE(k->setTarget(0, 0, 56, nullptr));
}

TEST_F(BoardGoals, ADoubleCountTileSendsTwoPiecesAndMayOvershootTheGoal) {
    GameKernel* k = board({"3+double_bg 4"}, "13:1,14:3");
    EXPECT_TRUE(k->setTarget(0, 0, 3, nullptr));
    // The tile counts the piece twice without stopping at 0: 1 - 2 = -1. Code that asks whether a
    // goal is done must test for 0 or less, not for 0 alone.
    EXPECT_EQ(k->targetLeft[0], -1);
    EXPECT_EQ(k->targetLeft[1], 3);
    seconds(1.6);
    EXPECT_EQ(k->targetShown[0], 0);  // the label stops at 0
    EXPECT_EQ(k->goalLabels[0]->getString(), "0");
    // Both landings find the display at 0, so each adds its own mark.
    EXPECT_EQ(checkMarks(k, 0), 2);
    EXPECT_EQ(played("music/CollectTarget.mp3"), 2);
    EXPECT_NEAR(k->doubleBgSprites[0][0]->getRotation(), 180, 1e-3);
    // off the tile a piece counts once
    EXPECT_TRUE(k->setTarget(1, 0, 4, nullptr));
    EXPECT_EQ(k->targetLeft[1], 2);
}

namespace {
// Records the video offers of the moves display.
class OfferBoard : public GameKernel {
public:
    static OfferBoard* create() { return eng::makeRef<OfferBoard>(); }
    // Notes the request and answers true without showing an offer, so the size of offers is the
    // number of times the display asked.
    bool hasVideo(int available) override {
        offers.push_back(available);
        return true;
    }
    std::vector<int> offers;
};
} // namespace

TEST_F(BoardGoals, TheMovesDisplayShowsTheBannerAtFiveAndAsksForTheOfferAtItsThresholds) {
    for (int level : {12, 13}) {
        SCOPED_TRACE(level);
        LevelScene::curLevel = level;
        board({"1 2"});  // writes the level file the next board loads too
        auto* k = static_cast<OfferBoard*>(addKernel(OfferBoard::create()));
        ASSERT_NE(k, nullptr);
        // The field is set by hand next to the call, because setMove is handed the number to show.
        k->moves = 16;
        k->setMove(16);
        EXPECT_EQ(k->movesLabel->getString(), "16");
        // The same 16 moves bring a request at level 13 and none at level 12, so the offer depends
        // on the level as well as on the moves.
        EXPECT_EQ(k->offers.size(), level >= 13 ? 1u : 0u);
        k->moves = 5;
        k->setMove(5);
        EXPECT_EQ(k->movesLabel->getString(), "5");
        EXPECT_NE(spriteAt(k, 200), nullptr);
        EXPECT_EQ(spriteAt(k, 200)->getImageName(), "game/5moves.png");
        // The record of sounds is not cleared between the two rounds, so the second round finds 1
        // + 1 = 2.
        EXPECT_EQ(played("music/5left.mp3"), level == 12 ? 1 : 2);
        // The banner removes itself within about three seconds.
        seconds(3.1);
        EXPECT_EQ(spriteAt(k, 200), nullptr);
    }
}
