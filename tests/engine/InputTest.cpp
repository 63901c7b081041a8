// Touch and key dispatch: who is asked first, who claims, who swallows.
#include "EngineTest.h"
#include "engine/Input.h"
#include "engine/Node.h"

using namespace eng;

namespace {

// The probes' handlers append to one shared log, and the tests compare the whole log with an
// expected list. That checks order and absence together: a listener that was wrongly asked shows
// up as an extra entry, and one that was skipped as a gap.
class InputTest : public test::EngineTest {
protected:
    // Handlers write here only when a frame delivers input, so a test must run a frame before it
    // reads the log.
    std::vector<std::string> events;

    // A node with a listener that records its events as "name:phase".
    Node* probe(Node* parent, const std::string& name, int z = 0, bool claims = true, bool swallows = true) {
        auto* n = Node::create();
        n->setName(name);
        n->setContentSize({100, 100});
        parent->addChild(n, z);
        listen(n, name, claims, swallows);
        return n;
    }
    // The listener is bound to the node, so the node's place in the drawing order, its visibility
    // and its lifetime decide what the listener hears. The name is passed separately because it
    // labels the log entries.
    TouchListener* listen(Node* n, const std::string& name, bool claims = true, bool swallows = true) {
        auto* l = TouchListener::create();
        l->setSwallowTouches(swallows);
        // Name and claims are captured by value because the handler runs in a later frame, after
        // this call's parameters are gone.
        l->onTouchBegan = [this, name, claims](Touch*) {
            events.push_back(name + ":began");
            // The return value is the claim. A listener that answers false gets no moved, ended or
            // cancelled for this touch, but the listeners below it are still asked.
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*) { events.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*) { events.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*) { events.push_back(name + ":cancelled"); };
        Input::instance().addTouchListener(l, n);
        return l;
    }
    // Both events are queued before the single frame runs, so began and ended arrive in that one
    // frame, in this order.
    void tap(float x = 10, float y = 10) {
        Input::instance().touchBegan(x, y);
        Input::instance().touchEnded(x, y);
        frames(1);
    }
    using Events = std::vector<std::string>;
};

TEST_F(InputTest, EventsWaitForTheInputPhaseOfTheNextFrame) {
    probe(scene(), "a");
    // This call only queues the touch; the handler runs inside frames(1).
    Input::instance().touchBegan(5, 5);
    EXPECT_TRUE(events.empty());
    frames(1);
    EXPECT_EQ(events, Events{"a:began"});
}

// No probe here claims, so nothing cuts the walk short and the log shows the complete asking
// order.
TEST_F(InputTest, TheNodeDrawnOnTopIsAskedFirst) {
    // Drawing order: children below zero, then the node, then the other children
    // by z and by the order they were added.
    auto* parent = probe(scene(), "parent", 0, false);
    probe(parent, "below", -1, false);
    probe(parent, "high", 5, false);
    probe(parent, "first", 1, false);
    probe(parent, "second", 1, false);
    probe(scene(), "sibling", -3, false);
    Input::instance().touchBegan(1, 1);
    frames(1);
    // This is the drawing order reversed. Drawn first to last: sibling (-3), below (-1), parent,
    // first (1), second (1), high (5). With equal z the later arrival is drawn on top, so second
    // is asked before first.
    EXPECT_EQ(events, (Events{"high:began", "second:began", "first:began", "parent:began", "below:began",
                              "sibling:began"}));
}

TEST_F(InputTest, ASwallowingClaimStopsTheListenersBelow) {
    probe(scene(), "bottom");
    // All three probes have z 0, so the order of adding decides: top is asked first, then middle,
    // then bottom.
    probe(scene(), "middle", 0, true, true);
    probe(scene(), "top", 0, false);  // answers no: does not claim, others still asked
    Input::instance().touchBegan(1, 1);
    Input::instance().touchMoved(2, 2);
    Input::instance().touchEnded(3, 3);
    frames(1);
    // top declined and so hears neither the move nor the end. middle claimed and swallowed, so
    // bottom is not even asked.
    EXPECT_EQ(events, (Events{"top:began", "middle:began", "middle:moved", "middle:ended"}));
}

TEST_F(InputTest, ClaimsWithoutSwallowingShareTheTouch) {
    probe(scene(), "bottom", 0, true, true);
    // top claims but lets the touch through, so bottom can claim it as well. Bottom's own swallow
    // flag changes nothing, as no listener lies below it.
    probe(scene(), "top", 0, true, false);
    Input::instance().touchBegan(1, 1);
    Input::instance().touchMoved(2, 2);
    Input::instance().touchCancelled(2, 2);
    frames(1);
    // Each phase reaches both claimants, top first, before the next phase begins.
    EXPECT_EQ(events, (Events{"top:began", "bottom:began", "top:moved", "bottom:moved", "top:cancelled",
                              "bottom:cancelled"}));
}

TEST_F(InputTest, TheSwallowFlagSetInsideBeganIsRead) {
    probe(scene(), "bottom");
    auto* top = Node::create();
    scene()->addChild(top);
    auto* l = TouchListener::create();
    l->setSwallowTouches(false);
    int calls = 0;
    l->onTouchBegan = [&](Touch*) {
        // The first touch swallows, the second lets through.
        l->setSwallowTouches(++calls == 1);
        return true;
    };
    Input::instance().addTouchListener(l, top);
    tap();
    // The upper listener records nothing itself, so an empty log means that bottom was not asked.
    EXPECT_TRUE(events.empty());
    tap();
    EXPECT_EQ(events, (Events{"bottom:began", "bottom:ended"}));
}

// The probes claim and swallow by default, so one that was reached by mistake would add an entry
// and also keep the touch from base.
TEST_F(InputTest, HiddenNodesAndNodesOutOfTheTreeGetNothing) {
    auto* hidden = probe(scene(), "hidden");
    hidden->setVisible(false);
    auto* parent = Node::create();
    scene()->addChild(parent);
    probe(parent, "underHiddenParent");
    parent->setVisible(false);
    auto* loose = Node::create();
    // Without this reference the parentless node would be freed at the end of the frame, and its
    // listener with it. The test needs a live node that is merely outside the tree.
    loose->retain();
    listen(loose, "loose");
    auto* removed = probe(scene(), "removed");
    // Keeps the node alive after removal, so that being out of the tree is what silences it, not
    // its destruction.
    removed->retain();
    removed->removeFromParent();
    // The lowest z, so base is asked last, after anything that could have swallowed the touch.
    probe(scene(), "base", -10);
    tap();
    EXPECT_EQ(events, (Events{"base:began", "base:ended"}));
    loose->release();
    removed->release();
}

TEST_F(InputTest, AClaimantHiddenDuringTheTouchHearsNoMore) {
    auto* a = probe(scene(), "a");
    Input::instance().touchBegan(1, 1);
    frames(1);
    // Hidden after it claimed: visibility counts for later phases too, not just when the touch
    // begins.
    a->setVisible(false);
    Input::instance().touchEnded(1, 1);
    frames(1);
    EXPECT_EQ(events, Events{"a:began"});
    // The end reached no handler, yet the touch itself is over. Otherwise the state would stay
    // down after its claimant was hidden.
    EXPECT_FALSE(Input::instance().isTouchDown());
}

TEST_F(InputTest, TheTouchCarriesItsLocationsAndConvertsToNodeSpace) {
    auto* n = Node::create();
    n->setPosition(100, 200);
    n->setScale(2);
    scene()->addChild(n);
    std::vector<Vec2> seen;
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch* t) {
        // At began there is no earlier point, so the previous and start locations equal the
        // current one.
        seen = {t->getLocation(), t->getPreviousLocation(), t->getStartLocation(), t->getLocationInNode(n)};
        return true;
    };
    l->onTouchMoved = [&](Touch* t) {
        seen = {t->getLocation(), t->getPreviousLocation(), t->getStartLocation(), t->getDelta()};
    };
    Input::instance().addTouchListener(l, n);
    Input::instance().touchBegan(110, 220);
    frames(1);
    // The last pair is the location in the node's space: (110 - 100) / 2 = 5 and (220 - 200) / 2 =
    // 10, from its position and its scale of 2.
    EXPECT_EQ(seen, (std::vector<Vec2>{{110, 220}, {110, 220}, {110, 220}, {5, 10}}));
    Input::instance().touchMoved(120, 230);
    Input::instance().touchMoved(125, 240);
    frames(1);
    // Two moves queued in one frame are not merged: the previous location is the first move's
    // (120, 230), not the began point. The delta is therefore (125 - 120, 240 - 230) = (5, 10),
    // while the start location stays put.
    EXPECT_EQ(seen, (std::vector<Vec2>{{125, 240}, {120, 230}, {110, 220}, {5, 10}}));
}

