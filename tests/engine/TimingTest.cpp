// The timing rules a turn on the board is built on.
#include "EngineTest.h"
#include "engine/Actions.h"
#include "engine/Node.h"

using namespace eng;

// Records on which frame a callback ran. Call start() before running an action; mark() then counts
// frames from there.
class Timing : public test::EngineTest {
protected:
    Node* node() {
        if (!n_) {
            n_ = Node::create();
            scene()->addChild(n_);
        }
        return n_;
    }
    // Frame (counted from the current one) on which `fn` ran, or -1.
    std::vector<int> calls;
    Call* mark(int id) {
        // Packs id and frame into one number: 2024 is mark 2 on frame 24. This is readable while
        // the frame count stays below 1000.
        return Call::create([this, id] { calls.push_back(id * 1000 + int(stage().frameIndex() - base)); });
    }
    uint64_t base = 0;
    Node* n_ = nullptr;
    void start() { base = stage().frameIndex(); }
};

TEST_F(Timing, ActionEndsOnTheFrameItsDurationIsReached) {
    // The expected frame is the first whose time reaches the duration: 0.06 * 3 = 0.18 s is 10.8
    // frames, so 11. A duration of 0 still gives 1, since a new action waits for the next frame.
    // 0.15 s must give 9 and not 10, although neither it nor 1/60 is exact in binary.
    struct Case {
        float duration;
        int frame;
    } cases[] = {{0.f, 1}, {1 / 60.f, 1}, {0.15f, 9}, {0.25f, 15}, {0.06f * 3, 11}, {1.0f, 60}};
    for (auto c : cases) {
        calls.clear();
        start();
        node()->runAction(Sequence::create({Delay::create(c.duration), mark(0)}));
        frames(70);
        ASSERT_EQ(calls.size(), 1u) << c.duration;
        EXPECT_EQ(calls[0], c.frame) << "duration " << c.duration;
    }
}

TEST_F(Timing, SequenceCarriesOvershootSoDurationsAddUp) {
    // 0.15 + 0.25 + 0.1 = 0.5 s = exactly 30 frames, not 9+15+6 rounded up each.
    start();
    // Running totals of 0.15, 0.40 and 0.50 s give frames 9, 24 and 30.
    node()->runAction(Sequence::create({Delay::create(0.15f), mark(1), Delay::create(0.25f), mark(2),
                                        Delay::create(0.1f), mark(3)}));
    frames(40);
    EXPECT_EQ(calls, (std::vector<int>{1009, 2024, 3030}));

    // Uneven durations: 7 steps of 0.07 s end at 0.49 s (frame 30 at 1/60), not 7 x 5 frames.
    calls.clear();
    start();
    std::vector<FiniteTimeAction*> steps;
    for (int i = 0; i < 7; ++i) steps.push_back(Delay::create(0.07f));
    steps.push_back(mark(4));
    node()->runAction(Sequence::create(steps));
    // One step alone would take 5 frames (4.2 rounded up). Running 40 goes past 35, so a sequence
    // that rounded each step would show up as 4035.
    frames(40);
    EXPECT_EQ(calls, (std::vector<int>{4030}));
}

TEST_F(Timing, MoveReachesItsEndExactlyOnTheLastFrame) {
    node()->setPosition(0, 0);
    node()->runAction(MoveTo::create(0.15f, Vec2(90, 30)));
    frames(8);
    EXPECT_LT(node()->getPositionX(), 90.f);
    frames(1);
    // Exact equality: on its last frame the move must land on the end position itself, not on a
    // sum of steps that is nearly there.
    EXPECT_EQ(node()->getPosition(), Vec2(90, 30));
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(Timing, CallbacksMadeDuringAFrameWaitForTheNextOne) {
    start();
    // A call that, when it runs, starts another zero-delay call and a zero-delay schedule.
    node()->runAction(Call::create([this] {
        calls.push_back(int(stage().frameIndex() - base));
        node()->runAction(Call::create([this] { calls.push_back(100 + int(stage().frameIndex() - base)); }));
        node()->scheduleOnce([this](float) { calls.push_back(200 + int(stage().frameIndex() - base)); }, 0,
                             "soon");
    }));
    // The offsets 100 and 200 tell the two callbacks apart, with frame 2 added to each. The third
    // frame shows that neither fires again.
    frames(3);
    // Next frame for both; within a frame the scheduler runs before the actions.
    EXPECT_EQ(calls, (std::vector<int>{1, 202, 102}));
}

TEST_F(Timing, CallbacksDueOnTheSameFrameRunInCreationOrder) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(b);
    scene()->addChild(a);
    start();
    // b entered the scene first, yet a's mark comes first: what counts is the order of the
    // runAction calls, not tree order, and one node's actions are not grouped.
    a->runAction(Sequence::create({Delay::create(0.1f), mark(1)}));
    b->runAction(Sequence::create({Delay::create(0.1f), mark(2)}));
    a->runAction(Sequence::create({Delay::create(0.1f), mark(3)}));
    frames(10);
    EXPECT_EQ(calls, (std::vector<int>{1006, 2006, 3006}));
}

