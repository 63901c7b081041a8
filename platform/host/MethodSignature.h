#pragma once
#include "host/JavaValue.h"
#include <optional>
#include <string>
#include <vector>

namespace host {

// A Java method signature such as "(ILjava/lang/String;)V", limited to the
// types the app passes: int, long, boolean and String.
class MethodSignature {
public:
    // Nothing when the text is not a signature of those types.
    static std::optional<MethodSignature> parse(const std::string& text);

    const std::vector<JavaValue::Type>& params() const { return params_; }
    JavaValue::Type result() const { return result_; }
    const std::string& text() const { return text_; }

    // Whether the arguments fit the parameters (an int may stand for a long).
    bool accepts(const std::vector<JavaValue>& args) const;
    // The result a call gives when the method does not exist or answers with the
    // wrong type: nothing, 0, false or a null string.
    JavaValue defaultResult() const;

private:
    std::vector<JavaValue::Type> params_;
    JavaValue::Type result_ = JavaValue::Type::Void;
    std::string text_;
};

} // namespace host
