/*
 * Plays skeleton animations on the stage and compares the frame of each completion with the
 * animation's length at 60 frames a second. Skeleton data is loaded once, shared through a cache
 * and held by the nodes that play it. Most playback tests take a node from hero(), which records
 * completions in done, then set or queue animations by track and advance frames. The rest look at
 * the data itself, at files that cannot be read and at the spaces in which positions and bounds
 * are given.
 */
#include "EngineTest.h"
#include "engine/Ref.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonNode.h"
#include <string>
#include <vector>

namespace {

std::string fixture(const std::string& name) { return std::string(ZK_TEST_FIXTURES) + "/skeleton/" + name; }

class SkeletonTest : public test::EngineTest {
protected:
    // One completion as the listener saw it. The frame is the stage's own index, which the tests
    // compare with plain numbers such as 30, so they rely on it starting from 0.
    struct Done {
        int track;
        std::string name;
        uint64_t frame;
    };

    // Makes a node that is already in the running scene, so its animations advance with the next
    // frame. A test that needs the node outside the tree has to create its own. Setting another
    // complete listener replaces the one that fills done.
    eng::SkeletonNode* hero() {
        eng::SkeletonNode* node = eng::SkeletonNode::create(fixture("hero.json"), fixture("hero.atlas"));
        node->setCompleteListener([this](int track, const std::string& name) {
            done.push_back({track, name, stage().frameIndex()});
        });
        scene()->addChild(node);
        return node;
    }

    std::vector<Done> done;
};

TEST_F(SkeletonTest, ReadsNamesLengthsBonesAndBounds) {
    // The data takes the atlas path first, whereas the node's create takes the JSON path first;
    // swapping them still compiles, as both are strings.
    eng::SkeletonData* data = eng::SkeletonData::load(fixture("hero.atlas"), fixture("hero.json"));
    ASSERT_TRUE(data->isLoaded());
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(data->getAnimationNames(), (std::vector<std::string>{"idle", "jump", "still"}));
    // The longest key time of any timeline: bones, slots and events alike.
    EXPECT_FLOAT_EQ(*data->getAnimationLength("idle"), 0.5f);
    EXPECT_FLOAT_EQ(*data->getAnimationLength("jump"), 1.25f);
    EXPECT_FLOAT_EQ(*data->getAnimationLength("still"), 0.f);
    // Once the data is loaded, an unknown name has no length at all, unlike the one second given
    // for files that cannot be read.
    EXPECT_FALSE(data->getAnimationLength("fly"));
    EXPECT_FALSE(data->hasAnimation("fly"));

    EXPECT_EQ(data->getBounds(), eng::Rect(-40, -10, 80, 120));
    EXPECT_EQ(data->getTextureName(), fixture("hero.png"));
    // Setup pose through the parents: body is turned by 90 degrees.
    auto near = [](eng::Vec2 a, eng::Vec2 b) { return a.distance(b) < 1e-4f; };
    EXPECT_TRUE(near(*data->getBonePosition("body"), {10, 20}));
    EXPECT_TRUE(near(*data->getBonePosition("lizi"), {10, 50}));
    EXPECT_TRUE(near(*data->getBonePosition("hat"), {5, 25}));
    EXPECT_FALSE(data->getBonePosition("tail"));
}

TEST_F(SkeletonTest, DataIsSharedNotReadAgain) {
    eng::SkeletonData* a = eng::SkeletonData::load(fixture("hero.atlas"), fixture("hero.json"));
    eng::SkeletonNode* n1 = eng::SkeletonNode::create(fixture("hero.json"), fixture("hero.atlas"));
    eng::SkeletonNode* n2 = eng::SkeletonNode::create(a);
    // Creating by path has to end at the object already cached, not at an equal second one.
    EXPECT_EQ(n1->getData(), a);
    EXPECT_EQ(n2->getData(), a);
    EXPECT_EQ(eng::SkeletonData::cacheSize(), 1u);
    // Nodes keep their data when the shared copies are dropped.
    eng::RefPtr<eng::SkeletonNode> keep(n1);
    eng::SkeletonData::clearCache();
    frames(1);
    EXPECT_TRUE(keep->setAnimation(0, "jump", false));
}

TEST_F(SkeletonTest, UnreadableFilesAcceptAnyNameForOneSecond) {
    for (const char* json : {"missing.json", "broken.json", "not_an_object.json"}) {
        SCOPED_TRACE(json);
        clearLog();
        // A failed load still returns an object, so callers can go on; isLoaded() and the single
        // log line tell of the failure.
        eng::SkeletonData* data = eng::SkeletonData::load(fixture("hero.atlas"), fixture(json));
        EXPECT_FALSE(data->isLoaded());
        EXPECT_EQ(logLines().size(), 1u);
        EXPECT_FLOAT_EQ(*data->getAnimationLength("anything at all"), 1.f);
    }
    done.clear();
    eng::SkeletonNode* node = eng::SkeletonNode::create(fixture("missing.json"), fixture("missing.atlas"));
    node->setCompleteListener([this](int track, const std::string& name) {
        done.push_back({track, name, stage().frameIndex()});
    });
    scene()->addChild(node);
    ASSERT_TRUE(node->setAnimation(2, "pingchang", false));
    frames(59);
    EXPECT_TRUE(done.empty());
    frames(1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].track, 2);
    EXPECT_EQ(done[0].name, "pingchang");
    EXPECT_EQ(eng::SkeletonNode::create(nullptr), nullptr);
}

