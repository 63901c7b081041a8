// The clear pass on small boards, on the engine clock: what it removes and
// scores, the specials it makes, when it runs again and when it refills.
#include "ClearFixture.h"
#include "core/SpinAnimation.h"

using test::ClearTest;

namespace {
struct Mark {
    int col, row, mark;
};
} // namespace

class ClearPass : public ClearTest {
protected:
    // Seconds until the pass resets the marks for its refill (it resets the
    // stagger steps too, which the probe cell, a hole no effect reaches, shows);
    // -1 when that does not happen within `limit`. `score` is the score then,
    // before anything the refill brings.
    double untilRefill(GameKernel* k, int col, int row, int& score, double limit = 4) {
        k->clearSteps[col][row] = 7;
        for (int f = 1; f <= int(limit * 60); ++f) {
            frames(1);
            score = k->score;
            if (k->clearSteps[col][row] != 7) return f / 60.0;
        }
        return -1;
    }
};

TEST_F(ClearPass, RunsAgainAfterItsLongestSpecialAndRefillsAfterItsLastRun) {
    struct Case {
        const char* what;
        std::initializer_list<std::string> board;
        std::initializer_list<Mark> marks;
        bool refill;
        float clearWait;
        double refillAt;  // -1: never
        int score;
    };
    const Case cases[] = {
        {"nothing marked", {"1 2 #"}, {}, true, -1, 0.25, 0},
        {"a four made by a swap: one special made",
         {"2 3 2 3 #", "1 1 1 1 4"}, {{0, 0, 3}, {1, 0, 5}, {2, 0, 3}, {3, 0, 3}}, true, -1, 0.40, 80},
        {"two specials made in one run",
         {"2 2 2 2 #", "1 1 1 1 3"},
         {{0, 1, 3}, {1, 1, 5}, {2, 1, 3}, {3, 1, 3}, {0, 0, 3}, {1, 0, 6}, {2, 0, 3}, {3, 0, 3}}, true, -1, 0.55, 160},
        // 200 for the beam, 20 for each swept piece, its own piece twice
        {"a row beam", {"5 6 # 6 5", "1 2 11 3 4"}, {{2, 0, 3}}, true, -1, 0.55, 320},
        {"a bomb", {"7 8 7 #", "5 6 5 6", "6 13 6 5", "5 6 5 6"}, {{1, 1, 3}}, true, -1, 0.55, 380},
        // the strike's target is marked 0.15 s later and cleared by the next run
        {"a square strike", {"1 1 3 #", "1 1 4 5"}, {{0, 0, 4}, {1, 0, 3}, {0, 1, 3}, {1, 1, 3}}, true, -1, 0.65, 100},
        // three pieces of either colour the bomb may choose
        {"a colour bomb", {"10 1 2 #", "2 1 2 1"}, {{0, 1, 3}}, true, -1, 1.75, 280},
        {"a colour bomb with no gem on the board", {"10 9 101 #"}, {{0, 0, 3}}, true, -1, 1.75, 220},
        {"a combination's extra run", {"1 2 #"}, {{0, 0, 3}}, true, 0.4f, 0.65, 20},
        {"no refill asked, nothing set off", {"1 2 #"}, {{0, 0, 3}}, false, -1, -1, 20},
        {"no refill asked, a beam", {"5 6 # 6 5", "1 2 11 3 4"}, {{2, 0, 3}}, false, -1, -1, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameKernel* k = board(c.board);
        ASSERT_NE(k, nullptr);
        for (const Mark& m : c.marks) k->clearMarks[m.col][m.row] = m.mark;
        k->clearWait = c.clearWait;
        k->doClear(c.refill);
        int hc = -1, hr = -1;
        for (int col = 0; col < k->cols; ++col)
            for (int row = 0; row < k->rows; ++row)
                if (k->holes[col][row] < 0) hc = col, hr = row;
        ASSERT_GE(hc, 0);
        int score = 0;
        EXPECT_NEAR(untilRefill(k, hc, hr, score), c.refillAt, 1.5 / 60);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(k->clearWait, -1);
        k->removeFromParent();
        frames(1);
    }
}

TEST_F(ClearPass, AFourFromASwapClearsThreeAndTurnsTheSwappedGemIntoABeam) {
    cacheSkeletons({"exp_combine"});
    GameKernel* k = board({"2 3 2 3", "1 1 1 1"}, "11:10");
    ASSERT_TRUE(MatchRules::matchItem(*k, 1, 0, true));
    k->markObstacle();
    eng::RefPtr<BaseBox> gone = k->boxes[0][0];
    BaseBox* beam = k->boxes[1][0];
    k->doClear(true);
    // at once: three removed, the swapped gem scored and made a column beam
    EXPECT_EQ(pieces(k), lines({"2 3 2 3", ". s2 . ."}));
    EXPECT_EQ(k->score, 80);
    EXPECT_EQ(k->targetLeft[0], 6);
    EXPECT_EQ(beam->type, -1);
    EXPECT_EQ(beam->getLocalZOrder(), 10);
    EXPECT_EQ(beam->getRotation(), -180);
    EXPECT_EQ(grid(k, k->clearMarks), lines({"1 1 1 1", "1 1 1 1"}));
    EXPECT_EQ(played("music/build.mp3"), 1);
    int flourishes = 0;
    for (eng::Node* n : k->boardClip->getChildren())
        flourishes += dynamic_cast<eng::SkeletonNode*>(n) && n->getLocalZOrder() == 7;
    EXPECT_EQ(flourishes, 1);
    seconds(0.3);
    EXPECT_EQ(gone->getParent(), nullptr);  // lit, swelled and shrunk in 0.25 s
    EXPECT_EQ(played("music/combo1.mp3"), 1);
    EXPECT_EQ(beam->getLocalZOrder(), 10);
    k->gameOver = true;  // no refill: the board stays as the pass left it
    seconds(0.15);
    EXPECT_EQ(beam->getLocalZOrder(), 5);  // back after its jump
    EXPECT_NEAR(beam->getRotation(), 0, 1e-3);
    seconds(1.5);
    EXPECT_EQ(k->targetShown[0], 6);  // the four flights have landed
}

TEST_F(ClearPass, SweptPiecesAreScoredOnceAndVanishHalfASecondAfterTheRun) {
    GameKernel* k = board({"1 2 11 3 4"}, "13:5");
    k->clearMarks[2][0] = 3;
    eng::RefPtr<BaseBox> far = k->boxes[4][0];
    k->doClear(true);
    EXPECT_EQ(pieces(k), lines({". . . . ."}));  // the cells are emptied at once
    EXPECT_EQ(k->score, 200);
    seconds(0.05);
    EXPECT_EQ(k->score, 240);  // its own piece, swept by both walks
    seconds(0.05);
    EXPECT_EQ(k->score, 280);  // one cell away: 0.06 s
    seconds(0.05);
    EXPECT_EQ(k->score, 320);  // two cells away: 0.12 s
    EXPECT_EQ(k->targetLeft[0], 4);
    seconds(0.3);
    EXPECT_NE(far->getParent(), nullptr);
    seconds(0.1);
    EXPECT_EQ(far->getParent(), nullptr);
    EXPECT_EQ(k->score, 320);  // the second run scored none of them again
}

TEST_F(ClearPass, SpecialsReachedLaterInTheOrderGoOffInTheSameRunEarlierOnesInTheNext) {
    GameKernel* k = board({"1 2 3 4", "5 6 13 7", "13 13 8 1"});
    k->clearMarks[1][0] = 3;  // the middle bomb of the bottom row
    k->doClear(true);
    // The bomb at (2, 1) comes after (1, 0) in the order and went off with it;
    // the one at (0, 0) came before, keeps its mark and waits.
    EXPECT_EQ(pieces(k), lines({"1 . . .", ". . . .", "s3 . . ."}));
    EXPECT_EQ(k->clearMarks[0][0], 3);
    EXPECT_EQ(k->score, 2 * 200 + 10 * 20 + 20);  // the waiting bomb is scored once already
    seconds(0.25);
    EXPECT_EQ(pieces(k), lines({"1 . . .", ". . . .", "s3 . . ."}));
    seconds(0.1);
    EXPECT_EQ(pieces(k), lines({"1 . . .", ". . . .", ". . . ."}));
    EXPECT_EQ(k->score, 620 + 200 + 20);
}

TEST_F(ClearPass, ColourBombsMadeSetTheTurnFlagAndAFinishedLevelStopsThePass) {
    GameKernel* k = board({"1 1 1 1 1"});
    for (int c = 0; c < 5; ++c) k->clearMarks[c][0] = c == 2 ? 8 : 3;
    k->doClear(true);
    EXPECT_EQ(pieces(k), lines({". . s4 . ."}));
    EXPECT_TRUE(k->keepTurn);

    GameKernel* over = board({"1 1 1"});
    over->gameOver = true;
    over->clearMarks[0][0] = 3;
    size_t before = over->getNumberOfRunningActions();
    over->doClear(true);
    EXPECT_EQ(over->getNumberOfRunningActions(), before);  // nothing scheduled
    seconds(1);
    EXPECT_EQ(pieces(over), lines({"1 1 1"}));
    EXPECT_EQ(over->clearMarks[0][0], 3);
    EXPECT_EQ(over->score, 0);
}
