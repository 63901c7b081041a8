// Widgets: button phases, panels that swallow, text fields, bars, scroll and list views.
#include "EngineTest.h"
#include "engine/Actions.h"
#include "engine/ImageSizes.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

using namespace eng;
using Phase = Widget::TouchEventType;

namespace {

// Gives each test known image sizes and a list of touch events that the buttons write to, so a
// test can compare a whole exchange at once.
class WidgetTest : public test::EngineTest {
protected:
    std::vector<std::string> events;

    void SetUp() override {
        EngineTest::SetUp();
        // Each manifest line is width, height, name. It has to be set before a button is made, as
        // the button takes its 100 x 50 size from it.
        ImageSizes::instance().setManifest("100 50 btn.png\n100 50 btn_down.png\n100 50 btn_off.png\n200 20 bar.png\n");
    }
    // A 100 x 50 button centred at (x, y) that records "name:phase".
    Button* button(Node* parent, const std::string& name, float x, float y) {
        auto* b = Button::create("btn.png", "btn_down.png", "btn_off.png");
        b->setName(name);
        b->setPosition(x, y);
        parent->addChild(b);
        b->addTouchEventListener([this, name](Ref*, Phase p) {
            // The phase's number is the index, so the names must keep the order in which the enum
            // counts.
            static const char* names[] = {"began", "moved", "ended", "cancelled"};
            events.push_back(name + ":" + names[int(p)]);
        });
        b->addClickEventListener([this, name](Ref*) { events.push_back(name + ":click"); });
        return b;
    }
    // Each helper runs one frame after its event, so that listeners have been called before the
    // test checks.
    void down(float x, float y) { Input::instance().touchBegan(x, y), frames(1); }
    void move(float x, float y) { Input::instance().touchMoved(x, y), frames(1); }
    void up(float x, float y) { Input::instance().touchEnded(x, y), frames(1); }
    void tap(float x, float y) { down(x, y), up(x, y); }
    using Events = std::vector<std::string>;
};

TEST_F(WidgetTest, AButtonIsHighlightedWhilePressedAndActsOnReleaseInside) {
    auto* b = button(scene(), "b", 100, 100);
    EXPECT_EQ(b->getContentSize(), Size(100, 50));
    down(100, 100);
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->getShownImage(), "btn_down.png");
    move(300, 300);  // off the button: no longer highlighted, still its touch
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(b->getShownImage(), "btn.png");
    move(120, 110);
    EXPECT_TRUE(b->isHighlighted());
    up(120, 110);
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(events, (Events{"b:began", "b:moved", "b:moved", "b:ended", "b:click"}));
}

TEST_F(WidgetTest, ReleasingOutsideOrACancelReportsCancelledAndNoClick) {
    button(scene(), "b", 100, 100);
    down(100, 100);
    // A release outside is reported as Cancelled instead of Ended, so a handler that waits for
    // Ended does not act.
    up(400, 400);
    down(100, 100);
    Input::instance().touchCancelled(100, 100);
    frames(1);
    EXPECT_EQ(events, (Events{"b:began", "b:cancelled", "b:began", "b:cancelled"}));
}

TEST_F(WidgetTest, TouchesMissingTheButtonOrOnADisabledOneGoBelow) {
    auto* under = button(scene(), "under", 100, 100);
    auto* top = button(scene(), "top", 100, 100);
    tap(100, 140);  // above both
    EXPECT_TRUE(events.empty());
    // Disabling, turning touch off and hiding are tried one at a time, each undone before the
    // next, so each of the three taps tests one of them alone.
    top->setEnabled(false);
    EXPECT_EQ(top->getShownImage(), "btn_off.png");
    tap(100, 100);
    top->setEnabled(true);
    top->setTouchEnabled(false);
    tap(100, 100);
    top->setTouchEnabled(true);
    top->setVisible(false);
    tap(100, 100);
    EXPECT_EQ(events, (Events{"under:began", "under:ended", "under:click", "under:began", "under:ended",
                              "under:click", "under:began", "under:ended", "under:click"}));
    (void)under;
}

