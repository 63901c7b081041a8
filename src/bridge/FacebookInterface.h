#pragma once
#include <string>

// The social network's plugin class of the app's Java half.
extern const char* const FBJavaClassName;

// One wrapper per static method of the plugin class, found by name and
// signature; a missing method does nothing (isLogin answers false). The int
// passed is the action number that the plugin's answer carries back.
class FacebookInterface {
public:
    // A null text is sent as an empty one.
    static void request(int action, const char* path, const char* permission);
    // The permission may be null.
    static void login(int action, const char* permission);
    static void logout(int action);
    static bool isLogin();
    static void postStatus(int action, const std::string& name, const std::string& caption,
                           const std::string& description, const std::string& link, const std::string& picture);
    static void sendRequests(int action);
    static void inviteFriends(const std::string& a, const std::string& b);
    static void gameFriend(int action);
};
