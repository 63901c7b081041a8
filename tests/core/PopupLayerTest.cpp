// The popup base and the screen base: a leaf's layout, its buttons with their
// press feedback, the pop-in and the one-time close, the videos of its own
// types, the back key, and the registry of the running screen.
#include "EngineTest.h"
#include "bridge/SDKUtil.h"
#include "core/PopupLayer.h"
#include "core/ScreenLayer.h"
#include "core/Screens.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Files.h"
#include "engine/ImageSizes.h"
#include "engine/Input.h"
#include "engine/Notifications.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using namespace eng;

namespace {

// A leaf as the game's popups are written: its layout, two buttons, one video type.
class TestPopup : public PopupLayer {
public:
    TestPopup(std::string layout, Entrance entrance) : layout(std::move(layout)), entrance(entrance) {}
    // Gives null when init() returns false, so a popup whose layout cannot be loaded never reaches
    // the caller.
    static TestPopup* create(const std::string& layout = "ui/test_popup.csb", Entrance entrance = Entrance::PopIn) {
        return makeRef<TestPopup>(layout, entrance);
    }
    // initPopup has to come first, because onButton looks its buttons up in the layout that it
    // loads. When it fails, init() returns before a video type or a button is wired.
    bool init() override {
        if (!initPopup("TestPopup", layout, entrance)) return false;
        // Names the types whose finished videos reach videoWatched(); other types are ignored even
        // if this popup asked for them.
        watchVideo(4);
        watchVideo(6);
        one = onButton("Button_1", [this] { ++pressed; });
        onButton("Button_2", [this] { close(); });
        // The layout has no such button. onButton logs that and returns null, and init() still
        // succeeds: unlike a missing layout, a missing button does not stop the popup.
        missing = onButton("Button_9", [] {});
        return true;
    }
    void askVideo(VideoType t) { playVideo(t); }
    // The hook runs once, before the popup is taken out of its parent, so a leaf can still reach
    // its parent from here.
    void closed() override {
        ++closes;
        closedWithParent = getParent() != nullptr;
    }
    void videoWatched(VideoType t) override { videos.push_back(t); }

    std::string layout;
    Entrance entrance;
    Button* one = nullptr;
    Button* missing = nullptr;
    int pressed = 0, closes = 0;
    bool closedWithParent = false;
    std::vector<VideoType> videos;
};

class TestScreen : public ScreenLayer {
public:
    static TestScreen* create(const std::string& layout = "") { return makeRef<TestScreen>(layout); }
    explicit TestScreen(std::string layout) : layout(std::move(layout)) {}
    bool init() override {
        if (!initScreen("TestScreen", layout)) return false;
        bar = Node::create();
        addChild(bar, 100);
        // With the default empty name there is no layout to search, so the button is wired only
        // when one was loaded.
        if (getLayout()) onButton("Button_1", [this] { ++pressed; });
        return true;
    }
    // Screens::coinBar() returns this node while the screen is the current one.
    Node* coinBarNode() const override { return bar; }
    void backPressed() override { ++backs; }

    std::string layout;
    Node* bar = nullptr;
    int backs = 0, pressed = 0;
};

class Bases : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::instance().setBackend(nullptr);
        Files::instance().addSearchPath(std::string(ZK_TEST_FIXTURES) + "/screens", true);
        // Each line is width, height and name. These sizes stand in for the pictures' own, and the
        // touch tests rely on the button having an area to hit.
        ImageSizes::instance().setManifest("720 1280 game/heibg.png\n200 80 ui/test/btn.png\n");
    }
    void tap(Node* n) {
        // A node's position is in its parent's space, so the parent converts it; that takes in the
        // place and the scale of the layout.
        Vec2 at = n->getParent()->convertToWorldSpace(n->getPosition());
        Input::instance().touchBegan(at.x, at.y);
        frames(1);
        Input::instance().touchEnded(at.x, at.y);
        frames(1);
    }
    std::vector<std::string> effects() { return Audio::instance().recorder()->effectsPlayed(); }
};

TEST_F(Bases, APopupIsNamedAfterItsClassAndPopsItsLayoutIn) {
    auto* p = TestPopup::create();
    ASSERT_NE(p, nullptr);
    scene()->addChild(p, 500);
    EXPECT_EQ(p->getName(), "TestPopup");
    Node* layout = p->getLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getPosition(), Vec2(360, 640));
    EXPECT_EQ(layout->getScale(), 0);
    seconds(0.25);
    EXPECT_GT(layout->getScale(), 1.0f);  // past the overshoot
    seconds(0.25);
    EXPECT_FLOAT_EQ(layout->getScale(), 1);
    EXPECT_EQ(layout->getOpacity(), 255);
    EXPECT_NE(p->bgSprite, nullptr);  // the popup base's backdrop is there
}

