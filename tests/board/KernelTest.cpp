// The board controller's construction, build order, cell coordinates, clip and
// scaling, and the levels it refuses.
#include "BoardFixture.h"
#include "engine/ClippingNode.h"
#include "engine/Notifications.h"
#include "engine/Store.h"
#include "engine/TileMap.h"
#include "bridge/SDKUtil.h"
#include "core/ParticalPool.h"
#include "core/PropSystem.h"

using test::BoardTest;

// Builds real boards from level maps through the loaders inherited from BoardTest and reads the
// controller's state back. Stage size, tool counts and stored flags are taken in while a board
// loads, so tests set them first. GameKernel::myGameKernel and GameKernel::ProbType belong to the
// class and not to one board, so what one board leaves there is visible to the next.
class Kernel : public BoardTest {};

TEST_F(Kernel, ConstructionSetsTheDefaults) {
    // The board is made with plain new and skips init, so these are the constructor's values
    // alone. It gets no parent, so release() at the end gives up the test's own reference.
    auto* k = new GameKernel();
    EXPECT_EQ(k->tpHoleOut[0], eng::Vec2(-1, -1));
    EXPECT_EQ(k->tpHoleOut[19], eng::Vec2(-1, -1));
    // Walks the full storage rather than cols by rows. Mark 1 is the idle state, so a fresh grid
    // has nothing waiting to be cleared.
    for (int c = 0; c < kMaxCols; ++c)
        for (int r = 0; r < kMaxRows; ++r) {
            EXPECT_EQ(k->ppBgCounters[c][r], -1);
            EXPECT_EQ(k->clearMarks[c][r], 1);
            EXPECT_EQ(k->blockerMarks[c][r], 1);
            EXPECT_EQ(k->boxes[c][r], nullptr);
        }
    for (bool open : k->orangeOpen) EXPECT_TRUE(open);
    EXPECT_EQ(k->selectedTool, -1);
    EXPECT_EQ(k->clearWait, -1);
    EXPECT_EQ(k->boardScale, 1.0f);
    EXPECT_FALSE(k->canTouch);
    EXPECT_EQ(GameKernel::myGameKernel, nullptr);  // only init takes the class-wide pointer
    k->release();
}

TEST_F(Kernel, CellCentresSitOnTheMapTilesInsideTheBorder) {
    GameKernel* k = loadLevel(1);  // 11 x 13 tiles
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->tileMap->getParent(), k->boardLayer);
    EXPECT_EQ(k->tileMap->getLocalZOrder(), 0);
    // An 11 x 13 map of 78-pixel tiles is 858 x 1014, so its lower-left corner is (360 - 429, 490
    // - 507) = (-69, -17). One border tile and half a tile add 117 each way, which puts the centre
    // of cell (0, 0) at (48, 100).
    EXPECT_EQ(k->tileMap->getPosition(), eng::Vec2(360, 490));
    // cell (0, 0) is the centre of map tile (1, 1) from the bottom-left
    EXPECT_EQ(k->getPoint(0, 0), eng::Vec2(48, 100));
    EXPECT_EQ(k->getPoint(8, 10), eng::Vec2(48 + 8 * 78, 100 + 10 * 78));
    eng::Vec2 mapOrigin = k->tileMap->getPosition() - eng::Vec2(429, 507);
    EXPECT_EQ(k->getPoint(3, 4), mapOrigin + eng::Vec2(4 * 78 + 39, 5 * 78 + 39));
    // a 7 x 9 board on a 9 x 11 map centres the same way
    GameKernel* small = loadLevel(4);
    ASSERT_NE(small, nullptr);
    // 9 x 11 tiles are 702 x 858, with halves of 351 and 429, and 640 - 150 is the map centre's
    // height of 490. The result is (126, 178).
    EXPECT_EQ(small->getPoint(0, 0), eng::Vec2(117 - 351 + 360, 117 - 429 - 150 + 640));
}

TEST_F(Kernel, WideScreensLeaveTheBoardUnscaled) {
    // 720 is the edge case, where width / 720 is exactly 1. At 900 the ratio would be 1.25, but
    // the scale stops at 1.
    for (float w : {720.f, 900.f}) {
        stage().setFrameSize(w, 1280);
        GameKernel* k = loadLevel(1);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->visibleSize, eng::Size(w, 1280));
        EXPECT_EQ(k->boardScale, 1.0f);
        EXPECT_EQ(k->boardLayer->getScale(), 1.0f);
        EXPECT_EQ(k->boardLayer->getPosition(), eng::Vec2(0, 0));
        EXPECT_EQ(k->getActualPoint({100, 200}), eng::Vec2(100, 200));
        k->removeFromParent();
    }
}

