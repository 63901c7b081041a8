#pragma once
// The JNI types the two halves of the app speak in. The JDK's header when the
// build found one, else our own small copy of the part we use.
#if defined(ZK_HAVE_JNI_H) && !defined(ZK_JNI_FALLBACK)
#include <jni.h>
#else
#include "host/JniFallback.h"
#endif
