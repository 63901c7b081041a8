// Blockers: kinds, levels, images and the state changes of their operations.
#include "EngineTest.h"
#include "board/GameKernel.h"
#include "core/SpinAnimation.h"
#include "engine/SkeletonNode.h"
#include "engine/ClippingNode.h"
#include "engine/ParticleSystem.h"

// Exercises floors, cages, bubbles, obstacles and large obstacles one at a time, without a board
// around them. A node is created, its level is changed directly or through its own operation, and
// the level, image, rotation, children or current animation are read back. State is checked right
// after a call, while shakes, swells and the ends of animations are checked after seconds() or
// frames() has moved the engine clock. Skeletons come from the shared SpinAnimation cache, which
// has to be filled before an obstacle is created; without an entry the obstacle runs with a null
// skeleton.
class Blockers : public test::EngineTest {
protected:
    // Puts the node into the running scene so that its timed actions advance with the clock, and
    // returns it with its own type so that a create call can be wrapped directly.
    template <class T> T* keep(T* node) {
        scene()->addChild(node);
        return node;
    }
};

TEST_F(Blockers, FloorsCagesAndBubblesShowTheirKindAndLevel) {
    Floor* f = keep(Floor::create(3, 2));
    EXPECT_EQ(f->sprite->getImageName(), "box/floor_32.png");
    // setLevel takes no argument and redraws from the field, so level has to be assigned first:
    // kind 3 at level 1 gives floor_31.
    f->level = 1;
    f->setLevel();
    EXPECT_EQ(f->sprite->getImageName(), "box/floor_31.png");
    Cage* c = keep(Cage::create(4, 2));  // every cage is of kind 1
    EXPECT_EQ(c->kind, 1);
    EXPECT_EQ(c->sprite->getImageName(), "box/cage_12.png");
    c->level = 1;
    c->setLevel();
    EXPECT_EQ(c->sprite->getImageName(), "box/cage_11.png");
    c->click();
    // 0.15 s falls inside the shake and the further 0.3 s lies past its end, so a shake that never
    // starts and one that never settles both fail.
    seconds(0.15);
    EXPECT_NE(c->getRotation(), 0);
    seconds(0.3);
    EXPECT_FLOAT_EQ(c->getRotation(), 0);
    PaoPao* p = keep(PaoPao::create(2, 3));
    EXPECT_EQ(p->sprite->getImageName(), "box/paopao_23.png");
    p->level = 2;
    p->setLevel();
    EXPECT_EQ(p->sprite->getImageName(), "box/paopao_22.png");
    for (eng::Node* n : {(eng::Node*)f, (eng::Node*)c, (eng::Node*)p}) EXPECT_TRUE(n->isCascadeOpacityEnabled());
}

