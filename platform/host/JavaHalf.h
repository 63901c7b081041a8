#pragma once
#include "host/JavaValue.h"
#include "host/MethodSignature.h"
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace host {

// The Java classes the game calls.
inline constexpr const char* kSdkClass = "com/quorvantide/QuorvanTideSdk";
inline constexpr const char* kSocialClass = "org/Plugin/Facebook/FacebookPlugin";

// The calls from the game into the app's Java half, shaped like JNI's static
// method calls: a method is found by class name, method name and signature,
// and a method that is not there is no error. On the desktop the handlers of
// DesktopSdk and SocialPlugin (or a test's own) stand in for the Java code.
class JavaHalf {
public:
    using Handler = std::function<JavaValue(const std::vector<JavaValue>& args)>;

    // One call as the game made it, whether a method took it or not.
    struct Call {
        std::string className, method, signature;
        std::vector<JavaValue> args;
        bool taken = false;
        JavaValue result;
    };

    static JavaHalf& instance();

    // ---- the Java side
    // Defines (or replaces) a static method. False, with a log line, when the
    // signature is not one the app can pass.
    bool define(const std::string& className, const std::string& method, const std::string& signature,
                Handler handler);
    void undefine(const std::string& className, const std::string& method, const std::string& signature);
    // Forgets every method of the class.
    void undefineClass(const std::string& className);
    bool hasMethod(const std::string& className, const std::string& method,
                   const std::string& signature) const;
    // Forgets every method and every recorded call.
    void clear();

    // ---- the native side
    // Calls a static method. Nothing when there is no such method, or when the
    // arguments do not fit its signature (then it is not called; a log line says so).
    std::optional<JavaValue> callStatic(const std::string& className, const std::string& method,
                                        const std::string& signature, const std::vector<JavaValue>& args = {});
    // The short forms the bridge uses; `ifMissing` is what the game takes when
    // the method is not there.
    void callVoid(const std::string& className, const std::string& method, const std::string& signature,
                  const std::vector<JavaValue>& args = {});
    bool callBool(const std::string& className, const std::string& method, const std::string& signature,
                  bool ifMissing, const std::vector<JavaValue>& args = {});
    int32_t callInt(const std::string& className, const std::string& method, const std::string& signature,
                    int32_t ifMissing, const std::vector<JavaValue>& args = {});

    // ---- what happened (the latest calls first dropped past a few thousand)
    const std::deque<Call>& calls() const { return calls_; }
    std::vector<Call> callsTo(const std::string& method) const;
    void clearCalls() { calls_.clear(); }

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    struct Method {
        MethodSignature signature;
        Handler handler;
    };
    static constexpr size_t kKeptCalls = 4096;

    void record(Call call);

    std::map<Key, Method> methods_;
    std::deque<Call> calls_;
    std::set<Key> reportedMissing_;
};

} // namespace host
