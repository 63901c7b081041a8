/*
 * Checks the life of a particle system: it reads its timing from a definition file, emits for its
 * duration, and finishes when the longest-lived particle is gone. The tests step the clock frame
 * by frame and look just before and just after each expected change, at 60 frames a second.
 * Finishing removes the system from its parent only if that was asked for, so the reuse test can
 * take it out and restart it by hand.
 */
#include "EngineTest.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include <string>

namespace {

std::string fixture(const std::string& name) { return std::string(ZK_TEST_FIXTURES) + "/particles/" + name; }

class ParticleSystemTest : public test::EngineTest {};

TEST_F(ParticleSystemTest, ReadsTheTimingOfItsDefinition) {
    eng::ParticleSystem* ps = eng::ParticleSystem::create(fixture("burst.plist"));
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(logLines().empty());
    EXPECT_FLOAT_EQ(ps->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(ps->getLife(), 1.0f);
    EXPECT_FLOAT_EQ(ps->getLifeVariance(), 0.25f);
    EXPECT_EQ(ps->getTotalParticles(), 40);
    // No rate of its own: the whole count over one life.
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 40.f);
    EXPECT_EQ(ps->getTexture(), fixture("spark.png"));

    eng::ParticleSystem* endless = eng::ParticleSystem::create(fixture("forever.plist"));
    EXPECT_FLOAT_EQ(endless->getDuration(), eng::ParticleSystem::kForever);
    EXPECT_FLOAT_EQ(endless->getEmissionRate(), 30.f);
}

TEST_F(ParticleSystemTest, OneShotRemovesItselfWhenTheLastParticleDies) {
    eng::ParticleSystem* ps = eng::ParticleSystem::create(fixture("burst.plist"));
    // Auto-removal takes the system from the scene, so this reference keeps it alive for the
    // checks after that.
    eng::RefPtr<eng::ParticleSystem> keep(ps);
    ps->setAutoRemoveOnFinish(true);
    ps->setPosition(100, 100);
    ps->setScale(1.5f);
    scene()->addChild(ps);
    // 29 frames and one more make 30, the 0.5 s of emission.
    frames(29);
    EXPECT_TRUE(ps->isActive());
    frames(1);
    // Emission ends with the duration ...
    EXPECT_FALSE(ps->isActive());
    EXPECT_FALSE(ps->isFinished());
    // ... and the system with the longest life after it: 0.5 + 1 + 0.25 s.
    frames(74);
    EXPECT_EQ(ps->getParent(), scene());
    // The 105th frame: 0.5 + 1 + 0.25 = 1.75 s, and 1.75 * 60 = 105.
    frames(1);
    EXPECT_TRUE(ps->isFinished());
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, EndlessSystemRunsUntilStopped) {
    eng::ParticleSystem* ps = eng::ParticleSystem::create(fixture("forever.plist"));
    ps->setAutoRemoveOnFinish(true);
    scene()->addChild(ps);
    seconds(10);
    EXPECT_TRUE(ps->isActive());
    EXPECT_FALSE(ps->isFinished());
    // Stopping ends only the emission. Particles already out live on, here for up to 30 frames,
    // before the system is removed.
    ps->stopSystem();
    frames(29);
    EXPECT_EQ(ps->getParent(), scene());
    frames(1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, MissingOrBrokenDefinitionGivesAOneSecondSystem) {
    for (const char* file : {"missing.plist", "broken.plist"}) {
        SCOPED_TRACE(file);
        clearLog();
        eng::ParticleSystem* ps = eng::ParticleSystem::create(fixture(file));
        // Even a bad file yields a usable system, so callers get no null, only a log line. The 59
        // frames and one more below check its one second.
        ASSERT_NE(ps, nullptr);
        eng::RefPtr<eng::ParticleSystem> keep(ps);
        EXPECT_EQ(logLines().size(), 1u);
        EXPECT_TRUE(logged("one-second"));
        ps->setAutoRemoveOnFinish(true);
        scene()->addChild(ps);
        frames(59);
        EXPECT_EQ(ps->getParent(), scene());
        frames(1);
        EXPECT_EQ(ps->getParent(), nullptr);
    }
}

// The way the board's pool reuses a system: returned without auto-removal, then restarted elsewhere.
TEST_F(ParticleSystemTest, PooledSystemRestartsWithANewTexture) {
    eng::ParticleSystem* ps = eng::ParticleSystem::create(fixture("burst.plist"));
    // Stands for the pool's ownership: without it the system would be freed while it has no
    // parent.
    eng::RefPtr<eng::ParticleSystem> pool(ps);
    scene()->addChild(ps);
    // Two seconds are more than the 1.75 s the system needs to finish.
    seconds(2);
    EXPECT_TRUE(ps->isFinished());
    EXPECT_EQ(ps->getParent(), scene());  // no auto-removal asked for
    ps->removeFromParent();
    frames(1);

    eng::Node* holder = eng::Node::create();
    scene()->addChild(holder);
    holder->addChild(ps);
    // Starts the timing from zero again; without it the system would still count as finished.
    ps->resetSystem();
    ps->setTexture("lizi/jelly111.png");
    EXPECT_EQ(ps->getTexture(), "lizi/jelly111.png");
    EXPECT_TRUE(ps->isActive());
    EXPECT_FALSE(ps->isFinished());
    // 104 frames and one more are again 105, the full first run, so neither the restart nor the
    // new texture changes the timing.
    frames(104);
    EXPECT_FALSE(ps->isFinished());
    frames(1);
    EXPECT_TRUE(ps->isFinished());
}

} // namespace
