#pragma once
#include "Value.h"
#include <optional>
#include <rapidjson/document.h>
#include <string>
#include <string_view>

namespace eng {

// RapidJSON with the checks every reader of the game's JSON files needs: a
// broken or missing file is a log line and a false answer, and member lookups
// of the wrong type read as the default instead of asserting. Every text that
// comes from outside (files, the Java half's answers) is parsed here.
class Json {
public:
    // Deeper than any file of ours. Deeper texts are refused, so nothing that
    // walks a parsed document (copies, writers, layout builders) runs off the stack.
    static constexpr int kMaxDepth = 256;

    // Parses without recursion. On failure `doc` is null and `error` says why
    // and at which offset; nothing is logged.
    static bool read(std::string_view text, rapidjson::Document& doc, std::string& error);
    // The same with one log line on failure; `what` names the text in it.
    static bool parse(std::string_view text, rapidjson::Document& doc, const std::string& what = "JSON text");
    // Reads a resource through the search paths.
    static bool load(const std::string& name, rapidjson::Document& doc);

    // The member, or null when `object` is no object or lacks it.
    static const rapidjson::Value* find(const rapidjson::Value& object, const char* key);
    static int getInt(const rapidjson::Value& object, const char* key, int def = 0);
    static double getDouble(const rapidjson::Value& object, const char* key, double def = 0);
    static bool getBool(const rapidjson::Value& object, const char* key, bool def = false);
    static std::string getString(const rapidjson::Value& object, const char* key, const std::string& def = "");

    // A copy as a nested Value. Object members come out sorted by name: read
    // data whose member order matters from the document itself.
    static Value toValue(const rapidjson::Value& v);
    static std::optional<Value> parseValue(std::string_view text, const std::string& what = "JSON text");
};

} // namespace eng
