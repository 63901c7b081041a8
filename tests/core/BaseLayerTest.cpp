// The popup base: its backdrop, the touches it keeps from the screen below,
// and the press feedback of popup buttons.
#include "EngineTest.h"
#include "core/BaseLayer.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/ImageSizes.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"

using namespace eng;
using Phase = Widget::TouchEventType;

namespace {

// Shows a bare popup over a scene and checks its fading backdrop, the touches it holds back and
// the press handlers it offers to buttons. Popup adds nothing but a create(), so what is tested is
// the base class itself. The fixture supplies image sizes by name and a recorder for sounds.
// buttonAt() puts a button at the point that tap() presses, so one on the scene and one on the
// popup compete for the same touch.
class Popup : public BaseLayer {
public:
    static Popup* create() { return makeRef<Popup>(); }
};

class PopupBase : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::instance().setBackend(nullptr);
        ImageSizes::instance().setManifest("720 1280 game/heibg.png\n720 1280 game/bluebg.png\n200 80 btn.png\n");
    }
    Button* buttonAt(Node* parent, Widget::TouchCallback fn) {
        auto* b = Button::create("btn.png");
        b->setPosition(360, 640);
        b->addTouchEventListener(std::move(fn));
        parent->addChild(b);
        return b;
    }
    void tap() {
        Input::instance().touchBegan(360, 640);
        frames(1);
        Input::instance().touchEnded(360, 640);
        frames(1);
    }
};

TEST_F(PopupBase, TheBackdropSaysWhetherALevelIsRunning) {
    struct Case {
        bool inLevel;
        const char* image;
        int opacity;
    } cases[] = {{false, "game/heibg.png", 255}, {true, "game/bluebg.png", 250}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.image);
        RefPtr<GameScene> level = c.inLevel ? GameScene::create() : nullptr;
        // The popup picks its backdrop by this pointer, so one left over from an earlier level
        // would turn the first case blue.
        if (!c.inLevel) GameScene::myGameScene = nullptr;
        auto* p = Popup::create();
        scene()->addChild(p, 500);
        ASSERT_NE(p->bgSprite, nullptr);
        EXPECT_EQ(p->bgSprite->getImageName(), c.image);
        EXPECT_EQ(p->bgSprite->getOpacity(), 0);
        EXPECT_EQ(p->bgSprite->getPosition(), Vec2(360, 640));
        // The fade is caught on its way at 0.3 s; by 0.6 s it rests at its limit, which is 250 and
        // not 255 inside a level.
        seconds(0.3);
        EXPECT_GT(p->bgSprite->getOpacity(), 0);
        EXPECT_LT(p->bgSprite->getOpacity(), c.opacity);
        seconds(0.3);
        EXPECT_EQ(p->bgSprite->getOpacity(), c.opacity);
        p->removeFromParent();
        frames(1);
    }
}

TEST_F(PopupBase, TheBackdropCoversATallWindow) {
    // The height stays 1280 points and the width follows: 720 x 1280 / 1600 = 576. The image is
    // 720 wide and covers that already, so it is not shrunk.
    stage().setFrameSize(720, 1600);  // 576 x 1280 design points
    auto* p = Popup::create();
    EXPECT_EQ(p->winSize, Size(576, 1280));
    EXPECT_FLOAT_EQ(p->bgSprite->getScale(), 1.0f);
    stage().setFrameSize(1600, 1280);  // wider than the image: 1600 x 1280 points
    // A new popup is made because the first was fitted to the narrow window. This one enlarges the
    // image by the width, to about 2.22.
    p = Popup::create();
    EXPECT_FLOAT_EQ(p->bgSprite->getScale(), 1600.f / 720);
}

TEST_F(PopupBase, NothingBelowThePopupGetsATouchButItsOwnWidgetsDo) {
    int below = 0, own = 0;
    buttonAt(scene(), [&](Ref*, Phase t) { below += t == Phase::Ended; });
    auto* p = Popup::create();
    scene()->addChild(p, 500);
    frames(1);
    tap();
    EXPECT_EQ(below, 0);
    Input::instance().touchBegan(10, 10);  // an empty spot of the popup
    frames(1);
    Input::instance().touchEnded(10, 10);
    frames(1);
    EXPECT_EQ(below, 0);

    // This button sits at the same point as the one on the scene, but as a child of the popup it
    // gets the tap while the lower one stays at 0.
    buttonAt(p, [&](Ref*, Phase t) { own += t == Phase::Ended; });
    frames(1);
    tap();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(below, 0);

    // The block ends with the popup: the same tap now reaches the scene's button.
    p->removeFromParent();
    frames(1);
    tap();
    EXPECT_EQ(below, 1);
}

TEST_F(PopupBase, PressFeedback) {
    auto* b = buttonAt(scene(), BaseLayer::TouchCallBack);
    Input::instance().touchBegan(360, 640);
    frames(1);
    EXPECT_EQ(b->getColor(), Color3B(250, 250, 255));
    seconds(0.1);
    EXPECT_NEAR(b->getScale(), 0.8f, 1e-3);
    seconds(0.1);
    EXPECT_NEAR(b->getScale(), 0.9f, 1e-3);
    seconds(0.1);
    EXPECT_NEAR(b->getScale(), 0.8f, 1e-3);
    Input::instance().touchEnded(360, 640);
    frames(1);
    EXPECT_EQ(b->getScale(), 1);
    EXPECT_EQ(b->getColor(), Color3B::white());
    EXPECT_EQ(Audio::instance().recorder()->effectsPlayed(), std::vector<std::string>{"music/click.mp3"});

    // A cancel bounces; a press during the bounce starts again from where it is.
    Input::instance().touchBegan(360, 640);
    frames(1);
    Input::instance().touchCancelled(360, 640);
    frames(1);
    EXPECT_EQ(b->getColor(), Color3B::white());
    seconds(0.05);
    float mid = b->getScale();
    EXPECT_LT(mid, 1.f);
    Input::instance().touchBegan(360, 640);
    frames(1);
    // One action, not two: the press takes the place of the bounce. Two scale actions side by side
    // would fight over the same value.
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    EXPECT_LE(b->getScale(), mid);
    seconds(0.1);
    EXPECT_NEAR(b->getScale(), 0.8f, 1e-3);
    EXPECT_EQ(Audio::instance().recorder()->effectsPlayed().size(), 1u);
}

TEST_F(PopupBase, LightPressFeedback) {
    auto* b = buttonAt(scene(), BaseLayer::TouchCallBack2);
    Input::instance().touchBegan(360, 640);
    frames(1);
    // This handler sets the scale at once instead of animating it, so one frame is enough to see
    // 1.08 and, after the cancel, 1 again.
    EXPECT_FLOAT_EQ(b->getScale(), 1.08f);
    EXPECT_EQ(b->getColor(), Color3B(250, 250, 255));
    Input::instance().touchCancelled(360, 640);
    frames(1);
    EXPECT_EQ(b->getScale(), 1);
    EXPECT_EQ(b->getColor(), Color3B::white());
    EXPECT_TRUE(Audio::instance().recorder()->effectsPlayed().empty());
    tap();
    EXPECT_EQ(b->getScale(), 1);
    EXPECT_EQ(Audio::instance().recorder()->effectsPlayed().size(), 1u);
}

} // namespace
