/*
 * Loads an exported armature from the fixture folder into the shared cache, builds nodes from it
 * and steps the stage frame by frame. Each node's complete listener appends the animation's name
 * and the stage's frame number to one list, which the tests compare with the frames they expect.
 * The cache must hold the export before a node is created, or the node is of an unknown armature.
 */
#include "EngineTest.h"
#include "engine/Armature.h"
#include "engine/ArmatureCache.h"
#include <string>
#include <vector>

namespace {

std::string fixture(const std::string& name) { return std::string(ZK_TEST_FIXTURES) + "/armature/" + name; }

class ArmatureTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The cache is one instance for the whole process, so sets added by an earlier test are
        // dropped first.
        eng::ArmatureCache::instance().clear();
        eng::ArmatureCache::instance().addFileSet(fixture("ice0.png"), fixture("ice0.plist"),
                                                  fixture("ice.ExportJson"));
    }

    eng::Armature* make(const std::string& name) {
        eng::Armature* a = eng::Armature::create(name);
        a->setCompleteListener([this](eng::Armature*, const std::string& anim) {
            done.push_back({anim, stage().frameIndex()});
        });
        scene()->addChild(a);
        return a;
    }

    std::vector<std::pair<std::string, uint64_t>> done;
};

TEST_F(ArmatureTest, CacheKnowsTheExportedAnimations) {
    const eng::ArmatureCache::Armature* ice = eng::ArmatureCache::instance().find("ice");
    ASSERT_NE(ice, nullptr);
    ASSERT_EQ(ice->animations.size(), 2u);
    EXPECT_EQ(ice->animations[0].name, "crack");
    EXPECT_FLOAT_EQ(ice->animations[0].length, 0.5f);
    EXPECT_FALSE(ice->animations[0].loop);
    EXPECT_TRUE(ice->animations[1].loop);
    EXPECT_EQ(eng::ArmatureCache::instance().find("fire"), nullptr);
}

TEST_F(ArmatureTest, PlaysByIndexOnceAndByNameAsExported) {
    eng::Armature* a = make("ice");
    EXPECT_TRUE(a->isKnown());
    EXPECT_EQ(a->getAnimationNames(), (std::vector<std::string>{"crack", "shine"}));
    ASSERT_TRUE(a->playByIndex(0));
    // "crack" lasts 0.5 s, which is 30 frames: nothing is reported after 29 and the end comes on
    // the 30th.
    frames(29);
    EXPECT_TRUE(done.empty());
    frames(1);
    EXPECT_EQ(done, (decltype(done){{"crack", 30}}));
    EXPECT_FALSE(a->isPlaying());

    done.clear();
    ASSERT_TRUE(a->play("shine"));  // the export loops it
    frames(120);
    // Play began at frame 30 and a pass takes 60 frames, so the ends fall at 30 + 60 = 90 and 90 +
    // 60 = 150.
    EXPECT_EQ(done, (decltype(done){{"shine", 90}, {"shine", 150}}));
    EXPECT_TRUE(a->isPlaying());

    done.clear();
    ASSERT_TRUE(a->play("shine", eng::Armature::Loop::Once));
    frames(120);
    // The argument overrides the exported loop: 120 frames would hold two passes, yet one end is
    // reported.
    EXPECT_EQ(done.size(), 1u);
    ASSERT_TRUE(a->playByIndex(0, eng::Armature::Loop::Forever));
    frames(60);
    // The list was not cleared: one earlier end plus two passes of 30 frames make 3.
    EXPECT_EQ(done.size(), 3u);
    EXPECT_FALSE(a->play("melt"));
    EXPECT_FALSE(a->playByIndex(5));
}

TEST_F(ArmatureTest, UnknownNameMakesANodeThatPlaysNothing) {
    eng::Armature* a = make("yanhua2");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isKnown());
    EXPECT_TRUE(logged("unknown armature 'yanhua2'"));
    EXPECT_FALSE(a->playByIndex(0));
    frames(120);
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(ArmatureTest, UnreadableExportIsLoggedAndSkipped) {
    for (const char* file : {"broken.ExportJson", "missing.ExportJson"}) {
        SCOPED_TRACE(file);
        // Clearing inside the loop makes the count below one line per file, not a running total.
        clearLog();
        eng::ArmatureCache::instance().addFileSet("x0.png", "x0.plist", fixture(file));
        EXPECT_EQ(logLines().size(), 1u);
    }
    // The set left is the "ice" one from SetUp.
    EXPECT_EQ(eng::ArmatureCache::instance().size(), 1u);
}

} // namespace
