#pragma once
#include <cstdint>
#include <string>

namespace host {

// One argument or result of a call between the two halves, typed the way a
// Java signature types it: int (I), long (J), boolean (Z), String (may be null)
// or nothing (V).
class JavaValue {
public:
    enum class Type { Void, Int, Long, Bool, String };

    JavaValue() = default;
    JavaValue(int v) : type_(Type::Int), int_(v) {}
    JavaValue(long v) : type_(Type::Long), int_(v) {}
    JavaValue(long long v) : type_(Type::Long), int_(int64_t(v)) {}
    JavaValue(bool v) : type_(Type::Bool), int_(v ? 1 : 0) {}
    // A null pointer is a null Java string.
    JavaValue(const char* s) : type_(Type::String), null_(s == nullptr), text_(s ? s : "") {}
    JavaValue(std::string s) : type_(Type::String), null_(false), text_(std::move(s)) {}
    static JavaValue nullString() { return JavaValue(static_cast<const char*>(nullptr)); }

    Type type() const { return type_; }
    bool isVoid() const { return type_ == Type::Void; }
    bool isNull() const { return type_ == Type::String && null_; }
    int32_t asInt() const { return int32_t(int_); }
    int64_t asLong() const { return int_; }
    bool asBool() const { return int_ != 0; }
    const std::string& asString() const { return text_; }

    // As a log shows it: 5, 5L, true, "text", null, void.
    std::string describe() const;

    bool operator==(const JavaValue& o) const {
        return type_ == o.type_ && int_ == o.int_ && null_ == o.null_ && text_ == o.text_;
    }

private:
    Type type_ = Type::Void;
    int64_t int_ = 0;
    bool null_ = false;
    std::string text_;
};

} // namespace host
