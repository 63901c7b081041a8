// The in-level tools on the engine clock: the buttons and their badges, the
// tool mode, each tool's effect, what is spent and saved, the booster shop for
// a tool that has run out, and the counts following the stock.
#include "LevelStartFixture.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "level/PropLayer.h"

using test::LevelStartTest;

// The tests set the stock before the level starts, use a tool by touch, and follow both the
// kernel's counts and the saved ones. Many check the time of an effect from just before and just
// after it.
class Tools : public LevelStartTest {
protected:
    // Tools 0 to 2 with these counts; -1 keeps a tool locked.
    static void own(int a, int b, int c) {
        // Writes the counts and the stored unlock flags together, since a tool counts as unlocked
        // at 0 or more: own(2, 0, -1) sets the flags to true, true, false. Call it before start(),
        // so that the level begins with these values.
        PropSystem* s = PropSystem::getInstance();
        int counts[3] = {a, b, c};
        int* stock[3] = {&s->tool1, &s->tool2, &s->tool3};
        for (int i = 0; i < 3; ++i) {
            *stock[i] = counts[i];
            eng::Store::instance().setBool("grade_tool_" + std::to_string(i), counts[i] >= 0);
        }
        s->SaveData();
    }
    // Plain gems, no match; an obstacle of level 2 at (1, 3) and a bomb at (4, 1).
    std::string toolLevel() {
        // The first string is the top row, row 4, so the obstacle in the second string lies in row
        // 3 and the 13 in the fourth lies in row 1.
        return levelFile({"1 1 2 1 3", "2 obstacle_12 4 5 1", "3 4 5 1 2", "4 5 1 2 13", "5 1 2 3 4"});
    }
    static eng::Node* snow(GameKernel* k) { return k->getChildByName("tool_snow"); }
    static eng::Button* toolButton(GameKernel* k, int t) { return k->toolButtons[t]; }
    // Holds the pieces of these cells, to tell later whether they are still on the board.
    static std::vector<eng::RefPtr<BaseBox>> hold(GameKernel* k, const std::vector<std::pair<int, int>>& cells) {
        // The references keep cleared pieces alive. Without them a new piece could be created at a
        // freed address, and onBoard() would take it for the old one.
        std::vector<eng::RefPtr<BaseBox>> out;
        for (auto [c, r] : cells) out.emplace_back(k->boxes[c][r]);
        return out;
    }
    // Looks for the piece itself and not for its cell, so a piece that has fallen to another row
    // still counts as present.
    static bool onBoard(GameKernel* k, BaseBox* b) {
        for (int c = 0; c < k->cols; ++c)
            for (int r = 0; r < k->rows; ++r)
                if (k->boxes[c][r] == b) return true;
        return false;
    }
    // A missing key gives -99, which cannot be confused with the -1 of a locked tool.
    static int storedTool(int t) { return eng::Store::instance().getInt("tool_" + std::to_string(t), -99); }
};

