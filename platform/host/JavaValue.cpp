/*
 * Turns a value into the text a log line shows, picking the form by its type tag.
 */
#include "JavaValue.h"

namespace host {

std::string JavaValue::describe() const {
    switch (type_) {
    case Type::Void: return "void";
    case Type::Int: return std::to_string(int_);
    case Type::Long: return std::to_string(int_) + "L";
    case Type::Bool: return int_ ? "true" : "false";
    case Type::String: {
        if (null_) return "null";
        std::string out = "\"";
        for (char c : text_) {
            // Quotes and backslashes get a backslash in front, so a"b is shown as "a\"b".
            if (c == '"' || c == '\\') out += '\\';
            if (c == '\n') { out += "\\n"; continue; }
            out += c;
        }
        return out + "\"";
    }
    }
    return "?";
}

} // namespace host
