/*
 * Checks how observers are registered, called and dropped. A registration is identified by its
 * target and name together, and a post calls the handlers under that name with an optional
 * payload. The first tests use a registry of their own with the addresses of local ints as
 * targets, while the last uses the shared one with a node as target.
 */
#include "EngineTest.h"
#include "engine/Node.h"
#include "engine/Notifications.h"

using namespace eng;

TEST(Notifications, OneRegistrationPerTargetAndNameKeepsTheFirstHandler) {
    Notifications n;
    int a = 0, first = 0, second = 0;
    EXPECT_TRUE(n.addObserver(&a, "VideoCallback", [&](void*) { ++first; }));
    // The refused handler is discarded and does not replace the first one.
    EXPECT_FALSE(n.addObserver(&a, "VideoCallback", [&](void*) { ++second; }));
    n.post("VideoCallback");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Another name on the same target is a separate registration.
    EXPECT_TRUE(n.addObserver(&a, "GetDateResult", [&](void*) { ++second; }));
    n.post("GetDateResult");
    EXPECT_EQ(second, 1);
}

TEST(Notifications, PayloadAndRemoval) {
    Notifications n;
    int a = 0, b = 0;
    int got = 0;
    n.addObserver(&a, "x", [&](void* p) { got += *static_cast<int*>(p); });
    // The factor of 10 shows who was called: 2 + 20 = 22 with both observers, then only 2 more
    // after b is removed.
    n.addObserver(&b, "x", [&](void* p) { got += 10 * *static_cast<int*>(p); });
    int v = 2;
    n.post("x", &v);
    EXPECT_EQ(got, 22);
    n.removeObserver(&b, "x");
    n.post("x", &v);
    EXPECT_EQ(got, 24);
    n.removeAllObservers(&a);
    n.post("x", &v);
    EXPECT_EQ(got, 24);
}

TEST(Notifications, ChangingObserversDuringAPostIsSafe) {
    Notifications n;
    int a = 0, b = 0, c = 0;
    std::vector<char> calls;
    n.addObserver(&a, "x", [&](void*) {
        calls.push_back('a');
        n.removeObserver(&a, "x");   // itself
        n.removeObserver(&b, "x");   // a later one: must not be called now
        n.addObserver(&c, "x", [&](void*) { calls.push_back('c'); });  // joins from the next post
    });
    n.addObserver(&b, "x", [&](void*) { calls.push_back('b'); });
    n.post("x");
    EXPECT_EQ(calls, (std::vector<char>{'a'}));
    n.post("x");
    // a removed itself in the first post, so the second adds only c.
    EXPECT_EQ(calls, (std::vector<char>{'a', 'c'}));
}

class NodeNotifications : public test::EngineTest {};

TEST_F(NodeNotifications, ADestroyedNodeIsNeverCalled) {
    int calls = 0;
    auto* screen = Node::create();
    scene()->addChild(screen);
    Notifications::instance().addObserver(screen, "VideoCallback", [&](void*) { ++calls; });
    screen->removeFromParent();
    frames(1);  // now destroyed
    Notifications::instance().post("VideoCallback");
    EXPECT_EQ(calls, 0);
}