// One tool is in each state: 2 in stock shows a number, 0 shows a plus picture with an empty
// label, and -1 shows only the lock.
TEST_F(Tools, TheButtonsShowTheStockAndALockedToolShowsOnlyItsLock) {
    own(2, 0, -1);
    GameKernel* k = start(toolLevel());
    ASSERT_NE(k, nullptr);
    const float xs[3] = {320, 470, 620};
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(toolButton(k, t)->getName(), "tool_button_" + std::to_string(t));
        EXPECT_EQ(toolButton(k, t)->getPosition(), eng::Vec2(xs[t], 70));
        EXPECT_EQ(k->toolBadges[t]->getName(), "tool_badge_" + std::to_string(t));
        EXPECT_EQ(k->toolBadges[t]->getPosition(), eng::Vec2(xs[t] + 50, 35));
        // Picture names count from 1 and tools from 0, so tool 0 uses tool_a_1.
        EXPECT_EQ(toolButton(k, t)->getNormalImage(), "game/tool_a_" + std::to_string(t + 1) + ".png");
    }
    EXPECT_EQ(k->toolBadges[0]->getImageName(), "game/tool_yuan.png");
    EXPECT_EQ(k->toolCountLabels[0]->getString(), "2");
    EXPECT_EQ(k->toolBadges[1]->getImageName(), "game/tool_add.png");
    EXPECT_EQ(k->toolCountLabels[1]->getString(), "");
    EXPECT_FALSE(k->toolBacks[0]->isVisible());
    // Locked: the lock picture, no button and no badge.
    EXPECT_EQ(k->toolCounts[2], -1);
    EXPECT_EQ(k->toolBacks[2]->getImageName(), "game/tool_suo.png");
    EXPECT_TRUE(k->toolBacks[2]->isVisible());
    EXPECT_FALSE(toolButton(k, 2)->isVisible());
    EXPECT_FALSE(toolButton(k, 2)->isTouchEnabled());
    EXPECT_FALSE(k->toolBadges[2]->isVisible());
    // and the stock never counts it up
    PropSystem::getInstance()->tool3 = 3;
    // An unlocked tool would have caught up with a stock of 3 in three frames, one step in each.
    frames(3);
    EXPECT_EQ(k->toolCounts[2], -1);
}

TEST_F(Tools, ATapSelectsAToolAndAnyToolButtonEndsTheToolModeAtOnce) {
    own(2, 1, 1);
    GameKernel* k = start(toolLevel());
    ASSERT_NE(k, nullptr);
    int clicks = effectsPlayed("music/click.mp3");
    tap(toolButton(k, 0));
    EXPECT_EQ(k->selectedTool, 0);
    EXPECT_EQ(effectsPlayed("music/click.mp3"), clicks + 1);
    ASSERT_NE(snow(k), nullptr);
    EXPECT_EQ(snow(k)->getLocalZOrder(), 100);
    ASSERT_NE(k->toolModeMarker, nullptr);
    EXPECT_TRUE(k->toolBacks[0]->isVisible());
    EXPECT_EQ(toolButton(k, 0)->getNormalImage(), "game/tool_1.png");
    EXPECT_EQ(toolButton(k, 0)->getLocalZOrder(), 100);
    EXPECT_FALSE(k->settingButton->isTouchEnabled());
    EXPECT_FALSE(k->isScheduled("showTip"));
    // The dark layer fades in, so its opacity is read after 0.15 s and not right after the tap.
    seconds(0.15);
    ASSERT_NE(k->toolDim, nullptr);
    EXPECT_EQ(k->toolDim->getOpacity(), 150);
    auto* clip = dynamic_cast<eng::ClippingNode*>(k->toolDim->getParent());
    ASSERT_NE(clip, nullptr);
    // An inverted clip draws its content outside the stencil, so the stencilled part of the board
    // stays clear of the dark layer.
    EXPECT_TRUE(clip->isInverted());
    EXPECT_EQ(clip->getParent(), k->boardLayer);
    EXPECT_EQ(clip->getLocalZOrder(), 99);

    // Tool 1's button only ends the tool mode.
    tap(toolButton(k, 1));
    // Tool 1 has stock and could be selected, yet the tap only ends the mode. Choosing another
    // tool therefore takes two taps.
    EXPECT_EQ(k->selectedTool, -1);
    EXPECT_EQ(snow(k), nullptr);
    EXPECT_EQ(k->toolModeMarker, nullptr);
    EXPECT_EQ(toolButton(k, 0)->getNormalImage(), "game/tool_a_1.png");
    EXPECT_EQ(toolButton(k, 0)->getLocalZOrder(), 2);
    EXPECT_FALSE(k->toolBacks[0]->isVisible());
    EXPECT_TRUE(k->settingButton->isTouchEnabled());
    EXPECT_TRUE(k->isScheduled("showTip"));
    seconds(0.15);
    // The layer itself stays and only becomes transparent, so the pointer remains usable after the
    // mode has ended.
    EXPECT_EQ(k->toolDim->getOpacity(), 0) << "kept for the next time";
    // A second tap selects it.
    tap(toolButton(k, 1));
    EXPECT_EQ(k->selectedTool, 1);
    seconds(0.15);
    EXPECT_EQ(k->toolDim->getOpacity(), 150);

    // The settings button does not answer while a tool is selected: the touch
    // falls through to the board, hits no piece and ends the tool mode.
    tap(k->settingButton);
    EXPECT_EQ(k->getChildByName("set_layer"), nullptr);
    EXPECT_EQ(k->selectedTool, -1);
}

