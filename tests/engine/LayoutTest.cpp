// Layout files: good, missing and malformed ones, widgets found by name, timelines.
#include "EngineTest.h"
#include "engine/Files.h"
#include "engine/ImageSizes.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

using namespace eng;

namespace {

class LayoutTest : public test::EngineTest {
protected:
    // The base set-up runs first; the search path and image sizes are then added for these tests.
    // Each manifest line is width, height and path.
    void SetUp() override {
        EngineTest::SetUp();
        Files::instance().addSearchPath(std::string(ZK_TEST_FIXTURES) + "/engine", true);
        ImageSizes::instance().setManifest("600 400 ui/bg.png\n120 60 ui/btn.png\n300 20 ui/bar.png\n");
    }
};

// A .csb ending is replaced, a name without an ending gets one, and a name already in our form is
// unchanged. The dot in dir.v2 belongs to a directory and must not be taken for an ending.
TEST_F(LayoutTest, NamesFromTheEditorMapToOurFiles) {
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"ui/play_layer.csb", "ui/play_layer.layout.json"},
        {"csb/AD.csb", "csb/AD.layout.json"},
        {"jumpscene/jump_scene", "jumpscene/jump_scene.layout.json"},
        {"ui/x.layout.json", "ui/x.layout.json"},
        {"dir.v2/file", "dir.v2/file.layout.json"},
    };
    for (auto& c : cases) EXPECT_EQ(LayoutLoader::fileFor(c.name), c.file) << c.name;
}

// The expected values mirror the popup fixture, so a change to that file has to be matched here.
// The ASSERTs stop the test before a missing widget is dereferenced.
TEST_F(LayoutTest, AGoodLayoutBuildsItsTree) {
    Node* root = LayoutLoader::createNode("ui/popup.csb");
    ASSERT_NE(root, nullptr);
    scene()->addChild(root);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(720, 1280));

    auto* bg = LayoutLoader::seek<Sprite>(root, "bg_1");
    ASSERT_NE(bg, nullptr);
    // The same 600 by 400 that the manifest in SetUp gives for ui/bg.png.
    EXPECT_EQ(bg->getContentSize(), Size(600, 400));
    EXPECT_EQ(bg->getLocalZOrder(), 1);

    auto* b = LayoutLoader::seek<Button>(root, "Button_1");
    ASSERT_NE(b, nullptr);
    // The button hangs under bg_1, not under the root, so seek has to search the tree below the
    // direct children.
    EXPECT_EQ(b->getParent(), bg);
    EXPECT_EQ(b->getPosition(), Vec2(100, 50));
    EXPECT_FLOAT_EQ(b->getScale(), 0.5f);
    EXPECT_EQ(b->getTag(), 7);
    EXPECT_EQ(b->getDisabledImage(), "ui/btn_off.png");
    EXPECT_TRUE(b->isTouchEnabled());

    auto* t = LayoutLoader::seek<Text>(root, "Text_1");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getString(), "x3");
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(t->getOpacity(), 128);
    // The colour keeps an alpha of 255 although the node's opacity is 128: the two are stored
    // apart.
    EXPECT_EQ(t->getTextColor(), Color4B(125, 78, 36, 255));

    auto* badge = LayoutLoader::seek<Sprite>(root, "chuangzhang_4");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(badge->getRotation(), 15);

    auto* list1 = LayoutLoader::seek<ScrollView>(root, "ScrollView_1");
    ASSERT_NE(list1, nullptr);
    EXPECT_EQ(list1->getInnerContainerSize(), Size(400, 900));
    // Asking the scroll view for a child finds what lies in its inner container, so callers need
    // not know about that extra level.
    EXPECT_NE(list1->getChildByName<ImageView>("shop_1"), nullptr);
    EXPECT_NE(LayoutLoader::seekByName(root, "shop_1"), nullptr);  // found through the inner container

    auto* list = LayoutLoader::seek<ListView>(root, "list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(list->getChildByTag(2)->getName(), "row_b");

    EXPECT_FLOAT_EQ(LayoutLoader::seek<LoadingBar>(root, "bar")->getPercent(), 25);
    auto* field = LayoutLoader::seek<TextField>(root, "TextField_1");
    EXPECT_EQ(field->getContentSize(), Size(120, 40));
    EXPECT_EQ(field->getMaxLength(), 3);
    EXPECT_EQ(LayoutLoader::seekByName(root, "nothing"), nullptr);
}

TEST_F(LayoutTest, TheLayoutsTouchEnabledShadeSwallowsButItsButtonsAnswer) {
    Node* root = LayoutLoader::createNode("ui/popup.csb");
    ASSERT_NE(root, nullptr);
    scene()->addChild(root);
    int below = 0, pressed = 0;
    auto* under = Button::create("ui/btn.png");
    under->setPosition(50, 1250);
    // z -1 puts this button below the whole layout, so a tap reaches it only if the layout lets
    // the touch through.
    scene()->addChild(under, -1);
    under->addClickEventListener([&](Ref*) { ++below; });
    auto* b = LayoutLoader::seek<Button>(root, "Button_1");
    b->addClickEventListener([&](Ref*) { ++pressed; });
    // The button's anchor point in world space, whatever its parents' positions and scales, so the
    // second tap is sure to hit it.
    Vec2 at = b->convertToWorldSpaceAR(Vec2());
    for (Vec2 p : {Vec2(50, 1250), at}) {
        Input::instance().touchBegan(p.x, p.y);
        Input::instance().touchEnded(p.x, p.y);
        frames(1);
    }
    // The first tap falls on the shade above under and is swallowed. The second hits Button_1,
    // which lies over the shade and answers once.
    EXPECT_EQ(below, 0);
    EXPECT_EQ(pressed, 1);
}

