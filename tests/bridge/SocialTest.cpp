// The social-network manager and its observers, against the desktop plugin.
#include "BridgeFixture.h"
#include "bridge/FacebookMgr.h"
#include "bridge/Observer.h"
#include "bridge/Subject.h"
#include "engine/HttpClient.h"
#include "host/SocialPlugin.h"
#include <functional>
#include <optional>

namespace {

// The text is optional so that an event with a null pointer can be told from one with an empty
// text.
struct Heard {
    int event;
    std::optional<std::string> param;
    bool operator==(const Heard&) const = default;
};

// Writes down what it is told, and can also add its name to a log shared by several listeners,
// which shows the order between them. The text is copied, so it can be compared after the
// notification is over.
class Listener : public Observer {
public:
    explicit Listener(std::vector<std::string>* log = nullptr, const char* name = "") : log_(log), name_(name) {}
    void OnNotify(int event, const char* param) override {
        heard.push_back({event, param ? std::optional<std::string>(param) : std::nullopt});
        if (log_) log_->push_back(name_);
        // Runs last, so a listener that removes itself or others here has already recorded the
        // event.
        if (onNotify) onNotify();
    }
    std::vector<Heard> heard;
    std::function<void()> onNotify;

private:
    std::vector<std::string>* log_;
    std::string name_;
};

class Social : public test::BridgeTest {
protected:
    FacebookMgr* mgr() { return FacebookMgr::GetInstance(); }
    // Picks the posts out of everything the plugin was sent, as a share may be preceded by a
    // login.
    std::vector<host::SocialPlugin::Outgoing> shares() {
        std::vector<host::SocialPlugin::Outgoing> out;
        for (auto& o : plugin().outgoing())
            if (o.method == "postStatus") out.push_back(o);
        return out;
    }
    // Runs the stage just past the plugin's delay, so that answers already asked for are
    // delivered.
    void answersArrive() { seconds(settings.answerDelay + 0.05); }
};

// Registrations are a plain list in which duplicates count. From a, b, a, deleting a takes the
// first entry and leaves b, a, so a is still told once. Deleting an observer that was never added
// changes nothing.
TEST_F(Social, ObserversAreToldInOrderAsOftenAsTheyRegistered) {
    Subject s;
    std::vector<std::string> order;
    Listener a(&order, "a"), b(&order, "b");
    s.AddObserver(&a);
    s.AddObserver(&b);
    s.AddObserver(&a);
    s.NotifyObserver(7, "x");
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
    s.DelObserver(&a);  // the first registration only
    order.clear();
    s.NotifyObserver(7, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(a.heard.back(), (Heard{7, std::nullopt}));
    Listener stranger;
    s.DelObserver(&stranger);
    EXPECT_EQ(s.observerCount(), 2u);
}

// The list changes while it is being walked. When a removes itself, b must still get its turn, and
// d, removed by b before its turn, must not be told. That leaves b and c.
TEST_F(Social, AnObserverLeavingDuringTheWalkDoesNotMakeTheNextMissIt) {
    Subject s;
    std::vector<std::string> order;
    Listener a(&order, "a"), b(&order, "b"), c(&order, "c"), d(&order, "d");
    a.onNotify = [&] { s.DelObserver(&a); };  // a screen closing on the event
    b.onNotify = [&] { s.DelObserver(&d); };  // and one taking another with it
    for (Listener* l : {&a, &b, &c, &d}) s.AddObserver(l);
    s.NotifyObserver(0, "success");
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(s.observerCount(), 2u);
    order.clear();
    // On this round b deletes d again, which is no longer registered and so has no effect.
    s.NotifyObserver(2, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c"}));
}

// Login is sent with action 1 here and with 0 by a plain Login(). The answer comes back as event
// 1, and that is what sets off the waiting share.
TEST_F(Social, ShareWhileLoggedOutLogsInFirstAndPostsOnTheAnswer) {
    Listener title;
    mgr()->AddObserver(&title);
    EXPECT_FALSE(mgr()->IsLogin());
    mgr()->TryShareScreenShot();
    EXPECT_TRUE(logged("TryShareScreenShot"));
    auto login = lastCall("login");
    EXPECT_EQ(login.args, (std::vector<host::JavaValue>{1, host::JavaValue::nullString()}));
    // The picture is one of two, so the test accepts either and later compares the post with the
    // one that was chosen.
    EXPECT_TRUE(mgr()->sharePicture == "facebook/share01.png" || mgr()->sharePicture == "facebook/share02.png");
    EXPECT_TRUE(shares().empty());

    answersArrive();
    // Stops the test if nothing was posted, since shares()[0] is read next.
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_EQ(shares()[0].action, 5);
    EXPECT_EQ(shares()[0].texts, (std::vector<std::string>{"Name", "Caption", "Desc", settings.storePageLink,
                                                           mgr()->sharePicture}));
    ASSERT_FALSE(title.heard.empty());
    EXPECT_EQ(title.heard[0].event, 1);
    // On success the player's id follows the word directly, so an observer cannot compare the
    // whole text with "success".
    EXPECT_EQ(title.heard[0].param, "success" + settings.playerId);

    // Logged in now: the next share goes at once.
    mgr()->TryShareScreenShot();
    EXPECT_EQ(shares().size(), 2u);
    // The manager is shared and outlives the test, while the listener is on the stack. Left
    // registered, it would be a dangling pointer at the next event.
    mgr()->DelObserver(&title);
}

TEST_F(Social, AFailedLoginForAShareSharesNothing) {
    settings.loginSucceeds = false;
    // Installs the half again after the setting is changed, so that the login is refused.
    install();
    Listener title;
    mgr()->AddObserver(&title);
    mgr()->TryShareScreenShot();
    answersArrive();
    EXPECT_TRUE(shares().empty());
    ASSERT_EQ(title.heard.size(), 1u);
    EXPECT_EQ(title.heard[0], (Heard{1, "failed"}));
    mgr()->DelObserver(&title);
}

// Each request has its own number, which returns with the answer: 7 for the player, 8 for friends
// and 9 for friend lists. The profile is therefore filled in only after the wait.
TEST_F(Social, LoginLogoutAndRequests) {
    mgr()->Login();
    EXPECT_EQ(lastCall("login").args, (std::vector<host::JavaValue>{0, host::JavaValue::nullString()}));
    EXPECT_TRUE(logged("FacebookMgr::Login"));
    mgr()->RequestFriendInfo();
    EXPECT_EQ(lastCall("request").args, (std::vector<host::JavaValue>{8, "/me/friends", "user_friends"}));
    mgr()->RequestMyselfInfo();
    EXPECT_EQ(lastCall("request").args, (std::vector<host::JavaValue>{7, "/me/", ""}));
    mgr()->RequestFriendList();
    EXPECT_EQ(lastCall("request").args, (std::vector<host::JavaValue>{9, "/me/friendlists", "user_friends"}));
    mgr()->CommonRequest(4);
    EXPECT_EQ(lastCall("request").args, (std::vector<host::JavaValue>{4, "", ""}));
    answersArrive();
    // The id is larger than 32 bits can hold, so it needs a 64-bit field.
    EXPECT_EQ(mgr()->GetMyselfInfo().id, 1000000000001LL);
    EXPECT_EQ(mgr()->GetMyselfInfo().name, "Player");
    mgr()->SendRequest();
    EXPECT_EQ(lastCall("gameRequests").args, std::vector<host::JavaValue>{6});
    mgr()->GameFriend();
    EXPECT_EQ(lastCall("gameFriend").args, std::vector<host::JavaValue>{11});
    mgr()->Logout();
    EXPECT_EQ(lastCall("logout").args, std::vector<host::JavaValue>{2});
    answersArrive();
    EXPECT_FALSE(mgr()->IsLogin());
}

// Ids arrive as text and are stored as numbers. A profile without an id sets it to 0 and does not
// keep the one from before.
TEST_F(Social, ProfileAndFriendsAnswers) {
    mgr()->OnGetResponse(7, R"({"id":"1234567890123","name":"Annika"})");
    EXPECT_EQ(mgr()->myself.id, 1234567890123LL);
    EXPECT_EQ(mgr()->myself.name, "Annika");
    mgr()->OnGetResponse(7, R"({"name":"NoId"})");
    EXPECT_EQ(mgr()->myself.id, 0);
    EXPECT_TRUE(logged("FacebookMgr::ProcessJsonResponse 7"));

    // The entry without an id is kept, so the list has two friends. This text is 56 characters
    // long, the size the log line is checked for below.
    mgr()->OnGetResponse(8, R"({"data":[{"id":"11","name":"Bodil"},{"name":"Cyprian"}]})");
    ASSERT_EQ(mgr()->friends.size(), 2u);
    EXPECT_EQ(mgr()->friends[0].id, 11);
    EXPECT_EQ(mgr()->friends[1].name, "Cyprian");
    mgr()->OnGetResponse(8, "not json");  // broken text keeps nothing and breaks nothing
    mgr()->OnGetResponse(8, nullptr);
    EXPECT_TRUE(logged("FacebookMgr::OnGetResponse 8 (no text)"));
    // The log tells the event and the size of its text, never who is in it.
    EXPECT_TRUE(logged("FacebookMgr::OnGetResponse 8 (56 bytes)"));
    for (const char* secret : {"1234567890123", "Annika", "Bodil", "Cyprian"})
        for (const std::string& line : logLines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// The manager hands both events on as they come: no text stays null, and even a broken copy
// reaches the observer, so whoever listens has to check it.
TEST_F(Social, TheCloudCopyEventsPassThroughUntouched) {
    Listener link;
    mgr()->AddObserver(&link);
    std::string copy = R"({"level":12,"coin":40,"proplist":{"outprop1":1}})";
    host::SocialPlugin::answer(10086, copy);  // through the plugin's native callback
    host::SocialPlugin::answer(10087, std::nullopt);
    host::SocialPlugin::answer(10086, std::string("{broken"));
    EXPECT_EQ(link.heard, (std::vector<Heard>{{10086, copy}, {10087, std::nullopt}, {10086, "{broken"}}));
    // The copy's content must stay out of the log, and "proplist" stands in for it.
    for (const std::string& line : logLines()) EXPECT_EQ(line.find("proplist"), std::string::npos) << line;
    mgr()->DelObserver(&link);
}

// One friend gives one pending request. Event 10 is heard straight after the call, before the
// download has ended, so it does not mean that a picture is there.
TEST_F(Social, FriendsPicturesAreFetchedOnceAndTheirFailureIsLogged) {
    Listener invite;
    mgr()->AddObserver(&invite);
    mgr()->friends = {{42, "A"}};
    mgr()->DownloadImage();
    EXPECT_EQ(eng::HttpClient::instance().pending(), 1u);
    EXPECT_EQ(invite.heard.size(), 1u);
    EXPECT_EQ(invite.heard[0], (Heard{10, std::nullopt}));
    // Gives the request time to fail, which is reported only in the log.
    frames(2);
    EXPECT_TRUE(logged("FacebookMgr::OnDownloadCallback Failed"));
    mgr()->DelObserver(&invite);
}

} // namespace