TEST_F(Tools, ATouchThatHitsNothingCancelsTheToolForTheVeryNextTouch) {
    own(2, 0, 0);
    GameKernel* k = start(toolLevel());
    ASSERT_NE(k, nullptr);
    tap(toolButton(k, 0));
    ASSERT_EQ(k->selectedTool, 0);
    // Press and release are sent separately here, because the tool has to survive the press and
    // end with the release.
    auto& in = eng::Input::instance();
    in.touchBegan(40, 1150);
    frames(1);
    EXPECT_EQ(k->selectedTool, 0);
    in.touchEnded(40, 1150);
    frames(1);
    EXPECT_EQ(k->selectedTool, -1) << "cleared at the release, not 0.02 s later";
    // The next tap on a gem selects it as usual: no tool is used.
    tapCell(k, 2, 2);
    // A tool still selected at this tap would have been used on the gem, leaving 1 and a board
    // busy with the clear.
    EXPECT_EQ(k->toolCounts[0], 2);
    EXPECT_TRUE(k->canTouch);
}

TEST_F(Tools, ToolOneClearsOneCellWithoutAMoveAndIsSpentAndSaved) {
    own(2, 0, 0);
    GameKernel* k = start(toolLevel());
    ASSERT_NE(k, nullptr);
    auto held = hold(k, {{2, 2}});
    host::JavaHalf::instance().clearCalls();
    tap(toolButton(k, 0));
    // Timed checks count from the frame in which the tool acts, one sixtieth of a second after
    // now, and not from the end of the tap.
    double used = stage().now() + 1.0 / 60;  // the tool acts at touch-down, in the first frame
    tapCell(k, 2, 2);
    EXPECT_EQ(k->selectedTool, -1);
    EXPECT_EQ(snow(k), nullptr);
    EXPECT_FALSE(k->canTouch);
    EXPECT_TRUE(k->moveBoardPending);
    EXPECT_EQ(k->clearMarks[2][2], 3);
    EXPECT_EQ(k->toolCounts[0], 1);
    // The count on the button and the saved value change as the tool is used, well before the
    // piece leaves the board.
    EXPECT_EQ(k->toolCountLabels[0]->getString(), "1");
    EXPECT_EQ(storedTool(0), 1);
    EXPECT_EQ(analytics(), (std::vector<std::pair<std::string, std::string>>{{"use", "daoju_jiandao"}, {"use", "item1"}}));
    EXPECT_EQ(effectsPlayed("music/tool_0.mp3"), 1);
    // The two samples bracket the clear: the piece is still there at 1.45 s and gone by 1.6 s.
    until(used, 1.45);
    EXPECT_TRUE(onBoard(k, held[0]));
    until(used, 1.6);
    EXPECT_FALSE(onBoard(k, held[0]));
    EXPECT_TRUE(runUntil([&] { return k->canTouch; }, 10));
    // The level starts with 20 moves, so an unchanged 20 after the board has settled shows that
    // the tool cost none.
    EXPECT_EQ(k->moves, 20);
}

