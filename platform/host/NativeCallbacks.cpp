/*
 * Routes the answers of the Java half to the game. Registration fills one shared set of receivers,
 * one per kind of answer, and a new receiver replaces the earlier one. Each exported function
 * takes its receiver from that set and calls it, or logs the answer when there is none. An answer
 * that arrives before its receiver is registered is not kept for later.
 */
#include "NativeCallbacks.h"
#include "engine/Log.h"

namespace host {

namespace {
struct Receivers {
    NativeCallbacks::VideoReceiver video;
    NativeCallbacks::HasReceiver has;
    NativeCallbacks::AdReceiver ad;
    NativeCallbacks::DateReceiver date;
    NativeCallbacks::SocialReceiver social;
};

// Built on the first call, so registration works even from another file's static initialiser.
Receivers& receivers() {
    static Receivers r;
    return r;
}

void dropped(const char* name) { eng::log("host: %s arrived with nothing to receive it", name); }
} // namespace

void NativeCallbacks::onVideo(VideoReceiver r) { receivers().video = std::move(r); }
void NativeCallbacks::onHas(HasReceiver r) { receivers().has = std::move(r); }
void NativeCallbacks::onAd(AdReceiver r) { receivers().ad = std::move(r); }
void NativeCallbacks::onDate(DateReceiver r) { receivers().date = std::move(r); }
void NativeCallbacks::onSocial(SocialReceiver r) { receivers().social = std::move(r); }
// Assigning a fresh struct empties every receiver at once; answers after this are logged and
// dropped until the game registers again.
void NativeCallbacks::clear() { receivers() = Receivers(); }

} // namespace host

using host::receivers;

// A copy of each receiver is called, so a receiver may replace itself.
extern "C" {

JNIEXPORT void JNICALL Java_com_quorvantide_QuorvanTideSdk_VideoCallBack(JNIEnv*, jclass, jint result, jint extra) {
    auto r = receivers().video;
    if (r) r(result, extra);
    else host::dropped("VideoCallBack");
}

JNIEXPORT void JNICALL Java_com_quorvantide_QuorvanTideSdk_HasCallBack(JNIEnv*, jclass, jint result, jint extra) {
    auto r = receivers().has;
    if (r) r(result, extra);
    else host::dropped("HasCallBack");
}

JNIEXPORT void JNICALL Java_com_quorvantide_QuorvanTideSdk_AdCallBack(JNIEnv*, jclass) {
    auto r = receivers().ad;
    if (r) r();
    else host::dropped("AdCallBack");
}

JNIEXPORT void JNICALL Java_com_quorvantide_QuorvanTideSdk_GetDateCallBack(JNIEnv*, jclass, jlong time) {
    auto r = receivers().date;
    if (r) r(int64_t(time));
    else host::dropped("GetDateCallBack");
}

JNIEXPORT void JNICALL Java_org_Plugin_Facebook_FacebookPlugin_nativeCallback(JNIEnv* env, jclass, jint event,
                                                                             jstring param) {
    // The text is the plugin's: read it as UTF-8 and give it back after the call.
    const char* text = nullptr;
    // A null param leaves the text null, which the receiver can tell apart from an empty string.
    if (param && env) text = env->GetStringUTFChars(param, nullptr);
    auto r = receivers().social;
    if (r) r(event, text);
    else host::dropped("nativeCallback");
    // Runs after both branches, so text that was obtained is released even when no receiver took
    // the answer.
    if (text) env->ReleaseStringUTFChars(param, text);
}

}