TEST_F(Timing, RemovingANodeCancelsItsActionsAndSchedules) {
    int fired = 0;
    Node* piece = Node::create();
    scene()->addChild(piece);
    piece->runAction(Sequence::create({Delay::create(0.1f), Call::create([&] { ++fired; })}));
    piece->scheduleOnce([&](float) { ++fired; }, 0.1f, "later");
    frames(2);
    piece->removeFromParent();
    frames(20);
    EXPECT_EQ(fired, 0);
}

TEST_F(Timing, ACallThatRemovesItsOwnNodeStopsTheRestOfTheSequence) {
    int after = 0;
    Node* piece = Node::create();
    scene()->addChild(piece);
    // The second call takes no time and would otherwise run in the same frame as the first, so the
    // sequence has to notice the removal between two steps.
    piece->runAction(Sequence::create({Call::create([&] { piece->removeFromParent(); }),
                                       Call::create([&] { ++after; }), Delay::create(0.1f),
                                       Call::create([&] { ++after; })}));
    frames(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(Timing, SpawnRepeatAndForeverKeepExactTime) {
    start();
    node()->runAction(Spawn::create({Sequence::create({Delay::create(0.1f), mark(1)}),
                                     Sequence::create({Delay::create(0.3f), mark(2)})}));
    node()->runAction(Repeat::create(Sequence::create({Delay::create(0.05f), mark(3)}), 3));
    auto* forever = RepeatForever::create(Sequence::create({Delay::create(0.2f), mark(4)}));
    node()->runAction(forever);
    frames(40);
    node()->stopAction(forever);
    // Marks due together on frame 6 appear in the order their actions were started, so 1006
    // precedes 3006. The endless action fires every 12 frames, next at 48, past the 40 that were
    // run.
    EXPECT_EQ(calls, (std::vector<int>{3003, 1006, 3006, 3009, 4012, 2018, 4024, 4036}));
}

TEST_F(Timing, EasedSequenceStillRunsEveryStepOnce) {
    int hits = 0;
    node()->setOpacity(0);
    // Easing bends the progress through the whole 0.417 s sequence, so its steps are not passed at
    // even speed. The closing call has no length and sits at the very end, where it must run
    // neither twice nor not at all.
    node()->runAction(sineInOut(Sequence::create(
        {Spawn::create({ScaleTo::create(0.25f, 1.05f), Sequence::create({Delay::create(0.083f), FadeIn::create(0.167f)})}),
         ScaleTo::create(0.167f, 1.0f), Call::create([&] { ++hits; })})));
    seconds(1);
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(node()->getScale(), 1.0f);
    EXPECT_EQ(node()->getOpacity(), 255);
}

TEST_F(Timing, EasingCurvesStartAtZeroAndEndAtOne) {
    using C = Ease::Curve;
    for (C c : {C::In, C::Out, C::InOut, C::SineIn, C::SineOut, C::SineInOut, C::BackIn, C::BackOut,
                C::ElasticInOut}) {
        EXPECT_NEAR(Ease::apply(c, 2, 0), 0, 1e-5);
        EXPECT_NEAR(Ease::apply(c, 2, 1), 1, 1e-5);
    }
    EXPECT_NEAR(Ease::apply(C::In, 2, 0.5f), 0.25f, 1e-6);
    EXPECT_NEAR(Ease::apply(C::SineInOut, 0, 0.5f), 0.5f, 1e-6);
    EXPECT_LT(Ease::apply(C::BackIn, 0, 0.2f), 0);  // pulls back first
}

TEST_F(Timing, StoppedLoopFreezesTime) {
    int fired = 0;
    node()->runAction(Sequence::create({Delay::create(0.1f), Call::create([&] { ++fired; })}));
    stage().stopLoop();
    frames(30);
    EXPECT_EQ(fired, 0);
    stage().startLoop();
    // Frames run while stopped add no time, so the delay still needs its full 0.1 s, 6 frames.
    frames(6);
    EXPECT_EQ(fired, 1);
}

TEST_F(Timing, ActionsOnANodeOutsideTheTreeWaitUntilItEnters) {
    int fired = 0;
    Node* loose = Node::create();
    // Holds the node through the frames without a parent; release() comes only after addChild,
    // when the tree holds it.
    loose->retain();
    loose->runAction(Call::create([&] { ++fired; }));
    frames(5);
    EXPECT_EQ(fired, 0);
    scene()->addChild(loose);
    loose->release();
    frames(1);
    EXPECT_EQ(fired, 1);
}