TEST_F(Kernel, NarrowScreensScaleTheBoardAboutTheVisibleCentre) {
    stage().setFrameSize(600, 1280);
    GameKernel* k = loadLevel(1);
    ASSERT_NE(k, nullptr);
    // 600 / 720 = 0.8333. Scaling about (300, 640) moves the layer by the centre times the missing
    // sixth: 300 / 6 = 50 and 640 / 6 = 106.667.
    EXPECT_NEAR(k->boardScale, 0.8333f, 1e-4);
    EXPECT_NEAR(k->boardLayer->getScale(), 0.8333f, 1e-4);
    EXPECT_NEAR(k->boardLayer->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(k->boardLayer->getPositionY(), 106.667f, 1e-3);
    eng::Vec2 p = k->getPoint(2, 3);
    // getPoint stays in unscaled layer coordinates; getActualPoint turns them into screen
    // coordinates. Cell (2, 3) is at (204, 334), so its screen point is (170 + 50, 278.33 +
    // 106.67) = (220, 385).
    eng::Vec2 expected = p * (600.f / 720) + eng::Vec2(300, 640) * (1 - 600.f / 720);
    eng::Vec2 actual = k->getActualPoint(p);
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    // the screen point is where the board layer really draws the cell
    eng::Vec2 drawn = k->boardLayer->convertToWorldSpace(p);
    EXPECT_NEAR(drawn.x, actual.x, 1e-3);
    EXPECT_NEAR(drawn.y, actual.y, 1e-3);
}

TEST_F(Kernel, TheNodeLayersAndTheBoardClip) {
    GameKernel* k = loadLevel(1);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->boardLayer->getParent(), k);
    EXPECT_EQ(k->boardLayer->getLocalZOrder(), 0);
    EXPECT_EQ(k->boardClip->getParent(), k->boardLayer);
    EXPECT_EQ(k->boardClip->getLocalZOrder(), 5);
    EXPECT_EQ(k->boardClip->getAlphaThreshold(), 0.5f);
    EXPECT_FALSE(k->boardClip->isInverted());
    eng::Node* stencil = k->boardClip->getStencil();
    ASSERT_NE(stencil, nullptr);
    ASSERT_EQ(stencil->getChildrenCount(), 1u);
    auto* shape = dynamic_cast<eng::Sprite*>(stencil->getChildren()[0]);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getImageName(), "grade/bai.png");
    // Anchored at the middle of its top edge, the shape hangs down from (360, 1280). Its scale
    // equals 1280 / 78, hence the comparison with a float tolerance.
    EXPECT_EQ(shape->getAnchorPoint(), eng::Vec2(0.5f, 1.f));
    EXPECT_EQ(shape->getPosition(), eng::Vec2(360, 1280));
    EXPECT_FLOAT_EQ(shape->getScale(), 16.410257f);
}

TEST_F(Kernel, InitTakesToolCountsAndWatchesForVideos) {
    SDKUtil::getInstance()->videoFuhuoUsed = true;  // used in the last level
    PropSystem::getInstance()->tool1 = 3;
    PropSystem::getInstance()->tool2 = 4;
    PropSystem::getInstance()->tool3 = 5;
    // The flag's number is the index into toolCounts, counted from 0, while tool1 to tool3 count
    // from 1: grade_tool_1 lets tool2's 4 through. The other two have counts as well, yet read -1.
    eng::Store::instance().setBool("grade_tool_1", true);
    GameKernel* k = loadLevel(1);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->toolCounts[0], -1);  // not introduced yet
    EXPECT_EQ(k->toolCounts[1], 4);
    EXPECT_EQ(k->toolCounts[2], -1);
    EXPECT_FALSE(SDKUtil::getInstance()->videoFuhuoUsed);
    EXPECT_TRUE(eng::Notifications::instance().hasObserver(k, "VideoCallback"));
    EXPECT_TRUE(k->isScheduled("updateScore"));
    EXPECT_FALSE(k->canTouch);
}