TEST_F(Blockers, SpriteObstaclesByKind) {
    struct Case {
        Obstacle* o;
        const char* image;
        eng::Vec2 anchor, pos;
    };
    // The arguments of create are type, level and an optional kind. Images differ in what they
    // show: type 4, level 1 of kind 3 gives bottle_41, but kind 4 leaves its type out, so type 2
    // at level 3 gives obstacle_33.
    const Case cases[] = {
        {Obstacle::create(1, 2), "box/obstacle_12.png", {0.5f, 0}, {0, -40}},
        {Obstacle::create(5, 0), "box/obstacle_50.png", {0.5f, 0}, {0, -40}},
        {Obstacle::create(2, 1, 1), "box/milk.png", {0.5f, 0}, {0, -39}},
        {Obstacle::create(4, 1, 3), "box/bottle_41.png", {0.5f, 0}, {0, -40}},
        {Obstacle::create(2, 3, 4), "box/obstacle_33.png", {0.5f, 0.5f}, {0, 0}},
        {Obstacle::create(1, 1, 6), "box/sugar_bottle_1.png", {0.5f, 0}, {0, -45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        // An ASSERT, because the lines below dereference the sprite.
        ASSERT_NE(c.o->sprite, nullptr);
        EXPECT_EQ(c.o->sprite->getImageName(), c.image);
        EXPECT_EQ(c.o->sprite->getAnchorPoint(), c.anchor);
        EXPECT_EQ(c.o->sprite->getPosition(), c.pos);
    }
    EXPECT_EQ(Obstacle::create(1, 1, 9)->sprite, nullptr);  // an unknown kind has no look
    // a plain obstacle's hit redraws it and shakes it back to rest
    Obstacle* plain = keep(cases[0].o);
    plain->level = 1;
    plain->setLevel();
    EXPECT_EQ(plain->sprite->getImageName(), "box/obstacle_11.png");
    seconds(0.5);
    EXPECT_FLOAT_EQ(plain->getRotation(), 0);
}

TEST_F(Blockers, CarrotsToggleTheirStageAndMilkStays) {
    Obstacle* carrot = keep(Obstacle::create(1, 1, 1));
    carrot->collectLuobo();
    EXPECT_EQ(carrot->level, 2);
    carrot->collectLuobo();
    EXPECT_EQ(carrot->level, 1);
    // A carrot at 3 goes to 1, not to 4 or 2, so the toggle is no plain increment: from 1 it goes
    // to 2, and from 2 or 3 back to 1.
    Obstacle* placedAt3 = keep(Obstacle::create(1, 3, 1));
    placedAt3->collectLuobo();
    EXPECT_EQ(placedAt3->level, 1);
    // Milk is type 2 of the same kind 1 and takes the same call, but it answers only with a swell
    // of its sprite: larger at 0.1 s, back to scale 1 by 0.4 s.
    Obstacle* milk = keep(Obstacle::create(2, 1, 1));
    milk->collectLuobo();
    EXPECT_EQ(milk->level, 1);
    seconds(0.1);
    EXPECT_GT(milk->sprite->getScaleX(), 1);
    seconds(0.3);
    EXPECT_FLOAT_EQ(milk->sprite->getScaleX(), 1);
}

TEST_F(Blockers, MachinesChargeArmAndFire) {
    // a popcorn machine: 1 -> 2 -> 3, armed at 4, and its charge step after firing brings it back to 1
    Obstacle* popcorn = keep(Obstacle::create(1, 1, 2));
    popcorn->doPopcorn();
    EXPECT_EQ(popcorn->level, 2);
    popcorn->doPopcorn();
    EXPECT_EQ(popcorn->level, 3);
    // Charging stops at 3 in these steps; readying makes the move to 4 and adds the sparks.
    popcorn->readying();
    EXPECT_EQ(popcorn->level, 4);
    EXPECT_NE(popcorn->getChildByName("popcorn_lizi"), nullptr);
    popcorn->readying();  // a second hit changes nothing
    EXPECT_EQ(popcorn->level, 4);
    popcorn->doPopcorn();
    EXPECT_EQ(popcorn->level, 1);
    // The level is back at once, but the sparks are looked for only after a frame, which leaves
    // room for a deferred removal.
    frames(1);
    EXPECT_EQ(popcorn->getChildByName("popcorn_lizi"), nullptr);

    // a bottle shows its charge
    Obstacle* bottle = keep(Obstacle::create(4, 1, 3));
    bottle->doBottle();
    EXPECT_EQ(bottle->sprite->getImageName(), "box/bottle_42.png");
    bottle->doBottle();
    EXPECT_EQ(bottle->level, 3);
    bottle->readying();
    EXPECT_EQ(bottle->level, 4);
    EXPECT_EQ(bottle->sprite->getImageName(), "box/bottle_44.png");
    // The bottle's sparks carry the same child name as the popcorn machine's.
    auto* sparks = bottle->getChildByName<eng::ParticleSystem>("popcorn_lizi");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getLocalZOrder(), 20);
    EXPECT_FLOAT_EQ(sparks->getScale(), 0.6f);
    bottle->doBottle();
    EXPECT_EQ(bottle->level, 1);
    EXPECT_EQ(bottle->sprite->getImageName(), "box/bottle_41.png");

    // a sugar bottle at charge 4 goes back to 1
    Obstacle* sugar = keep(Obstacle::create(1, 1, 6));
    // Setting the field skips the charge steps and leaves the old image until readying raises the
    // level to 4 and redraws.
    sugar->level = 3;
    sugar->readying();
    EXPECT_EQ(sugar->sprite->getImageName(), "box/sugar_bottle_4.png");
    sugar->doSugarBottle();
    EXPECT_EQ(sugar->level, 1);
    EXPECT_EQ(sugar->sprite->getImageName(), "box/sugar_bottle_1.png");
}

TEST_F(Blockers, GiftBoxesLoseCoversAndShowTheirGroupsPicture) {
    Obstacle* gift = keep(Obstacle::create(2, 2, 4));
    // The level counts the covers left, 2 to 1 to 0. At 0 the picture is chosen by type instead,
    // here gift_box2 for type 2.
    gift->doGiftBox();
    EXPECT_EQ(gift->level, 1);
    EXPECT_EQ(gift->sprite->getImageName(), "box/obstacle_31.png");
    gift->doGiftBox();
    EXPECT_EQ(gift->level, 0);
    EXPECT_EQ(gift->sprite->getImageName(), "box/gift_box2.png");
    // the flash over it goes away with its clip
    EXPECT_EQ(gift->getChildrenCount(), 3u);
    seconds(0.6);
    EXPECT_EQ(gift->getChildrenCount(), 1u);
}

TEST_F(Blockers, CarsChargeAndAHitEmptiesThem) {
    Obstacle* car = keep(Obstacle::create(1, 0, 7));
    EXPECT_FALSE(car->carHit);
    car->doCar();
    EXPECT_EQ(car->level, 1);
    car->doCar();
    EXPECT_EQ(car->level, 2);
    car->doCar();  // charged: it throws, then comes back to 0
    EXPECT_EQ(car->level, 0);
    car->doCar();
    car->doCar();
    // The flag lasts for one charge step: the next doCar only clears carHit and stays at 0, and
    // the one after it charges to 1.
    car->resetCar();  // a hit at charge 2 empties it and skips the next charge step
    EXPECT_EQ(car->level, 0);
    EXPECT_TRUE(car->carHit);
    car->doCar();
    EXPECT_EQ(car->level, 0);
    EXPECT_FALSE(car->carHit);
    car->doCar();
    EXPECT_EQ(car->level, 1);
}

TEST_F(Blockers, LargeObstaclesAdvanceOneStageAtATime) {
    BigObstacle* big = keep(BigObstacle::create(2, 3, 5));
    EXPECT_EQ(big->type, 2);
    EXPECT_EQ(big->kind, 5);
    EXPECT_EQ(big->level, 2);
    EXPECT_TRUE(big->canHit);
    // Created with 3 as its second argument, the obstacle starts at level 2 and one collect brings
    // it to 3. The same call drops canHit, before any time passes.
    big->collect();
    EXPECT_EQ(big->level, 3);
    EXPECT_FALSE(big->canHit);
}

namespace {
// Call this before creating the obstacles, since they take their skeleton from the cache by name.
// The file names need not exist for the tests.
void cacheSkeletons(std::initializer_list<const char*> names) {
    for (const char* n : names) SpinAnimation::getInstance()->addSkeletonData(n, "none.atlas", "none.json");
}
// A null skeleton reads as "(none)", so a missing one shows up as a failed comparison and not as a
// crash.
std::string playing(eng::SkeletonNode* s) { return s ? s->getCurrentAnimation() : "(none)"; }
} // namespace

TEST_F(Blockers, SkeletonObstaclesPlayTheAnimationsOfTheirState) {
    cacheSkeletons({"obstacle_51", "kala", "beike", "pizza", "banbanji"});
    // the spreading obstacle of type 5 and its growth
    Obstacle* spreading = keep(Obstacle::create(5, 1));
    EXPECT_EQ(spreading->sprite, nullptr);
    EXPECT_EQ(playing(spreading->skeleton), "animation2");
    EXPECT_EQ(spreading->skeleton->getLocalZOrder(), 1);
    spreading->extends(3);
    EXPECT_EQ(playing(spreading->skeleton), "animation_up");
    spreading->extends(7);
    EXPECT_EQ(playing(spreading->skeleton), "animation_up");
    Obstacle* six = keep(Obstacle::create(6, 1));
    // The call also has to cope with a null skeleton, as type 6 has none here.
    six->extends(1);  // other types do not grow by animation
    EXPECT_EQ(six->skeleton, nullptr);

    // a carrot cycles kala_1 -> kala_2 -> kala_1 through its changes
    Obstacle* carrot = keep(Obstacle::create(1, 1, 1));
    EXPECT_EQ(playing(carrot->skeleton), "kala_1");
    EXPECT_FLOAT_EQ(carrot->skeleton->getMix("kala_3", "kala_1"), 0.2f);
    carrot->collectLuobo();
    EXPECT_EQ(playing(carrot->skeleton), "kala_2_ani");
    // The test animations last 1 s, so 1.1 s is past the end of the change and the resting
    // animation has taken over.
    seconds(1.1);
    EXPECT_EQ(playing(carrot->skeleton), "kala_2");
    // The way back plays kala_3_ani although the level becomes 1, so the animation name does not
    // simply follow the level.
    carrot->collectLuobo();
    EXPECT_EQ(playing(carrot->skeleton), "kala_3_ani");
    seconds(1.1);
    EXPECT_EQ(playing(carrot->skeleton), "kala_1");

    // a popcorn machine placed at charge 1 shows animation4; its first hit plays animation1
    Obstacle* popcorn = keep(Obstacle::create(1, 1, 2));
    EXPECT_EQ(playing(popcorn->skeleton), "animation4");
    EXPECT_EQ(popcorn->skeleton->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(popcorn->skeleton->getScale(), 0.95f);
    // The animation number is not the level: the hit to level 2 plays animation1, and a machine
    // placed at 3 shows animation2.
    popcorn->doPopcorn();
    EXPECT_EQ(playing(popcorn->skeleton), "animation1");
    EXPECT_EQ(playing(keep(Obstacle::create(1, 3, 2))->skeleton), "animation2");

    // the car: bang1, bang2, then bang3 and empty
    Obstacle* car = keep(Obstacle::create(1, 0, 7));
    EXPECT_EQ(playing(car->carSkeleton), "kong");
    EXPECT_EQ(car->carSkeleton->getPosition(), eng::Vec2(0, -25));
    car->doCar();
    EXPECT_EQ(playing(car->carSkeleton), "bang1");
    car->doCar();
    // The second and third steps follow without a wait, so bang3 has to replace bang2 while that
    // is still running.
    car->doCar();
    EXPECT_EQ(playing(car->carSkeleton), "bang3");
    seconds(1.1);
    EXPECT_EQ(playing(car->carSkeleton), "kong");

    // a large obstacle plays the change to its next stage, then the stage
    BigObstacle* big = keep(BigObstacle::create(2, 3, 5));
    EXPECT_EQ(big->stageSkeleton, big->skeleton);
    EXPECT_EQ(playing(big->stageSkeleton), "pizza_2");
    // At this speed a 1 s change ends after 1 / 1.6 = 0.625 s.
    EXPECT_FLOAT_EQ(big->stageSkeleton->getTimeScale(), 1.6f);
    big->collect();
    EXPECT_EQ(playing(big->stageSkeleton), "pizza_2to3");
    seconds(1);  // 1 s of the stand-in's animation at time scale 1.6
    EXPECT_EQ(playing(big->stageSkeleton), "pizza_3");
}

TEST_F(Blockers, WithoutCachedSkeletonsTheyStillKeepTheirState) {
    // The cache is shared and may still hold names from earlier tests, so it is emptied before
    // anything is created.
    SpinAnimation::getInstance()->destroy();
    Obstacle* carrot = keep(Obstacle::create(1, 1, 1));
    EXPECT_EQ(carrot->skeleton, nullptr);
    carrot->collectLuobo();
    EXPECT_EQ(carrot->level, 2);
    BigObstacle* big = keep(BigObstacle::create(1, 1, 5));
    big->collect();
    EXPECT_EQ(big->level, 1);
}
