#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A nested value read from a property list or a JSON file: null, bool, integer,
// real, string, array or dictionary. Reading is lenient the way the game expects
// of its data files: "12" reads as the integer 12, a missing key reads as null,
// and null reads as 0, false or the empty string.
class Value {
public:
    enum class Type { Null, Bool, Int, Real, String, Array, Dict };
    using Array = std::vector<Value>;
    using Dict = std::map<std::string, Value>;

    Value() = default;
    Value(bool b) : type_(Type::Bool), int_(b ? 1 : 0) {}
    Value(int i) : type_(Type::Int), int_(i) {}
    Value(long i) : type_(Type::Int), int_(i) {}
    Value(long long i) : type_(Type::Int), int_(i) {}
    Value(unsigned i) : type_(Type::Int), int_(i) {}
    Value(unsigned long i) : type_(Type::Int), int_(i > 0x7fffffffffffffffUL ? 0x7fffffffffffffffLL : (long long)i) {}
    Value(double d) : type_(Type::Real), real_(d) {}
    Value(const char* s) : type_(Type::String), str_(s ? s : "") {}
    Value(std::string s) : type_(Type::String), str_(std::move(s)) {}
    Value(Array a);
    Value(Dict d);
    Value(const Value& o);
    Value(Value&& o) noexcept = default;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept = default;
    ~Value() = default;

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isInt() const { return type_ == Type::Int; }
    bool isReal() const { return type_ == Type::Real; }
    bool isNumber() const { return type_ == Type::Int || type_ == Type::Real; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDict() const { return type_ == Type::Dict; }

    // Conversions. Strings are read like atoi / atof (leading number, else 0);
    // integers beyond the range of int are clamped.
    int asInt(int def = 0) const;
    long long asInt64(long long def = 0) const;
    double asDouble(double def = 0) const;
    float asFloat(float def = 0) const { return float(asDouble(def)); }
    // Strings "true"/"yes" are true, other strings by their number.
    bool asBool(bool def = false) const;
    std::string asString() const;
    // An empty array/dictionary when this is something else.
    const Array& asArray() const;
    const Dict& asDict() const;

    // Mutable access; a null value becomes an empty array / dictionary first.
    Array& array();
    Dict& dict();

    // Lookups answer a null value when the key or index is not there.
    const Value& operator[](const std::string& key) const;
    const Value& operator[](const char* key) const { return (*this)[std::string(key)]; }
    const Value& operator[](size_t index) const;
    const Value& operator[](int index) const { return index < 0 ? null() : (*this)[size_t(index)]; }
    bool has(const std::string& key) const;
    // Number of elements of an array or dictionary, else 0.
    size_t size() const;

    bool operator==(const Value& o) const;

    static const Value& null();

private:
    Type type_ = Type::Null;
    long long int_ = 0;
    double real_ = 0;
    std::string str_;
    std::unique_ptr<Array> array_;
    std::unique_ptr<Dict> dict_;
};

} // namespace eng
