// Press feedback of buttons and the video-button decoration.
#include "EngineTest.h"
#include "core/MyUtils.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/ClippingNode.h"
#include "engine/ImageSizes.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using namespace eng;
using Phase = Widget::TouchEventType;

// Presses buttons that carry the handlers of MyUtils and follows their scale, tint, opacity,
// running actions and clicks, then takes apart the nodes that videoGuang() hangs on a button.
// button() puts one on the scene with a handler; down(), up() and upOutside() send a touch and run
// one frame, so the effect can be read straight after. A down() is to be followed by one of the
// two releases. clicks() counts the effects in the recorder, whatever their name.
class Feedback : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::instance().setBackend(nullptr);
        ImageSizes::instance().setManifest("200 80 btn.png\n180 70 video.png\n");
    }
    Button* button(Widget::TouchCallback handler) {
        auto* b = Button::create("btn.png");
        b->setPosition(360, 640);
        scene()->addChild(b);
        b->addTouchEventListener(std::move(handler));
        return b;
    }
    void down() { Input::instance().touchBegan(360, 640), frames(1); }
    void up() { Input::instance().touchEnded(360, 640), frames(1); }
    // The touch ends far from the button at (360, 640), which the button takes as a cancel and not
    // as a click.
    void upOutside() { Input::instance().touchEnded(10, 10), frames(1); }
    size_t clicks() { return Audio::instance().recorder()->effectsPlayed().size(); }
};

TEST_F(Feedback, PressSquashesReleaseClicksAndRestores) {
    auto* b = button(MyUtils::TouchCallBack);
    down();
    EXPECT_EQ(b->getColor(), Color3B(250, 250, 255));
    seconds(0.1);
    EXPECT_NEAR(b->getScale(), 0.85f, 1e-3);
    seconds(0.1);
    EXPECT_NEAR(b->getScale(), 0.92f, 1e-3);
    seconds(0.1);
    EXPECT_NEAR(b->getScale(), 0.85f, 1e-3);
    EXPECT_EQ(clicks(), 0u);
    up();
    EXPECT_EQ(Audio::instance().recorder()->effectsPlayed(), std::vector<std::string>{"music/click.mp3"});
    EXPECT_EQ(b->getScale(), 1);
    EXPECT_EQ(b->getColor(), Color3B::white());
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
}

TEST_F(Feedback, ACancelledPressBouncesBackWithoutAClick) {
    auto* b = button(MyUtils::TouchCallBack);
    auto* pulse = RepeatForever::create(Sequence::create({ScaleTo::create(0.8f, 1.06f), ScaleTo::create(0.8f, 1)}));
    b->runAction(pulse);
    down();
    EXPECT_EQ(b->getNumberOfRunningActions(), 2u);  // the press does not stop what runs
    upOutside();
    EXPECT_EQ(clicks(), 0u);
    EXPECT_EQ(b->getColor(), Color3B::white());
    // The cancel stops the pulse along with the press and starts a bounce of its own, so the
    // button settles at 1 and the pulse does not come back.
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);  // only the bounce
    seconds(0.1);
    EXPECT_NEAR(b->getScale(), 0.85f, 1e-3);
    seconds(0.1);
    EXPECT_NEAR(b->getScale(), 1.f, 1e-3);
}

TEST_F(Feedback, TheLightPressOnlyDimsAndTints) {
    auto* b = button(MyUtils::TouchCallBack2);
    // A running action as a witness: this handler neither stops it nor adds one, so the count is
    // still 1 after the release.
    b->runAction(ScaleTo::create(1, 2));
    down();
    EXPECT_EQ(b->getOpacity(), 230);
    EXPECT_EQ(b->getColor(), Color3B(240, 245, 255));
    up();
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(b->getOpacity(), 255);
    EXPECT_EQ(b->getColor(), Color3B::white());
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    down();
    upOutside();
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(b->getOpacity(), 255);
    EXPECT_EQ(b->getColor(), Color3B::white());
}

TEST_F(Feedback, AVideoButtonPulsesAndALightSweepsAcrossIt) {
    auto* b = Button::create("btn.png");
    scene()->addChild(b);
    // The 200 x 80 button has its middle at (100, 40); the third argument lifts stencil and streak
    // by 5, hence y = 45 below.
    MyUtils::videoGuang(b, "video.png", 5, 1);
    EXPECT_TRUE(b->isCascadeOpacityEnabled());
    ASSERT_EQ(b->getChildrenCount(), 1u);
    auto* clip = dynamic_cast<ClippingNode*>(b->getChildren()[0]);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
    EXPECT_FALSE(clip->isInverted());
    EXPECT_TRUE(clip->isCascadeOpacityEnabled());
    auto* stencil = dynamic_cast<Sprite*>(clip->getStencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getImageName(), "video.png");
    EXPECT_FLOAT_EQ(stencil->getScale(), 0.96f);
    EXPECT_EQ(stencil->getPosition(), Vec2(100, 45));
    ASSERT_EQ(clip->getChildrenCount(), 1u);
    auto* streak = dynamic_cast<Sprite*>(clip->getChildren()[0]);
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->getImageName(), "ui/win/doubleguang.png");
    EXPECT_EQ(streak->getLocalZOrder(), 1);
    EXPECT_EQ(streak->getBlendFunc(), BlendFunc::additive());
    EXPECT_EQ(streak->getPosition(), Vec2(-60, 45));

    seconds(0.8);
    EXPECT_NEAR(b->getScale(), 1.06f, 1e-3);
    seconds(0.2);
    // After 1 s the streak has crossed 320 points, from left of the button to x = 260, past its
    // right edge at 200.
    EXPECT_NEAR(streak->getPositionX(), -60 + 320, 0.01);
    seconds(0.6);
    // At 1.6 s plus a frame the streak has been put back. At 320 points a second one frame is
    // about 5.3 points, which the tolerance of 6 allows for.
    frames(1);
    EXPECT_NEAR(streak->getPositionX(), -60, 6);  // back at the start, sweeping again
    // Much later there is still one action on each node: the loops repeat in place and do not pile
    // up.
    seconds(10);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(streak->getNumberOfRunningActions(), 1u);

    // From an atlas frame name, and with no stencil for an unknown kind.
    auto* c = Button::create("btn.png");
    MyUtils::videoGuang(c, "video.png", 0, 0);
    EXPECT_NE(dynamic_cast<ClippingNode*>(c->getChildren()[0])->getStencil(), nullptr);
    auto* d = Button::create("btn.png");
    MyUtils::videoGuang(d, "video.png", 0, 7);
    EXPECT_EQ(dynamic_cast<ClippingNode*>(d->getChildren()[0])->getStencil(), nullptr);
    // A null button has to be let through; the check is simply that the call returns.
    MyUtils::videoGuang(nullptr, "video.png", 0, 1);
}