TEST_F(SkeletonTest, OneShotCompletesOnceAtItsLength) {
    eng::SkeletonNode* node = hero();
    node->setAnimation(0, "idle", false);
    // idle lasts 0.5 s, or 30 frames; this stops one short of the end.
    frames(29);
    EXPECT_TRUE(done.empty());
    frames(1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].track, 0);
    EXPECT_EQ(done[0].name, "idle");
    EXPECT_EQ(done[0].frame, 30u);
    // Four more lengths of idle, enough to show up a one-shot that repeats its report.
    frames(120);
    EXPECT_EQ(done.size(), 1u);
    // A finished one-shot holds its last pose.
    EXPECT_EQ(node->getCurrentAnimation(0), "idle");
}

TEST_F(SkeletonTest, LoopCompletesEveryRound) {
    eng::SkeletonNode* node = hero();
    node->setAnimation(1, "idle", true);
    frames(90);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].frame, 30u);
    EXPECT_EQ(done[1].frame, 60u);
    EXPECT_EQ(done[2].frame, 90u);
    EXPECT_EQ(done[2].track, 1);
}

TEST_F(SkeletonTest, QueuedAnimationsFollowWithTheirDelay) {
    eng::SkeletonNode* node = hero();
    // After a one-shot with no delay: when it ends.
    node->setAnimation(0, "idle", false);
    node->addAnimation(0, "jump", false);
    // A positive delay counts from the start of the one before.
    node->setAnimation(1, "idle", true);
    node->addAnimation(1, "jump", false, 0.2f);
    // The delay of 0.2 s is 12 frames. On track 1 jump takes over there, before the looping idle
    // reaches its first end at frame 30, so that idle is missing from the reports below.
    frames(12);
    EXPECT_EQ(node->getCurrentAnimation(1), "jump");
    EXPECT_EQ(node->getCurrentAnimation(0), "idle");
    // Brings the total to 30 frames, where idle ends on track 0 and its queued jump begins.
    frames(18);
    EXPECT_EQ(node->getCurrentAnimation(0), "jump");
    frames(200);
    std::vector<std::pair<int, uint64_t>> got;
    for (auto& d : done) got.push_back({d.track, d.frame});
    // idle ends at 0.5 s on track 0; the jumps end 1.25 s after they began.
    EXPECT_EQ(got, (std::vector<std::pair<int, uint64_t>>{{0, 30}, {1, 87}, {0, 105}}));
}

TEST_F(SkeletonTest, QueueOnAnEmptyTrackStartsAtOnceOrAfterItsDelay) {
    eng::SkeletonNode* node = hero();
    node->addAnimation(0, "idle", true);
    // No frame has run yet: without a delay the animation is current as soon as it is queued.
    EXPECT_EQ(node->getCurrentAnimation(0), "idle");
    node->addAnimation(3, "jump", false, 0.5f);
    // With a delay the track has no current name until the wait is over, here 30 frames.
    EXPECT_EQ(node->getCurrentAnimation(3), "");
    frames(29);
    EXPECT_EQ(node->getCurrentAnimation(3), "");
    frames(1);
    EXPECT_EQ(node->getCurrentAnimation(3), "jump");
    frames(75);
    ASSERT_FALSE(done.empty());
    // The idle looping on track 0 reports as well, at 30, 60 and 90, so only the last entry is
    // looked at. jump began at 30 and ends 75 frames later, at 105.
    EXPECT_EQ(done.back().name, "jump");
    EXPECT_EQ(done.back().frame, 105u);
}