TEST_F(WidgetTest, AButtonSwallowsUnlessToldNotTo) {
    button(scene(), "under", 100, 100);
    auto* top = button(scene(), "top", 100, 100);
    tap(100, 100);
    EXPECT_EQ(events, (Events{"top:began", "top:ended", "top:click"}));
    events.clear();
    top->setSwallowTouches(false);
    tap(100, 100);
    // Each phase goes to both buttons, top first, before the next phase; the upper button's click
    // therefore precedes the lower one's Ended.
    EXPECT_EQ(events, (Events{"top:began", "under:began", "top:ended", "top:click", "under:ended", "under:click"}));
}

TEST_F(WidgetTest, ATouchEnabledPanelSwallowsWhatIsBelowButNotItsOwnWidgets) {
    button(scene(), "map", 100, 100);
    auto* panel = Layout::create();
    // The panel covers the map button and is added after it, so it lies above. Its anchor is its
    // bottom left corner, so at (0, 0) its children's coordinates equal the screen's.
    panel->setContentSize({720, 1280});
    scene()->addChild(panel);
    button(panel, "popup", 300, 300);
    tap(100, 100);  // a panel without touch lets touches through
    panel->setTouchEnabled(true);
    tap(100, 100);  // now it takes them
    tap(300, 300);  // its own button is drawn above it
    EXPECT_EQ(events, (Events{"map:began", "map:ended", "map:click", "popup:began", "popup:ended", "popup:click"}));
}

TEST_F(WidgetTest, AHandlerMayRemoveItsButton) {
    auto* b = button(scene(), "b", 100, 100);
    std::string seen;
    // Replaces the recording touch listener set by button(), which is why b:began and b:ended are
    // absent below. The click listener stays and still fires after the handler has taken the
    // button out of the tree.
    b->addTouchEventListener([&](Ref* sender, Phase p) {
        if (p != Phase::Ended) return;
        auto* n = static_cast<Node*>(sender);
        n->removeFromParent();
        seen = n->getName();  // still alive until the frame ends
    });
    tap(100, 100);
    EXPECT_EQ(seen, "b");
    tap(100, 100);  // gone with its listener
    EXPECT_EQ(events, Events{"b:click"});
}

TEST_F(WidgetTest, PanelsDrawTheirBackgroundWithItsOwnOpacity) {
    auto* panel = Layout::create();
    panel->setBackGroundColorType(Layout::BackGroundColorType::Solid);
    panel->setBackGroundColor(Color3B(0, 0, 0));
    panel->setBackGroundColorOpacity(200);
    panel->setContentSize({50, 60});
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 200);
}

TEST_F(WidgetTest, ImageViewsTakeTouchesOnlyWhenAskedTo) {
    auto* v = ImageView::create("btn.png");
    v->setPosition(100, 100);
    scene()->addChild(v);
    int began = 0;
    v->addTouchEventListener([&](Ref*, Phase p) { began += p == Phase::Began; });
    tap(100, 100);
    EXPECT_EQ(began, 0);
    v->setTouchEnabled(true);
    tap(100, 100);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(v->getContentSize(), Size(100, 50));
}

TEST_F(WidgetTest, TextsMeasureTheirStringAndTextFieldsTakeTypedText) {
    auto* t = Text::create("1234", "f.ttf", 20);
    EXPECT_EQ(t->getContentSize(), Size(40, 24));
    t->setString("12");
    EXPECT_EQ(t->getContentSize(), Size(20, 24));

    auto* f = TextField::create("level", "f.ttf", 20);
    f->ignoreContentAdaptWithSize(false);
    f->setContentSize({200, 40});
    f->setPosition(200, 200);
    f->setMaxLengthEnabled(true);
    f->setMaxLength(4);
    scene()->addChild(f);
    Input::instance().textInput("9");  // no focus yet: dropped
    frames(1);
    tap(200, 200);
    EXPECT_TRUE(f->isAttached());
    Input::instance().textInput("12");
    // 12 and 345 together are cut at 4 characters to 1234, and Backspace leaves 123.
    Input::instance().textInput("345");
    Input::instance().keyReleased(KeyCode::Backspace);
    frames(1);
    EXPECT_EQ(f->getString(), "123");
    Input::instance().keyReleased(KeyCode::Enter);
    // Enter gives up the focus in its turn, so text that follows in the same frame is already
    // dropped.
    Input::instance().textInput("7");
    frames(1);
    EXPECT_FALSE(f->isAttached());
    EXPECT_EQ(f->getString(), "123");
}

