// The event's small popups: the locked preview and the invitation (and the
// hook through which the map and the lives screen open them), the exit
// confirmation's skeleton, and the ticket popup no flow opens.
#include "modes/EventFixture.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "level/PlayLayer.h"
#include "meta/GameWiring.h"
#include "modes/event/CarnivalExitLayer.h"
#include "modes/event/CarnivalTicket.h"
#include "modes/event/CarnivalUnlock.h"

using namespace eng;

namespace {

// Drives CarnivalUnlock, CarnivalExitLayer and CarnivalTicket by taps and checks what is left on
// the scene afterwards. unlockOn puts a CarnivalUnlock on a host node in mode 1 or 2, and openMap
// supplies a real map where a test needs one as the host. Where a popup is inspected after it has
// gone, a RefPtr holds it, because leaving the scene could otherwise free it. The
// showEventInvitation hook is static, so TearDown clears it before the base teardown and the next
// test does not inherit it.
class EventPopups : public test::EventTest {
protected:
    void TearDown() override {
        LevelScene::showEventInvitation = nullptr;
        EventTest::TearDown();
    }
    // A new map as the running scene.
    LevelScene* openMap() {
        stage().replaceScene(LevelScene::createScene());
        frames(1);
        return LevelScene::myLevelScene;
    }
    CarnivalUnlock* unlockOn(Node* host, int z, int mode) {
        auto* u = CarnivalUnlock::create();
        host->addChild(u, z);
        // create() takes no mode; initUi supplies it once the node already hangs on its host.
        u->initUi(mode);
        frames(1);
        return u;
    }
};

// Mode 1 on a map: the go button swaps the popup for a PlayLayer at the z the popup had, 500. With
// maxlevel stored as 42, curLevel must come out as 42.
TEST_F(EventPopups, ThePreviewOpensThePreLevelScreenOfTheHighestLevel) {
    store().setInt("maxlevel", 42);
    LevelScene* map = openMap();
    CarnivalUnlock* u = unlockOn(map, 500, 1);
    EXPECT_EQ(u->background->getImageName(), "jiannianhua/bg12.png");
    EXPECT_EQ(u->background->getPosition(), Vec2(360, 690));
    EXPECT_NE(u->background->getChildByName("yugaozi"), nullptr);
    EXPECT_EQ(u->goButton->getPosition(), Vec2(320, -60));
    EXPECT_EQ(u->closeButton->getPosition(), Vec2(580, 760));
    seconds(0.5);
    tap(u->goButton);
    frames(1);
    EXPECT_EQ(named("CarnivalUnlock"), nullptr);
    EXPECT_EQ(LevelScene::curLevel, 42);
    auto* play = childOf<PlayLayer>(map);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getLocalZOrder(), 500);
    EXPECT_EQ(play->getTag(), 10000);
}

TEST_F(EventPopups, ThePreviewWithoutAMapOnlyCloses) {
    CarnivalUnlock* u = unlockOn(scene(), 500, 1);
    RefPtr<CarnivalUnlock> keep = u;
    seconds(0.5);
    tap(u->goButton);
    frames(1);
    EXPECT_EQ(u->getParent(), nullptr);
    EXPECT_TRUE(logged("no map to open the pre-level screen on"));
    EXPECT_EQ(named("PlayLayer"), nullptr);
}

TEST_F(EventPopups, TheInvitationLeadsIntoAFreshRoute) {
    // From the lives screen inside a normal level, at z 5000.
    stage().replaceScene(GameScene::createScene());
    frames(1);
    // Position 6 is stored but no run is in progress, so the route must ignore it and open at
    // level 1 with the gift intro.
    store().setInt("carnival-level", 6);
    CarnivalUnlock* u = unlockOn(GameScene::myGameScene, 5000, 2);
    EXPECT_EQ(u->background->getChildByName("yugaozi"), nullptr);
    seconds(0.5);
    tap(u->goButton);
    // The button is off as soon as it has been tapped, so a second tap cannot start another scene
    // change.
    EXPECT_FALSE(u->goButton->isTouchEnabled());
    EXPECT_EQ(nextScene(), "Carnival");
    EXPECT_EQ(Carnival::myCarnivalScene->routeLevel, 1);
    EXPECT_TRUE(Carnival::myCarnivalScene->showGiftIntro);
}

