/*
 * Finds handlers by class name, method name and signature text and runs them in place of Java
 * static methods. callStatic() is the path each call takes: it checks the arguments, runs the
 * handler, fits the result to the signature and records the call. The typed forms go through it
 * and fall back to the caller's value. The signature is part of the key, so the same name with
 * another signature is a separate method.
 */
#include "JavaHalf.h"
#include "engine/Log.h"

namespace host {

namespace {
std::string describeArgs(const std::vector<JavaValue>& args) {
    std::string out = "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += args[i].describe();
    }
    return out + ")";
}
} // namespace

JavaHalf& JavaHalf::instance() {
    static JavaHalf j;
    return j;
}

bool JavaHalf::define(const std::string& className, const std::string& method, const std::string& signature,
                      Handler handler) {
    auto sig = MethodSignature::parse(signature);
    if (!sig) {
        eng::log("host: %s.%s has a signature the app cannot pass: %s", className.c_str(), method.c_str(),
                 signature.c_str());
        return false;
    }
    // An empty handler means removal; the result is still true because the signature was good.
    if (!handler) {
        undefine(className, method, signature);
        return true;
    }
    methods_.insert_or_assign(Key{className, method, signature}, Method{*sig, std::move(handler)});
    return true;
}

void JavaHalf::undefine(const std::string& className, const std::string& method, const std::string& signature) {
    methods_.erase(Key{className, method, signature});
}

void JavaHalf::undefineClass(const std::string& className) {
    // erase() returns the next position; stepping on from an erased entry would be invalid.
    for (auto it = methods_.begin(); it != methods_.end();) {
        if (std::get<0>(it->first) == className) {
            it = methods_.erase(it);
        } else {
            ++it;
        }
    }
}

bool JavaHalf::hasMethod(const std::string& className, const std::string& method,
                         const std::string& signature) const {
    return methods_.count(Key{className, method, signature}) > 0;
}

void JavaHalf::clear() {
    methods_.clear();
    calls_.clear();
    // With this set empty, a missing method is logged once more.
    reportedMissing_.clear();
}

void JavaHalf::record(Call call) {
    // The newest call goes to the back, so past 4096 the oldest leaves at the front.
    calls_.push_back(std::move(call));
    while (calls_.size() > kKeptCalls) calls_.pop_front();
}

std::optional<JavaValue> JavaHalf::callStatic(const std::string& className, const std::string& method,
                                              const std::string& signature, const std::vector<JavaValue>& args) {
    // Starts as not taken, which is how the two early returns below record it.
    Call call{className, method, signature, args, false, JavaValue()};
    Key key{className, method, signature};
    auto it = methods_.find(key);
    if (it == methods_.end()) {
        // Like a method the Java class does not have: no error, one line the first time.
        if (reportedMissing_.insert(key).second)
            eng::log("host: no Java method %s.%s%s", className.c_str(), method.c_str(), signature.c_str());
        record(std::move(call));
        return std::nullopt;
    }
    // Copied like the handler below: `it` may no longer be valid once the handler has changed the
    // table.
    const MethodSignature sig = it->second.signature;
    if (!sig.accepts(args)) {
        eng::log("host: %s.%s%s called with arguments that do not fit %s; not called", className.c_str(),
                 method.c_str(), signature.c_str(), describeArgs(args).c_str());
        record(std::move(call));
        return std::nullopt;
    }
    // A copy, so that a handler may redefine or remove its own method.
    Handler handler = it->second.handler;
    // The call is recorded after the handler returns, so calls the handler makes itself stand
    // before it in the list.
    JavaValue result = handler(args);
    // A handler may answer a long method with an int; it is widened instead of being treated as a
    // mismatch.
    if (sig.result() == JavaValue::Type::Long && result.type() == JavaValue::Type::Int)
        result = JavaValue(long(result.asInt()));
    // Any other mismatch is replaced by the signature's default, so the caller gets the type it
    // declared. For a void method this happens without a log line.
    if (result.type() != sig.result()) {
        if (sig.result() != JavaValue::Type::Void)
            eng::log("host: %s.%s%s answered %s; taken as %s", className.c_str(), method.c_str(),
                     signature.c_str(), result.describe().c_str(), sig.defaultResult().describe().c_str());
        result = sig.defaultResult();
    }
    call.taken = true;
    call.result = result;
    record(std::move(call));
    return result;
}

void JavaHalf::callVoid(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<JavaValue>& args) {
    callStatic(className, method, signature, args);
}

bool JavaHalf::callBool(const std::string& className, const std::string& method, const std::string& signature,
                        bool ifMissing, const std::vector<JavaValue>& args) {
    auto r = callStatic(className, method, signature, args);
    // A method that answers with another type counts as missing here, as it does in callInt().
    if (!r || r->type() != JavaValue::Type::Bool) return ifMissing;
    return r->asBool();
}

int32_t JavaHalf::callInt(const std::string& className, const std::string& method, const std::string& signature,
                          int32_t ifMissing, const std::vector<JavaValue>& args) {
    auto r = callStatic(className, method, signature, args);
    if (!r || r->type() != JavaValue::Type::Int) return ifMissing;
    return r->asInt();
}

std::vector<JavaHalf::Call> JavaHalf::callsTo(const std::string& method) const {
    // Matches the method name alone, whatever the class or signature, and returns copies that
    // later calls do not change.
    std::vector<Call> out;
    for (auto& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

} // namespace host
