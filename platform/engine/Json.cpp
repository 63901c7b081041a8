/*
 * Turns JSON text into RapidJSON documents and reads members out of them. load fetches a
 * resource's text and passes it to parse, which logs what read reports; read runs the reader
 * through DepthGuard, which fills the document while counting the open arrays and objects. The
 * typed getters go through find and fall back to the default when the member is missing or of
 * another type. toValue copies a document into nested Values by recursion, bounded by the same
 * depth limit.
 */
#include "Json.h"
#include "Files.h"
#include "Log.h"
#include <cmath>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace eng {

namespace {

// Passes the reader's events on to the document, stopping the parse once the
// text opens more than kMaxDepth arrays and objects at a time.
class DepthGuard {
public:
    explicit DepthGuard(rapidjson::Document& doc) : doc_(doc) {}
    bool tooDeep() const { return tooDeep_; }

    // The reader stops as soon as a handler returns false, so the document's own answer is passed
    // on.
    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned u) { return doc_.Uint(u); }
    bool Int64(int64_t i) { return doc_.Int64(i); }
    bool Uint64(uint64_t u) { return doc_.Uint64(u); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc_.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
    bool StartObject() { return enter() && doc_.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { --depth_; return doc_.EndObject(n); }
    bool StartArray() { return enter() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { --depth_; return doc_.EndArray(n); }

private:
    bool enter() {
        // With a limit of 256 the 256th open level passes and the 257th is refused. The count is
        // not wound back then, because the parse ends there.
        if (++depth_ <= Json::kMaxDepth) return true;
        tooDeep_ = true;
        return false;
    }
    rapidjson::Document& doc_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

Value copy(const rapidjson::Value& v, int depth) {
    // Parsed documents are never this deep; this guards ones built in code.
    if (depth > Json::kMaxDepth) return Value();
    switch (v.GetType()) {
    case rapidjson::kNullType: return Value();
    case rapidjson::kFalseType: return Value(false);
    case rapidjson::kTrueType: return Value(true);
    // The length is passed along so that a string with a zero character inside is not cut short.
    case rapidjson::kStringType: return Value(std::string(v.GetString(), v.GetStringLength()));
    case rapidjson::kNumberType:
        // Whole numbers that fit 64 signed bits stay exact. The rest become doubles, such as
        // 9223372036854775808, one past that range, or 3.0, which RapidJSON stores as a double.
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
        // When a name occurs twice, the later member overwrites the earlier one in the copy.
        for (auto& m : v.GetObject())
            d[std::string(m.name.GetString(), m.name.GetStringLength())] = copy(m.value, depth + 1);
        return Value(std::move(d));
    }
    }
    return Value();
}
} // namespace

bool Json::read(std::string_view text, rapidjson::Document& doc, std::string& error) {
    rapidjson::ParseResult result;
    bool tooDeep = false;
    // Populate calls this with the document as the event handler and takes over the finished root
    // only if it returns true.
    auto generate = [&](rapidjson::Document& target) {
        // Iterative parsing: the reader itself does not recurse per level.
        rapidjson::MemoryStream bytes(text.data(), text.size());
        // The memory stream ends at text.size(), as a string_view need not end in a zero. The
        // encoded stream also skips a UTF-8 byte order mark.
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
        rapidjson::Reader reader;
        DepthGuard guard(target);
        result = reader.Parse<rapidjson::kParseIterativeFlag>(in, guard);
        tooDeep = guard.tooDeep();
        return !result.IsError();
    };
    doc.Populate(generate);
    if (!result.IsError()) {
        error.clear();
        return true;
    }
    // After a failure Populate leaves the document's earlier value in place, so a reused document
    // is set to null here.
    doc.SetNull();
    // The reader reports the guard's refusal only as a terminated parse; the flag tells the real
    // reason.
    if (tooDeep)
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels at offset " + std::to_string(result.Offset());
    else
        error = "bad JSON at offset " + std::to_string(result.Offset()) + ": " + rapidjson::GetParseError_En(result.Code());
    return false;
}

bool Json::parse(std::string_view text, rapidjson::Document& doc, const std::string& what) {
    std::string error;
    if (read(text, doc, error)) return true;
    log("json: %s is unreadable (%s)", what.c_str(), error.c_str());
    return false;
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
    // FindMember asserts on anything but an object, so the type is tested first.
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
        // Converting a double outside int's range is undefined, so such numbers give the default:
        // 3000000000 reads as def, while 3.9 reads as 3 and -3.9 as -3.
        if (std::isfinite(d) && d > -2147483648.0 && d < 2147483648.0) return int(d);
    }
    return def;
}

double Json::getDouble(const rapidjson::Value& object, const char* key, double def) {
    const rapidjson::Value* v = find(object, key);
    // Integers count too: 5 reads as 5.0.
    return v && v->IsNumber() ? v->GetDouble() : def;
}

bool Json::getBool(const rapidjson::Value& object, const char* key, bool def) {
    const rapidjson::Value* v = find(object, key);
    // Only true and false count; a 1 reads as the default.
    return v && v->IsBool() ? v->GetBool() : def;
}

std::string Json::getString(const rapidjson::Value& object, const char* key, const std::string& def) {
    const rapidjson::Value* v = find(object, key);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : def;
}

Value Json::toValue(const rapidjson::Value& v) { return copy(v, 0); }

std::optional<Value> Json::parseValue(std::string_view text, const std::string& what) {
    rapidjson::Document doc;
    // An empty optional means failure. The valid text "null" gives an optional that holds a null
    // Value, so the two can be told apart.
    if (!parse(text, doc, what)) return std::nullopt;
    return toValue(doc);
}

} // namespace eng