TEST_F(InputTest, FixedPrioritiesStandBeforeAndAfterTheNodes) {
    probe(scene(), "node", 0, false);
    // The int argument picks the overload with a fixed priority instead of the one bound to a
    // node.
    auto fixed = [&](const std::string& name, int prio) {
        auto* l = TouchListener::create();
        l->onTouchBegan = [this, name](Touch*) {
            events.push_back(name);
            return false;
        };
        Input::instance().addTouchListener(l, prio);
    };
    // Added out of order on purpose of the check: lower numbers go first, and the node listeners
    // stand between the negative and the positive priorities. Since nobody claims, the tap leaves
    // no ended entry.
    fixed("late", 5);
    fixed("early", -5);
    fixed("earliest", -9);
    tap();
    EXPECT_EQ(events, (Events{"earliest", "early", "node:began", "late"}));
}

TEST_F(InputTest, ANewTouchWhileOneIsDownCancelsTheOldOne) {
    probe(scene(), "a");
    Input::instance().touchBegan(1, 1);
    Input::instance().touchBegan(2, 2);
    Input::instance().touchEnded(2, 2);
    frames(1);
    // The second began first closes the open touch with a cancel, so each claim is matched by an
    // ended or a cancelled. The final end belongs to the second touch.
    EXPECT_EQ(events, (Events{"a:began", "a:cancelled", "a:began", "a:ended"}));
}

