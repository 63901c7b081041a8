#pragma once
#include <string>

// The SDK class of the app's Java half.
extern const char* const SDKJavaClassName;

// One wrapper per static method of the Java SDK class. Each finds the method by
// its name and signature and calls it; a method that is not there is no error:
// the void calls do nothing and the others give the answer noted below.
class SDKInterface {
public:
    static void showInters(int id);
    static void loadInters(int id);
    static void showBanner(int id);
    static void hideBanner(int id);
    static void showNative(int id);
    static void hideNative(int id);
    // False when the method is missing.
    static bool hasNative(int id);
    // True when the method is missing, so video offers stay up.
    static bool hasVideo(int videoType);
    static void showVideo(int videoType);
    static void UMStartLevel(const std::string& level);
    static void UMFinishLevel(const std::string& level);
    static void UMFailLevel(const std::string& level);
    static void UMUserAgent(const std::string& eventId, const std::string& value);
    static void FirebaselogEvent(const std::string& name, const std::string& a, const std::string& b,
                                 const std::string& c);
    static void firebaseSaveDate(int maxLevel, int coins, const std::string& boosters, const std::string& extra);
    static void firebaseGetDate();
    static void getDate();
    static void dataPoint(const std::string& text, int a, int b);
    static void dataPointVideo(const std::string& a, const std::string& b);
    // 0 when the method is missing.
    static int getValue(int key);
};
