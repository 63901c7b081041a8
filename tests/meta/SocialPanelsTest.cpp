// The social share, invite and login-failure panels: their layouts and
// timelines, the social manager's listener list, and the friend rows the
// invite panel builds from the friend list.
#include "bridge/BridgeFixture.h"
#include "bridge/FacebookMgr.h"
#include "engine/Audio.h"
#include "engine/AudioRecorder.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "meta/FBInvateLayer.h"
#include "meta/FBLoginFailLayer.h"
#include "meta/FBShareLayer.h"

using namespace eng;

namespace {

// Opens three panels in a running scene and drives them from two ends: touches on the player's
// side, and event numbers with a text through the manager's OnGetResponse. What the panels send
// out is read back from the recorded host calls and the log. The manager is one shared object that
// outlives the panels, so a panel has to exist before an event is fed in, and listener counts are
// compared with a count taken beforehand.
class SocialPanels : public test::BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        Audio::instance().setBackend(nullptr);
    }
    FacebookMgr* mgr() { return FacebookMgr::GetInstance(); }
    // The scene owns the panel and the caller gets a bare pointer, so a test that takes the panel
    // off the scene and still reads it holds a RefPtr of its own.
    template <class T> T* show() {
        T* panel = T::create();
        EXPECT_NE(panel, nullptr);
        scene()->addChild(panel, 500);
        frames(1);
        return panel;
    }
    // Friend cards inside a row card.
    static int partners(Widget* row) {
        int n = 0;
        for (Node* c : row->getChildren()) n += dynamic_cast<ImageView*>(c) != nullptr;
        return n;
    }
    static Label* name(Node* card) {
        // Looks at direct children alone, so asking a row for its name cannot return the name on
        // the partner card nested inside it.
        for (Node* c : card->getChildren())
            if (auto* l = dynamic_cast<Label*>(c)) return l;
        return nullptr;
    }
};

TEST_F(SocialPanels, EachPanelRegistersWhileItLives) {
    size_t before = mgr()->observerCount();
    {
        // The references keep the panels alive after they leave the scene, which shows that a
        // registration ends with the object and not with its removal from the parent.
        RefPtr<FBShareLayer> share = show<FBShareLayer>();
        RefPtr<FBInvateLayer> invite = show<FBInvateLayer>();
        RefPtr<FBLoginFailLayer> failed = show<FBLoginFailLayer>();
        EXPECT_EQ(mgr()->observerCount(), before + 2);  // the failure popup does not listen
        for (Node* n : {(Node*)share.get(), (Node*)invite.get(), (Node*)failed.get()}) n->removeFromParent();
        frames(1);
        EXPECT_EQ(mgr()->observerCount(), before + 2);  // still alive here
    }
    frames(1);
    EXPECT_EQ(mgr()->observerCount(), before);
}

TEST_F(SocialPanels, TheSharePrompt) {
    FBShareLayer* share = show<FBShareLayer>();
    EXPECT_EQ(share->getLayout()->getPosition(), Vec2(360, 690));
    EXPECT_EQ(share->getLayout()->getLocalZOrder(), 2);
    bool reported = false;
    // Looks through every argument of every recorded event, so the check does not depend on where
    // in the call the text stands.
    for (auto& e : sdkHost().analytics())
        for (auto& a : e.args) reported |= a == host::JavaValue("fb_share_show, 1, 1");
    EXPECT_TRUE(reported);
    // A null text has to get through the manager and the panel, and is logged as "no text".
    mgr()->OnGetResponse(5, nullptr);
    EXPECT_TRUE(logged("nEvent: 5 , nParam: no text"));
    share->onShare();
    // Logged out: a login made in order to share.
    EXPECT_EQ(lastCall("login").args, (std::vector<host::JavaValue>{1, host::JavaValue::nullString()}));

    // The buttons shrink while pressed, without a click, and act on release.
    RefPtr<Node> keep = share;
    Node* closeButton = LayoutLoader::seekByName(share, "Button_close");
    ASSERT_NE(closeButton, nullptr);
    // A node's position is in its parent's space, while touches are given in world coordinates.
    Vec2 at = closeButton->getParent()->convertToWorldSpace(closeButton->getPosition());
    Input::instance().touchBegan(at.x, at.y);
    frames(1);
    EXPECT_FLOAT_EQ(closeButton->getScale(), 0.95f);
    // Letting go far from the button cancels the press: the scale comes back but the panel stays
    // open.
    Input::instance().touchEnded(10, 10);
    frames(1);
    EXPECT_FLOAT_EQ(closeButton->getScale(), 1);
    EXPECT_NE(share->getParent(), nullptr);
    Input::instance().touchBegan(at.x, at.y);
    frames(1);
    Input::instance().touchEnded(at.x, at.y);
    frames(1);
    EXPECT_FLOAT_EQ(closeButton->getScale(), 1);
    EXPECT_EQ(share->getParent(), nullptr);  // at once
    EXPECT_TRUE(Audio::instance().recorder()->effectsPlayed().empty());
}

