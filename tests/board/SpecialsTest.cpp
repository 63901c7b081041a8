// Firing special gems on small boards: the cells each effect marks, with its
// stagger steps, the sweeps and their scores, the sounds, the streaks and the
// strikes, on the engine clock.
#include "ClearFixture.h"
#include "core/AudioUtils.h"
#include "engine/ClippingNode.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"

using test::ClearTest;

class Specials : public ClearTest {
protected:
    static std::string tags(GameKernel* k) {
        std::string out;
        for (int r = k->rows - 1; r >= 0; --r) {
            for (int c = 0; c < k->cols; ++c) {
                BaseBox* b = k->boxes[c][r];
                out += !b ? '.' : b->getTag() == GameKernel::kSweptTag ? 'S' : '-';
            }
            out += "\n";
        }
        return out;
    }
    static int childrenOfType(eng::Node* parent, const std::function<bool(eng::Node*)>& is) {
        int n = 0;
        for (eng::Node* c : parent->getChildren()) n += is(c);
        return n;
    }
};

TEST_F(Specials, ARowBeamMarksItsRowUpToAJellyAndSweepsAllButBubblesAndBombs) {
    cacheSkeletons({"hengshuxiao"});
    GameKernel* k = board({"4 jelly_1 5 11 6 1+paopao_11 13 7"});
    k->clearMarks[3][0] = 3;
    BaseBox* jelly = k->boxes[1][0];
    EXPECT_EQ(k->matchSpecial(3, 0), 0.3f);
    // the jelly stops the left walk and is neither marked nor swept
    EXPECT_EQ(grid(k, k->clearMarks), lines({"1 1 3 3 3 1 3 3"}));
    EXPECT_EQ(grid(k, k->blockerMarks), lines({"1 1 1 1 1 3 1 1"}));
    EXPECT_EQ(grid(k, k->clearSteps), lines({"0 0 1 0 1 2 3 4"}));
    EXPECT_EQ(tags(k), lines({"--SSS--S"}));
    EXPECT_EQ(k->boxes[3][0]->special, 0);  // the clear pass removes it as a plain piece
    EXPECT_GT(jelly->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(k->score, 200);
    seconds(0.3);
    EXPECT_EQ(k->score, 200 + 5 * 20);  // its own piece twice
    // the beam shows clipped to its line on the board controller, then goes
    EXPECT_EQ(childrenOfType(k, [](eng::Node* n) { return dynamic_cast<eng::ClippingNode*>(n) && n->getLocalZOrder() == 25; }), 1);
    EXPECT_EQ(played("music/hengshu.mp3"), 1);
    seconds(1.3);
    EXPECT_EQ(childrenOfType(k, [](eng::Node* n) { return dynamic_cast<eng::ClippingNode*>(n) && n->getLocalZOrder() == 25; }), 0);
}

TEST_F(Specials, AColumnBeamGivesBlockerCellsTheirHitAndCountsALineBeamGoal) {
    GameKernel* k = board({"3", "obstacle_11", "12", "101", "4"}, "82:2");
    k->clearMarks[0][2] = 3;
    k->matchSpecial(0, 2);
    EXPECT_EQ(grid(k, k->clearMarks), lines({"3", "1", "3", "1", "3"}));
    EXPECT_EQ(grid(k, k->blockerMarks), lines({"1", "3", "1", "3", "1"}));
    EXPECT_EQ(grid(k, k->clearSteps), lines({"2", "1", "0", "1", "2"}));
    // the levelled box is tagged but not scored by the sweep
    EXPECT_EQ(tags(k), lines({"S", ".", "S", "S", "S"}));
    EXPECT_EQ(k->targetLeft[0], 1);
    seconds(0.3);
    EXPECT_EQ(k->score, 200 + 4 * 20);
}

TEST_F(Specials, TheBombBlastsItsBlockAndMarksOnlyCellsOnTheBoard) {
    cacheSkeletons({"boom"});
    GameKernel* k = board({"6 7 8", "jelly_1 obstacle_11 9", "13 2 3"});
    k->clearMarks[0][0] = 3;
    EXPECT_EQ(k->matchSpecial(0, 0), 0.3f);
    EXPECT_EQ(grid(k, k->clearMarks), lines({"1 1 1", "1 1 1", "3 3 1"}));
    EXPECT_EQ(grid(k, k->blockerMarks), lines({"1 1 1", "1 3 1", "1 1 1"}));
    EXPECT_EQ(k->score, 200);
    EXPECT_EQ(k->boxes[0][0]->special, 0);
    EXPECT_EQ(played("music/voice_bomb.mp3"), 1);
    EXPECT_EQ(childrenOfType(k->boardLayer, [](eng::Node* n) { return dynamic_cast<eng::SkeletonNode*>(n) && n->getLocalZOrder() == 15; }), 1);
}

TEST_F(Specials, BeamAndBombSoundsStartAtMostOncePerTenthOfASecond) {
    GameKernel* k = board({"11 11 12 5", "1 2 3 4"});
    for (int c = 0; c < 3; ++c) k->clearMarks[c][1] = 3;
    for (int c = 0; c < 2; ++c) k->matchSpecial(c, 1);
    EXPECT_EQ(played("music/hengshu.mp3"), 1);
    seconds(0.12);
    k->matchSpecial(2, 1);
    EXPECT_EQ(played("music/hengshu.mp3"), 2);
}

TEST_F(Specials, TheColourBombStreaksToEveryIdlePieceOfItsColour) {
    cacheSkeletons({"color"});
    GameKernel* k = board({"1 2 1+cage_11 1+paopao_11", "3 1 obstacle_11 1"});
    k->clearMarks[3][0] = 3;  // already being cleared: not a target
    EXPECT_FLOAT_EQ(k->matchColor(1, 1, 1, 0), 0.18f + 1.2f);  // three targets
    // targets from the bottom row up; the bubbled piece is none; the cleared
    // cells give their blocker neighbours hits
    EXPECT_EQ(grid(k, k->clearMarks), lines({"3 3 3 1", "1 3 1 3"}));
    EXPECT_EQ(grid(k, k->blockerMarks), lines({"1 1 1 3", "1 1 3 1"}));
    EXPECT_FALSE(k->boxes[1][1]->isVisible());
    ASSERT_NE(k->boardClip->getChildByName("color_layer"), nullptr);
    EXPECT_EQ(k->boardClip->getChildByName("color_layer")->getOpacity(), 150);
    EXPECT_EQ(played("music/line_ready.mp3"), 1);
    BaseBox* first = k->boxes[1][0];
    BaseBox* caged = k->boxes[2][1];
    seconds(0.95);  // the streaks left at 0.16, 0.22 and 0.28 s and flew 0.6 s
    EXPECT_EQ(first->getLocalZOrder(), 21);
    EXPECT_NEAR(first->getScale(), 1.1f, 1e-3);
    EXPECT_EQ(caged->getLocalZOrder(), 5);
    EXPECT_EQ(k->cages[2][1]->getLocalZOrder(), 21);  // the cage shows above the darkness
    seconds(0.5);
    EXPECT_EQ(k->cages[2][1]->getLocalZOrder(), 6);  // and goes back to its own depth
    EXPECT_EQ(k->boardClip->getChildByName("color_layer"), nullptr);
}

TEST_F(Specials, AStreakThatLandsAfterTheRefillLeavesTheNewPieceAlone) {
    GameKernel* k = board({"10 2 3 4"});
    k->colorStreak(0, 0, 3, 0, GameKernel::StreakHit::Shake);
    // the cell is cleared and refilled while the streak flies
    eng::RefPtr<BaseBox> old = k->boxes[3][0];
    old->removeFromParent();
    BaseBox* fresh = BaseBox::create(5, 3, 0);
    fresh->setPosition(k->getPoint(3, 0));
    k->boardClip->addChild(fresh, 5);
    k->boxes[3][0] = fresh;
    seconds(1);
    EXPECT_EQ(fresh->getLocalZOrder(), 5);
    EXPECT_EQ(fresh->getScale(), 1);
    EXPECT_EQ(fresh->getNumberOfRunningActions(), 0u);
    // the same streak onto the piece it was sent for reacts
    k->colorStreak(0, 0, 2, 0, GameKernel::StreakHit::Grow);
    seconds(1);
    EXPECT_EQ(k->boxes[2][0]->getLocalZOrder(), 21);
    EXPECT_NEAR(k->boxes[2][0]->getScale(), 1.1f, 1e-3);
}

TEST_F(Specials, APickedColourIsOnTheBoardOrTheLastOfAllEightDrawn) {
    GameKernel* k = board({"9 101 jelly_1"});
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(k->pickBombColor() >= 1 && k->pickBombColor() <= 8);
    GameKernel* two = board({"9 6 9", "101 6 6"});
    for (int i = 0; i < 20; ++i) EXPECT_EQ(two->pickBombColor(), 6);
}

TEST_F(Specials, TheSquareStrikePrefersBlockersAndMarksItsTargetAfterATenth) {
    struct Case {
        const char* what;
        std::initializer_list<std::string> board;
        std::vector<std::pair<int, int>> allowed;  // the cells it may hit
    };
    const Case cases[] = {
        {"a floor is the only blocker", {"1 1 2 3", "1 1 4 5+floor_11"}, {{3, 0}}},
        {"a caged piece", {"1 1 2 3+cage_11", "1 1 4 5"}, {{3, 1}}},
        {"an obstacle at level 0 and bubbles are not preferred",
         {"1 1 car_ 3+paopao_11", "1 1 4 5"}, {{3, 1}, {2, 0}, {3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int seed = 1; seed <= 4; ++seed) {
            eng::Random::instance().seed(seed);
            GameKernel* k = board(c.board);
            for (int col = 0; col < 2; ++col)
                for (int row = 0; row < 2; ++row) k->clearMarks[col][row] = 3;
            k->buildSquare(0, 0);
            seconds(0.05);
            std::string before = grid(k, k->clearMarks) + grid(k, k->blockerMarks);
            seconds(0.07);
            int hit = 0;
            for (auto [col, row] : c.allowed) hit += k->clearMarks[col][row] == 3 || k->blockerMarks[col][row] == 3;
            EXPECT_EQ(hit, 1) << grid(k, k->clearMarks) << grid(k, k->blockerMarks);
            EXPECT_NE(before, grid(k, k->clearMarks) + grid(k, k->blockerMarks));  // marked at 0.1 s, not before
            k->removeFromParent();
        }
    }
}

TEST_F(Specials, EggStrikesPickDifferentGemsAndTurnThemSpecialOnArrival) {
    GameKernel* k = board({"1 2 101", "3 11 nut_1"});
    k->buildSquare2(2, 0);
    k->buildSquare2(2, 0);
    // two plain gems are left for two strikes; both are reserved at depth 6
    int reserved = 0;
    for (auto [c, r] : {std::pair{0, 1}, {1, 1}, {0, 0}}) reserved += k->boxes[c][r]->getLocalZOrder() == 6;
    EXPECT_EQ(reserved, 2);
    seconds(0.4);
    int made = 0;
    for (auto [c, r] : {std::pair{0, 1}, {1, 1}, {0, 0}}) {
        BaseBox* b = k->boxes[c][r];
        made += b->special >= 1 && b->special <= 3;
        EXPECT_EQ(b->getLocalZOrder(), 5);
    }
    EXPECT_EQ(made, 2);
    EXPECT_EQ(played("music/voice_merge.mp3"), 2);
    // nothing left to strike: the comet goes at once
    GameKernel* none = board({"101 11 nut_1"});
    none->buildSquare2(2, 0);
    EXPECT_EQ(none->boardLayer->getChildByName("fly_sp"), nullptr);
    frames(1);
    EXPECT_EQ(pieces(none), lines({"10 s1 10"}));
}
