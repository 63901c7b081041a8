#pragma once
#include "host/Jni.h"
#include <cstddef>

namespace host {

// A JNI environment of our own for the desktop: it knows Java strings and
// nothing else, which is all the callbacks into the game need. The desktop
// Java half hands it to the exported native callbacks, as the JVM would.
// Any other function of the environment is absent (null).
class LocalJni {
public:
    static JNIEnv* env();
    // Strings made by env()->NewStringUTF and not yet deleted.
    static size_t liveStrings();
};

} // namespace host