TEST_F(SocialPanels, TheLoginFailurePopupPlaysItsTimeline) {
    FBLoginFailLayer* failed = show<FBLoginFailLayer>();
    Node* layout = failed->getLayout();
    EXPECT_EQ(layout->getPosition(), Vec2(360, 620));
    EXPECT_EQ(layout->getLocalZOrder(), 20);
    Node* panel = LayoutLoader::seekByName(layout, "link_1");
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(panel->getScale(), 1);
    seconds(0.7);
    EXPECT_FLOAT_EQ(panel->getScale(), 1);
}

TEST_F(SocialPanels, TheInvitePanelAsksForFriendsAndShowsTheHint) {
    FBInvateLayer* invite = show<FBInvateLayer>();
    // Opening the panel is enough to send this request. Its number, 8, is also the event number
    // under which the friend list comes back.
    EXPECT_EQ(lastCall("request").args, (std::vector<host::JavaValue>{8, "/me/friends", "user_friends"}));
    ASSERT_NE(invite->list, nullptr);
    auto* hint = LayoutLoader::seek<Label>(invite->list, "invite_friends");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getString(), "Invite your friends and have fun!");
    EXPECT_EQ(hint->getPosition(), Vec2(80, 350));
    // Logged out, the friend list answers with an error: the hint comes back alone.
    seconds(0.6);
    EXPECT_TRUE(logged("share success !!!"));
    // The hint sits inside the list without counting as an item, so the count is 0 while the
    // search still finds it.
    EXPECT_EQ(invite->list->getItemCount(), 0u);
    EXPECT_NE(LayoutLoader::seekByName(invite->list, "invite_friends"), nullptr);
}

TEST_F(SocialPanels, FriendRowsTwoToACard) {
    FBInvateLayer* invite = show<FBInvateLayer>();
    ListView* list = invite->list;
    ASSERT_NE(list, nullptr);
    // Ann and Bartholomew share the first card, Cy begins the second, and the entry with just an
    // id stops the reading before Dee.
    mgr()->OnGetResponse(8, R"([{"name":"Ann"},{"name":"Bartholomew Fitzgerald Jr"},{"name":"Cy"},{"id":"4"},
                               {"name":"Dee"}])");
    EXPECT_EQ(LayoutLoader::seekByName(list, "invite_friends"), nullptr);
    ASSERT_EQ(list->getItemCount(), 2u);  // the entry without a name ends the list
    Widget* first = list->getItem(0);
    Widget* second = list->getItem(1);
    // The tags fit 100 plus the place of the card's first friend, counted from one: Ann is 1 and
    // gives 101, Cy is 3 and gives 103.
    EXPECT_EQ(first->getTag(), 101);
    EXPECT_EQ(second->getTag(), 103);
    EXPECT_EQ(partners(first), 1);
    EXPECT_EQ(partners(second), 0);
    ASSERT_NE(name(first), nullptr);
    EXPECT_EQ(name(first)->getString(), "Ann");
    EXPECT_EQ(name(first)->getFontSize(), 22);
    for (Node* c : first->getChildren())
        if (auto* partner = dynamic_cast<ImageView*>(c)) {
            EXPECT_EQ(partner->getPosition(), Vec2(383, 51));
            ASSERT_NE(name(partner), nullptr);
            EXPECT_EQ(name(partner)->getFontSize(), 18);  // a long name
        }
    EXPECT_TRUE(logged("aaaaaaaaaa: Cy"));
    EXPECT_FALSE(logged("aaaaaaaaaa: Dee"));
}

TEST_F(SocialPanels, AFriendListThatIsNotAnArrayShowsOnlyTheHintAgain) {
    FBInvateLayer* invite = show<FBInvateLayer>();
    ListView* list = invite->list;
    ASSERT_NE(list, nullptr);
    // An object around the array, a text cut short, plain words, and an array whose first entry
    // has no name: none may leave a row behind.
    for (const char* text : {R"({"data":[{"name":"Ann"}]})", R"([{"name":)", "no friends", R"([{"id":"1"}])"}) {
        mgr()->OnGetResponse(8, text);
        EXPECT_EQ(list->getItemCount(), 0u) << text;
        // The hints are counted because the same panel gets four answers in turn, and a search by
        // name would not notice copies piling up.
        int hints = 0;
        for (Node* c : list->getInnerContainer()->getChildren()) hints += c->getName() == "invite_friends";
        EXPECT_EQ(hints, 1) << text;
    }
    // Other events are only logged.
    mgr()->OnGetResponse(9, R"([{"name":"Ann"}])");
    // The log gives the length of the text and not the text itself.
    EXPECT_TRUE(logged("nEvent: 9 , nParam: 16 bytes"));
    EXPECT_EQ(list->getItemCount(), 0u);
}

} // namespace
