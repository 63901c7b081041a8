// The rewarded-video protocol against the desktop Java half: the overlay and
// its four-second limit, success, failure, no answer, the stored video type,
// and answers that come late or twice.
#include "BridgeFixture.h"
#include "bridge/SDKUtil.h"
#include "bridge/VideoLoadingLayer.h"
#include "engine/Input.h"
#include "engine/Notifications.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using namespace eng;

namespace {

// A screen that offers a video of its own type and rewards only that one.
class Offer : public Layer {
public:
    static Offer* create(int type) {
        auto* o = makeRef<Offer>();
        o->type = type;
        Notifications::instance().addObserver(o, SDKUtil::kVideoCallback, [o](void*) {
            if (SDKUtil::getInstance()->videoType == o->type) ++o->rewards;
        });
        return o;
    }
    int type = 0;
    int rewards = 0;
};

class Video : public test::BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        Notifications::instance().addObserver(this, SDKUtil::kVideoCallback, [this](void*) { ++posts; });
    }
    SDKUtil* sdk() { return SDKUtil::getInstance(); }
    int overlays() {
        int n = 0;
        for (Node* c : scene()->getChildren()) n += dynamic_cast<VideoLoadingLayer*>(c) != nullptr;
        return n;
    }
    Offer* offer(int type) {
        auto* o = Offer::create(type);
        scene()->addChild(o);
        return o;
    }
    int posts = 0;
};

TEST_F(Video, AWatchedVideoRemovesTheOverlayAndRewardsItsOwnScreen) {
    Offer* win = offer(12);
    Offer* daily = offer(10);
    sdk()->playVideo(win, nullptr, 12);
    EXPECT_EQ(sdk()->videoType, 12);
    EXPECT_TRUE(sdk()->leaveForAd);
    ASSERT_NE(sdk()->loadingLayer, nullptr);
    VideoLoadingLayer* overlay = sdk()->loadingLayer;
    EXPECT_EQ(overlay->getParent(), scene());
    EXPECT_EQ(overlay->getLocalZOrder(), 100);
    EXPECT_EQ(overlay->getBackGroundColorOpacity(), 100);
    EXPECT_EQ(overlay->spinner->getImageName(), "loading.png");
    EXPECT_EQ(overlay->spinner->getPosition(), Vec2(360, 768));
    EXPECT_EQ(lastCall("showVideo").args, std::vector<host::JavaValue>{12});
    seconds(1.5);
    EXPECT_NEAR(overlay->spinner->getRotation(), 180, 1);

    // The desktop video plays for 2 s and is watched to the end.
    seconds(0.55);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(sdk()->loadingLayer, nullptr);
    frames(1);
    EXPECT_EQ(overlays(), 0);
    EXPECT_EQ(win->rewards, 1);
    EXPECT_EQ(daily->rewards, 0);
    EXPECT_FALSE(sdk()->videoPending());
}

TEST_F(Video, AVideoNotWatchedGivesNothing) {
    settings.videoAnswer = host::HostSettings::VideoAnswer::Failure;
    install();
    Offer* o = offer(2);
    sdk()->playVideo(o, nullptr, 2);
    seconds(2.05);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(o->rewards, 0);
    EXPECT_TRUE(logged("fail"));
    EXPECT_EQ(sdk()->loadingLayer, nullptr);
    frames(1);
    EXPECT_EQ(overlays(), 0);
}

TEST_F(Video, TheOverlayStaysFourSecondsAtMost) {
    settings.videoSeconds = 10;
    install();
    Offer* o = offer(8);
    sdk()->playVideo(o, nullptr, 8);
    seconds(3.95);
    EXPECT_EQ(overlays(), 1);
    seconds(0.1);
    EXPECT_EQ(overlays(), 0);
    EXPECT_EQ(sdk()->loadingLayer, nullptr);
    // The video itself may end later, and still counts.
    seconds(6);
    EXPECT_EQ(o->rewards, 1);

    // No answer at all: the overlay still goes, and nothing is granted.
    settings.videoAnswer = host::HostSettings::VideoAnswer::None;
    install();
    sdk()->playVideo(o, nullptr, 8);
    seconds(4.05);
    EXPECT_EQ(overlays(), 0);
    seconds(10);
    EXPECT_EQ(o->rewards, 1);
}

