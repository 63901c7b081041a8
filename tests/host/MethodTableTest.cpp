// The desktop Java half answers exactly the methods the game calls, under the
// exact class names, method names and signatures.
#include "HostFixture.h"

namespace {

// A method name with its JNI-style signature; the class is implied by which table the entry is in.
struct Entry {
    const char* method;
    const char* signature;
};

// Written out by hand rather than read from the registry, so that a renamed method or a changed
// signature makes the tests fail. A method added to the SDK class needs its own entry here to be
// covered.
const Entry kSdkMethods[] = {
    {"showInters", "(I)V"},
    {"loadInters", "(I)V"},
    {"showBanner", "(I)V"},
    {"hideBanner", "(I)V"},
    {"showNative", "(I)V"},
    {"hideNative", "(I)V"},
    {"hasNative", "(I)Z"},
    {"hasVideo", "(I)Z"},
    {"showVideo", "(I)V"},
    {"UMStartLevel", "(Ljava/lang/String;)V"},
    {"UMFinishLevel", "(Ljava/lang/String;)V"},
    {"UMFailLevel", "(Ljava/lang/String;)V"},
    {"UMUserAgent", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"FirebaselogEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {"firebaseSaveDate", "(IILjava/lang/String;Ljava/lang/String;)V"},
    {"firebaseGetDate", "()V"},
    {"getDate", "()V"},
    {"dataPoint", "(Ljava/lang/String;II)V"},
    {"dataPointVideo", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"getValue", "(I)I"},
};

const Entry kSocialMethods[] = {
    {"request", "(ILjava/lang/String;Ljava/lang/String;)V"},
    {"login", "(ILjava/lang/String;)V"},
    {"logout", "(I)V"},
    {"isLogin", "()Z"},
    {"postStatus",
     "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {"gameRequests", "(I)V"},
    {"inviteFriends", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"gameFriend", "(I)V"},
};

class MethodTableTest : public test::HostTest {};

// The class names are spelled out as literals as well. With the constants alone, a change to a
// constant would move both sides of the check together and go unnoticed.
TEST_F(MethodTableTest, EveryMethodOfBothClassesIsThereWithItsSignature) {
    EXPECT_STREQ(host::kSdkClass, "com/quorvantide/QuorvanTideSdk");
    EXPECT_STREQ(host::kSocialClass, "org/Plugin/Facebook/FacebookPlugin");
    for (auto& e : kSdkMethods)
        EXPECT_TRUE(java().hasMethod("com/quorvantide/QuorvanTideSdk", e.method, e.signature)) << e.method;
    for (auto& e : kSocialMethods)
        EXPECT_TRUE(java().hasMethod("org/Plugin/Facebook/FacebookPlugin", e.method, e.signature)) << e.method;
}

TEST_F(MethodTableTest, EveryCallOfTheTablesIsTakenAndNothingElseIs) {
    // Call each method once with arguments of its signature; all are taken.
    auto argsFor = [](const char* sig) {
        // Builds arguments from the signature itself, so a new table entry needs no extra code as
        // long as its parameters are ints or strings, the two kinds that occur in the tables. For
        // "(ILjava/lang/String;)V" it gives {1, "1"}.
        auto s = host::MethodSignature::parse(sig);
        std::vector<host::JavaValue> args;
        for (auto t : s->params()) {
            if (t == host::JavaValue::Type::Int) args.emplace_back(1);
            else args.emplace_back("1");
        }
        return args;
    };
    for (auto& e : kSdkMethods) java().callStatic(host::kSdkClass, e.method, e.signature, argsFor(e.signature));
    for (auto& e : kSocialMethods)
        java().callStatic(host::kSocialClass, e.method, e.signature, argsFor(e.signature));
    // The call records cover both loops above. This has to run before the near misses below, which
    // are not taken.
    for (auto& c : java().calls()) EXPECT_TRUE(c.taken) << c.method;

    // A near miss of a name or a signature is a missing method.
    EXPECT_FALSE(java().callStatic(host::kSdkClass, "showinters", "(I)V", {1}));
    // The argument is a long, as this signature asks, so the call can fail on the lookup alone and
    // not on its arguments.
    EXPECT_FALSE(java().callStatic(host::kSdkClass, "showVideo", "(J)V", {1L}));
    // Differs from the real class name just in the case of its last two letters.
    EXPECT_FALSE(java().callStatic("com/quorvantide/QuorvanTideSDK", "showVideo", "(I)V", {1}));
}

// Uninstalling must remove each handler in the tables, not merely stop the answers. The fixture's
// TearDown uninstalls once more afterwards, so a second uninstall has to be harmless.
TEST_F(MethodTableTest, UninstalledEveryCallBehavesAsAMissingMethod) {
    host::Host::instance().uninstall();
    for (auto& e : kSdkMethods) EXPECT_FALSE(java().hasMethod(host::kSdkClass, e.method, e.signature));
    for (auto& e : kSocialMethods) EXPECT_FALSE(java().hasMethod(host::kSocialClass, e.method, e.signature));
    // With no handler left, the caller's own default comes back: true here and false for isLogin.
    EXPECT_TRUE(java().callBool(host::kSdkClass, "hasVideo", "(I)Z", true, {1}));
    EXPECT_FALSE(java().callBool(host::kSocialClass, "isLogin", "()Z", false));
}

} // namespace
