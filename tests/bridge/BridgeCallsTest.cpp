// Every call of the bridge reaches the Java half's method table under its exact
// class, name and signature; the answers of missing methods; the progress
// gates of the ads and the texts of the analytics.
#include "BridgeFixture.h"
#include "bridge/CloudSave.h"
#include "bridge/FacebookInterface.h"
#include "bridge/SDKInterface.h"
#include "bridge/SDKUtil.h"
#include "core/PropSystem.h"
#include "engine/Notifications.h"
#include "engine/Store.h"
#include "host/DesktopSdk.h"
#include <functional>

using host::JavaValue;

namespace {

// Both class names are written out here in the slashed form JNI uses, not taken from the constants
// of either half, so a change to those constants fails the rows of the table instead of passing
// along with it.
const char* kSdk = "com/quorvantide/QuorvanTideSdk";
const char* kSocial = "org/Plugin/Facebook/FacebookPlugin";

// One row of the table: a call to run, and the class, method, signature and arguments that the
// record of it must then hold. Arguments stand in the order they are passed. A null string is
// written JavaValue::nullString(), to keep it apart from an empty one.
struct Expected {
    const char* className;
    const char* method;
    const char* signature;
    std::vector<JavaValue> args;
    // The lambdas in the table capture nothing, so a row can be run at any time and more than
    // once.
    std::function<void()> call;
};

// Signatures are in JNI form: "(ILjava/lang/String;)V" takes an int and a String and returns
// nothing, so its row needs an int and a string in args. Two rows pin down how null text travels:
// request turns its null path and permission into "", while login hands its null on as a null
// string. Two tests use the rows, one to compare the records and one just to run the calls.
std::vector<Expected> table() {
    const char* s = kSdk;
    const char* f = kSocial;
    std::string S = "Ljava/lang/String;";
    return {
        {s, "showInters", "(I)V", {2}, [] { SDKInterface::showInters(2); }},
        {s, "loadInters", "(I)V", {3}, [] { SDKInterface::loadInters(3); }},
        {s, "showBanner", "(I)V", {0}, [] { SDKInterface::showBanner(0); }},
        {s, "hideBanner", "(I)V", {0}, [] { SDKInterface::hideBanner(0); }},
        {s, "showNative", "(I)V", {5}, [] { SDKInterface::showNative(5); }},
        {s, "hideNative", "(I)V", {2}, [] { SDKInterface::hideNative(2); }},
        {s, "hasNative", "(I)Z", {6}, [] { SDKInterface::hasNative(6); }},
        {s, "hasVideo", "(I)Z", {1}, [] { SDKInterface::hasVideo(1); }},
        {s, "showVideo", "(I)V", {12}, [] { SDKInterface::showVideo(12); }},
        {s, "UMStartLevel", "(Ljava/lang/String;)V", {"7"}, [] { SDKInterface::UMStartLevel("7"); }},
        {s, "UMFinishLevel", "(Ljava/lang/String;)V", {"8"}, [] { SDKInterface::UMFinishLevel("8"); }},
        {s, "UMFailLevel", "(Ljava/lang/String;)V", {"9"}, [] { SDKInterface::UMFailLevel("9"); }},
        {s, "UMUserAgent", "(Ljava/lang/String;Ljava/lang/String;)V", {"bonus", "x"},
         [] { SDKInterface::UMUserAgent("bonus", "x"); }},
        {s, "FirebaselogEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {"a", "b", "c", "d"}, [] { SDKInterface::FirebaselogEvent("a", "b", "c", "d"); }},
        {s, "firebaseSaveDate", "(IILjava/lang/String;Ljava/lang/String;)V", {4, 50, "t", ""},
         [] { SDKInterface::firebaseSaveDate(4, 50, "t", ""); }},
        {s, "firebaseGetDate", "()V", {}, [] { SDKInterface::firebaseGetDate(); }},
        {s, "getDate", "()V", {}, [] { SDKInterface::getDate(); }},
        {s, "dataPoint", "(Ljava/lang/String;II)V", {"p", 1, 2}, [] { SDKInterface::dataPoint("p", 1, 2); }},
        {s, "dataPointVideo", "(Ljava/lang/String;Ljava/lang/String;)V", {"v", "w"},
         [] { SDKInterface::dataPointVideo("v", "w"); }},
        {s, "getValue", "(I)I", {3}, [] { SDKInterface::getValue(3); }},
        {f, "request", "(ILjava/lang/String;Ljava/lang/String;)V", {8, "/me/friends", "user_friends"},
         [] { FacebookInterface::request(8, "/me/friends", "user_friends"); }},
        {f, "request", "(ILjava/lang/String;Ljava/lang/String;)V", {4, "", ""},
         [] { FacebookInterface::request(4, nullptr, nullptr); }},
        {f, "login", "(ILjava/lang/String;)V", {1, JavaValue::nullString()},
         [] { FacebookInterface::login(1, nullptr); }},
        {f, "logout", "(I)V", {2}, [] { FacebookInterface::logout(2); }},
        {f, "isLogin", "()Z", {}, [] { FacebookInterface::isLogin(); }},
        {f, "postStatus", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {5, "n", "c", "d", "l", "p"}, [] { FacebookInterface::postStatus(5, "n", "c", "d", "l", "p"); }},
        {f, "gameRequests", "(I)V", {6}, [] { FacebookInterface::sendRequests(6); }},
        {f, "inviteFriends", "(Ljava/lang/String;Ljava/lang/String;)V", {"a", "b"},
         [] { FacebookInterface::inviteFriends("a", "b"); }},
        {f, "gameFriend", "(I)V", {11}, [] { FacebookInterface::gameFriend(11); }},
    };
}

class BridgeCalls : public test::BridgeTest {};

TEST_F(BridgeCalls, EveryWrapperCallsItsMethodExactly) {
    // The two halves each hold their own copy of the class names. STREQ compares the text, where
    // comparing the pointers would tell nothing.
    EXPECT_STREQ(SDKJavaClassName, host::kSdkClass);
    EXPECT_STREQ(FBJavaClassName, host::kSocialClass);
    for (auto& e : table()) {
        SCOPED_TRACE(e.method);
        // Emptying the record before each row lets the size check below catch a wrapper that calls
        // Java twice or not at all. It also makes front() the call of this row.
        java().clearCalls();
        e.call();
        // ASSERT and not EXPECT, since front() on an empty list is undefined. A failure here ends
        // the test, so the later rows are not run.
        ASSERT_EQ(java().calls().size(), 1u);
        const auto& c = java().calls().front();
        EXPECT_EQ(c.className, e.className);
        EXPECT_EQ(c.method, e.method);
        EXPECT_EQ(c.signature, e.signature);
        EXPECT_EQ(c.args, e.args);
        EXPECT_TRUE(c.taken);  // the desktop Java half has the method
    }
}

// The wrappers choose their own answer when Java has no such method: a video counts as available,
// while a native ad and a login do not, and a value reads as 0. After install() the same questions
// follow the settings instead, which turns the first two answers around.
TEST_F(BridgeCalls, MissingMethodsAnswerAsTheGameExpects) {
    // SetUp has already installed the desktop half, so it has to be taken away before the defaults
    // can be seen.
    host::Host::instance().uninstall();
    EXPECT_TRUE(SDKInterface::hasVideo(1));
    EXPECT_TRUE(SDKUtil::getInstance()->hasVideo());
    EXPECT_FALSE(SDKInterface::hasNative(2));
    EXPECT_EQ(SDKInterface::getValue(1), 0);
    EXPECT_FALSE(FacebookInterface::isLogin());
    for (auto& e : table()) e.call();  // nothing breaks
    // A call still marked as taken here would mean that uninstall() left a method behind.
    for (auto& c : java().calls()) EXPECT_FALSE(c.taken) << c.method;

    // With the desktop Java half the answers are its own.
    settings.videoAvailable = false;
    // Both settings are the opposite of the defaults checked above, so neither answer can come
    // from the wrapper by chance.
    settings.nativeAvailable = true;
    install();
    EXPECT_FALSE(SDKUtil::getInstance()->hasVideo());
    // SDKUtil::hasVideo() has no parameter and asks for id 1.
    EXPECT_EQ(lastCall("hasVideo").args, std::vector<JavaValue>{1});
    EXPECT_TRUE(SDKUtil::getInstance()->hasNative(2));
}

// Each gate is tried on both sides of its limit: showing an interstitial needs level 10, loading
// one needs 6, native ad 2 needs 5 and the banner needs 15. Native ad 5 and hiding the banner pass
// even at level 1. Hiding a native ad is gated too, as id 6 at level 4 shows.
TEST_F(BridgeCalls, AdsAreGatedByTheStoredProgress) {
    auto* sdk = SDKUtil::getInstance();
    auto& store = eng::Store::instance();
    struct Case {
        int maxLevel;
        std::function<void()> call;
        const char* method;
        // The id given to the call, which must come out as its single Java argument.
        int id;
        bool shown;
    } cases[] = {
        {9, [&] { sdk->addInterstitialEvent(2); }, "showInters", 2, false},
        {10, [&] { sdk->addInterstitialEvent(2); }, "showInters", 2, true},
        {5, [&] { sdk->loadInterstitial(3); }, "loadInters", 3, false},
        {6, [&] { sdk->loadInterstitial(3); }, "loadInters", 3, true},
        {1, [&] { sdk->addNativeEvent(5); }, "showNative", 5, true},
        {4, [&] { sdk->addNativeEvent(2); }, "showNative", 2, false},
        {5, [&] { sdk->addNativeEvent(2); }, "showNative", 2, true},
        {1, [&] { sdk->hideNative(5); }, "hideNative", 5, true},
        {4, [&] { sdk->hideNative(6); }, "hideNative", 6, false},
        {14, [&] { sdk->addBannerEvent(0); }, "showBanner", 0, false},
        {15, [&] { sdk->addBannerEvent(0); }, "showBanner", 0, true},
        {1, [&] { sdk->hideBanner(0); }, "hideBanner", 0, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " at level " + std::to_string(c.maxLevel));
        // The level has to be stored before the call, because the gate reads it from there.
        store.setInt("maxlevel", c.maxLevel);
        java().clearCalls();
        c.call();
        // Only calls of the row's own method are counted, so a different call made along the way
        // would not disturb the result.
        auto calls = java().callsTo(c.method);
        EXPECT_EQ(calls.size(), c.shown ? 1u : 0u);
        // The EXPECT above does not stop the test, so calls[0] is read only when a call is there.
        if (!calls.empty()) {
            EXPECT_EQ(calls[0].args, std::vector<JavaValue>{c.id});
        }
    }
    // No "maxlevel" yet reads as level 1.
    store.remove("maxlevel");
    java().clearCalls();
    // Level 1 lies below the 6 that loading needs, so nothing may reach Java.
    sdk->loadInterstitial(1);
    EXPECT_TRUE(java().callsTo("loadInters").empty());
}

// Only an interstitial that passes the gate may raise leaveForAd and intersCount. At level 9 both
// stay as they were, and at level 10 the same call changes both.
TEST_F(BridgeCalls, AnInterstitialCountsAndMarksTheAbsenceAsTheGamesOwn) {
    auto* sdk = SDKUtil::getInstance();
    eng::Store::instance().setInt("maxlevel", 9);
    sdk->addInterstitialEvent(1);
    EXPECT_FALSE(sdk->leaveForAd);
    EXPECT_EQ(sdk->intersCount, 0);
    eng::Store::instance().setInt("maxlevel", 10);
    sdk->addInterstitialEvent(1);
    EXPECT_TRUE(sdk->leaveForAd);
    EXPECT_EQ(sdk->intersCount, 1);
    // This count is kept by the desktop half itself, so it shows that the call arrived there and
    // was not merely recorded.
    EXPECT_EQ(sdkHost().count("showInters", 1), 1);

    // The interstitial left the flag up. It is lowered first so that the next check proves
    // gotoRate() raises it by itself.
    sdk->leaveForAd = false;
    sdk->gotoRate();
    EXPECT_TRUE(sdk->leaveForAd);
    EXPECT_EQ(lastCall("UMUserAgent").args, (std::vector<JavaValue>{"rate", "rate"}));
    sdk->gotaNewGame();
    EXPECT_EQ(lastCall("UMUserAgent").args, (std::vector<JavaValue>{"newgame", "newgame"}));
}

// The level methods take numbers but Java gets decimal text, so 12 arrives as "12". Every Firebase
// event has four text places, the event name first in the Fire methods, and places without a value
// are filled with "".
TEST_F(BridgeCalls, AnalyticsTexts) {
    auto* sdk = SDKUtil::getInstance();
    using Args = std::vector<JavaValue>;
    sdk->startLevel(12);
    EXPECT_EQ(lastCall("UMStartLevel").args, Args{"12"});
    sdk->finishLevel(3);
    EXPECT_EQ(lastCall("UMFinishLevel").args, Args{"3"});
    sdk->failLevel(40);
    EXPECT_EQ(lastCall("UMFailLevel").args, Args{"40"});
    sdk->addUserEvent("use", "daoju_move3");
    EXPECT_EQ(lastCall("UMUserAgent").args, (Args{"use", "daoju_move3"}));

    struct Case {
        std::function<void()> call;
        Args args;
    } cases[] = {
        {[&] { sdk->FireLevelUp("1", 1); }, {"level_up", "1", "1", ""}},
        {[&] { sdk->FireEarnCurrency("coin", 20); }, {"earn_virtual_currency", "coin", "20", ""}},
        {[&] { sdk->FireSpendCurrency("continue", "coin", 90); }, {"spend_virtual_currency", "continue", "coin", "90"}},
        {[&] { sdk->FireTutorialBegan(4); }, {"tutorial_begin", "4", "", ""}},
        {[&] { sdk->FireTutorialComplete(4); }, {"tutorial_complete", "4", "", ""}},
        {[&] { sdk->FireSelectContent("shop", "pack1"); }, {"select_content", "shop", "pack1", ""}},
        {[&] { sdk->FirePostScore("1", 14, 5200); }, {"post_score", "1", "14", "5200"}},
        {[&] { sdk->FirebaselogEvent("w", "x", "y", "z"); }, {"w", "x", "y", "z"}},
    };
    // With the four UM calls above, these eight events make the twelve entries that the desktop's
    // list must hold at least.
    for (auto& c : cases) {
        c.call();
        EXPECT_EQ(lastCall("FirebaselogEvent").args, c.args);
    }
    // Analytics reach the desktop's file.
    EXPECT_GE(sdkHost().analytics().size(), 12u);

    // These do nothing at all.
    java().clearCalls();
    // The methods of the same names in SDKInterface do call Java, as the table shows; those of
    // SDKUtil stop before it.
    sdk->dataPoint("x", 1, 2);
    sdk->dataPointVideo("x", "y");
    sdk->globalUpdate(1);
    EXPECT_TRUE(java().calls().empty());
}

TEST_F(BridgeCalls, TheCloudSaveSendsTheProgressAndTheBoosterText) {
    auto* stock = PropSystem::getInstance();
    stock->coin = 321;
    // The six values differ in part and include -1 and 0, so that swapped fields or a dropped sign
    // would change the text.
    stock->outTool1 = 1, stock->outTool2 = 0, stock->outTool3 = 2;
    stock->tool1 = 3, stock->tool2 = -1, stock->tool3 = 0;
    SDKUtil::getInstance()->firebaseSaveDate();
    // No level has been stored in this test, so the first argument falls back to 1. The text lists
    // the three outTool counts before the three tool counts, and a -1 is written as it is.
    EXPECT_EQ(lastCall("firebaseSaveDate").args,
              (std::vector<JavaValue>{1, 321, "outprop1:1,outprop2:0,outprop3:2,prop1:3,prop2:-1,prop3:0", ""}));
    eng::Store::instance().setInt("maxlevel", 27);
    SDKUtil::getInstance()->firebaseSaveDate();
    EXPECT_EQ(lastCall("firebaseSaveDate").args[0], JavaValue(27));
    EXPECT_EQ(CloudSave::boosterText(0, 0, 0, -1, -1, -1), "outprop1:0,outprop2:0,outprop3:0,prop1:-1,prop2:-1,prop3:-1");
}

// The date comes in two steps: getNetworkTime() only asks, and the later answer stores networkTime
// and then posts GetDateResult. The observer reads the value inside the notification, which proves
// that it is stored before the post.
TEST_F(BridgeCalls, TheNetworkDateArrivesAsANotification) {
    auto* sdk = SDKUtil::getInstance();
    int posted = 0;
    int seen = 0;
    eng::Notifications::instance().addObserver(this, "GetDateResult", [&](void*) {
        ++posted;
        seen = sdk->networkTime;
    });
    EXPECT_EQ(sdk->networkTime, 0);
    // 10 March 2026 is day 31 + 28 + 10 = 69 of its year, and year * 1000 + day gives the 2026069
    // expected below.
    setWallClock(2026, 3, 10, 9);
    sdk->getNetworkTime();
    EXPECT_EQ(posted, 0);
    // A little more than the set delay, so that the answer has surely come.
    seconds(settings.answerDelay + 0.05);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(seen, 2026069);

    // A time above 2^32 keeps its low 32 bits; the failure value arrives as it is.
    Java_com_quorvantide_QuorvanTideSdk_GetDateCallBack(nullptr, nullptr, (int64_t(1) << 32) + 2026070);
    EXPECT_EQ(sdk->networkTime, 2026070);
    Java_com_quorvantide_QuorvanTideSdk_GetDateCallBack(nullptr, nullptr, -200);
    EXPECT_EQ(sdk->networkTime, SDKUtil::kNoNetworkTime);
    // The failure value posts as well, so an observer has to compare networkTime with
    // kNoNetworkTime before using it.
    EXPECT_EQ(posted, 3);
    // The observer refers to local variables of this test, so it must be gone before they are.
    eng::Notifications::instance().removeObserver(this, "GetDateResult");
}

TEST_F(BridgeCalls, TheJavaHalfsOwnAdAndTheHasVideoAnswer) {
    auto* sdk = SDKUtil::getInstance();
    Java_com_quorvantide_QuorvanTideSdk_AdCallBack(nullptr, nullptr);
    EXPECT_TRUE(logged("AdCallBack OK"));
    EXPECT_TRUE(sdk->leaveForAd);

    // An answer nobody asked for only logs.
    Java_com_quorvantide_QuorvanTideSdk_HasCallBack(nullptr, nullptr, 1, 0);
    EXPECT_TRUE(logged("here here here"));
    EXPECT_TRUE(logged("getHasResult : 1"));

    // An asked one calls back once.
    std::vector<int> answers;
    // The callback is kept until an answer comes and is dropped with it. Of the two answers below,
    // the 0 is delivered and the 1 finds nobody waiting, so the list ends as {0}.
    sdk->hasVideo2(nullptr, [&](int r) { answers.push_back(r); }, 4);
    EXPECT_EQ(lastCall("hasVideo").args, std::vector<JavaValue>{4});
    Java_com_quorvantide_QuorvanTideSdk_HasCallBack(nullptr, nullptr, 0, 0);
    Java_com_quorvantide_QuorvanTideSdk_HasCallBack(nullptr, nullptr, 1, 0);
    EXPECT_EQ(answers, std::vector<int>{0});
}

} // namespace
