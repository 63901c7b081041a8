// Rewarded videos inside a level: which answers the board takes and when
// (late and repeated ones too), and the +1-move bubble, on the engine clock.
#include "LevelFlowFixture.h"
#include "engine/Scene.h"
#include "level/LoseLayer.h"
#include <vector>

using test::LevelFlowTest;

class VideoReward : public LevelFlowTest {
protected:
    // The bubbles on the board, oldest first.
    static std::vector<eng::Node*> bubbles(GameKernel* k) {
        // Built afresh from the board's children on each call, so a bubble that has left the board
        // drops out of the list and a tap or an arrival can be checked by asking again.
        std::vector<eng::Node*> out;
        for (eng::Node* n : k->getChildren())
            if (n->getName() == "video_free") out.push_back(n);
        return out;
    }
    // The newest bubble, or null.
    static eng::Node* bubble(GameKernel* k) {
        auto all = bubbles(k);
        return all.empty() ? nullptr : all.back();
    }
};

TEST_F(VideoReward, TheBoardTakesOnlyItsOwnTypesAndOnlyWhileTheirScreenIsOpen) {
    enum Open { NoScreen, FirstScreen, SecondChance, SecondChanceUsed };
    struct Case {
        const char* what;
        int type;
        Open open;
        // Counted from the moves read just before the answer, not from the zero set at the start,
        // so anything opening the screen does to the count stays out of it.
        int moreMoves;  // after 4 s
        bool discount;
        bool screenStays;
    };
    const Case cases[] = {
        {"another screen's video", 12, FirstScreen, 0, false, true},
        {"the first-clear reward's video", 0, NoScreen, 0, false, false},
        {"one move", 3, NoScreen, 1, false, false},
        {"one move under a continue screen", 3, FirstScreen, 1, false, true},
        {"the discount", 5, FirstScreen, 0, true, true},
        {"the discount, late: its screen has gone", 5, NoScreen, 0, false, false},
        {"the discount on the second chance", 5, SecondChance, 0, false, true},
        {"two moves on the second chance", 6, SecondChance, 2, false, false},
        {"two moves, late: the screen has gone", 6, NoScreen, 0, false, false},
        {"two moves on the first screen", 6, FirstScreen, 0, false, true},
        {"two moves once more in the level", 6, SecondChanceUsed, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameKernel* k = play("swap.tmx", 13);
        ASSERT_NE(k, nullptr);
        goalsLeft(k, {3});
        k->moves = 0;
        k->canTouch = false;
        if (c.open == FirstScreen) outOfMoves(k);
        // The second chance is opened directly, without playing through the first screen. The used
        // flag is written for both variants because SDKUtil is shared between cases, and an
        // earlier case can leave it true.
        if (c.open == SecondChance || c.open == SecondChanceUsed) {
            k->showOutOfMove();
            SDKUtil::getInstance()->videoFuhuoUsed = c.open == SecondChanceUsed;
        }
        // Gives the screen time to open before the moves are read and the answer arrives.
        seconds(1);
        int moves = k->moves;
        watched(c.type);
        // With two moves on the second chance, the total after both answers must be +2, not +4. A
        // one-move answer belongs to no screen and is sent once.
        if (c.type == 5 || c.type == 6) watched(c.type);  // a repeated answer to a screen adds nothing
        seconds(4);
        EXPECT_EQ(k->moves, moves + c.moreMoves);
        EXPECT_EQ(k->continueDiscount, c.discount);
        EXPECT_EQ(outScreen(k) != nullptr, c.screenStays);
        // The screen is used here without a null check, so a row with a discount must also have
        // its screen stay.
        if (c.discount) {
            EXPECT_EQ(button(outScreen(k), "Button_1")->getNormalImage(), "ui/fuhuo/btn_35_0.png");
            EXPECT_GE(effectsPlayed("music/get_coin.mp3"), 1);
        }
        // Two moves from a video use up the video continue but don't count as a bought one. The
        // coin bar must be back at order 0 and input on again, though the case began with input
        // off.
        if (c.type == 6 && c.moreMoves) {
            EXPECT_TRUE(SDKUtil::getInstance()->videoFuhuoUsed);
            EXPECT_EQ(k->continuesBought, 0);
            EXPECT_EQ(layer->coinBar->getLocalZOrder(), 0);
            EXPECT_TRUE(k->canTouch);
        }
        // The board goes and a frame runs, so the next case starts on a new level with none of
        // this one's pending actions.
        stage().replaceScene(eng::Scene::create());
        frames(1);
    }
}

TEST_F(VideoReward, OneMoveArrives1_16sAfterItsGiftAppears) {
    GameKernel* k = play("swap.tmx", 13);
    ASSERT_NE(k, nullptr);
    int moves = k->moves;
    watched(3);
    // 1.2 s is just short of the 1.26 s at which the move lands.
    seconds(1.2);
    EXPECT_EQ(k->moves, moves);
    seconds(0.1);  // 1.3 = 0.1 + 1.16 and a frame
    EXPECT_EQ(k->moves, moves + 1);
    EXPECT_EQ(k->movesLabel->getString(), std::to_string(moves + 1));
    EXPECT_TRUE(k->canTouch) << "input is not touched";
}

TEST_F(VideoReward, TheStartOffersTwoMovesWaitForAnIdleBoardOrAreDroppedOnceTheLevelHasEnded) {
    enum Board { Idle, BusyUntil3s, Lost, Won };
    struct Case {
        const char* what;
        Board board;
        int moreMoves;
        // For an idle board the moves land at 3.46 and 3.52 s and input returns at 3.7 s, so 3.4
        // and 3.8 enclose them. A board freed at 3 s shifts all of this by one second.
        double notYet, landed;  // seconds after the answer
        bool dropped;
    };
    const Case cases[] = {
        // 2 s, then the moves 1.46 and 1.52 s later and input back at 1.7 s
        {"an idle board", Idle, 2, 3.4, 3.8, false},
        {"a board busy until 3 s", BusyUntil3s, 2, 4.4, 4.8, false},
        {"the level was lost while the moves waited", Lost, 0, 3.4, 6, true},
        {"the level was won before they came", Won, 0, 3.4, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameKernel* k = play("swap.tmx");
        ASSERT_NE(k, nullptr);
        // Without this, the drop logged by the lost case would also satisfy the check of the won
        // case after it.
        clearLog();
        int moves = k->moves;
        if (c.board != Idle) k->canTouch = false;
        // The win is in place before the answer, while the loss below comes after the moves are
        // already held, so both ways of dropping them are covered.
        if (c.board == Won) k->gameOver = true;
        watched(7);
        seconds(2.1);
        if (c.board == BusyUntil3s) {
            EXPECT_TRUE(k->add2Held);
            seconds(0.9);
            EXPECT_EQ(k->moves, moves) << "held";
            k->canTouch = true;  // the turn ends
        }
        if (c.board == Lost) {
            EXPECT_TRUE(k->add2Held);
            k->levelLost = true;
        }
        // Takes off the time already run: 3.4 - 2.1 = 1.3 s when idle, 4.4 - 3.0 = 1.4 s when busy
        // until 3 s.
        seconds(c.notYet - (c.board == BusyUntil3s ? 3.0 : 2.1));
        EXPECT_EQ(k->moves, moves);
        seconds(c.landed - c.notYet);
        EXPECT_EQ(k->moves, moves + c.moreMoves);
        EXPECT_FALSE(k->add2Held);
        EXPECT_EQ(logged("its two moves are dropped"), c.dropped);
        // The lost and won boards had input switched off above and get no moves, so there is
        // nothing to expect of it there.
        if (c.moreMoves) {
            EXPECT_TRUE(k->canTouch);
        }
        stage().replaceScene(eng::Scene::create());
        frames(1);
    }
}

TEST_F(VideoReward, TheBubbleIsOfferedAt16_6And2MovesFromLevel13OrInTheEvent) {
    struct Case {
        const char* what;
        int level;
        bool event;
        bool video;
        std::vector<int> moves;
        int bubbles;
    };
    // In the last row 6 and 2 offer nothing because 16 has not been offered yet; then 16 gives the
    // first bubble and 6 the second.
    const Case cases[] = {
        {"level 13", 13, false, true, {17, 16, 15, 6, 5, 2, 1}, 3},
        {"level 12", 12, false, true, {16, 6, 2}, 0},
        {"an event level", 2, true, true, {16, 6, 2}, 3},
        {"no video at 16: the next offers wait for 16 again", 13, false, false, {16, 6, 2}, 0},
        {"the moves climb back to 16", 13, false, true, {6, 2, 16, 6}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.videoAvailable = c.video;
        host::Host::instance().install(settings, eng::Files::instance().getWritablePath());
        GameKernel* k = play("swap.tmx", c.level);
        ASSERT_NE(k, nullptr);
        // The scene type is static and outlives the level, so it is put back to normal before the
        // next case.
        if (c.event) GameScene::g_sceneType = GameScene::kEvent;
        // No time runs between the counts, so older bubbles are still up and the total shows how
        // many offers were made.
        for (int m : c.moves) {
            k->moves = m;
            k->setMove(m);
        }
        EXPECT_EQ(int(bubbles(k).size()), c.bubbles);
        for (eng::Node* b : bubbles(k)) EXPECT_EQ(b->getLocalZOrder(), 21);
        EXPECT_EQ(k->videoGiftStage, c.bubbles);
        GameScene::g_sceneType = GameScene::kNormal;
        stage().replaceScene(eng::Scene::create());
        frames(1);
    }
}

TEST_F(VideoReward, ATappedBubbleGoesAndItsWatchedVideoStillGivesTheMove) {
    GameKernel* k = play("swap.tmx", 13);
    ASSERT_NE(k, nullptr);
    k->moves = 16;
    k->setMove(16);
    eng::Node* first = bubble(k);
    ASSERT_NE(first, nullptr);
    seconds(1.3);
    EXPECT_FLOAT_EQ(first->getPositionY(), 920);

    // Not while the board is busy: the tap does nothing and the bubble stays.
    k->canTouch = false;
    tap(first);
    EXPECT_FALSE(SDKUtil::getInstance()->videoPending());
    EXPECT_EQ(bubble(k), first);
    k->canTouch = true;
    tap(first);
    EXPECT_TRUE(SDKUtil::getInstance()->videoPending());
    EXPECT_EQ(SDKUtil::getInstance()->videoType, 3);
    EXPECT_EQ(bubble(k), nullptr);
    // The desktop's video plays 2 s; the move comes 1.26 s after it.
    seconds(3.2);
    // Two seconds of video and 1.26 s more make 3.26 s, between this check at 3.2 s and the next
    // at 3.4 s.
    EXPECT_EQ(k->moves, 16);
    seconds(0.2);
    EXPECT_EQ(k->moves, 17);

    // A new bubble takes the place of one still up once it has arrived there.
    k->moves = 6;
    k->setMove(6);
    // The board lets go of this bubble later, and asking a freed node for its parent would be
    // invalid. The third one is still on the board at the end, so a plain pointer does for it.
    eng::RefPtr<eng::Node> second = bubble(k);  // kept to see it go
    k->moves = 2;
    k->setMove(2);
    eng::Node* third = bubble(k);
    ASSERT_NE(second.get(), third);
    EXPECT_NE(second->getParent(), nullptr);
    seconds(1.25);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(bubble(k), third);
}