TEST_F(Video, TheOverlayKeepsTouchesFromTheScreen) {
    int taps = 0;
    auto* button = Button::create("btn.png");
    button->setPosition(360, 640);
    button->addClickEventListener([&](Ref*) { ++taps; });
    scene()->addChild(button);
    sdk()->playVideo(nullptr, nullptr, 1);
    frames(1);
    Input::instance().touchBegan(360, 640);
    frames(1);
    Input::instance().touchEnded(360, 640);
    frames(1);
    EXPECT_EQ(taps, 0);
}

TEST_F(Video, ASecondRequestReplacesTheOverlay) {
    settings.videoAnswer = host::HostSettings::VideoAnswer::None;
    install();
    sdk()->playVideo(nullptr, nullptr, 1);
    seconds(1);
    sdk()->playVideo(nullptr, nullptr, 14);
    frames(1);
    EXPECT_EQ(overlays(), 1);
    EXPECT_EQ(sdk()->videoType, 14);
    // The second overlay keeps its own four seconds.
    seconds(3.5);
    EXPECT_EQ(overlays(), 1);
    seconds(0.6);
    EXPECT_EQ(overlays(), 0);
}

TEST_F(Video, AnAnswerTwiceGrantsOnce) {
    Offer* o = offer(3);
    sdk()->playVideo(o, nullptr, 3);
    Java_com_quorvantide_QuorvanTideSdk_VideoCallBack(nullptr, nullptr, 1, 3);
    Java_com_quorvantide_QuorvanTideSdk_VideoCallBack(nullptr, nullptr, 1, 3);
    EXPECT_EQ(o->rewards, 1);
    EXPECT_TRUE(logged("no video asked for"));
    // The desktop's own answer comes after that: nothing more.
    seconds(3);
    EXPECT_EQ(o->rewards, 1);
    EXPECT_EQ(posts, 1);
}

TEST_F(Video, AnAnswerAfterItsSceneHasGoneGrantsNothing) {
    // The node that asked removes itself when tapped (a level's bubble): its
    // level still hears the answer.
    RefPtr<Offer> level = offer(3);
    auto* bubble = Node::create();
    level->addChild(bubble);
    sdk()->playVideo(bubble, nullptr, 3);
    bubble->removeFromParent();
    seconds(2.1);
    EXPECT_EQ(level->rewards, 1);
    EXPECT_EQ(posts, 1);

    // The level that asked is left; a new level of the same kind is up when the answer comes.
    sdk()->playVideo(level.get(), nullptr, 3);
    stage().replaceScene(Scene::create());
    frames(1);
    Offer* next = offer(3);
    seconds(2.1);
    EXPECT_EQ(next->rewards, 0);
    EXPECT_EQ(level->rewards, 1);
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(logged("has gone"));
    posts = 0;

    // The scene the overlay was on is replaced before the answer: no harm.
    settings.videoSeconds = 1;
    install();
    sdk()->playVideo(nullptr, nullptr, 1);
    stage().replaceScene(Scene::create());
    frames(2);
    EXPECT_EQ(sdk()->loadingLayer, nullptr);
    seconds(1.5);
    EXPECT_EQ(posts, 0);
    EXPECT_FALSE(sdk()->videoPending());
}

TEST_F(Video, AddVideoEventShowsAVideoWithoutOverlayOrType) {
    sdk()->videoType = 6;
    sdk()->addVideoEvent(9);
    EXPECT_TRUE(sdk()->leaveForAd);
    EXPECT_EQ(sdk()->videoType, 6);
    EXPECT_EQ(sdk()->loadingLayer, nullptr);
    EXPECT_EQ(lastCall("showVideo").args, std::vector<host::JavaValue>{9});
}

} // namespace
