#pragma once
#include "host/Jni.h"
#include <cstdint>
#include <functional>

// The native functions the Java half calls when it answers. Their names are
// fixed by the Java classes that declare them. Each one passes its answer to
// the receiver the game registered (see host::NativeCallbacks); an answer with
// no receiver is dropped with a log line.
extern "C" {
JNIEXPORT void JNICALL Java_com_quorvantide_QuorvanTideSdk_VideoCallBack(JNIEnv* env, jclass cls, jint result,
                                                                        jint extra);
JNIEXPORT void JNICALL Java_com_quorvantide_QuorvanTideSdk_HasCallBack(JNIEnv* env, jclass cls, jint result,
                                                                      jint extra);
JNIEXPORT void JNICALL Java_com_quorvantide_QuorvanTideSdk_AdCallBack(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_quorvantide_QuorvanTideSdk_GetDateCallBack(JNIEnv* env, jclass cls, jlong time);
JNIEXPORT void JNICALL Java_org_Plugin_Facebook_FacebookPlugin_nativeCallback(JNIEnv* env, jclass cls,
                                                                             jint event, jstring param);
}

namespace host {

// Where the game says what each answer of the Java half does. The game's
// bridge registers its receivers once at start; a receiver runs at once, on the
// thread that called the native function (the engine's, on the desktop).
class NativeCallbacks {
public:
    using VideoReceiver = std::function<void(int result, int extra)>;
    using HasReceiver = std::function<void(int result, int extra)>;
    using AdReceiver = std::function<void()>;
    using DateReceiver = std::function<void(int64_t time)>;
    // `param` is the answer's text in UTF-8, or null when the plugin sent none;
    // it lives only for the duration of the call.
    using SocialReceiver = std::function<void(int event, const char* param)>;

    static void onVideo(VideoReceiver r);
    static void onHas(HasReceiver r);
    static void onAd(AdReceiver r);
    static void onDate(DateReceiver r);
    static void onSocial(SocialReceiver r);
    // Drops every receiver.
    static void clear();
};

} // namespace host
