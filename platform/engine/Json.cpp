#include "Json.h"
#include "Files.h"
#include "Log.h"
#include <cmath>
#include <rapidjson/error/en.h>

namespace eng {

namespace {
// Deeper than any data file; keeps the recursive copy off the end of the stack.
constexpr int kMaxDepth = 200;

Value copy(const rapidjson::Value& v, int depth) {
    if (depth > kMaxDepth) return Value();
    switch (v.GetType()) {
    case rapidjson::kNullType: return Value();
    case rapidjson::kFalseType: return Value(false);
    case rapidjson::kTrueType: return Value(true);
    case rapidjson::kStringType: return Value(std::string(v.GetString(), v.GetStringLength()));
    case rapidjson::kNumberType:
        if (v.IsInt64()) return Value((long long)v.GetInt64());
        return Value(v.GetDouble());
    case rapidjson::kArrayType: {
        Value::Array a;
        a.reserve(v.Size());
        for (auto& e : v.GetArray()) a.push_back(copy(e, depth + 1));
        return Value(std::move(a));
    }
    case rapidjson::kObjectType: {
        Value::Dict d;
        for (auto& m : v.GetObject())
            d[std::string(m.name.GetString(), m.name.GetStringLength())] = copy(m.value, depth + 1);
        return Value(std::move(d));
    }
    }
    return Value();
}
} // namespace

bool Json::parse(const std::string& text, rapidjson::Document& doc, const std::string& what) {
    // Iterative parsing: a deeply nested file cannot overflow the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        log("json: %s is broken at offset %zu: %s", what.c_str(), doc.GetErrorOffset(),
            rapidjson::GetParseError_En(doc.GetParseError()));
        doc.SetNull();
        return false;
    }
    return true;
}

bool Json::load(const std::string& name, rapidjson::Document& doc) {
    auto text = Files::instance().readText(name);
    if (!text) {
        log("json: cannot find %s", name.c_str());
        doc.SetNull();
        return false;
    }
    return parse(*text, doc, name);
}

const rapidjson::Value* Json::find(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

int Json::getInt(const rapidjson::Value& object, const char* key, int def) {
    const rapidjson::Value* v = find(object, key);
    if (!v) return def;
    if (v->IsInt()) return v->GetInt();
    if (v->IsNumber()) {
        double d = v->GetDouble();
        if (std::isfinite(d) && d > -2147483648.0 && d < 2147483648.0) return int(d);
    }
    return def;
}

double Json::getDouble(const rapidjson::Value& object, const char* key, double def) {
    const rapidjson::Value* v = find(object, key);
    return v && v->IsNumber() ? v->GetDouble() : def;
}

bool Json::getBool(const rapidjson::Value& object, const char* key, bool def) {
    const rapidjson::Value* v = find(object, key);
    return v && v->IsBool() ? v->GetBool() : def;
}

std::string Json::getString(const rapidjson::Value& object, const char* key, const std::string& def) {
    const rapidjson::Value* v = find(object, key);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : def;
}

Value Json::toValue(const rapidjson::Value& v) { return copy(v, 0); }

std::optional<Value> Json::parseValue(const std::string& text, const std::string& what) {
    rapidjson::Document doc;
    if (!parse(text, doc, what)) return std::nullopt;
    return toValue(doc);
}

} // namespace eng
