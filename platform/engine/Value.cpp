/*
 * Implements the lenient conversions, lookups and deep copying of a nested value. The type tag
 * decides which storage member counts: bools and integers share int_, while an array or dictionary
 * sits on the heap, owned by one value. Const lookups answer a shared null or empty object instead
 * of failing, so they can be chained, while array() and dict() may replace the value itself.
 */
#include "Value.h"
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {
const Value::Array& emptyArray() {
    static const Value::Array a;
    return a;
}
const Value::Dict& emptyDict() {
    static const Value::Dict d;
    return d;
}
// Casting a double beyond the range of long long is undefined, so values from 9.2e18 up, just
// below the true limit, are pinned to the end; NaN reads as 0.
long long clampDouble(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2e18) return LLONG_MAX;
    if (d <= -9.2e18) return LLONG_MIN;
    return static_cast<long long>(d);
}
} // namespace

Value::Value(Array a) : type_(Type::Array), array_(std::make_unique<Array>(std::move(a))) {}
Value::Value(Dict d) : type_(Type::Dict), dict_(std::make_unique<Dict>(std::move(d))) {}

// A unique_ptr cannot be copied, so nested containers are cloned, element by element, through this
// same constructor.
Value::Value(const Value& o) : type_(o.type_), int_(o.int_), real_(o.real_), str_(o.str_) {
    if (o.array_) array_ = std::make_unique<Array>(*o.array_);
    if (o.dict_) dict_ = std::make_unique<Dict>(*o.dict_);
}

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // Copying first lets a value be assigned from its own element: in v = v[0] the source is
        // copied before the old array is freed.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

const Value& Value::null() {
    static const Value n;
    return n;
}

long long Value::asInt64(long long def) const {
    switch (type_) {
    case Type::Bool:
    case Type::Int: return int_;
    case Type::Real: return clampDouble(real_);
    case Type::String: return std::strtoll(str_.c_str(), nullptr, 10);
    default: return def;
    }
}

int Value::asInt(int def) const {
    if (type_ == Type::Null || type_ == Type::Array || type_ == Type::Dict) return def;
    // A real passes two clamps: 1e30 becomes LLONG_MAX here, then INT_MAX below.
    long long v = asInt64(def);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

double Value::asDouble(double def) const {
    switch (type_) {
    case Type::Bool:
    case Type::Int: return double(int_);
    case Type::Real: return real_;
    case Type::String: return std::strtod(str_.c_str(), nullptr);
    default: return def;
    }
}

bool Value::asBool(bool def) const {
    switch (type_) {
    case Type::Bool:
    case Type::Int: return int_ != 0;
    case Type::Real: return real_ != 0;
    case Type::String:
        if (str_ == "true" || str_ == "yes") return true;
        // "0.5" is true; "no" has no leading number, reads as 0 and is false.
        return std::strtod(str_.c_str(), nullptr) != 0;
    default: return def;
    }
}

std::string Value::asString() const {
    switch (type_) {
    case Type::Bool: return int_ ? "true" : "false";
    case Type::Int: return std::to_string(int_);
    case Type::Real: {
        char buf[64];
        // Writes the shortest text that reads back as the same double, with no terminator, so
        // r.ptr marks the end.
        auto r = std::to_chars(buf, buf + sizeof buf, real_);
        return std::string(buf, r.ptr);
    }
    case Type::String: return str_;
    default: return {};
    }
}

const Value::Array& Value::asArray() const { return array_ ? *array_ : emptyArray(); }
const Value::Dict& Value::asDict() const { return dict_ ? *dict_ : emptyDict(); }

Value::Array& Value::array() {
    // Other types are replaced too, not just null: a string's text is lost here.
    if (type_ != Type::Array) *this = Value(Array{});
    return *array_;
}

Value::Dict& Value::dict() {
    if (type_ != Type::Dict) *this = Value(Dict{});
    return *dict_;
}

const Value& Value::operator[](const std::string& key) const {
    if (!dict_) return null();
    auto it = dict_->find(key);
    return it == dict_->end() ? null() : it->second;
}

const Value& Value::operator[](size_t index) const {
    if (!array_ || index >= array_->size()) return null();
    return (*array_)[index];
}

bool Value::has(const std::string& key) const { return dict_ && dict_->count(key) != 0; }

size_t Value::size() const {
    if (array_) return array_->size();
    if (dict_) return dict_->size();
    return 0;
}

// The types must match first, so the integer 1 equals neither 1.0 nor true.
bool Value::operator==(const Value& o) const {
    if (type_ != o.type_) return false;
    switch (type_) {
    case Type::Null: return true;
    case Type::Bool:
    case Type::Int: return int_ == o.int_;
    case Type::Real: return real_ == o.real_;
    case Type::String: return str_ == o.str_;
    case Type::Array: return asArray() == o.asArray();
    case Type::Dict: return asDict() == o.asDict();
    }
    return false;
}

} // namespace eng