TEST_F(LayoutTest, MissingAndMalformedLayoutsLoadAsNullWithALogLine) {
    struct Case {
        const char* name;
        const char* logged;
    } cases[] = {
        {"ui/none.csb", "ui/none.layout.json not found"},
        {"ui/broken.csb", "ui/broken.layout.json is not valid JSON"},
        {"ui/wrongtype.csb", "root.children[1].position: two numbers [a, b] are expected"},
        {"ui/unknown.csb", "unknown node type 'Widgetish'"},
    };
    for (auto& c : cases) {
        // Clearing per case lets the line count below prove that a fault is reported once, not
        // again by each caller on the way out.
        clearLog();
        EXPECT_EQ(LayoutLoader::createNode(c.name), nullptr) << c.name;
        EXPECT_TRUE(logged(c.logged)) << c.name;
        EXPECT_EQ(logLines().size(), 1u) << c.name;
    }
    // Valid JSON, but an array cannot hold a root member, so it is refused at a later step than
    // broken text.
    EXPECT_EQ(LayoutLoader::createNodeFromText("[1, 2]", "text"), nullptr);
    EXPECT_TRUE(logged("text has no root node"));
    // Deep enough to overflow a recursive parse.
    std::string nested = "{\"root\": " + std::string(300000, '[') + std::string(300000, ']') + "}";
    EXPECT_EQ(LayoutLoader::createNodeFromText(nested, "deep"), nullptr);
    EXPECT_EQ(LayoutLoader::createTimelineFromText(nested, "deep"), nullptr);
    EXPECT_TRUE(logged("deep is not valid JSON (nested deeper than"));
    frames(1);  // what was built before the fault is freed with the frame
}

// An unknown key is only logged and the node is still built, whereas an unknown node type fails
// the whole layout.
TEST_F(LayoutTest, UnknownKeysAreLoggedAndIgnored) {
    Node* n = LayoutLoader::createNode("ui/notimeline.csb");
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(logged("unknown key 'colour' ignored"));
    EXPECT_EQ(LayoutLoader::createTimeline("ui/notimeline.csb"), nullptr);
    EXPECT_TRUE(logged("has no timeline"));
}

TEST_F(LayoutTest, TimelinesPlayRangesAndDeliverEventsOnTheClock) {
    Node* root = LayoutLoader::createNode("ui/popup.csb");
    Timeline* tl = LayoutLoader::createTimeline("ui/popup.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(tl, nullptr);
    EXPECT_EQ(tl->getFrameCount(), 90);
    scene()->addChild(root);
    // The timeline is an action: it advances only while it runs on a node in the tree, and it ends
    // with that node.
    root->runAction(tl);
    std::vector<std::pair<std::string, double>> heard;
    tl->setFrameEventCallback([&](const std::string& e, int) { heard.emplace_back(e, stage().now()); });
    int ends = 0;
    tl->setLastFrameCallback([&] { ++ends; });
    double start = stage().now();
    // An unknown name returns false and is logged; the timeline can still be played afterwards.
    EXPECT_FALSE(tl->play("nonsense", false));
    EXPECT_TRUE(logged("no animation named 'nonsense'"));
    EXPECT_TRUE(tl->play("open", false));
    auto* bg = LayoutLoader::seekByName(root, "bg_1");
    frames(15);
    // 15 of the range's 30 frames give 255 * 15 / 30 = 127.5, so the tolerance of 1 accepts either
    // rounding.
    EXPECT_NEAR(bg->getOpacity(), 127, 1);  // the opacity track, halfway
    EXPECT_TRUE(heard.empty());
    frames(15);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, "enter");
    // The event sits at the end of the range: 30 frames at 60 a second are 0.5 s on the stage
    // clock.
    EXPECT_NEAR(heard[0].second - start, 0.5, 1e-6);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(tl->isPlaying());
    EXPECT_EQ(bg->getOpacity(), 255);

    // A callback that removes the layout: nothing runs after it.
    tl->setFrameEventCallback([&](const std::string& e, int) {
        heard.emplace_back(e, stage().now());
        // Removes the node that the running timeline belongs to from inside the timeline's own
        // callback.
        if (e == "close") root->removeFromParent();
    });
    tl->play(60, 90, false);
    // The range takes half a second; the rest of the time would show any late event or end
    // callback.
    seconds(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].first, "close");
    // Still the 1 from the first range: the end callback that would follow close does not run.
    EXPECT_EQ(ends, 1);  // the timeline went with its node
}

TEST_F(LayoutTest, ALoopingRangeStartsAgainAndFiresItsEventsEachRound) {
    auto* tl = Timeline::create(10);
    tl->addFrameEvent(0, "start");
    tl->addFrameEvent(10, "end");
    std::vector<std::string> heard;
    tl->setFrameEventCallback([&](const std::string& e, int) { heard.push_back(e); });
    scene()->runAction(tl);
    tl->play(0, 10, true);
    EXPECT_TRUE(heard.empty());  // nothing inside the call
    frames(21);
    // 21 frames cover two full rounds of ten and the beginning of a third, so start is heard three
    // times and end twice.
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "end", "start", "end", "start"}));
}

} // namespace