TEST_F(Kernel, AReplacedBoardKeepsTheClassWidePointerOfItsSuccessor) {
    GameKernel* first = loadLevel(1);
    GameKernel* second = loadLevel(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(GameKernel::myGameKernel, second);
    // Destroying the first board must not reset a pointer that already belongs to the second.
    // Destroying the owner, further down, must.
    first->removeFromParent();
    frames(1);  // the first board is destroyed
    EXPECT_EQ(GameKernel::myGameKernel, second);
    second->removeFromParent();
    frames(1);
    EXPECT_EQ(GameKernel::myGameKernel, nullptr);
}

TEST_F(Kernel, BrokenMissingAndMisfitMapsFailTheBoardCleanly) {
    GameKernel* running = loadLevel(1);
    ASSERT_NE(running, nullptr);
    struct Case {
        std::string file;
        const char* logged;
    };
    // Level 1 shows that 9 x 11 cells fit, so the 10 x 11 map is too large by a single column.
    const Case cases[] = {
        {"map/map999.tmx", "map/map999.tmx could not be read"},
        {badMap("broken.tmx"), "broken.tmx could not be read"},
        {badMap("oversize.tmx"), "10 x 11 cells does not fit"},
        {badMap("tiny.tmx"), "0 x 0 cells does not fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Without this, the shared "no board is shown" line from an earlier case would satisfy a
        // later one.
        clearLog();
        EXPECT_EQ(loadFile(c.file), nullptr);
        EXPECT_TRUE(logged(c.logged));
        EXPECT_TRUE(logged("no board is shown"));
        // the board that was there before still owns the class-wide pointer
        EXPECT_EQ(GameKernel::myGameKernel, running);
        frames(1);
    }
}

TEST_F(Kernel, OutOfRangeObjectsAreSkippedWithALogLineAndTheRestLoads) {
    GameKernel* k = loadFile(badMap("bad_objects.tmx"));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->cols, 4);
    EXPECT_EQ(k->rows, 4);
    // more than four goals and ten weights: the first ones are kept
    EXPECT_EQ(k->targetCount, 4);
    EXPECT_EQ(k->targets[3].code, 14);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GameKernel::ProbType[i], i + 1);
    EXPECT_TRUE(logged("only the first 4"));
    EXPECT_TRUE(logged("only the first 10"));
    // every bad object is named in a log line
    for (const char* name : {"\"move_21_1\"", "\"move_1_82\"", "\"tp_up_20\"", "\"tp_down_0\"", "\"grade_9_1\"",
                             "\"task_21_21\"", "\"floor_\"", "\"gift_box_1\"", "\"5\"", "\"6\"", "\"7\"", "\"8\""})
        EXPECT_TRUE(logged(std::string("object ") + name)) << name;
    // the good objects loaded; the bad ones left nothing behind
    EXPECT_EQ(piece(k, 0, 0), "3/0/0/1");
    EXPECT_EQ(piece(k, 3, 3), "4/0/0/1");
    // A refused object must leave the starting values in place: (-1, -1) for tpHoleOut, 0 for
    // tpHoleIn, groups and masks, null for floors and obstacles.
    EXPECT_EQ(k->movePathCount, 0);
    EXPECT_FALSE(k->hasConveyor);
    for (auto& p : k->tpHoleOut) EXPECT_EQ(p, eng::Vec2(-1, -1));
    EXPECT_EQ(k->tpHoleIn[3][0], 0);
    EXPECT_EQ(k->orangeGroups[2][1], 0);
    EXPECT_EQ(k->floors[3][1], nullptr);
    EXPECT_EQ(k->obstacles[0][2], nullptr);
    // Cells whose object was skipped still hold a piece, so a bad name leaves no gap in the board.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            EXPECT_NE(k->boxes[c][r], nullptr);
            for (int m : k->gradeMasks[c][r]) EXPECT_EQ(m, 0);
        }
}

TEST_F(Kernel, ALevelsWeightsAreOnlyTheOnesItLists) {
    // The weights are static, so a level that lists all ten goes first: a slot that the next load
    // failed to reset would show up here.
    ASSERT_NE(loadLevel(2), nullptr);  // lists ten weights
    GameKernel* k = loadFile(badMap("short_show.tmx"));
    ASSERT_NE(k, nullptr);
    // Slot i weighs type i + 1, so the two tens in slots 1 and 3 allow types 2 and 4, which the
    // cells below confirm.
    const int weights[10] = {0, 10, 0, 10, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GameKernel::ProbType[i], weights[i]) << i;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_TRUE(k->boxes[c][r]->type == 2 || k->boxes[c][r]->type == 4);
}

TEST_F(Kernel, ABoardTornDownGivesItsBurstsBackToThePool) {
    ParticalPool* pool = ParticalPool::getInstance();
    pool->initPool();
    GameKernel* k = loadLevel(1);
    ASSERT_NE(k, nullptr);
    eng::ParticleSystem* burst = pool->getPartical();
    ASSERT_NE(burst, nullptr);
    // The burst now hangs in the board's own tree. Teardown must hand it back to the pool and not
    // destroy it along with the other children.
    k->boardClip->addChild(burst, 20);
    EXPECT_EQ(pool->usedCount(), 1u);
    k->removeFromParent();
    frames(1);
    EXPECT_EQ(pool->usedCount(), 0u);
    EXPECT_EQ(pool->getPartical(), burst);
}
