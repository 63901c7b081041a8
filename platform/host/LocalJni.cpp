/*
 * Implements the string functions of a JNI environment in plain C++. A string handle is the
 * address of a heap object that holds its UTF-8 bytes, and that address stays in one shared set
 * from creation until deletion. Length, characters and deletion look a handle up there before they
 * touch the object. The function table and the environment are built once, on first use.
 */
#include "LocalJni.h"
#include "engine/Log.h"
#include <set>
#include <string>

namespace host {

namespace {

struct LocalString : _jstring {
    std::string utf8;
};

std::set<const _jobject*>& live() {
    static std::set<const _jobject*> s;
    return s;
}

LocalString* asLocal(jobject obj) {
    if (!obj || !live().count(obj)) return nullptr;
    // Only newStringUTF adds to the set, so a pointer found there really is a LocalString and the
    // downcast is valid.
    return static_cast<LocalString*>(static_cast<_jstring*>(obj));
}

jstring JNICALL newStringUTF(JNIEnv*, const char* utf) {
    if (!utf) return nullptr;
    auto* s = new LocalString;
    s->utf8 = utf;
    live().insert(s);
    return s;
}

jsize JNICALL stringUTFLength(JNIEnv*, jstring str) {
    LocalString* s = asLocal(str);
    return s ? jsize(s->utf8.size()) : 0;
}

const char* JNICALL stringUTFChars(JNIEnv*, jstring str, jboolean* isCopy) {
    if (isCopy) *isCopy = JNI_FALSE;
    LocalString* s = asLocal(str);
    return s ? s->utf8.c_str() : nullptr;
}

// Nothing to free: stringUTFChars lends the string's own buffer, which lasts until deleteLocalRef.
void JNICALL releaseStringUTFChars(JNIEnv*, jstring, const char*) {}

void JNICALL deleteLocalRef(JNIEnv*, jobject obj) {
    if (!obj) return;
    LocalString* s = asLocal(obj);
    if (!s) {
        eng::log("host: a reference that is not ours was deleted; ignored");
        return;
    }
    live().erase(obj);
    delete s;
}

JNINativeInterface_ makeTable() {
    JNINativeInterface_ t{};
    t.NewStringUTF = &newStringUTF;
    t.GetStringUTFLength = &stringUTFLength;
    t.GetStringUTFChars = &stringUTFChars;
    t.ReleaseStringUTFChars = &releaseStringUTFChars;
    t.DeleteLocalRef = &deleteLocalRef;
    return t;
}

} // namespace

JNIEnv* LocalJni::env() {
    static const JNINativeInterface_ table = makeTable();
    static JNIEnv e{&table};
    return &e;
}

size_t LocalJni::liveStrings() { return live().size(); }

} // namespace host
