// The class-wide pointers to the running level, map, event route and board
// never point at a screen that has been destroyed.
#include "EngineTest.h"
#include "board/GameKernel.h"
#include "level/GameScene.h"
#include "meta/LevelScene.h"
#include "modes/event/Carnival.h"

using eng::RefPtr;

namespace {

// Destroys screens in different orders and reads the static pointers afterwards. Creating a level
// or map points its class at the new object, so an older one that dies later must leave the
// pointer alone unless it still names itself. Frames are run after a screen is dropped or
// replaced, because its destruction may wait for them.
class ScreenPointers : public test::EngineTest {};

TEST_F(ScreenPointers, ADestroyedScreenClearsOnlyItsOwnPointer) {
    {
        RefPtr<GameScene> old = GameScene::create();
        RefPtr<GameScene> current = GameScene::create();
        EXPECT_EQ(GameScene::myGameScene, current.get());
        // The old level dies after the new one took over. Clearing the pointer without comparing
        // would lose the running level here.
        old.reset();
        frames(1);
        EXPECT_EQ(GameScene::myGameScene, current.get());
    }
    frames(1);
    EXPECT_EQ(GameScene::myGameScene, nullptr);

    {
        RefPtr<LevelScene> old = LevelScene::create();
        RefPtr<LevelScene> current = LevelScene::create();
        old.reset();
        frames(1);
        EXPECT_EQ(LevelScene::myLevelScene, current.get());
    }
    frames(1);
    EXPECT_EQ(LevelScene::myLevelScene, nullptr);

    {
        RefPtr<GameKernel> board(new GameKernel());
        // Gives up the reference that new started with, leaving the RefPtr as sole owner, so the
        // board dies at the closing brace with no frame needed.
        board->release();
        GameKernel::myGameKernel = board.get();
    }
    EXPECT_EQ(GameKernel::myGameKernel, nullptr);
}

TEST_F(ScreenPointers, LeavingALevelForAPlainSceneLeavesNoPointerBehind) {
    stage().replaceScene(GameScene::createScene());
    frames(1);
    ASSERT_NE(GameScene::myGameScene, nullptr);
    // A scene that is none of the game's screens (a transition, a test scene).
    stage().replaceScene(eng::Scene::create());
    frames(2);
    EXPECT_EQ(GameScene::myGameScene, nullptr);

    stage().replaceScene(Carnival::createScene());
    frames(1);
    ASSERT_NE(Carnival::myCarnivalScene, nullptr);
    stage().replaceScene(eng::Scene::create());
    frames(2);
    EXPECT_EQ(Carnival::myCarnivalScene, nullptr);

    stage().replaceScene(LevelScene::createScene());
    frames(1);
    stage().replaceScene(eng::Scene::create());
    frames(2);
    EXPECT_EQ(LevelScene::myLevelScene, nullptr);
}

} // namespace