TEST_F(EventPopups, CloseTakesEitherModeAway) {
    for (int mode : {1, 2}) {
        CarnivalUnlock* u = unlockOn(scene(), 500, mode);
        RefPtr<CarnivalUnlock> keep = u;
        seconds(0.5);
        tap(u->closeButton);
        EXPECT_EQ(u->getParent(), nullptr) << mode;
        EXPECT_EQ(runningSceneName(), "");
    }
}

TEST_F(EventPopups, TheGameHandsTheMapItsEventPopups) {
    // Cleared first, so that finding the hook set proves install() did it.
    LevelScene::showEventInvitation = nullptr;
    GameWiring::install();
    ASSERT_TRUE(LevelScene::showEventInvitation);
    LevelScene* map = openMap();
    Node* shown = LevelScene::showEventInvitation(map, 500, 2);
    auto* u = dynamic_cast<CarnivalUnlock*>(shown);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->getParent(), map);
    EXPECT_EQ(u->getLocalZOrder(), 500);
    EXPECT_EQ(u->mode, 2);
    // Without a parent the hook returns null rather than a popup that hangs nowhere.
    EXPECT_EQ(LevelScene::showEventInvitation(nullptr, 500, 2), nullptr);
}

TEST_F(EventPopups, TheExitConfirmationPlaysItsSkeleton) {
    Carnival* c = returnToRoute(3, 1, false, 3);
    tap("Button_2_0");
    auto* exitLayer = childOf<CarnivalExitLayer>(c);
    ASSERT_NE(exitLayer, nullptr);
    EXPECT_EQ(exitLayer->root->getLocalZOrder(), 121);
    SkeletonNode* heart = childOf<SkeletonNode>(exitLayer->root);
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->getCurrentAnimation(), "animation2");
    // A second close while it shows opens no second one (its backdrop takes the touch).
    tap("Button_2_0");
    int shown = 0;
    // Adds 1 for a child that is a CarnivalExitLayer and 0 otherwise; childOf hands back a single
    // layer and could not reveal a second.
    for (Node* child : c->getChildren()) shown += dynamic_cast<CarnivalExitLayer*>(child) != nullptr;
    EXPECT_EQ(shown, 1);

    // Without the skeleton the buttons still work.
    SpinAnimation::getInstance()->destroy();
    // The old layer has to go first: its backdrop would take the tap, and childOf could find it,
    // skeleton included, instead of the new one.
    exitLayer->removeFromParent();
    tap("Button_2_0");
    exitLayer = childOf<CarnivalExitLayer>(c);
    ASSERT_NE(exitLayer, nullptr);
    EXPECT_EQ(childOf<SkeletonNode>(exitLayer->root), nullptr);
}

TEST_F(EventPopups, TheTicketPopupSlidesInAndGoes) {
    auto* t = CarnivalTicket::create();
    ASSERT_NE(t, nullptr);
    RefPtr<CarnivalTicket> keep = t;
    scene()->addChild(t, 500);
    // The layout starts one width of 720 to the left, at -360. At 0.3 s it has shot past 360, and
    // by 0.45 s it has come back to rest there.
    EXPECT_FLOAT_EQ(t->getLayout()->getPositionX(), 360 - 720);
    seconds(0.3);
    EXPECT_GT(t->getLayout()->getPositionX(), 360);
    seconds(0.15);
    EXPECT_FLOAT_EQ(t->getLayout()->getPositionX(), 360);
    tap(named("Button_1"));
    EXPECT_EQ(t->getParent(), nullptr);
}

} // namespace