TEST_F(InputTest, MovesAndEndsWithoutABeganAreIgnored) {
    probe(scene(), "a");
    Input::instance().touchMoved(1, 1);
    Input::instance().touchEnded(1, 1);
    frames(1);
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, ListenersChangedDuringATouchAreSafe) {
    // A handler that removes its own node and adds a new listener: the new one is
    // not asked for the touch under way, the removed node hears no more.
    auto* bottom = probe(scene(), "bottom", 0, true, false);
    auto* top = Node::create();
    scene()->addChild(top);
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch*) {
        events.push_back("top:began");
        top->removeFromParent();
        // This probe is added above bottom, so it would be asked before bottom if it could join
        // the touch under way.
        probe(scene(), "late");
        return true;
    };
    l->onTouchEnded = [&](Touch*) { events.push_back("top:ended"); };
    Input::instance().addTouchListener(l, top);
    tap();
    // top returned true but was removed inside its own handler, so its ended entry is missing,
    // while bottom is still asked and served to the end.
    EXPECT_EQ(events, (Events{"top:began", "bottom:began", "bottom:ended"}));
    events.clear();
    frames(1);  // the removed node is gone now, with its listener
    tap();
    // late now lies above bottom and swallows, so bottom is silent this time.
    EXPECT_EQ(events, (Events{"late:began", "late:ended"}));
    (void)bottom;
}

TEST_F(InputTest, ADestroyedNodeTakesItsListenersAlong) {
    size_t before = Input::instance().listenerCount();
    auto* n = probe(scene(), "a");
    EXPECT_EQ(Input::instance().listenerCount(), before + 1);
    n->removeFromParent();
    // The node was created in this same frame and is held until the frame ends; its listener goes
    // when the node is destroyed.
    frames(1);
    EXPECT_EQ(Input::instance().listenerCount(), before);
    tap();
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, AListenerThatHoldsNodesWithListenersOfTheirOwnGoesSafely) {
    // The handler keeps a node that listens too: dropping the handler's
    // listener destroys that node, which drops its own listener on the way.
    size_t before = Input::instance().listenerCount();
    auto* owner = Node::create();
    scene()->addChild(owner);
    RefPtr<Node> kept(Node::create());
    auto* l = TouchListener::create();
    // The copy captured here is a second reference to the node, owned by the handler itself.
    l->onTouchBegan = [kept](Touch*) { return kept != nullptr; };
    Input::instance().addTouchListener(l, owner);
    listen(kept.get(), "kept");
    probe(scene(), "after", 0, true, false);
    // Leaves the handler as the holder of the node, so that destroying the handler destroys the
    // node too.
    kept = nullptr;
    owner->removeFromParent();
    frames(1);
    // Three listeners were added. owner's and kept's are gone, one dropped in the course of
    // dropping the other, and only after's remains.
    EXPECT_EQ(Input::instance().listenerCount(), before + 1);
    tap();
    EXPECT_EQ(events, (Events{"after:began", "after:ended"}));
}

TEST_F(InputTest, TheBackKeyReachesVisibleListenersInTheTree) {
    auto key = [&](Node* n, const std::string& name) {
        auto* l = KeyListener::create();
        l->onKeyReleased = [this, name](KeyCode k) {
            if (k == KeyCode::Back) events.push_back(name);
        };
        Input::instance().addKeyListener(l, n);
    };
    auto* a = Node::create();
    scene()->addChild(a);
    auto* hidden = Node::create();
    hidden->setVisible(false);
    scene()->addChild(hidden);
    auto* b = Node::create();
    scene()->addChild(b);
    key(a, "a");
    key(hidden, "hidden");
    key(b, "b");
    Input::instance().keyReleased(KeyCode::Back);
    EXPECT_TRUE(events.empty());
    frames(1);
    // b was added last and lies on top, so it hears the key first. Key handlers return nothing, so
    // b cannot keep the key from a.
    EXPECT_EQ(events, (Events{"b", "a"}));
}

} // namespace
