#pragma once
#include <functional>
#include <string>

namespace eng {

// printf-style diagnostics: one short English line each, to stderr.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Replaces where log lines go (null restores stderr). Used by tests.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

} // namespace eng