TEST_F(SkeletonTest, ListenerCanChainTheNextAnimation) {
    eng::SkeletonNode* node = hero();
    // Alternates for good, the way the rate screen drives its skeleton.
    node->setCompleteListener([&](int track, const std::string& name) {
        done.push_back({track, name, stage().frameIndex()});
        // Sets a new animation on the very track whose completion is being reported, so the node
        // has to allow its track to change during the call.
        node->setAnimation(track, name == "idle" ? "jump" : "idle", false);
    });
    node->setAnimation(0, "idle", false);
    frames(30 + 75 + 30);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].frame, 30u);
    EXPECT_EQ(done[1].name, "jump");
    // The chained animation starts moving on the frame after it was set.
    EXPECT_EQ(done[1].frame, 30u + 75u);
    EXPECT_EQ(done[2].frame, 30u + 75u + 30u);
}

TEST_F(SkeletonTest, TimeScaleSpeedsUpAndMixIsKept) {
    eng::SkeletonNode* node = hero();
    node->setTimeScale(2);
    node->setMix("idle", "jump", 0.2f);
    EXPECT_FLOAT_EQ(node->getMix("idle", "jump"), 0.2f);
    // A mix belongs to one direction; setting idle to jump leaves jump to idle at 0.
    EXPECT_FLOAT_EQ(node->getMix("jump", "idle"), 0.f);
    node->setAnimation(0, "idle", false);
    // At double speed the 30 frames of idle pass in 15.
    frames(15);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].frame, 15u);
}

TEST_F(SkeletonTest, UnknownAnimationIsRefusedAndTheTrackKept) {
    eng::SkeletonNode* node = hero();
    node->setAnimation(0, "idle", true);
    EXPECT_FALSE(node->setAnimation(0, "fly", true));
    EXPECT_FALSE(node->addAnimation(0, "fly", true));
    EXPECT_TRUE(logged("no animation 'fly'"));
    // Both refused calls leave the looping idle in place, so a wrong name cannot blank a track.
    EXPECT_EQ(node->getCurrentAnimation(0), "idle");
}

TEST_F(SkeletonTest, OnlyRunsInTheRunningTree) {
    eng::SkeletonNode* node = eng::SkeletonNode::create(fixture("hero.json"), fixture("hero.atlas"));
    eng::RefPtr<eng::SkeletonNode> keep(node);
    node->setCompleteListener([this](int track, const std::string& name) {
        done.push_back({track, name, stage().frameIndex()});
    });
    node->setAnimation(0, "idle", false);
    // Twice the length of idle, yet nothing completes, because a node outside the tree does not
    // advance.
    frames(60);
    EXPECT_TRUE(done.empty());
    scene()->addChild(node);
    frames(30);
    EXPECT_EQ(done.size(), 1u);
    // Removed (with cleanup) and added again: it goes on.
    node->setAnimation(0, "idle", true);
    node->removeFromParent();
    // While the node is out the loop stands still; had it run, these 60 frames would have brought
    // two more completions.
    frames(60);
    EXPECT_EQ(done.size(), 1u);
    scene()->addChild(node);
    // The loop was set just before the removal, so it still has its full 30 frames to go and
    // reports once.
    frames(30);
    EXPECT_EQ(done.size(), 2u);
}

TEST_F(SkeletonTest, BonesAndBoundsInTheRightSpaces) {
    eng::SkeletonNode* node = hero();
    node->setPosition(100, 200);
    node->setScale(2);
    // Bone positions are in the node's own space: moving and scaling the node leaves the same (10,
    // 50) that the data gives.
    EXPECT_EQ(node->getBonePosition("lizi").distance({10, 50}) < 1e-4f, true);
    // The node answers the origin for an unknown bone, where the data gives an empty result.
    EXPECT_EQ(node->getBonePosition("nothing"), eng::Vec2(0, 0));
    // The box is in the parent's space: the corner (-40, -10) doubled and moved by (100, 200) is
    // (20, 180), and the size 80 x 120 doubles to 160 x 240.
    EXPECT_EQ(node->getBoundingBox(), eng::Rect(20, 180, 160, 240));
}

TEST_F(SkeletonTest, ClearedTracksReportNothing) {
    eng::SkeletonNode* node = hero();
    node->setAnimation(0, "idle", true);
    node->setAnimation(1, "jump", true);
    node->clearTrack(0);
    EXPECT_EQ(node->getCurrentAnimation(0), "");
    node->clearTracks();
    // Longer than both idle (30 frames) and jump (75), so a loop left on either track would have
    // reported.
    frames(120);
    EXPECT_TRUE(done.empty());
}

} // namespace
