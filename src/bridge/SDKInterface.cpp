/*
 * Carries calls from the game to static methods of one Java class, adding no rules of its own:
 * level gates and flags are SDKUtil's work. The void calls go through the callVoid helper, while
 * the calls with a result ask JavaHalf directly and name the answer to fall back on. Video
 * results, dates and the cloud copy do not return from these calls but arrive later through the
 * native callbacks.
 */
#include "bridge/SDKInterface.h"
#include "host/JavaHalf.h"

// JNI wants the class name with slashes in place of dots. Every call below uses it, so it must
// match the Java class.
const char* const SDKJavaClassName = "com/quorvantide/QuorvanTideSdk";

namespace {

host::JavaHalf& java() { return host::JavaHalf::instance(); }

// Methods with the signature "()V" leave args out, which sends an empty list.
void callVoid(const char* method, const char* signature, std::vector<host::JavaValue> args = {}) {
    java().callVoid(SDKJavaClassName, method, signature, args);
}

} // namespace

void SDKInterface::showInters(int id) { callVoid("showInters", "(I)V", {id}); }
void SDKInterface::loadInters(int id) { callVoid("loadInters", "(I)V", {id}); }
void SDKInterface::showBanner(int id) { callVoid("showBanner", "(I)V", {id}); }
void SDKInterface::hideBanner(int id) { callVoid("hideBanner", "(I)V", {id}); }
void SDKInterface::showNative(int id) { callVoid("showNative", "(I)V", {id}); }
void SDKInterface::hideNative(int id) { callVoid("hideNative", "(I)V", {id}); }

bool SDKInterface::hasNative(int id) { return java().callBool(SDKJavaClassName, "hasNative", "(I)Z", false, {id}); }

// SDKUtil uses this call in two ways: hasVideo takes the returned value, while hasVideo2 drops it
// and waits for the callback.
bool SDKInterface::hasVideo(int videoType) {
    return java().callBool(SDKJavaClassName, "hasVideo", "(I)Z", true, {videoType});
}

void SDKInterface::showVideo(int videoType) { callVoid("showVideo", "(I)V", {videoType}); }

void SDKInterface::UMStartLevel(const std::string& level) { callVoid("UMStartLevel", "(Ljava/lang/String;)V", {level}); }
void SDKInterface::UMFinishLevel(const std::string& level) {
    callVoid("UMFinishLevel", "(Ljava/lang/String;)V", {level});
}
void SDKInterface::UMFailLevel(const std::string& level) { callVoid("UMFailLevel", "(Ljava/lang/String;)V", {level}); }

void SDKInterface::UMUserAgent(const std::string& eventId, const std::string& value) {
    callVoid("UMUserAgent", "(Ljava/lang/String;Ljava/lang/String;)V", {eventId, value});
}

// The Java method takes exactly four strings, so a caller with fewer values must still pass empty
// ones.
void SDKInterface::FirebaselogEvent(const std::string& name, const std::string& a, const std::string& b,
                                    const std::string& c) {
    callVoid("FirebaselogEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             {name, a, b, c});
}

void SDKInterface::firebaseSaveDate(int maxLevel, int coins, const std::string& boosters, const std::string& extra) {
    // II stands for the two ints at the front, level and then coins. Both have the same type, so
    // swapping them would still match the signature and go unnoticed.
    callVoid("firebaseSaveDate", "(IILjava/lang/String;Ljava/lang/String;)V", {maxLevel, coins, boosters, extra});
}

// Neither this call nor getDate returns its answer: the cloud copy comes as a social event, the
// date through the date callback.
void SDKInterface::firebaseGetDate() { callVoid("firebaseGetDate", "()V"); }
void SDKInterface::getDate() { callVoid("getDate", "()V"); }

void SDKInterface::dataPoint(const std::string& text, int a, int b) {
    callVoid("dataPoint", "(Ljava/lang/String;II)V", {text, a, b});
}

void SDKInterface::dataPointVideo(const std::string& a, const std::string& b) {
    callVoid("dataPointVideo", "(Ljava/lang/String;Ljava/lang/String;)V", {a, b});
}

// A 0 may be the real value or the fallback; the caller cannot tell them apart.
int SDKInterface::getValue(int key) { return java().callInt(SDKJavaClassName, "getValue", "(I)I", 0, {key}); }