TEST_F(WidgetTest, LoadingBarsKeepTheirPercentAndFollowProgressActions) {
    auto* bar = LoadingBar::create("bar.png", 30);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    // Values below 0 are held at 0, from which the progress action then runs to 80.
    bar->setPercent(-5);
    EXPECT_EQ(bar->getPercent(), 0);
    scene()->addChild(bar);
    bar->runAction(ProgressTo::create(0.5f, 80));
    seconds(0.5);
    EXPECT_FLOAT_EQ(bar->getPercent(), 80);
}

// A 400 x 600 view at the origin holding a 400 x 1800 container.
class ScrollTest : public WidgetTest {
protected:
    ScrollView* view = nullptr;
    std::vector<Vec2> moves;
    void SetUp() override {
        WidgetTest::SetUp();
        view = ScrollView::create();
        view->setContentSize({400, 600});
        view->setInnerContainerSize({400, 1800});
        // Without bounce the container stops at the ends of its range, which the drag test counts
        // on.
        view->setBounceEnabled(false);
        view->setScrollBarOpacity(0);
        scene()->addChild(view);
        view->addEventListener([this](Ref*, ScrollView::EventType e) {
            if (e == ScrollView::EventType::ContainerMoved) moves.push_back(view->getInnerContainerPosition());
        });
    }
    // Runs from 600 - 1800 = -1200, showing the top, to 0, showing the bottom.
    float y() const { return view->getInnerContainerPosition().y; }
};

TEST_F(ScrollTest, TheViewStartsAtTheTopAndJumpsReportTheMoveAtOnce) {
    EXPECT_EQ(y(), -1200);
    EXPECT_EQ(int(ScrollView::EventType::ContainerMoved), 9);
    view->jumpToBottom();
    EXPECT_EQ(y(), 0);
    EXPECT_EQ(moves, std::vector<Vec2>{Vec2(0, 0)});
    view->jumpToBottom();  // no move, no report
    EXPECT_EQ(moves.size(), 1u);
    // y = -1200 * (1 - percent / 100), so 25 gives -900; percents outside 0 to 100 are held at the
    // ends.
    struct Case {
        float percent, y;
    } cases[] = {{0, -1200}, {100, 0}, {25, -900}, {50, -600}, {-10, -1200}, {130, 0}};
    for (auto& c : cases) {
        view->jumpToPercentVertical(c.percent);
        EXPECT_FLOAT_EQ(y(), c.y) << c.percent;
    }
    view->jumpToTop();
    EXPECT_EQ(y(), -1200);
}

TEST_F(ScrollTest, TimedScrollsRunOnTheClockAndJumpsOvertakeThem) {
    // A scroll of 0 seconds still waits for the next frame, while a jump moves the container at
    // once.
    view->scrollToBottom(0, true);
    EXPECT_EQ(y(), -1200);
    frames(1);
    EXPECT_EQ(y(), 0);
    view->jumpToTop();
    view->scrollToBottom(0, true);
    view->jumpToPercentVertical(50);  // overtakes the scroll
    // Two frames would let the pending scroll reach 0, so staying at -600 shows that the jump
    // dropped it.
    frames(2);
    EXPECT_EQ(y(), -600);
    // With the last argument false the speed is even: half of the second covers half of the way
    // from -600 to 0.
    view->scrollToPercentVertical(100, 1, false);
    seconds(0.5);
    EXPECT_NEAR(y(), -300, 1);
    seconds(0.5);
    EXPECT_EQ(y(), 0);
}

