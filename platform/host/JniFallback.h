#pragma once
// The few JNI types and string calls the app uses, for machines without a JDK.
// Names, types and call shapes follow the JDK's jni.h, so the same code builds
// against either; only the string functions of the environment exist here.

#ifndef JNIEXPORT
#define JNIEXPORT __attribute__((visibility("default")))
#endif
#ifndef JNICALL
#define JNICALL
#endif

typedef unsigned char jboolean;
typedef signed char jbyte;
typedef unsigned short jchar;
typedef short jshort;
typedef int jint;
typedef long jlong;
typedef float jfloat;
typedef double jdouble;
typedef jint jsize;

#define JNI_FALSE 0
#define JNI_TRUE 1

class _jobject {};
class _jclass : public _jobject {};
class _jstring : public _jobject {};
typedef _jobject* jobject;
typedef _jclass* jclass;
typedef _jstring* jstring;

struct JNIEnv_;
typedef JNIEnv_ JNIEnv;

struct JNINativeInterface_ {
    void(JNICALL* DeleteLocalRef)(JNIEnv* env, jobject obj);
    jstring(JNICALL* NewStringUTF)(JNIEnv* env, const char* utf);
    jsize(JNICALL* GetStringUTFLength)(JNIEnv* env, jstring str);
    const char*(JNICALL* GetStringUTFChars)(JNIEnv* env, jstring str, jboolean* isCopy);
    void(JNICALL* ReleaseStringUTFChars)(JNIEnv* env, jstring str, const char* chars);
};

struct JNIEnv_ {
    const struct JNINativeInterface_* functions;

    void DeleteLocalRef(jobject obj) { functions->DeleteLocalRef(this, obj); }
    jstring NewStringUTF(const char* utf) { return functions->NewStringUTF(this, utf); }
    jsize GetStringUTFLength(jstring str) { return functions->GetStringUTFLength(this, str); }
    const char* GetStringUTFChars(jstring str, jboolean* isCopy) {
        return functions->GetStringUTFChars(this, str, isCopy);
    }
    void ReleaseStringUTFChars(jstring str, const char* chars) {
        functions->ReleaseStringUTFChars(this, str, chars);
    }
};
