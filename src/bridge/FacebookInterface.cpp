/*
 * Passes each social request on to a static Java method, named by a string and a JNI signature.
 * Requests return nothing; their answers come back later, under the action number sent here, while
 * isLogin alone answers at once.
 */
#include "bridge/FacebookInterface.h"
#include "host/JavaHalf.h"

const char* const FBJavaClassName = "org/Plugin/Facebook/FacebookPlugin";

namespace {

host::JavaHalf& java() { return host::JavaHalf::instance(); }

void callVoid(const char* method, const char* signature, std::vector<host::JavaValue> args) {
    java().callVoid(FBJavaClassName, method, signature, args);
}

} // namespace

void FacebookInterface::request(int action, const char* path, const char* permission) {
    // A std::string must not be built from a null pointer, hence the two checks.
    callVoid("request", "(ILjava/lang/String;Ljava/lang/String;)V",
             {action, std::string(path ? path : ""), std::string(permission ? permission : "")});
}

void FacebookInterface::login(int action, const char* permission) {
    // The pointer goes straight into JavaValue, without a std::string in between, because
    // FacebookMgr passes null here.
    callVoid("login", "(ILjava/lang/String;)V", {action, host::JavaValue(permission)});
}

void FacebookInterface::logout(int action) { callVoid("logout", "(I)V", {action}); }

bool FacebookInterface::isLogin() { return java().callBool(FBJavaClassName, "isLogin", "()Z", false); }

void FacebookInterface::postStatus(int action, const std::string& name, const std::string& caption,
                                   const std::string& description, const std::string& link,
                                   const std::string& picture) {
    callVoid("postStatus",
             "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             {action, name, caption, description, link, picture});
}

void FacebookInterface::sendRequests(int action) { callVoid("gameRequests", "(I)V", {action}); }

void FacebookInterface::inviteFriends(const std::string& a, const std::string& b) {
    callVoid("inviteFriends", "(Ljava/lang/String;Ljava/lang/String;)V", {a, b});
}

void FacebookInterface::gameFriend(int action) { callVoid("gameFriend", "(I)V", {action}); }