TEST_F(Tools, ToolOneOnAnObstacleHitsItOnce) {
    own(1, 0, 0);
    GameKernel* k = start(toolLevel());
    ASSERT_NE(k, nullptr);
    // The last number of the text is the obstacle's level. It goes from 2 to 1 after the tool, so
    // the obstacle is weakened and not removed.
    ASSERT_EQ(blockers(k, 1, 3), "O0:1:2");
    tap(toolButton(k, 0));
    tapCell(k, 1, 3);
    EXPECT_EQ(k->toolCounts[0], 0);
    EXPECT_EQ(k->toolBadges[0]->getImageName(), "game/tool_add.png");
    EXPECT_EQ(k->toolCountLabels[0]->getString(), "");
    EXPECT_TRUE(runUntil([&] { return k->canTouch; }, 10));
    EXPECT_EQ(blockers(k, 1, 3), "O0:1:1");
}

TEST_F(Tools, ToolTwoClearsTheRowAndTheColumnAtZeroPointEight) {
    own(0, 1, 0);
    GameKernel* k = start(toolLevel());
    ASSERT_NE(k, nullptr);
    // Row 3 holds the obstacle at (1, 3); column 2 crosses it at (2, 3).
    std::vector<std::pair<int, int>> crossed;
    // The row loop skips the obstacle's cell, which holds no piece, and already takes (2, 3). The
    // column loop leaves out row 3 so that the crossing isn't held twice, which gives four pieces
    // from each, eight in all.
    for (int c = 0; c < k->cols; ++c)
        if (k->boxes[c][3]) crossed.emplace_back(c, 3);
    for (int r = 0; r < k->rows; ++r)
        if (r != 3) crossed.emplace_back(2, r);
    auto held = hold(k, crossed);
    host::JavaHalf::instance().clearCalls();
    tap(toolButton(k, 1));
    double used = stage().now() + 1.0 / 60;  // the tool acts at touch-down, in the first frame
    tapCell(k, 2, 3);
    EXPECT_EQ(analytics(), (std::vector<std::pair<std::string, std::string>>{{"use", "item2"}, {"use", "daoju_yanhua"}}));
    until(used, 0.78);
    // Up to this point the whole cross is still in place, which puts the clear after 0.78 s.
    for (auto& b : held) EXPECT_TRUE(onBoard(k, b));
    EXPECT_TRUE(runUntil([&] { return k->canTouch; }, 10));
    for (auto& b : held) EXPECT_FALSE(onBoard(k, b));
    EXPECT_EQ(blockers(k, 1, 3), "O0:1:1") << "the obstacle in the row took one hit";
    EXPECT_EQ(k->moves, 20);
    EXPECT_EQ(storedTool(1), 0);
}

TEST_F(Tools, ToolThreeTakesOnlyAGemAndClearsEveryPieceOfItsColour) {
    own(0, 0, 1);
    GameKernel* k = start(toolLevel());
    ASSERT_NE(k, nullptr);
    tap(toolButton(k, 2));
    // A special and an obstacle are refused, and the tool stays selected.
    tapCell(k, 4, 1);
    tapCell(k, 1, 3);
    // A refused touch neither spends the tool nor ends the mode, unlike a touch that hits no piece
    // of the board at all.
    EXPECT_EQ(k->toolCounts[2], 1);
    EXPECT_EQ(k->selectedTool, 2);
    EXPECT_TRUE(k->canTouch);

    std::vector<std::pair<int, int>> fives;
    // Gathers the plain pieces of type 5, leaving out specials. In this level they lie on the
    // diagonal (0, 0), (1, 1), (2, 2) and (3, 3), hence the four expected.
    for (int c = 0; c < k->cols; ++c)
        for (int r = 0; r < k->rows; ++r)
            if (BaseBox* b = k->boxes[c][r]; b && b->type == 5 && !b->special) fives.emplace_back(c, r);
    ASSERT_EQ(fives.size(), 4u);
    auto held = hold(k, fives);
    host::JavaHalf::instance().clearCalls();
    double used = stage().now() + 1.0 / 60;  // the tool acts at touch-down, in the first frame
    tapCell(k, 0, 0);  // a 5
    EXPECT_EQ(analytics(), (std::vector<std::pair<std::string, std::string>>{{"use", "daoju_shuihu"}}));
    until(used, 0.18);
    EXPECT_EQ(effectsPlayed("music/tool_2.mp3"), 0);
    // The sound is silent at 0.18 s and has played once by 0.22 s, so it comes with a delay of
    // about 0.2 s after the touch.
    until(used, 0.22);
    EXPECT_EQ(effectsPlayed("music/tool_2.mp3"), 1);
    EXPECT_TRUE(runUntil([&] { return k->canTouch; }, 15));
    for (auto& b : held) EXPECT_FALSE(onBoard(k, b));
    EXPECT_EQ(k->moves, 20);
    EXPECT_EQ(k->toolCounts[2], 0);
}

