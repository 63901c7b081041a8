// The node tree: ownership, order, lookup and space conversion.
#include "EngineTest.h"
#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using namespace eng;

namespace {
// Counts destructions so tests can see exactly when a node goes.
struct Probe : Node {
    // Shared by all probes, so SetUp puts it back to zero before each test.
    static int alive;
    static Probe* create() { return makeRef<Probe>(); }
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    // Null means that nothing is recorded. The list belongs to the test and must outlive the
    // probe's last enter or exit.
    std::vector<std::string>* events = nullptr;
    void onEnter() override {
        if (events) events->push_back("enter " + getName());
        // The base call comes after the entry is written. It passes the event on to the children,
        // so a parent is logged before its child; calling it first would turn the order round.
        Node::onEnter();
    }
    void onExit() override {
        if (events) events->push_back("exit " + getName());
        Node::onExit();
    }
};
int Probe::alive = 0;
} // namespace

class NodeTree : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Probe::alive = 0;
    }
};

TEST_F(NodeTree, ACreatedNodeThatNobodyKeepsIsFreedAtTheEndOfTheFrame) {
    // The result is dropped on purpose of the count: no parent and no reference holds the node,
    // yet it lives until the frame ends.
    Probe::create();
    EXPECT_EQ(Probe::alive, 1);
    frames(1);
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(NodeTree, ANodeRemovingItselfInItsCallbackLivesUntilTheCallbackReturns) {
    auto* p = Probe::create();
    scene()->addChild(p);
    frames(1);
    bool aliveAfterRemove = false;
    p->runAction(Call::create([&] {
        p->removeFromParent();
        // Evaluated inside the callback, right after the removal: the node is out of the tree but
        // not yet destroyed.
        aliveAfterRemove = Probe::alive == 1 && p->getParent() == nullptr;
        p->setTag(7);  // still safe to touch
    }));
    frames(1);
    EXPECT_TRUE(aliveAfterRemove);
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(NodeTree, ScheduleThatRemovesItsNodeAndUnschedulesItself) {
    auto* p = Probe::create();
    scene()->addChild(p);
    int runs = 0;
    p->schedule(
        [&](float) {
            ++runs;
            // Both calls happen inside the scheduled function itself. Interval 0 means every
            // frame, so any run after the first would raise runs above 1 in the five frames.
            p->unschedule("tick");
            p->removeFromParent();
        },
        0, "tick");
    frames(5);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(NodeTree, ParentOwnsChildrenAndFreesThemWithIt) {
    auto* parent = Probe::create();
    auto* child = Probe::create();
    parent->addChild(child);
    scene()->addChild(parent);
    frames(1);
    // After a frame the hold from creation is gone, so both probes now live through the tree
    // alone.
    EXPECT_EQ(Probe::alive, 2);
    parent->removeFromParent();
    frames(1);
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(NodeTree, EnterAndExitFollowTheTree) {
    std::vector<std::string> events;
    auto* a = Probe::create();
    a->setName("a");
    a->events = &events;
    auto* b = Probe::create();
    b->setName("b");
    b->events = &events;
    // Adding to a parent that is not running must not enter the child. It enters later, when the
    // parent joins the running scene.
    a->addChild(b);  // not running yet: no enter
    EXPECT_TRUE(events.empty());
    scene()->addChild(a);
    EXPECT_TRUE(a->isRunning() && b->isRunning());
    a->removeFromParent();
    EXPECT_EQ(events, (std::vector<std::string>{"enter a", "enter b", "exit a", "exit b"}));
}

TEST_F(NodeTree, ChildrenAreOrderedByZThenArrivalAndZCanChange) {
    auto* root = Node::create();
    scene()->addChild(root);
    auto add = [&](const char* name, int z) {
        auto* n = Node::create();
        root->addChild(n, z, name);
        return n;
    };
    add("a", 5);
    add("b", 1);
    auto* c = add("c", 5);
    add("d", -1);
    auto names = [&] {
        std::string s;
        for (auto* n : root->getChildren()) s += n->getName();
        return s;
    };
    // d (-1), b (1), then a and c, which share z 5 and keep their order of arrival.
    EXPECT_EQ(names(), "dbac");
    // c moves between d (-1) and b (1), so the list is sorted again without removing and adding
    // the node.
    c->setLocalZOrder(0);
    EXPECT_EQ(names(), "dcba");
    // a arrived before b but takes z 1 later, so it goes behind b and the order stays dcba.
    root->getChildByName("a")->setLocalZOrder(1);  // joins z 1 after b
    EXPECT_EQ(names(), "dcba");
    EXPECT_EQ(root->getChildByName("b")->getLocalZOrder(), 1);
}

TEST_F(NodeTree, FindAndRemoveByNameAndTag) {
    auto* root = Node::create();
    scene()->addChild(root);
    // The type of the third argument decides: a number is stored as the tag, a string as the name.
    root->addChild(Node::create(), 0, 10086);
    root->addChild(Node::create(), 0, "grade_clip");
    EXPECT_NE(root->getChildByTag(10086), nullptr);
    EXPECT_NE(root->getChildByName("grade_clip"), nullptr);
    EXPECT_EQ(root->getChildByName("nothing"), nullptr);
    root->removeChildByTag(10086);
    root->removeChildByName("grade_clip");
    EXPECT_EQ(root->getChildrenCount(), 0u);
    root->addChild(Node::create());
    root->addChild(Node::create());
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NodeTree, AddingAChildThatHasAParentIsRefused) {
    auto* a = Node::create();
    auto* b = Node::create();
    auto* c = Node::create();
    a->addChild(c);
    b->addChild(c);
    // The second addChild changes nothing: c stays with its first parent and the refusal is
    // logged.
    EXPECT_EQ(c->getParent(), a);
    EXPECT_TRUE(logged("already has a parent"));
}

TEST_F(NodeTree, SpaceConversionFollowsAnchorScaleAndRotation) {
    auto* board = Node::create();
    board->setContentSize({200, 100});
    board->setAnchorPoint({0.5f, 0.5f});
    board->setPosition(360, 640);
    scene()->addChild(board);
    // Centre of the content maps to the position.
    EXPECT_EQ(board->convertToWorldSpace({100, 50}), Vec2(360, 640));
    board->setScale(0.5f);
    // The corner lies (100, 50) from the centre. At half scale that is (50, 25), so 360 + 50 = 410
    // and 640 + 25 = 665.
    Vec2 w = board->convertToWorldSpace({200, 100});
    EXPECT_NEAR(w.x, 410, 1e-3);
    EXPECT_NEAR(w.y, 665, 1e-3);
    Vec2 back = board->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 200, 1e-3);
    EXPECT_NEAR(back.y, 100, 1e-3);
    board->setScale(1);
    board->setRotation(90);  // clockwise: the local +x axis points down
    // The AR form measures from the anchor point instead of the lower left corner. (10, 0) turned
    // by 90 degrees clockwise is (0, -10), so y is 640 - 10 = 630.
    Vec2 r = board->convertToWorldSpaceAR({10, 0});
    EXPECT_NEAR(r.x, 360, 1e-3);
    EXPECT_NEAR(r.y, 630, 1e-3);
    board->setRotation(0);
    // Scale and rotation are back to neutral, so the corner is the position less half the size:
    // 360 - 100 = 260 and 640 - 50 = 590.
    EXPECT_EQ(board->getBoundingBox(), Rect(260, 590, 200, 100));
}

TEST_F(NodeTree, LayersFillTheWindowAndIgnoreTheAnchorForPosition) {
    // The height stays at 1280 and the width follows the screen: 1080 * 1280 / 2400 = 576. The
    // layer has to be created after this call to get that size.
    stage().setFrameSize(1080, 2400);  // a tall phone: 576 x 1280 design points
    auto* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(576, 1280));
    layer->setPosition(0, 0);
    // If a centred anchor were applied to the position, this corner would land at (-288, -640).
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(0, 0));
    EXPECT_EQ(stage().getVisibleSize(), Size(576, 1280));
}

TEST_F(NodeTree, OpacityAndColourCascadeOnlyWhenAsked) {
    auto* panel = Node::create();
    auto* label = Node::create();
    panel->addChild(label);
    panel->setOpacity(128);
    panel->setColor({255, 0, 0});
    EXPECT_EQ(label->getDisplayedOpacity(), 255);
    // Switching the cascade on is enough: the label takes up the opacity and colour set on the
    // panel earlier.
    panel->setCascadeOpacityEnabled(true);
    panel->setCascadeColorEnabled(true);
    EXPECT_EQ(label->getDisplayedOpacity(), 128);
    EXPECT_EQ(label->getDisplayedColor(), Color3B(255, 0, 0));
}

TEST_F(NodeTree, ReplacedSceneTakesEffectNextFrameAndTheOldOneIsFreed) {
    auto* next = Scene::create();
    auto* p = Probe::create();
    scene()->addChild(p);
    Scene* old = stage().getRunningScene();
    stage().replaceScene(next);
    // The switch waits for the next frame, so code still running in the old scene keeps it until
    // then.
    EXPECT_EQ(stage().getRunningScene(), old);
    frames(1);
    EXPECT_EQ(stage().getRunningScene(), next);
    // The probe was held by the old scene, so its end shows that the old tree was freed within the
    // same frame.
    EXPECT_EQ(Probe::alive, 0);
}
