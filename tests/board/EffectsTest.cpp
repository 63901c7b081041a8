// Clear effects: the bursts of cleared pieces through the particle pool, the
// throttled sounds, the effects of hits, and the fireworks of a won level.
#include "ClearFixture.h"
#include "board/CircleMoveAct.h"
#include "board/SugarBox.h"
#include "core/ParticalPool.h"
#include "engine/Armature.h"
#include "engine/ParticleSystem.h"

using test::ClearTest;

class Effects : public ClearTest {
protected:
    // Looks at direct children and no deeper; a match adds 1 through the bool's conversion to int.
    static int count(eng::Node* parent, const std::function<bool(eng::Node*)>& is) {
        int n = 0;
        for (eng::Node* c : parent->getChildren()) n += is(c);
        return n;
    }
};

TEST_F(Effects, ClearedGemsBurstThroughThePoolAndGiveTheSystemBackASecondLater) {
    GameKernel* k = board({"3 4 101 11"});
    ParticalPool* pool = ParticalPool::getInstance();
    pool->initPool();
    // With a single free system, the first burst drains the pool and the calls that follow find it
    // empty.
    ASSERT_EQ(pool->freeCount(), 1u);
    k->boxAction(3, 0, 0);
    ASSERT_EQ(pool->freeCount(), 0u);
    auto isBurst = [](eng::Node* n) { return dynamic_cast<eng::ParticleSystem*>(n) && n->getLocalZOrder() == 19; };
    ASSERT_EQ(count(k->boardLayer, isBurst), 1);
    for (eng::Node* n : k->boardLayer->getChildren())
        if (isBurst(n)) {
            EXPECT_EQ(static_cast<eng::ParticleSystem*>(n)->getTexture(), "lizi/3.png");
            EXPECT_EQ(n->getPosition(), k->getPoint(0, 0));
        }
    // the pool is empty: the next gem shows nothing; specials and type 10 never do
    k->boxAction(4, 1, 0);
    k->boxAction(10, 2, 0);
    k->boxAction(-1, 3, 0);
    EXPECT_EQ(count(k->boardLayer, isBurst), 1);
    // Just past the second for which a burst holds its system: by now it must be back in the pool
    // and off the layer.
    seconds(1.05);
    EXPECT_EQ(pool->freeCount(), 1u);
    EXPECT_EQ(count(k->boardLayer, isBurst), 0);
}

TEST_F(Effects, PopcornBallsPopEveryTimeSugarBoxesAtMostOncePerTenth) {
    GameKernel* k = board({"1 sugar_box"});
    SugarBox* ball = SugarBox::create(2, 0, 0);
    // The old piece leaves the scene before the grid slot and the clip layer get the new one, so
    // grid and scene agree. Both calls below pass type 9, which leaves the box in the cell to
    // decide the sound.
    k->boxes[0][0]->removeFromParent();
    k->boxes[0][0] = ball;
    k->boardClip->addChild(ball, 5);
    // Four rounds a frame apart stay within a tenth of a second, so the throttled sound plays once
    // for its four calls.
    for (int i = 0; i < 4; ++i) {
        k->boxAction(9, 0, 0);
        k->boxAction(9, 1, 0);
        frames(1);
    }
    EXPECT_EQ(played("music/zhenzhu.mp3"), 4);
    EXPECT_EQ(played("music/fruit2.mp3"), 1);
}

