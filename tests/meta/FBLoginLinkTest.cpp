// The account link: the cloud copy asked for and restored by its rule, the
// first social login's gift once per install, and the upload that follows the
// answer; and the login prompt that no flow opens.
#include "meta/MapFixture.h"
#include "bridge/FacebookMgr.h"
#include "engine/Armature.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "meta/FBLoginLayer.h"
#include "meta/FBLoginLink.h"
#include <fstream>

using namespace eng;

namespace {

constexpr const char* kPlugin = "org/Plugin/Facebook/FacebookPlugin";
constexpr const char* kSdk = "com/quorvantide/QuorvanTideSdk";

// The player starts as id 42 at level 10 with 100 coins, and the tests change the former player's
// id, the local progress and the cloud copy from there.
class Link : public test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        SpinAnimation::getInstance()->addSkeletonData("facebooklink", "ani/facebooklink/skeleton.atlas",
                                                      "ani/facebooklink/skeleton.json");
        // The restore checks a cloud level against this number, which is why level 300 is refused
        // further down while 37 is accepted.
        TargetUtils::Max_Levels = 60;
        store().setInt("maxlevel", 10);
        stock().coin = 100;
        setStock(1, 2, 3, -1, -1, -1);
        stock().SaveData();
        store().setString("old-user-id", "");
        store().setString("user-id", "42");
    }
    void TearDown() override {
        // Left to the fixture's destructor, the link would outlive the base class's TearDown.
        // Releasing it here lets it go first.
        keep.reset();
        MapTest::TearDown();
    }
    // The first three are the outside tools, the last three the in-level ones. An in-level tool at
    // -1 is raised to 0 when a restored level has passed its tutorial.
    void setStock(int o1, int o2, int o3, int t1, int t2, int t3) {
        auto& s = stock();
        s.outTool1 = o1, s.outTool2 = o2, s.outTool3 = o3, s.tool1 = t1, s.tool2 = t2, s.tool3 = t3;
    }
    std::vector<int> boosters() {
        auto& s = stock();
        return {s.outTool1, s.outTool2, s.outTool3, s.tool1, s.tool2, s.tool3};
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // link asks for it.
    void writeCloud(const std::string& json) { std::ofstream(dataDir + "cloud.json") << json; }
    std::string readCloud() {
        std::ifstream in(dataDir + "cloud.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The Java half never answers the request for the cloud copy.
    void cloudSilent() {
        // Replaces the desktop's own answer. The call is still counted, and the test hands in the
        // answer itself through social().
        java().define(kSdk, "firebaseGetDate", "()V", [](const std::vector<host::JavaValue>&) { return host::JavaValue(); });
    }
    // The extra reference lets a test inspect the link after it has been taken off its parent. It
    // also means that the link is not destroyed until keep is reset.
    FBLoginLink* open() {
        FBLoginLink* l = FBLoginLink::create();
        if (!l) return nullptr;
        scene()->addChild(l, 500);
        keep = l;
        frames(1);
        return l;
    }
    void social(int event, const char* text) { FacebookMgr::GetInstance()->OnGetResponse(event, text); }
    size_t uploads() { return java().callsTo("firebaseSaveDate").size(); }
    // The first-login gift's icon on `host`, or null.
    static Sprite* giftIcon(Node* host, const std::string& image) {
        // Looks at direct children and tells the icon by its image name, so the caller has to pass
        // the node that the gift was added to.
        for (Node* n : host->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(n); s && s->getImageName() == image) return s;
        return nullptr;
    }

    RefPtr<FBLoginLink> keep;
};

TEST_F(Link, AsksForTheCloudCopyAndWaits) {
    cloudSilent();
    FBLoginLink* l = open();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getName(), "FBLoginLink");
    EXPECT_EQ(l->getLayoutName(), "facebook/facebook_link.csb");
    EXPECT_EQ(l->getLayout()->getLocalZOrder(), 20);
    EXPECT_EQ(java().callsTo("firebaseGetDate").size(), 1u);
    ASSERT_NE(l->waiting, nullptr);
    EXPECT_EQ(l->waiting->getParent(), l->getLayout());
    EXPECT_EQ(l->waiting->getPosition(), Vec2(0, 20));
    EXPECT_EQ(l->waiting->getCurrentAnimation(), "1_jiantou");
    ASSERT_NE(l->closeButton, nullptr);
    EXPECT_FALSE(l->closeButton->isVisible());

    // Everything below is out of reach.
    Button* under = Button::create("facebook/btn_close.png", "facebook/btn_close.png");
    int presses = 0;
    under->addClickEventListener([&](Ref*) { ++presses; });
    under->setPosition(100, 100);
    scene()->addChild(under, 0);
    tap(under);
    EXPECT_EQ(presses, 0);

    // The two waits stand on either side of the 8 s limit: 7.8 s is short of it and 8.1 s is past
    // it.
    seconds(7.8);
    EXPECT_FALSE(l->closeButton->isVisible());
    seconds(0.3);
    EXPECT_TRUE(l->closeButton->isVisible()) << "shown after 8 s without an answer";
    EXPECT_EQ(uploads(), 0u);
    // Counted while the link still listens. The link has to take itself off the list when it goes,
    // or the manager would call a destroyed object at the next event.
    size_t listening = FacebookMgr::GetInstance()->observerCount();
    tap(l->closeButton);
    EXPECT_EQ(l->getParent(), nullptr);
    keep.reset();
    frames(1);
    EXPECT_EQ(FacebookMgr::GetInstance()->observerCount(), listening - 1);
}

// The local progress is kept when the cloud level is lower and the former player is the same or
// there was none. Otherwise the cloud is taken, even at the cost of levels: player 7's 30 gives
// way to 10 because 42 now logs in. An equal level also takes the cloud, so 100 coins can drop to
// 5.
TEST_F(Link, TheRestoreRule) {
    struct Case {
        const char* what;
        const char* oldId;
        int local;
        std::string cloud;
        int level, coin;
        std::vector<int> boosters;
        // The index is set to 9 before each case, a value that no restored level here produces. It
        // survives where the local progress is kept and becomes 1 or 0 where the cloud is taken.
        int card;  // 9: left as it was
    };
    const std::string props = R"("proplist": {"outprop1": 7, "outprop2": 8, "outprop3": 9, "prop1": 4, "prop2": -1, "prop3": 6})";
    const std::string below = R"({"level": 10, "coin": 500, )" + props + "}";
    const std::vector<int> mine{1, 2, 3, -1, -1, -1}, theirs{7, 8, 9, 4, -1, 6};
    // Missing parts are treated differently: without a proplist the boosters stay, but without
    // coins the balance becomes 0, as the last row shows.
    const Case cases[] = {
        {"first login here, cloud below: keep", "", 30, below, 30, 100, mine, 9},
        {"same player, cloud below: keep", "42", 30, below, 30, 100, mine, 9},
        {"another player before, cloud below: take", "7", 30, below, 10, 500, theirs, 1},
        {"cloud equal: take, even fewer coins", "", 10, R"({"level": 10, "coin": 5, )" + props + "}", 10, 5, theirs, 1},
        {"cloud above: take", "42", 3, R"({"level": 8, "coin": 50, )" + props + "}", 8, 50, theirs, 1},
        {"no proplist: the boosters stay", "", 3, R"({"level": 8, "coin": 50})", 8, 50, mine, 1},
        {"nothing but a level", "", 3, R"({"level": 4})", 4, 0, mine, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has changed all of this, so the starting point is written again.
        store().setString("old-user-id", c.oldId);
        store().setInt("maxlevel", c.local);
        store().setInt("card-reward-index", 9);
        stock().coin = 100;
        setStock(1, 2, 3, -1, -1, -1);
        // Switches the first-login gift off; its 20 coins would otherwise mix with the restored
        // balance.
        store().setBool("FacebookFirstLogin", false);
        writeCloud(c.cloud);
        ASSERT_NE(open(), nullptr);
        seconds(0.6);  // the desktop's answer
        // Logged for each copy that arrives, also where the local progress is then kept, so it
        // does not prove a restore.
        EXPECT_TRUE(logged("tongbuzhong...."));
        EXPECT_EQ(store().getInt("maxlevel"), c.level);
        EXPECT_EQ(stock().coin, c.coin);
        EXPECT_EQ(boosters(), c.boosters);
        EXPECT_EQ(store().getInt("coin"), c.coin) << "saved";
        EXPECT_EQ(store().getInt("card-reward-index"), c.card);
        // What comes out is the new cloud copy.
        EXPECT_NE(readCloud().find("\"level\":" + std::to_string(c.level) + ","), std::string::npos) << readCloud();
        // The old link must be off the scene before the next case opens its own, or both would be
        // there to hear the next answer.
        keep->removeFromParent();
        keep.reset();
        clearLog();
    }
}

// Restoring a level also marks the tutorials that it has passed, so that they do not come up
// again. The tools and the card index follow from the level: at 20 the first in-level tool goes
// from -1 to 0, at 26 the second, at 37 the third.
TEST_F(Link, TheTutorialsAndTheCardChestOfTheRestoredLevel) {
    struct Case {
        int level;
        std::vector<const char*> marked;
        std::vector<int> tools;  // in-level tools 1 to 3 after
        int card;
    };
    // Rows 4 and 5 lie on either side of the card index's step from 0 to 1, rows 15 and 16 on
    // either side of its step to 2.
    const Case cases[] = {
        {4, {}, {-1, -1, -1}, 0},
        {5, {}, {-1, -1, -1}, 1},
        {15, {"out_tool_grade_1"}, {-1, -1, -1}, 1},
        {16, {"out_tool_grade_1"}, {-1, -1, -1}, 2},
        {18, {"out_tool_grade_1", "out_tool_grade_2"}, {-1, -1, -1}, 2},
        {20, {"out_tool_grade_1", "out_tool_grade_2", "grade_tool_0", "grade_19"}, {0, -1, -1}, 2},
        {26,
         {"out_tool_grade_1", "out_tool_grade_2", "out_tool_grade_3", "grade_tool_0", "grade_19", "grade_tool_1",
          "grade_24"},
         {0, 0, -1},
         3},
        {37,
         {"out_tool_grade_1", "out_tool_grade_2", "out_tool_grade_3", "grade_tool_0", "grade_19", "grade_tool_1",
          "grade_24", "grade_tool_2", "grade_36"},
         {0, 0, 0},
         4},
    };
    const char* flags[] = {"out_tool_grade_1", "out_tool_grade_2", "out_tool_grade_3", "grade_tool_0", "grade_19",
                           "grade_tool_1", "grade_24", "grade_tool_2", "grade_36"};
    store().setBool("FacebookFirstLogin", false);
    cloudSilent();
    // One link serves all rows, since it applies the restore rule again to each copy that it is
    // handed.
    FBLoginLink* l = open();
    ASSERT_NE(l, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        for (const char* f : flags) store().setBool(f, false);
        // Level 1 lies below each row's cloud level, so the copy is always taken.
        store().setInt("maxlevel", 1);
        setStock(0, 0, 0, -1, -1, -1);
        // The copy brings -1 for the in-level tools. A 0 afterwards can therefore come from the
        // passed tutorial alone.
        std::string cloud = R"({"level": )" + std::to_string(c.level) +
                            R"(, "coin": 9, "proplist": {"prop1": -1, "prop2": -1, "prop3": -1}})";
        social(FacebookMgr::kCloudCopy, cloud.c_str());
        EXPECT_EQ(store().getInt("maxlevel"), c.level);
        for (const char* f : flags) {
            // Compared as strings, because comparing the two char pointers would compare
            // addresses.
            bool want = std::find_if(c.marked.begin(), c.marked.end(), [f](const char* m) {
                            return std::string(m) == f;
                        }) != c.marked.end();
            EXPECT_EQ(store().getBool(f, false), want) << f;
        }
        EXPECT_EQ(std::vector<int>({stock().tool1, stock().tool2, stock().tool3}), c.tools);
        EXPECT_EQ(store().getInt("card-reward-index", -1), c.card);
        // The default of -9 differs from both -1 and 0, so a value that was never saved would
        // show.
        EXPECT_EQ(store().getInt("tool_0", -9), c.tools[0]) << "saved";
    }
}

TEST_F(Link, ARefusedCopyRestoresNothing) {
    store().setBool("FacebookFirstLogin", false);
    cloudSilent();
    FBLoginLink* l = open();
    ASSERT_NE(l, nullptr);
    // Each text breaks a different rule: not JSON, an array at the top, a level given as text,
    // negative coins, a level above the 60 set in SetUp, a proplist that is a number. A copy is
    // refused as a whole, so the good level 30 beside the bad coins is not taken either.
    for (const char* text : {"not json", R"([30, 500])", R"({"level": "30"})", R"({"level": 30, "coin": -5})",
                             R"({"level": 300})", R"({"level": 30, "proplist": 4})", ""}) {
        SCOPED_TRACE(text);
        clearLog();
        social(FacebookMgr::kCloudCopy, text);
        EXPECT_TRUE(logged("cloud copy: "));
        EXPECT_TRUE(logged("FBLoginLink: the cloud copy cannot be used; the local progress stays"));
        EXPECT_EQ(store().getInt("maxlevel"), 10);
        EXPECT_EQ(stock().coin, 100);
        EXPECT_EQ(boosters(), std::vector<int>({1, 2, 3, -1, -1, -1}));
        // An empty text cannot be searched for in a useful way, so a control character is looked
        // for in its place.
        EXPECT_FALSE(logged(text[0] ? text : "\x01")) << "the answer's text stays out of the log";
    }
    social(FacebookMgr::kCloudCopy, nullptr);
    EXPECT_TRUE(logged("FBLoginLink: nEvent: 10086 , nParam: no text"));
    EXPECT_EQ(store().getInt("maxlevel"), 10);
    // A refused copy still counts as an answer, so the player can leave without waiting for the 8
    // s to pass.
    EXPECT_TRUE(l->closeButton->isVisible());
}

// Uploading before the answer would overwrite the cloud copy with local progress before the
// restore rule had seen it. Events that come early must therefore leave the upload count at 0.
TEST_F(Link, NothingIsUploadedBeforeTheAnswer) {
    store().setBool("FacebookFirstLogin", false);
    cloudSilent();
    FBLoginLink* l = open();
    ASSERT_NE(l, nullptr);
    // Events before the answer only log.
    social(FacebookMgr::kMyselfInfo, R"({"id": "42", "name": "Ann"})");
    social(FacebookMgr::kLogin, "success42");
    // The text handed in for event 7 is 27 characters long, and its length is all that may be
    // logged of it, as it holds the player's id and name.
    EXPECT_TRUE(logged("FBLoginLink: nEvent: 7 , nParam: 27 bytes")) << "the size, not the text";
    EXPECT_TRUE(logged("FBLoginLink: the cloud copy has not come yet; nothing is uploaded"));
    EXPECT_EQ(uploads(), 0u);
    EXPECT_FALSE(l->closeButton->isVisible());

    // The answer is restored first, then uploaded.
    social(FacebookMgr::kCloudCopy, R"({"level": 30, "coin": 500})");
    ASSERT_EQ(uploads(), 1u);
    auto up = java().callsTo("firebaseSaveDate").back();
    EXPECT_EQ(up.args.at(0).asInt(), 30);
    EXPECT_EQ(up.args.at(1).asInt(), 500);
    // The copy had no proplist, so the outside tools keep 1, 2 and 3. Level 30 has passed the
    // tutorials of the first two in-level tools, which go from -1 to 0, but not that of the third.
    EXPECT_EQ(up.args.at(2).asString(), "outprop1:1,outprop2:2,outprop3:3,prop1:0,prop2:0,prop3:-1");
    EXPECT_EQ(l->waiting->getCurrentAnimation(), "2_gou");
    EXPECT_TRUE(l->closeButton->isVisible());

    // Every later event uploads again.
    social(FacebookMgr::kFriends, R"({"data": []})");
    EXPECT_EQ(uploads(), 2u);
}

TEST_F(Link, NoCloudCopyUploadsTheLocalProgress) {
    store().setBool("FacebookFirstLogin", false);
    FBLoginLink* l = open();
    ASSERT_NE(l, nullptr);
    seconds(0.6);  // no cloud.json: the desktop answers 10087
    EXPECT_TRUE(logged("FBLoginLink: nEvent: 10087"));
    EXPECT_FALSE(logged("tongbuzhong...."));
    EXPECT_EQ(l->waiting->getCurrentAnimation(), "2_gou");
    EXPECT_TRUE(l->closeButton->isVisible());
    EXPECT_EQ(store().getInt("maxlevel"), 10);
    EXPECT_EQ(uploads(), 1u);
    // The desktop writes an upload back to cloud.json, so the file shows what was sent.
    EXPECT_NE(readCloud().find("\"level\":10,\"coin\":100"), std::string::npos) << readCloud();
}

TEST_F(Link, TheFirstLoginGiftOncePerInstall) {
    writeCloud(R"({"level": 30, "coin": 500})");
    FBLoginLink* l = open();
    ASSERT_NE(l, nullptr);
    seconds(0.6);
    EXPECT_TRUE(logged("get 20 coin!"));
    // The flag falls as the gift begins, before the coins are paid. A second event during the
    // animation therefore cannot start another gift.
    EXPECT_FALSE(store().getBool("FacebookFirstLogin", true));
    // The restore has already replaced the 100 local coins, so the gift is added to 500 and not
    // lost under the cloud's balance.
    EXPECT_EQ(stock().coin, 500);
    Sprite* icon = giftIcon(l, "facebook/icon1.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getLocalZOrder(), 21);
    bool shine = false, panel = false;
    for (Node* n : l->getChildren()) {
        shine = shine || (dynamic_cast<Armature*>(n) && n->getLocalZOrder() == 21);
        panel = panel || (dynamic_cast<Layout*>(n) && n->getLocalZOrder() == 20);
    }
    EXPECT_TRUE(shine);
    EXPECT_TRUE(panel);

    seconds(2.4);
    EXPECT_EQ(stock().coin, 500);
    seconds(0.3);  // 2.6 s after the gift began
    EXPECT_EQ(stock().coin, 520);
    EXPECT_EQ(store().getInt("coin"), 520);
    seconds(2);
    EXPECT_EQ(giftIcon(l, "facebook/icon1.png"), nullptr);

    // Later events upload again and give nothing more; nor do later links.
    clearLog();
    // The gift was paid after the first upload, so the cloud learns of it with the next event.
    social(FacebookMgr::kMyselfInfo, "{}");
    EXPECT_NE(readCloud().find("\"coin\":520"), std::string::npos) << readCloud();
    keep->removeFromParent();
    keep.reset();
    // Another player logs in on the same install. The cloud level equals the local one, so its 520
    // coins are taken, and a second gift would show as 540.
    store().setString("old-user-id", "42");
    store().setString("user-id", "43");
    ASSERT_NE(open(), nullptr);
    // Outlasts the answer and the 2.6 s that a gift takes to pay.
    seconds(4);
    EXPECT_FALSE(logged("get 20 coin!"));
    EXPECT_EQ(stock().coin, 520) << "the cloud's coins, without a second gift";
}

// The coins normally come at a step of the icon's animation, which would be lost with the link.
// The link therefore pays what is still owed when it is removed.
TEST_F(Link, TheGiftIsPaidWhenTheLinkGoesBeforeItsStep) {
    FBLoginLink* l = open();
    ASSERT_NE(l, nullptr);
    seconds(0.6);  // 10087, and the gift begins
    EXPECT_TRUE(l->closeButton->isVisible());
    seconds(0.5);
    tap(l->closeButton);  // the gift's panel takes the touch
    EXPECT_NE(l->getParent(), nullptr);
    // Falls between the end of the panel, which blocks touches, and the paying step 2.6 s after
    // the gift began.
    seconds(1.75);  // the panel has gone; the icon has not got to its step
    EXPECT_EQ(stock().coin, 100);
    tap(l->closeButton);
    EXPECT_EQ(l->getParent(), nullptr);
    EXPECT_EQ(stock().coin, 120);
    EXPECT_EQ(store().getInt("coin"), 120);
    // Runs past the moment at which the animation would have paid, to show that the early payment
    // replaces that step.
    seconds(3);
    EXPECT_EQ(stock().coin, 120) << "once";
}

// ---- the login prompt

class LoginPrompt : public Link {
protected:
    FBLoginLayer* prompt() {
        FBLoginLayer* p = FBLoginLayer::create();
        if (!p) return nullptr;
        scene()->addChild(p, 500);
        held = p;
        frames(1);
        return p;
    }
    // Keeps a prompt readable after it has closed. Its destructor, and the log line that it
    // writes, wait until this is reset.
    RefPtr<FBLoginLayer> held;
};

TEST_F(LoginPrompt, ItsPanelAndButtons) {
    // The plugin keeps its answers to itself here.
    for (const char* m : {"login", "logout"})
        java().define(kPlugin, m, m[3] == 'i' ? "(ILjava/lang/String;)V" : "(I)V",
                      [](const std::vector<host::JavaValue>&) { return host::JavaValue(); });
    FBLoginLayer* p = prompt();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getName(), "FBLoginLayer");
    EXPECT_EQ(p->getLayout()->getLocalZOrder(), 2);
    EXPECT_EQ(p->getLayout()->getPosition(), Vec2(360, 620));
    EXPECT_TRUE(named("icon1_3")->isVisible());
    seconds(0.8);  // the 45 frames
    tap(named("Button_1"));
    EXPECT_EQ(java().callsTo("login").size(), 1u);
    tap(named("Button_2"));
    EXPECT_EQ(p->getParent(), nullptr);
    held.reset();
    frames(1);
    EXPECT_TRUE(logged("~FBLoginLayer"));

    // After the first login its icon goes, and a logged-in player logs out.
    store().setBool("FacebookFirstLogin", false);
    // The same button now calls logout, because the prompt asks the plugin whether a player is
    // logged in.
    java().define(kPlugin, "isLogin", "()Z", [](const std::vector<host::JavaValue>&) { return host::JavaValue(true); });
    ASSERT_NE(prompt(), nullptr);
    EXPECT_FALSE(named("icon1_3")->isVisible());
    seconds(0.8);
    tap(named("Button_1"));
    EXPECT_EQ(java().callsTo("logout").size(), 1u);
}

TEST_F(LoginPrompt, ALoginThatSucceedsPaysOnceThenInvitesOnTheMapOrShares) {
    // The two rows change both conditions at once: the map decides between invitation and sharing,
    // the flag decides whether the 20 coins are paid.
    struct Case {
        bool onMap;
        bool firstLogin;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.onMap ? "on the map, first login" : "elsewhere, later login");
        store().setBool("FacebookFirstLogin", c.firstLogin);
        stock().coin = 100;
        if (c.onMap) openMap();
        else stage().replaceScene(Scene::create());
        frames(1);
        FBLoginLayer* p = FBLoginLayer::create();
        ASSERT_NE(p, nullptr);
        // The running scene was just replaced, so the prompt is added there and not through
        // prompt(), which uses the fixture's scene.
        stage().getRunningScene()->addChild(p, 500);
        RefPtr<FBLoginLayer> hold(p);
        frames(1);
        clearLog();
        social(FacebookMgr::kLogin, "success42");  // the id follows the word
        EXPECT_TRUE(logged("success"));
        Node* running = stage().getRunningScene();
        // The icon sits on the running scene and not on the prompt, so it stays when the prompt
        // goes about a second later.
        EXPECT_EQ(giftIcon(running, "facebook/icon20.png") != nullptr, c.firstLogin);
        EXPECT_FALSE(store().getBool("FacebookFirstLogin", true));
        seconds(1.05);
        EXPECT_EQ(p->getParent(), nullptr);
        if (c.onMap) {
            Node* invite = LevelScene::myLevelScene->getChildByName("FBInvateLayer");
            ASSERT_NE(invite, nullptr);
            EXPECT_EQ(invite->getLocalZOrder(), 500);
        } else {
            EXPECT_TRUE(logged("TryShareScreenShot"));
        }
        seconds(2);
        // The coins arrive after the prompt has left the scene, so the payment must not depend on
        // its still being shown.
        EXPECT_EQ(stock().coin, c.firstLogin ? 120 : 100);
    }
}

TEST_F(LoginPrompt, AFailedLoginShowsTheFailurePopup) {
    FBLoginLayer* p = prompt();
    ASSERT_NE(p, nullptr);
    social(FacebookMgr::kMyselfInfo, "{}");  // only logged
    EXPECT_EQ(scene()->getChildByName("FBLoginFailLayer"), nullptr);
    social(FacebookMgr::kLogin, "failed");
    Node* fail = scene()->getChildByName("FBLoginFailLayer");
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getLocalZOrder(), 500);
    // The prompt stays under the failure popup, so the player can try again, and the untouched
    // flag means that the gift is still due.
    EXPECT_NE(p->getParent(), nullptr);
    EXPECT_TRUE(store().getBool("FacebookFirstLogin", true));
}

} // namespace
