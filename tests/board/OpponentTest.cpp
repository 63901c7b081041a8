// The computer opponent: off on every level, and what its turn does when the
// flag is set by hand.
#include "TurnFixture.h"
#include "engine/ClippingNode.h"
#include "engine/Sprite.h"

using test::TurnTest;

namespace {
// Only direct children of the layer count, matched by image name, so 0 can also mean that an
// earlier banner has been taken off.
int bannersOn(eng::Node* layer, const std::string& frame) {
    int n = 0;
    for (eng::Node* child : layer->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->getImageName() == frame) ++n;
    return n;
}
// The light is recognised by its inverted clip, which paints everywhere except inside the stencil.
// nullptr means that no light is up.
eng::ClippingNode* spotlight(GameKernel* k) {
    for (eng::Node* child : k->getChildren())
        if (auto* clip = dynamic_cast<eng::ClippingNode*>(child); clip && clip->isInverted()) return clip;
    return nullptr;
}
} // namespace

class Opponent : public TurnTest {
protected:
    // A board whose lowest swap makes three and a higher one makes five.
    GameKernel* choiceBoard() { return map("ai_choice.tmx"); }
};

TEST_F(Opponent, NoLevelSwitchesItOnAndTheSettledBoardGivesInputBack) {
    for (int n = 1; n <= 8; ++n) {
        GameKernel* k = level(n);
        ASSERT_NE(k, nullptr);
        EXPECT_FALSE(k->pkMode) << "level " << n;
        k->removeFromParent();
        frames(1);
    }
    GameKernel* k = choiceBoard();
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(settleMove(k, 1));
    EXPECT_EQ(bannersOn(k, "game/pk1_turn.png") + bannersOn(k, "game/pk2_turn.png"), 0);
    // Three seconds outlast the 1.8 s after which a computer's turn would put up its light.
    seconds(3);
    EXPECT_EQ(spotlight(k), nullptr);
}

// The ratings count down from the strength to 1, so the biggest match is looked for first.
// Strength 0 still gives {1}, not an empty list.
TEST_F(Opponent, TheStrengthSetsTheRatingsTried) {
    EXPECT_EQ(GameKernel::aiTries(1), (std::vector<int>{1}));
    EXPECT_EQ(GameKernel::aiTries(2), (std::vector<int>{2, 1}));
    EXPECT_EQ(GameKernel::aiTries(3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(GameKernel::aiTries(0), (std::vector<int>{1}));
}

TEST_F(Opponent, TheTurnPassesToTheComputerWhichPicksBySwapRating) {
    struct Case {
        int strength;
        int col, row;  // the piece the computer moves
    } cases[] = {{1, 2, 0}, {3, 2, 2}};
    // Strength 1 asks for rating 1 alone and gets the low three, moving the piece at column 2, row
    // 0. Strength 3 begins with rating 3, a run of five, and so moves the higher piece at column
    // 2, row 2.
    for (const Case& k0 : cases) {
        GameKernel* k = choiceBoard();
        ASSERT_NE(k, nullptr);
        k->pkMode = true;
        k->aiLevel = k0.strength;
        armMove(k);
        k->settleBoard();
        // the player moved: the computer's turn, with its banner; input stays off
        EXPECT_TRUE(k->aiTurn);
        EXPECT_EQ(bannersOn(k, "game/pk1_turn.png"), 1);
        EXPECT_FALSE(k->canTouch);
        // The two waits close in on the 1.8 s delay: no light yet at 1.75 s, light up by 1.85 s.
        seconds(1.75);
        EXPECT_EQ(spotlight(k), nullptr);
        seconds(0.1);
        // the chosen pair under the spotlight; the piece it moves is raised
        eng::ClippingNode* light = spotlight(k);
        ASSERT_NE(light, nullptr);
        EXPECT_GE(light->getStencil()->getChildrenCount(), 2u);
        EXPECT_EQ(k->boxes[k0.col][k0.row]->getLocalZOrder(), 6) << "strength " << k0.strength;
        // A successful trial swap leaves its prediction marks of 2 on the grid, so the turn has to
        // wipe them once it has its pair.
        for (int c = 0; c < k->cols; ++c)
            for (int r = 0; r < k->rows; ++r) EXPECT_EQ(k->tipMarks[c][r], 0);
        seconds(1.5);
        EXPECT_EQ(spotlight(k), nullptr);
        EXPECT_FALSE(k->canTouch);
        k->removeFromParent();
        frames(1);
    }
}

TEST_F(Opponent, AColourBombKeepsTheTurnAndThePlayersTurnGivesInputBackAfterItsBanner) {
    GameKernel* k = choiceBoard();
    ASSERT_NE(k, nullptr);
    k->pkMode = true;
    // keepTurn lasts for one settle: settleBoard clears it and leaves the turn with the player,
    // although a move was just made in pkMode.
    k->keepTurn = true;
    armMove(k);
    k->settleBoard();
    EXPECT_FALSE(k->keepTurn);
    EXPECT_FALSE(k->aiTurn);
    EXPECT_EQ(bannersOn(k, "game/pk2_turn.png"), 1);
    EXPECT_FALSE(k->canTouch);
    EXPECT_TRUE(k->isScheduled("showTip"));
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 2));
    EXPECT_EQ(bannersOn(k, "game/pk2_turn.png"), 0);
}

