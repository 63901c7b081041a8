// The boosters brought into a level and the free boosters on the engine clock:
// when each special and each move arrives, which gems are picked, what is
// spent and saved, and when input comes back.
#include "LevelStartFixture.h"
#include "engine/Scene.h"
#include <algorithm>
#include <set>

using test::LevelStartTest;

// Tests here follow one path: start a board from text rows, set the stock and the choice, call the
// booster step on the board, then move the engine clock and look at the board between arrivals.
class Boosters : public LevelStartTest {
protected:
    // 25 plain gems, no match.
    std::string plainLevel() {
        // No row or column holds three alike, so nothing clears by itself. The first row still
        // offers a move: swapping its third and fourth gems gives 1 1 1 2 3.
        return levelFile({"1 1 2 1 3", "2 3 4 5 1", "3 4 5 1 2", "4 5 1 2 3", "5 1 2 3 4"});
    }
    // One plain gem (the 2) among what no booster takes: a sugar box, a levelled
    // box, a bomb, an empty cell, a caged gem, a gem under a bubble and no cell.
    std::string oneGemLevel() { return levelFile({"9 101 13 .", "3+cage_11 2 4+paopao_11 #"}); }
    // Only what no booster takes.
    std::string noGemLevel() { return levelFile({"9 101 13 .", "3+cage_11 4+paopao_11 # ."}); }

    // Sets all three counts, not just the one under test, and saves them, so a later stored()
    // shows what the booster step itself wrote.
    static void stock(int one, int two, int three) {
        PropSystem* s = PropSystem::getInstance();
        s->outTool1 = one;
        s->outTool2 = two;
        s->outTool3 = three;
        s->SaveData();
    }
    // The flags are static and outlive a board, so all are cleared first. Boosters count from 1
    // and flags from 0: choose({2, 3}) sets g_bringBoots[1] and g_bringBoots[2].
    static void choose(std::initializer_list<int> boosters) {
        for (bool& b : LevelScene::g_bringBoots) b = false;
        for (int i : boosters) LevelScene::g_bringBoots[i - 1] = true;
    }
    // The default of -99 tells a key that was never written from a count of 0.
    static int stored(const char* key) { return eng::Store::instance().getInt(key, -99); }
    // The cell of the piece that waits for a comet (reserved at z 6).
    static std::pair<int, int> reserved(GameKernel* k) {
        // Returns the first match, column by column, so it names a definite cell only while a
        // single piece waits. {-1, -1} means that none does.
        for (int c = 0; c < k->cols; ++c)
            for (int r = 0; r < k->rows; ++r)
                if (BaseBox* b = k->boxes[c][r]; b && b->getLocalZOrder() == BoardDepth::Chosen) return {c, r};
        return {-1, -1};
    }
};

TEST_F(Boosters, PlusThreeMovesArriveOneByOneAndInputComesBackAtOnePointSeven) {
    GameKernel* k = start(plainLevel());
    ASSERT_NE(k, nullptr);
    stock(2, 0, 0);
    choose({1});
    host::JavaHalf::instance().clearCalls();
    k->initBringTools();
    // Read right after the call with no time passed, so the times below count from the moment the
    // boosters were applied.
    double t = stage().now();
    EXPECT_FALSE(k->canTouch);
    EXPECT_EQ(PropSystem::getInstance()->outTool1, 1);
    EXPECT_EQ(stored("out_tool_1"), 1) << "spent and saved before any effect";
    EXPECT_EQ(analytics(), (std::vector<std::pair<std::string, std::string>>{{"use", "daoju_move3"}}));
    EXPECT_EQ(effectsPlayed("music/add5move.mp3"), 1);
    // Each pair is a time and the moves expected by then. The level starts at 20, and each sample
    // after the first finds exactly one more, up to 23.
    const std::pair<double, int> steps[] = {{1.44, 20}, {1.48, 21}, {1.54, 22}, {1.6, 23}};
    for (auto& [at, moves] : steps) {
        until(t, at);
        EXPECT_EQ(k->moves, moves) << at;
    }
    until(t, 1.68);
    EXPECT_FALSE(k->canTouch);
    until(t, 1.72);
    EXPECT_TRUE(k->canTouch);
    EXPECT_TRUE(LevelScene::g_bringBoots[0]) << "the choice stays for the pre-level screen to judge";
}