TEST_F(ScrollTest, DraggingMovesTheContainerWithinItsRange) {
    // Keeps the container from gliding on after release, so the checks see only the finger's
    // movement.
    view->setInertiaScrollEnabled(false);
    down(200, 300);
    move(200, 500);
    EXPECT_EQ(y(), -1000);
    // The finger goes 400 down, which without the limit would put y at -1400.
    move(200, 100);  // down past the top end: stops there
    EXPECT_EQ(y(), -1200);
    up(200, 100);
    view->jumpToBottom();
    down(200, 100);
    move(200, 400);  // up past the bottom end
    up(200, 400);
    EXPECT_EQ(y(), 0);
}

TEST_F(ScrollTest, ChildrenLiveInTheInnerContainerAndScrollWithIt) {
    auto* b = button(view, "item", 200, 1500);
    b->setTag(4);
    EXPECT_EQ(b->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildByName("item"), b);
    EXPECT_EQ(view->getChildByTag<Button>(4), b);
    // The view counts the children of its inner container and not the container itself.
    EXPECT_EQ(view->getChildrenCount(), 1u);
    tap(200, 300);  // the item is at 1500 - 1200 = 300 on screen
    EXPECT_EQ(events, (Events{"item:began", "item:ended", "item:click"}));
    events.clear();
    view->jumpToBottom();  // now it is far above the view: clipped away
    // The item now lies at y 1500 on screen, exactly under this tap, but the view is only 600
    // high.
    tap(200, 1500);
    EXPECT_TRUE(events.empty());
}

TEST_F(ScrollTest, DraggingFromAButtonInsideScrollsAndCancelsThePress) {
    view->setInertiaScrollEnabled(false);
    button(view, "item", 200, 1500);
    down(200, 300);
    move(200, 303);  // a small wobble is still a press
    EXPECT_EQ(events, (Events{"item:began", "item:moved"}));
    // Past a small distance the view takes the drag over and the button gets Cancelled; the later
    // release reports nothing more to it. The full 50 from the first touch, wobble included, moves
    // y from -1200 to -1150.
    move(200, 350);
    up(200, 350);
    EXPECT_EQ(events, (Events{"item:began", "item:moved", "item:cancelled"}));
    EXPECT_EQ(y(), -1150);
}

TEST_F(ScrollTest, AViewThatDoesNotSwallowLetsTapsThroughToButtonsBelow) {
    button(scene(), "below", 200, 300);
    // The view was added in SetUp, before the button, and needs the higher order to lie above it.
    scene()->reorderChild(view, 10);
    tap(200, 300);
    EXPECT_TRUE(events.empty());
    view->setSwallowTouches(false);
    tap(200, 300);
    EXPECT_EQ(events, (Events{"below:began", "below:ended", "below:click"}));
}

TEST_F(WidgetTest, ListViewsStackTheirItemsFromTheTop) {
    auto* list = ListView::create();
    list->setContentSize({300, 200});
    list->setItemsMargin(10);
    scene()->addChild(list);
    for (int i = 0; i < 4; ++i) {
        auto* item = Layout::create();
        item->setContentSize({100, 80});
        item->setTag(100 + i);
        list->pushBackCustomItem(item);
    }
    // 4 * 80 for the items and 3 * 10 for the gaps make 350, and 200 - 350 = -150 shows the top.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 350));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -150));  // showing the top
    // The first item's bottom edge is 350 - 80 = 270, and x centres it: (300 - 100) / 2 = 100.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(100, 270));
    EXPECT_EQ(list->getItem(3)->getPosition(), Vec2(100, 0));
    EXPECT_EQ(list->getChildByTag(102), list->getItem(2));
    list->removeItem(0);
    // Later items move up one index, and the height shrinks by one item and one gap: 350 - 90 =
    // 260.
    EXPECT_EQ(list->getItemCount(), 3u);
    EXPECT_EQ(list->getItem(0)->getTag(), 101);
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 260));
    EXPECT_EQ(list->getIndex(list->getItem(2)), 2);
    EXPECT_EQ(list->getItem(9), nullptr);
}

} // namespace