TEST_F(Tools, ToolThreeWithNothingToTakeGivesInputBack) {
    own(0, 0, 2);
    GameKernel* k = start(toolLevel());
    ASSERT_NE(k, nullptr);
    // The kernel's steps are called directly, since a real touch on the obstacle is refused before
    // the tool is used. Input is switched off first, as during a running turn, to show that it
    // comes back.
    k->selectedTool = 2;
    k->perpareTool();
    k->canTouch = false;
    k->useTool(1, 3);  // the obstacle's cell: no piece
    k->toolOver();
    EXPECT_TRUE(k->canTouch);
    // The tool is spent even though it found nothing to clear: 2 becomes 1, on the button and in
    // the store.
    EXPECT_EQ(k->toolCounts[2], 1);
    EXPECT_EQ(storedTool(2), 1);
    // A second later input is still on, so no delayed step has taken it away again.
    seconds(1);
    EXPECT_TRUE(k->canTouch);
}

TEST_F(Tools, ARunOutToolOpensTheShopAndABoughtOneIsSelectedTheNextFrame) {
    own(0, 0, 0);
    // Tool 0 costs 25 coins, so 30 are enough for one purchase and the coin shop doesn't come up.
    PropSystem::getInstance()->coin = 30;
    GameKernel* k = start(toolLevel());
    ASSERT_NE(k, nullptr);
    tap(toolButton(k, 0));
    EXPECT_EQ(k->selectedTool, -1);
    EXPECT_TRUE(logged("go to buy tools"));
    PropLayer* shop = childOf<PropLayer>(k);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 200);
    EXPECT_EQ(shop->index, 0);
    seconds(0.5);
    tap(eng::LayoutLoader::seekByName(shop, "Button_1"));
    seconds(0.5);
    // The shop only raises the stock. The kernel notices that its own count is behind, raises it
    // to 1, updates the badge and selects the tool.
    EXPECT_EQ(PropSystem::getInstance()->tool1, 1);
    EXPECT_EQ(k->toolCounts[0], 1);
    EXPECT_EQ(k->toolCountLabels[0]->getString(), "1");
    EXPECT_EQ(k->toolBadges[0]->getImageName(), "game/tool_yuan.png");
    EXPECT_EQ(k->selectedTool, 0) << "selected without another tap";
    EXPECT_NE(snow(k), nullptr);
}

TEST_F(Tools, TheCountsFollowTheStockOneStepAFrameAndNotDuringBonusTime) {
    own(0, 0, 0);
    GameKernel* k = start(toolLevel());
    ASSERT_NE(k, nullptr);
    // While this flag is set the counts stand still. Three frames would otherwise be enough to
    // take in both new tools.
    k->harvesting = true;
    PropSystem::getInstance()->tool2 = 2;
    frames(3);
    EXPECT_EQ(k->toolCounts[1], 0);
    k->harvesting = false;
    frames(1);
    EXPECT_EQ(k->toolCounts[1], 1);
    EXPECT_EQ(k->selectedTool, 1);
    frames(1);
    EXPECT_EQ(k->toolCounts[1], 2);
    EXPECT_EQ(k->toolCountLabels[1]->getString(), "2");
    // The second step raises the count while the tool is already selected and must leave it so,
    // not switch it off as another tap would.
    EXPECT_EQ(k->selectedTool, 1);
}