TEST_F(Boosters, BeamAndBombThenColourBombLandOnThreeGemsAndInputComesBackWithTheLast) {
    GameKernel* k = start(plainLevel());
    ASSERT_NE(k, nullptr);
    stock(0, 1, 1);
    choose({2, 3});
    host::JavaHalf::instance().clearCalls();
    k->initBringTools();
    double t = stage().now();
    EXPECT_EQ(stored("out_tool_2"), 0);
    EXPECT_EQ(stored("out_tool_3"), 0);
    EXPECT_EQ(analytics(), (std::vector<std::pair<std::string, std::string>>{{"use", "daoju_heng_bomb"},
                                                                             {"use", "daoju_hudie"}}));
    struct Step {
        double at;
        size_t beams, colourBombs, bombs;
        bool input;
    };
    // Samples sit on both sides of each arrival: the beam between 0.48 and 0.52, the colour bomb
    // between 0.73 and 0.77, the bomb between 0.78 and 0.82. Booster 3's colour bomb lands before
    // booster 2's bomb, so input must wait for the last landing, not for the last booster.
    const Step steps[] = {{0.48, 0, 0, 0, false}, {0.52, 1, 0, 0, false}, {0.73, 1, 0, 0, false},
                          {0.77, 1, 1, 0, false}, {0.78, 1, 1, 0, false}, {0.82, 1, 1, 1, true}};
    for (const Step& s : steps) {
        until(t, s.at);
        SCOPED_TRACE(s.at);
        EXPECT_EQ(specials(k, 2).size(), s.beams);
        EXPECT_EQ(specials(k, 4).size(), s.colourBombs);
        EXPECT_EQ(specials(k, 3).size(), s.bombs);
        EXPECT_EQ(k->canTouch, s.input);
    }
    // Equal cells would collapse in the set, so a size of 3 proves that no gem was picked twice.
    std::set<std::pair<int, int>> cells{specials(k, 2)[0], specials(k, 3)[0], specials(k, 4)[0]};
    EXPECT_EQ(cells.size(), 3u) << "three distinct gems";
    for (auto [c, r] : cells) EXPECT_EQ(k->boxes[c][r]->getLocalZOrder(), BoardDepth::Piece);
    EXPECT_EQ(k->moves, 20);
}

TEST_F(Boosters, WithFreeBoostersInputWaitsForTheirLastCometAndNoGemIsPickedTwice) {
    GameKernel* k = start(plainLevel());
    ASSERT_NE(k, nullptr);
    stock(0, 1, 0);
    choose({2});
    LevelScene::freeBoots = 1;
    // As play begins: the free boosters first, then the chosen ones.
    k->initFreeBoots();
    k->initBringTools();
    double t = stage().now();
    // By now booster 2's own beam and bomb have landed. The second of each, near 2.8 and 3.1,
    // comes from the free boosters.
    until(t, 0.85);
    EXPECT_EQ(specials(k, 2).size(), 1u);
    EXPECT_EQ(specials(k, 3).size(), 1u);
    EXPECT_FALSE(k->canTouch) << "booster 2's bomb no longer gives input back while comets are on their way";
    until(t, 2.78);
    EXPECT_EQ(specials(k, 2).size(), 1u);
    until(t, 2.82);
    EXPECT_EQ(specials(k, 2).size(), 2u);
    EXPECT_FALSE(k->canTouch);
    EXPECT_EQ(LevelScene::freeBoots, 1) << "owed until both have landed";
    until(t, 3.08);
    EXPECT_EQ(specials(k, 3).size(), 1u);
    until(t, 3.12);
    EXPECT_EQ(specials(k, 3).size(), 2u);
    EXPECT_TRUE(k->canTouch);
    EXPECT_EQ(LevelScene::freeBoots, 0);
    std::set<std::pair<int, int>> cells;
    for (int kind : {2, 3})
        for (auto cell : specials(k, kind)) cells.insert(cell);
    // Two beams and two bombs on four cells: the second call passed over the gems that the first
    // had already reserved.
    EXPECT_EQ(cells.size(), 4u);
}

TEST_F(Boosters, OnlyAFreeColourGemIsEverPicked) {
    GameKernel* k = start(oneGemLevel());
    ASSERT_NE(k, nullptr);
    std::string before[4][2];
    // Keeps every cell as it was. Row 0 is the bottom row, the last string of the level, so the
    // only plain gem, the 2, is at column 1, row 0.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 2; ++r) before[c][r] = piece(k, c, r);
    LevelScene::freeBoots = 1;
    k->initFreeBoots();
    double t = stage().now();
    until(t, 2.78);
    EXPECT_FALSE(k->canTouch);
    until(t, 2.82);
    EXPECT_EQ(piece(k, 1, 0), "-1/0/2/1") << "the one plain gem became a column beam";
    EXPECT_TRUE(k->canTouch) << "its only effect has landed";
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 2; ++r)
            if (c != 1 || r != 0) {
                EXPECT_EQ(piece(k, c, r), before[c][r]) << c << "," << r;
            }
    // The free boosters need two gems and found one, so the debt is not cleared even though one
    // effect landed.
    EXPECT_EQ(LevelScene::freeBoots, 1) << "one pick short: owed to the next normal level";
}

