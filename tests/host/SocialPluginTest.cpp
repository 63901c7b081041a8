/*
 * Checks the desktop version of the social plugin: login state, profile and friend requests, and
 * shares. Calls carry an action number that comes back as the event of the delayed answer, so a
 * test calls, moves the clock half a second and reads the social list. The login state is kept in
 * social.json in the data folder and is read again on install.
 */
#include "HostFixture.h"
#include <rapidjson/document.h>

using host::JavaValue;

namespace {

class SocialPluginTest : public test::HostTest {
protected:
    bool isLogin() { return java().callBool(host::kSocialClass, "isLogin", "()Z", false); }
    // Passes a null permission string, so these logins also cover a null argument.
    void login(int action) { socialCall("login", "(ILjava/lang/String;)V", {action, JavaValue::nullString()}); }
    void request(int action, const char* path, const char* permission) {
        socialCall("request", "(ILjava/lang/String;Ljava/lang/String;)V", {action, path, permission});
    }
};

TEST_F(SocialPluginTest, LoginAndLogoutAnswerWithTheirEventsForTheLocalPlayer) {
    EXPECT_FALSE(isLogin());
    login(0);
    EXPECT_TRUE(social.empty());
    seconds(0.5);
    ASSERT_EQ(social.size(), 1u);
    // The answer is the word "success" with the player id joined on. "success" has seven
    // characters, hence the substr(7) below.
    EXPECT_EQ(social[0], (SocialAnswer{0, "success1000000000001"}));
    // The game reads the id after the first seven characters.
    EXPECT_EQ(social[0].param->substr(7), "1000000000001");
    EXPECT_TRUE(isLogin());

    socialCall("logout", "(I)V", {2});
    seconds(0.5);
    EXPECT_EQ(social.back().event, 2);
    EXPECT_FALSE(isLogin());

    settings.playerId = "42";
    install();
    // The action number changes the event and nothing else: the text is still "success" plus the
    // id, now 42 from the settings.
    login(1);  // a login made in order to share
    seconds(0.5);
    EXPECT_EQ(social.back(), (SocialAnswer{1, "success42"}));
}

// The game recognises a login by the word "success", so a failure has to send some text without
// that word, not a null.
TEST_F(SocialPluginTest, AFailedLoginAnswersWithoutSuccessAndStaysLoggedOut) {
    settings.loginSucceeds = false;
    install();
    login(0);
    seconds(0.5);
    ASSERT_EQ(social.size(), 1u);
    EXPECT_EQ(social[0].event, 0);
    EXPECT_EQ(social[0].param->find("success"), std::string::npos);
    EXPECT_FALSE(isLogin());
}

TEST_F(SocialPluginTest, TheLoginIsKeptForTheNextStart) {
    login(0);
    seconds(0.5);
    host::Host::instance().uninstall();
    install();
    EXPECT_TRUE(isLogin());
    // The clock is not moved before the reinstall, so the logout must reach the file within the
    // call and not with its delayed answer.
    socialCall("logout", "(I)V", {2});
    install();
    EXPECT_FALSE(isLogin());
}

TEST_F(SocialPluginTest, AnUnreadableLoginFileStartsLoggedOut) {
    // Three ways to be unreadable: text cut off in the middle, the number 1 where a boolean
    // belongs, and nesting too deep to parse, even though a valid login entry follows it.
    for (std::string text : {std::string("{\"loggedIn\": tru"), std::string("{\"loggedIn\": 1}"),
                             "[" + std::string(300000, '[') + std::string(300000, ']') + ", {\"loggedIn\": true}]"}) {
        ASSERT_TRUE(eng::Files::writeAtomically(dataDir + "social.json", text));
        clearLog();
        install();
        EXPECT_FALSE(isLogin());
        // Prints just the start of the text on failure, as the third one is over 600000 characters
        // long.
        EXPECT_TRUE(logged("social.json cannot be read")) << text.substr(0, 20);
    }
    EXPECT_TRUE(logged("nested deeper than"));
}

// A request before login is still answered, with an error text that says so.
TEST_F(SocialPluginTest, ProfileAndFriendRequestsAnswerForTheLocalPlayer) {
    request(7, "/me/", "");
    seconds(0.5);
    EXPECT_EQ(social.back().param->find("success"), std::string::npos);
    EXPECT_NE(social.back().param->find("not logged in"), std::string::npos);

    login(0);
    seconds(0.5);
    request(7, "/me/", "");
    request(8, "/me/friends", "user_friends");
    request(9, "/me/friendlists", "user_friends");
    seconds(0.5);
    // One refusal, one login and three requests make five answers, so the three requests sit at
    // indexes 2 to 4.
    ASSERT_EQ(social.size(), 5u);
    EXPECT_EQ(social[2].event, 7);
    rapidjson::Document d;
    ASSERT_FALSE(d.Parse(social[2].param->c_str()).HasParseError());
    EXPECT_STREQ(d["id"].GetString(), "1000000000001");
    EXPECT_STREQ(d["name"].GetString(), "Player");
    // The local player has no friends, which is sent as a valid, empty list.
    EXPECT_EQ(social[3], (SocialAnswer{8, "{\"data\":[]}"}));
    EXPECT_EQ(social[4], (SocialAnswer{9, "{\"data\":[]}"}));
    // Index 2 here belongs to the request answered at social[3], so the two lists cannot be
    // matched by index.
    EXPECT_EQ(plugin().outgoing()[2].texts, (std::vector<std::string>{"/me/friends", "user_friends"}));
}

// Four calls give three answers: inviteFriends takes no action number and gets no answer, but it
// is still recorded in outgoing().
TEST_F(SocialPluginTest, SharesAndRequestsAreLoggedAndAnsweredWithoutText) {
    socialCall("postStatus",
               "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
               {5, "Name", "Caption", "Desc", settings.storePageLink, "facebook/share02.png"});
    socialCall("gameRequests", "(I)V", {6});
    socialCall("gameFriend", "(I)V", {11});
    socialCall("inviteFriends", "(Ljava/lang/String;Ljava/lang/String;)V", {"a", "b"});
    seconds(0.5);
    // The answers arrive in the order of the calls, with a null text and the action number as the
    // event.
    EXPECT_EQ(social, (std::vector<SocialAnswer>{{5, std::nullopt}, {6, std::nullopt}, {11, std::nullopt}}));
    ASSERT_EQ(plugin().outgoing().size(), 4u);
    EXPECT_EQ(plugin().outgoing()[0].texts,
              (std::vector<std::string>{"Name", "Caption", "Desc", settings.storePageLink, "facebook/share02.png"}));
    EXPECT_EQ(plugin().outgoing()[3].method, "inviteFriends");
    EXPECT_TRUE(logged("social share \"Name\" with facebook/share02.png"));
}

} // namespace
