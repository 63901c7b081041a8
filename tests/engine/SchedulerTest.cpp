/*
 * Drives the stage's scheduler frame by frame and checks exactly when callbacks fire. The frames
 * run at 60 a second, so times turn into frame numbers that can be compared without tolerance.
 * Tests of timing call start() first, then schedule callbacks made by record(), advance the frames
 * and compare the list of fires. The others count calls directly, to cover pausing, removal, nodes
 * and the order within a frame.
 */
#include "EngineTest.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

using namespace eng;

class Schedules : public test::EngineTest {
protected:
    Scheduler& sched() { return stage().getScheduler(); }
    std::vector<int> at;  // frames (from the start) at which something fired
    uint64_t base = 0;
    void start() { base = stage().frameIndex(); }
    // Logs each fire as id * 1000 plus the frame since start(), so id 2 on frame 3 gives 2003. Ids
    // stay readable only while a test lasts under 1000 frames. With id 0 the bare frame is stored.
    ScheduleFn record(int id = 0) {
        return [this, id](float) { at.push_back(id * 1000 + int(stage().frameIndex() - base)); };
    }
    int service = 0;  // a target outside the node tree
};

TEST_F(Schedules, IntervalRepeatAndDelay) {
    start();
    sched().schedule(&service, "every", record(1), 0.1f, 2, 0.5f);  // at 0.5, 0.6, 0.7
    sched().schedule(&service, "frame", record(2), 0, 2);            // next three frames
    // A repeat of 2 means three fires in all, and an interval of 0 means each frame. The 0.5 s
    // delay is 30 frames and 0.1 s is 6, hence 1030, 1036 and 1042.
    frames(60);
    EXPECT_EQ(at, (std::vector<int>{2001, 2002, 2003, 1030, 1036, 1042}));
    EXPECT_FALSE(sched().isScheduled(&service, "every"));
}

TEST_F(Schedules, OneShotAndForever) {
    start();
    sched().scheduleOnce(&service, "once", record(1), 1.0f);
    sched().schedule(&service, "tick", record(2), 1.0f);
    // One frame beyond three seconds, so the third tick at frame 180 falls inside the run.
    frames(181);
    EXPECT_EQ(at, (std::vector<int>{1060, 2060, 2120, 2180}));
    EXPECT_TRUE(sched().isScheduled(&service, "tick"));
}

TEST_F(Schedules, SchedulingTheSameKeyAgainUpdatesAndNeverDuplicates) {
    start();
    sched().schedule(&service, "tip", record(), 5.0f);
    frames(60);
    // Scheduling again at frame 60 keeps the second already counted, so the first fire comes at
    // 300 and not at 360.
    sched().schedule(&service, "tip", record(), 5.0f);
    sched().schedule(&service, "tip", record(), 5.0f);
    EXPECT_EQ(sched().count(), 1u);
    frames(600);
    EXPECT_EQ(at, (std::vector<int>{300, 600}));
    // A new interval takes over; the time already counted is kept, so with 1 s
    // counted since the last fire it fires at once and then every second.
    sched().schedule(&service, "tip", record(), 1.0f);
    // The fire at 661 leaves one frame of time over, which counts towards the next, so that comes
    // at 720 and not at 721.
    frames(60);
    EXPECT_EQ(at, (std::vector<int>{300, 600, 661, 720}));
}

TEST_F(Schedules, UnscheduleFromInsideTheCallbackAndOthersStillRun) {
    int a = 0, b = 0;
    sched().schedule(&service, "a", [&](float) {
        ++a;
        // Removes the entry while the scheduler is still working through this frame; b must not
        // lose a turn.
        sched().unschedule(&service, "a");
    }, 0);
    sched().schedule(&service, "b", [&](float) { ++b; }, 0);
    frames(5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 5);
}

TEST_F(Schedules, PauseAndResumeATarget) {
    int n = 0;
    sched().schedule(&service, "x", [&](float) { ++n; }, 0);
    frames(2);
    sched().pauseTarget(&service);
    frames(10);
    EXPECT_EQ(n, 2);
    sched().resumeTarget(&service);
    frames(3);
    EXPECT_EQ(n, 5);
}

TEST_F(Schedules, NodeScheduleAndPerFrameUpdate) {
    struct Ticker : Node {
        static Ticker* create() { return makeRef<Ticker>(); }
        int updates = 0;
        void update(float) override { ++updates; }
    };
    RefPtr<Ticker> keep = Ticker::create();  // kept across frames while outside the tree
    Ticker* t = keep.get();
    t->scheduleUpdate();
    int hints = 0;
    t->schedule([&](float) { ++hints; }, 5.0f, "showTip");
    frames(10);  // not in the tree yet: paused
    EXPECT_EQ(t->updates, 0);
    scene()->addChild(t);
    // Time spent outside the tree does not count, so the 5 s hint needs all 300 of these frames.
    seconds(5);
    EXPECT_EQ(t->updates, 300);
    EXPECT_EQ(hints, 1);
    t->unschedule("showTip");
    seconds(6);
    EXPECT_EQ(hints, 1);
    t->unscheduleUpdate();
    frames(3);
    // 300 updates from the first five seconds plus 360 from the next six; the last three frames
    // add none.
    EXPECT_EQ(t->updates, 660);
}

TEST_F(Schedules, UpdatesRunBeforeTimedSchedules) {
    std::vector<char> order;
    // Registered before the update, so the expected order cannot come from the order of
    // registration.
    sched().schedule(&service, "timer", [&](float) { order.push_back('t'); }, 0);
    sched().scheduleUpdate(&at, [&](float) { order.push_back('u'); });
    frames(1);
    EXPECT_EQ(order, (std::vector<char>{'u', 't'}));
}