TEST_F(Boosters, BoosterTwoShortOfGemsKeepsBoosterThreeForAnotherStart) {
    GameKernel* k = start(oneGemLevel());
    ASSERT_NE(k, nullptr);
    stock(0, 1, 1);
    choose({2, 3});
    host::JavaHalf::instance().clearCalls();
    k->initBringTools();
    double t = stage().now();
    EXPECT_EQ(stored("out_tool_2"), 0);
    EXPECT_EQ(stored("out_tool_3"), 1) << "booster 3 is neither applied nor spent";
    EXPECT_EQ(analytics(), (std::vector<std::pair<std::string, std::string>>{{"use", "daoju_heng_bomb"}}));
    // Just past the beam's arrival. With no second gem there is no bomb to wait for, so input
    // returns now and not near 0.8.
    until(t, 0.52);
    EXPECT_EQ(piece(k, 1, 0), "-1/0/2/1");
    EXPECT_TRUE(k->canTouch) << "input comes back with the only comet";
    // Well past 0.77, when booster 3's colour bomb would have landed.
    until(t, 1.5);
    EXPECT_TRUE(specials(k, 4).empty());
}

TEST_F(Boosters, WithNothingToPickABoosterIsStillSpentAndInputComesBackAtOnce) {
    GameKernel* k = start(noGemLevel());
    ASSERT_NE(k, nullptr);
    stock(0, 0, 1);
    choose({3});
    k->initBringTools();
    EXPECT_EQ(stored("out_tool_3"), 0);
    // Checked before the clock moves: with no comet under way, no landing could give input back
    // later, so the call itself has to.
    EXPECT_TRUE(k->canTouch);
    seconds(1.5);
    EXPECT_TRUE(specials(k, 4).empty());

    LevelScene::freeBoots = 1;
    k->initFreeBoots();
    EXPECT_TRUE(k->canTouch);
    // Longer than the 3.1 seconds the free boosters take, so a late effect would show.
    seconds(3.5);
    EXPECT_EQ(LevelScene::freeBoots, 1);
}

TEST_F(Boosters, AChoiceWithNoneLeftIsClearedNotSpent) {
    GameKernel* k = start(plainLevel());
    ASSERT_NE(k, nullptr);
    stock(0, 0, 0);
    choose({1, 3});
    host::JavaHalf::instance().clearCalls();
    k->initBringTools();
    EXPECT_TRUE(k->canTouch);
    EXPECT_FALSE(LevelScene::g_bringBoots[0]);
    EXPECT_FALSE(LevelScene::g_bringBoots[2]);
    EXPECT_TRUE(logged("boosters: booster 1 was chosen with none left; it is not applied"));
    EXPECT_TRUE(logged("boosters: booster 3 was chosen with none left; it is not applied"));
    EXPECT_EQ(PropSystem::getInstance()->outTool1, 0);
    EXPECT_EQ(PropSystem::getInstance()->outTool3, 0);
    EXPECT_TRUE(analytics().empty());
    // Past 1.6, when the last of the three extra moves would have arrived, so 20 shows that none
    // was scheduled.
    seconds(2);
    EXPECT_EQ(k->moves, 20);
    EXPECT_TRUE(specials(k, 4).empty());
}

TEST_F(Boosters, ACometWhosePickedGemHasGoneLeavesTheCellAsItIs) {
    GameKernel* k = start(plainLevel());
    ASSERT_NE(k, nullptr);
    stock(0, 0, 1);
    choose({3});
    k->initBringTools();
    double t = stage().now();
    // The gem is reserved during the call, so its cell is known before the comet lands. One
    // booster with one pick leaves one piece to find.
    auto [c, r] = reserved(k);
    ASSERT_GE(c, 0);
    // Early enough that the gem is replaced before the comet lands, near 0.75.
    until(t, 0.3);
    // Something else took the cell before the comet arrived.
    BaseBox* other = placePiece(k, c, r, {6, 7, 8});
    until(t, 0.8);
    EXPECT_EQ(other->special, 0);
    EXPECT_TRUE(specials(k, 4).empty());
    // A landing that places nothing must still count as a landing, or the board would stay locked.
    EXPECT_TRUE(k->canTouch);
    EXPECT_TRUE(logged("has gone; no special there"));
}

TEST_F(Boosters, ALevelStartAppliesThemOnlyInANormalLevel) {
    stock(0, 1, 0);
    for (bool event : {false, true}) {
        SCOPED_TRACE(event ? "event level" : "normal level");
        LevelScene::freeBoots = 1;
        choose({2});
        GameKernel* k = build(plainLevel());
        ASSERT_NE(k, nullptr);
        if (event) GameScene::g_sceneType = GameScene::kEvent;
        until(built, 5.72);
        EXPECT_EQ(k->canTouch, event) << "the start effects hold input";
        // Play begins at 5.7 and the last free comet lands about 3.1 seconds later, so everything
        // has arrived. The normal level then holds two of each kind, one from booster 2 and one
        // from the free boosters.
        until(built, 5.7 + 3.2);
        EXPECT_EQ(specials(k, 2).size(), event ? 0u : 2u);
        EXPECT_EQ(specials(k, 3).size(), event ? 0u : 2u);
        EXPECT_EQ(LevelScene::freeBoots, event ? 1 : 0) << "a side mode leaves the free boosters owed";
        EXPECT_TRUE(k->canTouch);
        // The scene type is static and would carry over into the next round or test.
        GameScene::g_sceneType = GameScene::kNormal;
        layer->removeFromParent();
        frames(1);
    }
}
