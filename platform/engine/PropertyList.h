#pragma once
#include "Value.h"
#include <optional>
#include <string>

namespace eng {

// Reads XML property lists (dict, array, string, integer, real, true, false,
// data, date) into a Value. Used by the level configuration, particle
// definitions and atlases.
class PropertyList {
public:
    // Reads a resource through the search paths. Nothing, with a log line, when
    // the file is missing or is not a property list.
    static std::optional<Value> load(const std::string& name);
    // `what` names the text in log lines.
    static std::optional<Value> parse(const std::string& text, const std::string& what = "property list");
};

} // namespace eng