TEST_F(Effects, HitsOfFloorsCagesAndObstaclesShowTheirEffect) {
    cacheSkeletons({"cage"});
    GameKernel* k = board({"1+floor_52 2+cage_12 obstacle_21 obstacle_23"});
    k->floorAction(5, 0, 0);
    auto isIce = [](eng::Node* n) { auto* a = dynamic_cast<eng::Armature*>(n); return a && a->getArmatureName() == "ice"; };
    EXPECT_EQ(count(k->boardLayer, isIce), 1);
    seconds(0.55);
    EXPECT_EQ(count(k->boardLayer, isIce), 0);  // fades out after 0.3 s in 0.2 s

    k->cageAction(1, 1, 0);
    // The call passes type, column and row but no level; the 2 in the animation name comes from
    // the cage standing in the cell.
    auto isCageBurst = [](eng::Node* n) {
        auto* s = dynamic_cast<eng::SkeletonNode*>(n);
        return s && s->getCurrentAnimation() == "longzi_2_zha";
    };
    EXPECT_EQ(count(k->boardLayer, isCageBurst), 1);  // the cage is at level 2
    EXPECT_EQ(played("music/obstacle_2.mp3"), 1);

    // a type-2 obstacle at level 1 shows no particles, at level 3 its own
    auto particles = [&] { return count(k->boardLayer, [](eng::Node* n) { return dynamic_cast<eng::ParticleSystem*>(n) != nullptr; }); };
    // Taken first so that particle systems left by earlier effects do not count.
    int before = particles();
    k->obstacleAction(2, 2, 0);
    EXPECT_EQ(particles(), before);
    k->obstacleAction(2, 3, 0);
    EXPECT_EQ(particles(), before + 1);
    seconds(1.1);
    EXPECT_EQ(count(k->boardLayer, isCageBurst), 0);
}

TEST_F(Effects, TheFireworksFireAHundredBurstsOverTheUpperHalfForTwentySeconds) {
    GameKernel* k = board({"1 2"});
    k->yanhuaAction();
    auto holders = [&] {
        return count(k, [](eng::Node* n) { return n->getLocalZOrder() == 10000000; });
    };
    seconds(0.79);
    EXPECT_EQ(holders(), 0);
    // Now at 1.02 s. With a burst per 0.2 s and the first between 0.8 and 1.0 s, the hundredth
    // comes 99 steps later, at 20.6 to 20.8 s.
    seconds(0.23);
    ASSERT_GE(holders(), 1);
    float h = k->visibleSize.height;
    for (eng::Node* n : k->getChildren()) {
        if (n->getLocalZOrder() != 10000000) continue;
        EXPECT_GE(n->getPositionY(), h / 2);
        EXPECT_GE(n->getScale(), 0.5f);
        EXPECT_LE(n->getScale(), 1.0f);
        ASSERT_EQ(n->getChildrenCount(), 1u);
        auto* burst = dynamic_cast<eng::Armature*>(n->getChildren()[0]);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->getArmatureName(), "yanhua2");
        EXPECT_EQ(burst->getLocalZOrder(), 111);
        EXPECT_EQ(burst->getScale(), 3);
    }
    // the last burst fires between 20.6 and 20.8 s and lives 1.5 s
    seconds(22.05 - 1.02);
    // The clock stands at 22.05 s. The last burst ends at 20.6 + 1.5 = 22.1 s at the earliest, so
    // one is still there; 0.3 s later, at 22.35 s, even the latest end of 22.3 s has passed.
    EXPECT_GE(holders(), 1);
    seconds(0.3);
    EXPECT_EQ(holders(), 0);
}

TEST_F(Effects, ACircleMoveTurnsAboutItsCentreOneStepAFrame) {
    struct Case {
        // A share of the starting radius, added once a frame. At 60 frames a second -0.01 leaves
        // 100 * (1 - 0.6) = 40 after one second; -0.1 uses up the radius in ten frames, and it
        // then stays at 0 instead of turning negative.
        float radiusChange;
        eng::Vec2 end;
    };
    // a quarter turn in one second from (100, 0) about the origin
    for (Case c : {Case{0, {0, 100}}, {-0.01f, {0, 40}}, {-0.1f, {0, 0}}}) {
        auto* n = eng::Node::create();
        n->setPosition(100, 0);
        scene()->addChild(n);
        n->runAction(CircleMoveAct::create(1, {0, 0}, c.radiusChange, 90));
        seconds(1);
        EXPECT_NEAR(n->getPositionX(), c.end.x, 0.5f) << c.radiusChange;
        EXPECT_NEAR(n->getPositionY(), c.end.y, 0.5f) << c.radiusChange;
    }
}