TEST_F(Bases, EntrancesAndTheWindowScale) {
    // The factor is 576 / 720 = 0.8. Fit has it as soon as the popup is created, PopIn reaches it
    // at the end of its animation, and Still stays at 1 however narrow the window is. The centre
    // follows the window too: 576 / 2 = 288.
    stage().setFrameSize(576, 1280);  // 576 points wide: popups scale by 0.8
    auto* fit = TestPopup::create("ui/test_popup.csb", PopupLayer::Entrance::Fit);
    EXPECT_FLOAT_EQ(fit->getLayout()->getScale(), 0.8f);
    EXPECT_EQ(fit->getLayout()->getPosition(), Vec2(288, 640));
    auto* still = TestPopup::create("ui/test_popup.csb", PopupLayer::Entrance::Still);
    EXPECT_FLOAT_EQ(still->getLayout()->getScale(), 1);
    auto* pop = TestPopup::create();
    scene()->addChild(pop);
    seconds(0.5);
    EXPECT_FLOAT_EQ(pop->getLayout()->getScale(), 0.8f);
}

TEST_F(Bases, AMissingLayoutFailsTheInitAndLeavesNothingBehind) {
    EXPECT_EQ(TestPopup::create("ui/no_such_popup.csb"), nullptr);
    EXPECT_TRUE(logged("popup TestPopup: its layout ui/no_such_popup.csb could not be loaded"));
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    // Type 4 is one that TestPopup watches for, so a handler left behind by the failed popup would
    // answer this post.
    SDKUtil::getInstance()->videoType = 4;
    Notifications::instance().post(SDKUtil::kVideoCallback);  // nobody is left to hear it
    EXPECT_EQ(TestScreen::create("ui/no_such_screen.csb"), nullptr);
    EXPECT_TRUE(logged("screen TestScreen: its layout ui/no_such_screen.csb could not be loaded"));
    // A screen whose init failed must not stay registered as the current one.
    EXPECT_EQ(Screens::current(), nullptr);
}

TEST_F(Bases, AButtonGivesItsFeedbackAndActsOnRelease) {
    auto* p = TestPopup::create();
    scene()->addChild(p, 500);
    seconds(0.5);
    ASSERT_NE(p->one, nullptr);
    EXPECT_EQ(p->missing, nullptr);
    EXPECT_TRUE(logged("popup TestPopup: no button named Button_9"));

    Vec2 at = p->getLayout()->convertToWorldSpace(p->one->getPosition());
    Input::instance().touchBegan(at.x, at.y);
    frames(1);
    // The press has shrunk the button fully after 0.1 s, yet the action has not run: it waits for
    // the release.
    seconds(0.1);
    EXPECT_NEAR(p->one->getScale(), 0.8f, 1e-3);  // the popup press
    EXPECT_EQ(p->one->getColor(), Color3B(250, 250, 255));
    EXPECT_EQ(p->pressed, 0);
    Input::instance().touchEnded(at.x, at.y);
    frames(1);
    EXPECT_EQ(p->pressed, 1);
    EXPECT_EQ(p->one->getScale(), 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"music/click.mp3"});

    // A touch that leaves the button is a cancel: feedback, no action.
    Input::instance().touchBegan(at.x, at.y);
    frames(1);
    // A move of 300 points is more than the 200 that the manifest gives the button's width, so the
    // touch ends outside it.
    Input::instance().touchMoved(at.x + 300, at.y);
    frames(1);
    Input::instance().touchEnded(at.x + 300, at.y);
    frames(1);
    EXPECT_EQ(p->pressed, 1);
}

TEST_F(Bases, CloseRunsThePopOutOnceThenClosedThenRemovesThePopup) {
    // The reference keeps the popup alive after it leaves the scene, so its counters and its
    // parent can still be read.
    RefPtr<TestPopup> p = TestPopup::create();
    scene()->addChild(p.get(), 500);
    seconds(1);
    EXPECT_EQ(p->bgSprite->getOpacity(), 255);
    tap(p->getLayout()->getChildByName("Button_2"));  // closes
    p->close();                                          // a second close: nothing more
    seconds(0.1);
    EXPECT_TRUE(p->isClosing());
    EXPECT_EQ(p->bgSprite->getOpacity(), 0);
    tap(p->one);  // buttons no longer act
    EXPECT_EQ(p->pressed, 0);
    EXPECT_EQ(p->closes, 0);
    // The shared pop-out takes 0.3 s plus the close delay (0.1 s).
    ASSERT_TRUE(runUntil([&] { return p->closes > 0; }, 1));
    // 1 s of waiting, two frames for the tap that closes and 0.4 s for the close make about 1.43
    // s. The 0.1 s wait and the second tap fall within those 0.4 s and add nothing; a second
    // close() that restarted the pop-out would end later.
    EXPECT_NEAR(stage().now(), 1.0 + 1.0 / 60 * 2 + 0.4, 0.05);
    EXPECT_TRUE(p->closedWithParent);
    EXPECT_EQ(p->getParent(), nullptr);
    // Closing stays a one-time thing even after the removal, so closed() is not called again.
    p->close();
    seconds(1);
    EXPECT_EQ(p->closes, 1);
}

