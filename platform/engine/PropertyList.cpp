/*
 * Turns property-list XML into a Value tree. load reads the text and passes it to parse, which has
 * tinyxml2 build the document and then lets Reader walk it recursively from the root value. The
 * first error ends the walk and the whole document is refused, so callers get a complete value or
 * nullopt, with a log line giving the reason.
 */
#include "PropertyList.h"
#include "Codec.h"
#include "Files.h"
#include "Log.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>

namespace eng {

namespace {

// Deeper nesting than any real file has; stops a hostile file from exhausting the stack.
constexpr int kMaxDepth = 200;

// Carries the error text through the recursion, while the bool results only tell success from
// failure.
struct Reader {
    std::string what;
    std::string error;

    // Returns false so that callers can write "return fail(...)"; the first reason is kept.
    bool fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }

    static std::string text(const tinyxml2::XMLElement* e) {
        const char* t = e->GetText();
        // GetText gives null for an element without text, so an empty <string/> reads as an empty
        // string.
        return t ? t : "";
    }

    static std::string trimmed(const std::string& s) {
        size_t b = s.find_first_not_of(" \t\r\n");
        if (b == std::string::npos) return {};
        size_t e = s.find_last_not_of(" \t\r\n");
        return s.substr(b, e - b + 1);
    }

    // out is assigned only once the element has been read completely; a failure inside a container
    // leaves it as it was.
    bool read(const tinyxml2::XMLElement* e, Value& out, int depth) {
        // The root is read at depth 0, so depth 200 is still accepted and 201 is refused.
        if (depth > kMaxDepth) return fail("nested too deeply");
        const char* tag = e->Name();
        if (std::strcmp(tag, "dict") == 0) {
            Value::Dict dict;
            const tinyxml2::XMLElement* c = e->FirstChildElement();
            // Keys and values are siblings in turn, so each round consumes two elements. An empty
            // <dict> gives an empty dictionary.
            while (c) {
                if (std::strcmp(c->Name(), "key") != 0)
                    return fail(std::string("<") + c->Name() + "> where a <key> was expected");
                std::string key = text(c);
                const tinyxml2::XMLElement* v = c->NextSiblingElement();
                if (!v) return fail("key '" + key + "' has no value");
                Value value;
                if (!read(v, value, depth + 1)) return false;
                // When a key comes twice, the later value replaces the earlier one.
                dict[key] = std::move(value);
                c = v->NextSiblingElement();
            }
            out = Value(std::move(dict));
            return true;
        }
        if (std::strcmp(tag, "array") == 0) {
            Value::Array arr;
            for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
                Value value;
                if (!read(c, value, depth + 1)) return false;
                arr.push_back(std::move(value));
            }
            out = Value(std::move(arr));
            return true;
        }
        if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0) {
            // Dates stay plain text; their format is not checked.
            out = Value(text(e));
            return true;
        }
        if (std::strcmp(tag, "integer") == 0) {
            std::string t = trimmed(text(e));
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE
            // would make a good number look bad.
            errno = 0;
            long long v = std::strtoll(t.c_str(), &end, 10);
            // "12abc" stops at the a and is refused. The empty test is needed because nothing is
            // consumed then and *end is '\0' as well.
            if (t.empty() || *end != '\0' || errno == ERANGE) return fail("bad integer '" + t + "'");
            out = Value(v);
            return true;
        }
        if (std::strcmp(tag, "real") == 0) {
            std::string t = trimmed(text(e));
            char* end = nullptr;
            double v = std::strtod(t.c_str(), &end);
            // strtod accepts "inf" and "nan" and returns infinity on overflow; the isfinite test
            // refuses all three.
            if (t.empty() || *end != '\0' || !std::isfinite(v)) return fail("bad real '" + t + "'");
            out = Value(v);
            return true;
        }
        if (std::strcmp(tag, "true") == 0) {
            out = Value(true);
            return true;
        }
        if (std::strcmp(tag, "false") == 0) {
            out = Value(false);
            return true;
        }
        if (std::strcmp(tag, "data") == 0) {
            auto bytes = Codec::decodeBase64(text(e));
            if (!bytes) return fail("bad base64 in <data>");
            // Built from the byte range, so zero bytes inside the data are kept.
            out = Value(std::string(bytes->begin(), bytes->end()));
            return true;
        }
        return fail(std::string("unknown element <") + tag + ">");
    }
};

} // namespace

std::optional<Value> PropertyList::parse(const std::string& text, const std::string& what) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        log("plist: %s is not readable XML (%s)", what.c_str(), doc.ErrorStr());
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    // The <plist> wrapper is optional: a bare <dict> as root works too. Inside the wrapper only
    // the first element is read.
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    // Reached with null when the wrapper is empty, as in <plist/>.
    if (!root) {
        log("plist: %s holds no value", what.c_str());
        return std::nullopt;
    }
    Reader reader{what, {}};
    Value out;
    if (!reader.read(root, out, 0)) {
        log("plist: %s refused: %s", what.c_str(), reader.error.c_str());
        return std::nullopt;
    }
    return out;
}

std::optional<Value> PropertyList::load(const std::string& name) {
    auto text = Files::instance().readText(name);
    if (!text) {
        log("plist: cannot find %s", name.c_str());
        return std::nullopt;
    }
    return parse(*text, name);
}

} // namespace eng