TEST_F(Opponent, WithATutorialStepOnScreenTheTurnStarterOnlyClearsIt) {
    GameKernel* k = choiceBoard();
    ASSERT_NE(k, nullptr);
    k->gradeShowing = true;
    k->doAI(1);
    EXPECT_FALSE(k->gradeShowing);
    EXPECT_EQ(bannersOn(k, "game/pk1_turn.png"), 0);
    k->gradeShowing = true;
    k->yourRound();
    EXPECT_FALSE(k->gradeShowing);
    EXPECT_EQ(bannersOn(k, "game/pk2_turn.png"), 0);
    // Long enough to catch a computer's turn that was queued in spite of the flag.
    seconds(3);
    EXPECT_EQ(spotlight(k), nullptr);
}

TEST_F(Opponent, TheHelpersNoFlowCalls) {
    GameKernel* k = choiceBoard();
    ASSERT_NE(k, nullptr);
    BaseBox* plain = k->boxes[0][0];
    BaseBox* other = k->boxes[1][0];
    EXPECT_FALSE(k->matchSuperAI(plain, other));
    other->setSpecial(4);
    EXPECT_TRUE(k->matchSuperAI(plain, other));
    plain->setSpecial(1);
    EXPECT_TRUE(k->matchSuperAI(plain, other));
    EXPECT_FALSE(k->checkSuperAI());
    // checkSuperAI goes by the clear marks: the matchSuperAI calls above left none that counts,
    // and a single cell marked 2 is enough.
    k->clearMarks[0][0] = 2;
    EXPECT_TRUE(k->checkSuperAI());
    k->pkShowWin();
    // the idle wave only runs while the board takes moves
    k->canTouch = false;
    k->daiji(0);
    seconds(1);
    EXPECT_EQ(k->boxes[2][2]->sprite->getNumberOfRunningActions(), 0u);
    k->canTouch = true;
    k->daiji(0);
    // So soon after the start the wave has reached column 0, row 3, but not yet column 4, row 0.
    seconds(0.05);
    EXPECT_GT(k->boxes[0][3]->sprite->getNumberOfRunningActions(), 0u);  // top left first
    EXPECT_EQ(k->boxes[4][0]->sprite->getNumberOfRunningActions(), 0u);
    size_t before = k->getChildrenCount();
    k->setMengbang();
    EXPECT_EQ(k->getChildrenCount(), before + 1);
    seconds(1.1);
    EXPECT_EQ(k->getChildrenCount(), before);
}

TEST_F(Opponent, TheComputersSwapIsPlayedLikeThePlayersAndTheTurnComesBack) {
    GameKernel* k = choiceBoard();
    ASSERT_NE(k, nullptr);
    k->pkMode = true;
    k->aiLevel = 1;
    int moves = k->moves;
    armMove(k);
    k->settleBoard();
    ASSERT_TRUE(k->aiTurn);
    // 2.75 s stops just short of the swap at 2.8 s. The next 0.45 s lead to 3.2 s, past the sound
    // at 3.1 s.
    seconds(2.75);
    EXPECT_EQ(k->moves, moves);
    EXPECT_EQ(effectsPlayed("music/tuzi_002.mp3"), 0);
    // 1.8 s + 1.0 s: the swap of the three, spent as a move; the sound 0.3 s later
    seconds(0.45);
    EXPECT_EQ(k->moves, moves - 1);
    EXPECT_EQ(effectsPlayed("music/tuzi_002.mp3"), 1);
    // its cleared cells are the computer's; then the player's turn gives input back
    ASSERT_TRUE(runUntil([&] { return k->canTouch; }, 15));
    EXPECT_FALSE(k->aiTurn);
    // Three is a lower bound, because pieces that fall into the gap may match again and add to the
    // count.
    EXPECT_GE(k->pkAiTiles, 3);
    EXPECT_EQ(k->pkPlayerTiles, 0);
}
