// The class-wide pointers and flags through which the level, the map and the
// event route find each other.
#include "EngineTest.h"
#include "core/TargetUtils.h"
#include "core/TimeRecorder.h"
#include "engine/Store.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include "modes/event/Carnival.h"
#include "modes/test/AutomaticGame.h"

class ClassWide : public test::EngineTest {};

// Nothing is created in the body, so these are the values the statics hold before a scene exists.
// They are shared by the whole process, so the test needs them untouched or reset by whatever ran
// before it.
TEST_F(ClassWide, StartValues) {
    EXPECT_EQ(GameScene::myGameScene, nullptr);
    EXPECT_EQ(GameScene::g_sceneType, 0);
    EXPECT_FALSE(GameScene::g_automaticMode);
    EXPECT_EQ(LevelScene::curLevel, 1);
    EXPECT_EQ(LevelScene::MAX_LEVEL, 500);
    EXPECT_EQ(LevelScene::myLevelScene, nullptr);
    EXPECT_FALSE(LevelScene::popLayer);
    EXPECT_FALSE(LevelScene::rewarding);
    for (bool b : LevelScene::g_bringBoots) EXPECT_FALSE(b);
    EXPECT_EQ(LevelScene::freeBoots, 0);
    EXPECT_FALSE(LevelScene::g_gameRate);
    EXPECT_EQ(Carnival::myCarnivalScene, nullptr);
    EXPECT_FALSE(Carnival::m_isPlay);
    EXPECT_FALSE(Carnival::m_playNext);
    EXPECT_EQ(Carnival::g_curLevel, 1);
    EXPECT_EQ(AutomaticGame::g_autoMode, 0);
    EXPECT_EQ(AutomaticGame::g_autoTestNums, 10);
    EXPECT_EQ(AutomaticGame::g_autoStartLv, 1);
    EXPECT_EQ(AutomaticGame::g_autoEndLv, 10);
}

TEST_F(ClassWide, EachScenePointsTheOthersAway) {
    // Neither 30 nor 7 is a start value: MAX_LEVEL begins at 500, so finding 30 below shows that
    // creating the map copied it.
    TargetUtils::Max_Levels = 30;
    eng::Store::instance().setInt("maxlevel", 7);
    TimeRecorder::recordCurrentDate("Daily_Reward_Last_Date");  // no automatic popup
    // Each flag is set against what the map must leave behind, and g_sceneType gets 2, which
    // neither the map (0) nor the route (1) writes. The checks below therefore cannot pass on
    // leftovers.
    Carnival::m_isPlay = Carnival::m_playNext = true;
    LevelScene::popLayer = true;
    GameScene::g_sceneType = 2;

    stage().replaceScene(LevelScene::createScene());
    frames(1);
    LevelScene* map = LevelScene::myLevelScene;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->maxLevel, 7);
    EXPECT_EQ(LevelScene::MAX_LEVEL, 30);
    EXPECT_EQ(GameScene::g_sceneType, 0);
    EXPECT_FALSE(Carnival::m_isPlay);
    EXPECT_FALSE(Carnival::m_playNext);
    EXPECT_FALSE(LevelScene::popLayer);

    stage().replaceScene(GameScene::createScene());
    frames(2);  // the map is gone now
    GameScene* level = GameScene::myGameScene;
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->gameState, 0);
    EXPECT_EQ(LevelScene::myLevelScene, nullptr);

    // A level after a level points at the new one; the old one's end leaves it alone.
    level->gameState = 1;
    stage().replaceScene(GameScene::createScene());
    frames(2);
    ASSERT_NE(GameScene::myGameScene, nullptr);
    // The old level may be destroyed by now, so its address is compared and never followed. The
    // new scene was built as an argument, before the old one was replaced, so the two cannot share
    // an address.
    EXPECT_NE(GameScene::myGameScene, level);
    EXPECT_EQ(GameScene::myGameScene->gameState, 0);

    stage().replaceScene(Carnival::createScene());
    frames(2);
    EXPECT_NE(Carnival::myCarnivalScene, nullptr);
    EXPECT_EQ(GameScene::myGameScene, nullptr);
    EXPECT_EQ(GameScene::g_sceneType, 1);

    stage().replaceScene(LevelScene::createScene());
    frames(2);
    EXPECT_EQ(Carnival::myCarnivalScene, nullptr);  // the route layer was destroyed
    EXPECT_NE(LevelScene::myLevelScene, nullptr);
}

TEST_F(ClassWide, AnOldRouteLayerDoesNotClearTheNewOne) {
    eng::RefPtr<Carnival> first = Carnival::create();
    eng::RefPtr<Carnival> second = Carnival::create();
    EXPECT_EQ(Carnival::myCarnivalScene, second.get());
    // The shared pointer names the second layer here. If the first one's end cleared it
    // unconditionally, the next check would find null.
    first.reset();
    frames(1);
    EXPECT_EQ(Carnival::myCarnivalScene, second.get());
    second.reset();
    frames(1);
    EXPECT_EQ(Carnival::myCarnivalScene, nullptr);
}
