// The skeleton cache and the particle pool.
#include "EngineTest.h"
#include "core/ParticalPool.h"
#include "core/SpinAnimation.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/SkeletonData.h"
#include <set>

using eng::ParticleSystem;

// Exercises two shared stores reached through getInstance(): skeleton data kept by name, and a
// pool of particle systems that are lent out and given back. For the skeletons the first entry of
// a name wins until destroy(). In the pool a system is either free or in use, and the pool holds
// on to it in both states, so it survives the node that showed it. Each initPool() adds one
// system, and getPartical() gives null when none is free.
class SkeletonCache : public test::EngineTest {};

TEST_F(SkeletonCache, KeepsTheFirstDataOfANameAndDoesNotReadItAgain) {
    auto* cache = SpinAnimation::getInstance();
    // Asking does not load: a name must be added before it can be found.
    EXPECT_EQ(cache->getSkeletonData("role4_exp"), nullptr);
    cache->addSkeletonData("role4_exp", "spine/role4.atlas", "spine/role4.json");
    eng::SkeletonData* first = cache->getSkeletonData("role4_exp");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getJsonFile(), "spine/role4.json");
    size_t read = eng::SkeletonData::cacheSize();

    cache->addSkeletonData("role4_exp", "spine/other.atlas", "spine/other.json");
    EXPECT_EQ(cache->getSkeletonData("role4_exp"), first);
    EXPECT_EQ(eng::SkeletonData::cacheSize(), read);  // the second files were never read
    EXPECT_EQ(cache->size(), 1u);

    cache->addSkeletonData("exp_baoxiang", "spine/box.atlas", "spine/box.json");
    EXPECT_NE(cache->getSkeletonData("exp_baoxiang"), first);
    EXPECT_EQ(cache->getSkeletonData("never"), nullptr);

    cache->destroy();
    EXPECT_EQ(cache->getSkeletonData("role4_exp"), nullptr);
    EXPECT_EQ(cache->size(), 0u);
}

class Pool : public test::EngineTest {
protected:
    ParticalPool* pool() { return ParticalPool::getInstance(); }
    void fill(int n) {
        for (int i = 0; i < n; ++i) pool()->initPool();
    }
};

TEST_F(Pool, HandsOutEachSystemOnceUntilItComesBack) {
    fill(51);
    EXPECT_EQ(pool()->count(), 51);
    std::set<ParticleSystem*> seen;
    for (int i = 0; i < 51; ++i) {
        ParticleSystem* ps = pool()->getPartical();
        ASSERT_NE(ps, nullptr);
        seen.insert(ps);
    }
    // A set drops repeats, so 51 entries mean 51 different systems. The empty pool then gives null
    // and does not grow.
    EXPECT_EQ(seen.size(), 51u);
    EXPECT_EQ(pool()->getPartical(), nullptr);
    ParticleSystem* back = *seen.begin();
    pool()->recoverPartical(back);
    EXPECT_EQ(pool()->getPartical(), back);
    EXPECT_EQ(pool()->getPartical(), nullptr);
}

TEST_F(Pool, ADoubleOrForeignReturnIsIgnored) {
    fill(2);
    ParticleSystem* a = pool()->getPartical();
    ParticleSystem* b = pool()->getPartical();
    pool()->recoverPartical(a);
    // If this second return got in, a would be on the free list twice and two callers would share
    // one system.
    pool()->recoverPartical(a);
    EXPECT_TRUE(logged("particle pool: ignored"));
    EXPECT_EQ(pool()->freeCount(), 1u);
    EXPECT_EQ(pool()->getPartical(), a);
    EXPECT_EQ(pool()->getPartical(), nullptr);  // a is not handed out a second time

    // Built from the pool's own definition, so it is refused for not having come from the pool and
    // not for its kind.
    eng::RefPtr<ParticleSystem> foreign = ParticleSystem::create(ParticalPool::kDefinition);
    pool()->recoverPartical(foreign.get());
    pool()->recoverPartical(nullptr);
    EXPECT_EQ(pool()->freeCount(), 0u);
    EXPECT_EQ(pool()->usedCount(), 2u);
    pool()->recoverPartical(b);
    EXPECT_EQ(pool()->getPartical(), b);
}

TEST_F(Pool, ASystemOnScreenOutlivesItsHost) {
    fill(1);
    ParticleSystem* ps = pool()->getPartical();
    {
        auto* host = eng::Node::create();
        scene()->addChild(host);
        host->addChild(ps);
        ps->resetSystem();
        frames(2);
        host->removeFromParent();
        frames(2);  // the host is gone; the pool still holds the system
    }
    pool()->recoverPartical(ps);
    ParticleSystem* again = pool()->getPartical();
    ASSERT_EQ(again, ps);
    scene()->addChild(again);
    again->resetSystem();
    frames(5);
    EXPECT_GT(again->getElapsed(), 0);
}

TEST_F(Pool, ABoardBeingTornDownGivesBackWhatItHolds) {
    fill(5);
    auto* board = eng::Node::create();
    auto* effects = eng::Node::create();
    scene()->addChild(board);
    board->addChild(effects, 20);
    auto* elsewhere = eng::Node::create();
    scene()->addChild(elsewhere);
    for (int i = 0; i < 3; ++i) effects->addChild(pool()->getPartical());
    elsewhere->addChild(pool()->getPartical());
    ParticleSystem* loose = pool()->getPartical();  // taken, never shown
    EXPECT_EQ(pool()->freeCount(), 0u);

    // The search goes down through effects to its three systems, takes them off and returns their
    // number. It has to run while the board still has its children. The one under elsewhere and
    // the loose one are left alone.
    EXPECT_EQ(pool()->recoverFrom(board), 3);
    EXPECT_EQ(effects->getChildrenCount(), 0u);
    EXPECT_EQ(pool()->freeCount(), 3u);
    EXPECT_EQ(pool()->usedCount(), 2u);
    EXPECT_EQ(elsewhere->getChildrenCount(), 1u);
    board->removeFromParent();
    frames(2);

    // Fetches the rest: the one still showing elsewhere and the one with no parent. 3 + 2 makes
    // five again, and the set below shows that none was entered twice.
    EXPECT_EQ(pool()->recoverAll(), 2);
    EXPECT_EQ(elsewhere->getChildrenCount(), 0u);
    EXPECT_EQ(pool()->freeCount(), 5u);
    std::set<ParticleSystem*> seen;
    for (int i = 0; i < 5; ++i) seen.insert(pool()->getPartical());
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_TRUE(seen.count(loose));
}

TEST_F(Pool, TeardownLetsGoOfTheFreeSystems) {
    fill(4);
    ParticleSystem* out = pool()->getPartical();
    pool()->destroy();
    // Of the four, the three free ones are let go; the one lent out still counts.
    EXPECT_EQ(pool()->count(), 1);
    EXPECT_EQ(pool()->freeCount(), 0u);
    EXPECT_EQ(pool()->getPartical(), nullptr);
    pool()->recoverPartical(out);  // still valid: the pool keeps what is handed out
    EXPECT_EQ(pool()->getPartical(), out);
}

TEST_F(Pool, TheShippedBurstIsShort) {
    fill(1);
    ParticleSystem* ps = pool()->getPartical();
    EXPECT_FALSE(logged("particle"));
    EXPECT_GT(ps->getDuration(), 0);
    // A last particle can be born as the emission ends and live its life plus the variance, so the
    // sum is the longest the burst can show.
    EXPECT_LT(ps->getDuration() + ps->getLife() + ps->getLifeVariance(), 1.0f);  // gone before the board returns it
}
