/*
 * Calls the exported JNI functions directly, as the Java side would, and checks that each hands
 * its arguments to the receiver registered for it. A small local JNI environment supplies the
 * strings and counts those still alive, so leaks show up. The receivers are global state and are
 * cleared after each test.
 */
#include "EngineTest.h"
#include "host/LocalJni.h"
#include "host/NativeCallbacks.h"
#include <optional>
#include <string>

using host::NativeCallbacks;

namespace {

class NativeCallbacksTest : public test::EngineTest {
protected:
    // The receivers capture locals of the test body by reference, so they must be gone before
    // another test can trigger them.
    void TearDown() override {
        NativeCallbacks::clear();
        EngineTest::TearDown();
    }
};

TEST_F(NativeCallbacksTest, EachExportReachesItsReceiverWithItsArguments) {
    std::vector<std::string> got;
    NativeCallbacks::onVideo([&](int r, int e) { got.push_back("video " + std::to_string(r) + " " + std::to_string(e)); });
    NativeCallbacks::onHas([&](int r, int e) { got.push_back("has " + std::to_string(r) + " " + std::to_string(e)); });
    NativeCallbacks::onAd([&] { got.push_back("ad"); });
    NativeCallbacks::onDate([&](int64_t t) { got.push_back("date " + std::to_string(t)); });
    JNIEnv* env = host::LocalJni::env();
    Java_com_quorvantide_QuorvanTideSdk_VideoCallBack(env, nullptr, 1, 12);
    Java_com_quorvantide_QuorvanTideSdk_HasCallBack(env, nullptr, 0, 3);
    Java_com_quorvantide_QuorvanTideSdk_AdCallBack(env, nullptr);
    // 0x100000000 is 4294967296, and adding 2026069 gives 4296993365. Cut to 32 bits, the value
    // would arrive as 2026069, so the check proves that the whole jlong gets through.
    Java_com_quorvantide_QuorvanTideSdk_GetDateCallBack(env, nullptr, jlong(0x100000000LL + 2026069));
    EXPECT_EQ(got, (std::vector<std::string>{"video 1 12", "has 0 3", "ad", "date 4296993365"}));
}

// The accented letter takes two bytes in UTF-8, and both must arrive unchanged.
TEST_F(NativeCallbacksTest, TheSocialTextArrivesAsUtf8AndANullTextStaysNull) {
    std::vector<std::optional<std::string>> params;
    std::vector<int> events;
    NativeCallbacks::onSocial([&](int e, const char* p) {
        events.push_back(e);
        // Copies the text during the callback, because the Java string behind it is released right
        // after the export returns.
        params.push_back(p ? std::optional<std::string>(p) : std::nullopt);
    });
    JNIEnv* env = host::LocalJni::env();
    jstring s = env->NewStringUTF("success1000000000001 \xc3\xa9");
    Java_org_Plugin_Facebook_FacebookPlugin_nativeCallback(env, nullptr, 0, s);
    env->DeleteLocalRef(s);
    Java_org_Plugin_Facebook_FacebookPlugin_nativeCallback(env, nullptr, 10087, nullptr);
    EXPECT_EQ(events, (std::vector<int>{0, 10087}));
    EXPECT_EQ(params[0], std::optional<std::string>("success1000000000001 \xc3\xa9"));
    EXPECT_EQ(params[1], std::nullopt);
    // The test frees the one string it made, so a count above zero would mean that the export kept
    // something alive.
    EXPECT_EQ(host::LocalJni::liveStrings(), 0u);
}

// An answer can arrive when no receiver is set; it must be logged and dropped without a crash.
TEST_F(NativeCallbacksTest, AnAnswerWithNoReceiverIsDroppedWithALogLine) {
    Java_com_quorvantide_QuorvanTideSdk_VideoCallBack(host::LocalJni::env(), nullptr, 1, 0);
    EXPECT_TRUE(logged("VideoCallBack arrived with nothing to receive it"));
    Java_org_Plugin_Facebook_FacebookPlugin_nativeCallback(host::LocalJni::env(), nullptr, 7, nullptr);
    EXPECT_TRUE(logged("nativeCallback arrived"));
}

// The first answer reaches the old receiver, which installs the new one while it is still running.
// The second answer reaches only the new one, so both counters end at 1.
TEST_F(NativeCallbacksTest, AReceiverMayReplaceItselfWhileItRuns) {
    int first = 0, second = 0;
    NativeCallbacks::onAd([&] {
        ++first;
        NativeCallbacks::onAd([&] { ++second; });
    });
    Java_com_quorvantide_QuorvanTideSdk_AdCallBack(host::LocalJni::env(), nullptr);
    Java_com_quorvantide_QuorvanTideSdk_AdCallBack(host::LocalJni::env(), nullptr);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(NativeCallbacksTest, TheLocalEnvironmentOnlyFreesItsOwnStrings) {
    JNIEnv* env = host::LocalJni::env();
    jstring a = env->NewStringUTF("abc");
    EXPECT_EQ(env->GetStringUTFLength(a), 3);
    EXPECT_EQ(env->NewStringUTF(nullptr), nullptr);
    // A string object that the environment did not create. Deleting it must be refused with a log
    // line, since it lives on the stack and freeing it would corrupt memory.
    _jstring foreign;
    env->DeleteLocalRef(&foreign);
    EXPECT_TRUE(logged("not ours"));
    env->DeleteLocalRef(a);
    EXPECT_EQ(host::LocalJni::liveStrings(), 0u);
}

} // namespace