TEST_F(Bases, OnlyVideosOfItsOwnTypesWhileOnScreen) {
    RefPtr<TestPopup> p = TestPopup::create();
    scene()->addChild(p.get(), 500);
    frames(1);
    auto* sdk = SDKUtil::getInstance();
    struct Case {
        VideoType asked;
        bool granted;
    } cases[] = {{6, true}, {5, false}, {4, true}, {9, false}};
    std::vector<VideoType> want;
    for (auto& c : cases) {
        p->askVideo(c.asked);
        EXPECT_EQ(sdk->videoType, c.asked);
        // A result of 1 means watched to the end, and 0, used below, means it was not.
        sdk->getVideoResult(1);
        if (c.granted) want.push_back(c.asked);
        EXPECT_EQ(p->videos, want) << "video type " << c.asked;
    }
    // A video that was not watched to the end grants nothing.
    p->askVideo(4);
    sdk->getVideoResult(0);
    EXPECT_EQ(p->videos, want);

    // Off screen: nothing, even for its own type (another screen asked for it).
    p->removeFromParent();
    frames(1);
    // Sets the type and posts the callback directly, as if another screen had asked. The popup is
    // still alive through its reference, so being off the scene is what keeps it from answering.
    sdk->videoType = 4;
    Notifications::instance().post(SDKUtil::kVideoCallback);
    EXPECT_EQ(p->videos, want);
}

TEST_F(Bases, EachScreenEntersTheRegistryAndOnlyItsOwnEndClearsIt) {
    EXPECT_EQ(Screens::current(), nullptr);
    EXPECT_FALSE(Screens::inLevel());
    EXPECT_EQ(Screens::coinBar(), nullptr);
    // The x is the width less 250: 720 gives 470 here, and 600 gives 350 below.
    EXPECT_EQ(Screens::coinTarget(Size(720, 1280)), Vec2(470, 1220));

    RefPtr<TestScreen> old = TestScreen::create();
    EXPECT_EQ(old->getName(), "TestScreen");
    EXPECT_EQ(Screens::current(), old.get());
    EXPECT_EQ(Screens::coinBar(), old->bar);
    EXPECT_FALSE(Screens::coinBarKeepsTouches());
    EXPECT_EQ(Screens::level(), nullptr);
    EXPECT_EQ(Screens::coinTarget(Size(600, 1280)), Vec2(350, 1220));

    // The new screen is created while the old one still exists, and it takes over the registry at
    // once. The old one's end must then leave the entry alone, as it no longer names that screen;
    // clearing it regardless would leave the running screen unregistered.
    RefPtr<TestScreen> current = TestScreen::create();
    EXPECT_EQ(Screens::current(), current.get());
    old.reset();
    frames(1);
    EXPECT_EQ(Screens::current(), current.get());
    current.reset();
    frames(1);
    EXPECT_EQ(Screens::current(), nullptr);
}

TEST_F(Bases, AScreenHearsTheBackKeyAndWiresItsLayout) {
    RefPtr<TestScreen> s = TestScreen::create("ui/test_popup.csb");
    ASSERT_NE(s, nullptr);
    // The screen exists but has not been added to the scene, so this key passes it by; the same
    // key counts once it has been added.
    Input::instance().keyReleased(KeyCode::Back);
    frames(1);
    EXPECT_EQ(s->backs, 0);  // not in the running tree yet
    scene()->addChild(s.get());
    EXPECT_EQ(s->getLayout()->getPosition(), Vec2(360, 640));
    EXPECT_EQ(s->getLayoutName(), "ui/test_popup.csb");
    Input::instance().keyReleased(KeyCode::Back);
    frames(1);
    EXPECT_EQ(s->backs, 1);

    // Buttons outside popups take the screens' press feedback.
    Button* b = s->getLayout()->getChildByName<Button>("Button_1");
    Vec2 at = s->getLayout()->convertToWorldSpace(b->getPosition());
    Input::instance().touchBegan(at.x, at.y);
    frames(1);
    seconds(0.1);
    // Screens shrink a pressed button to 0.85, where popups go down to 0.8.
    EXPECT_NEAR(b->getScale(), 0.85f, 1e-3);
    Input::instance().touchEnded(at.x, at.y);
    frames(1);
    EXPECT_EQ(s->pressed, 1);
}

} // namespace
