/*
 * Formats each message into one line and passes it to the sink if one is set, else to stderr.
 */
#include "Log.h"
#include "Format.h"
#include <cstdarg>
#include <cstdio>

namespace eng {

namespace {
// Built on first use, so code running before main can log.
LogSink& sink() {
    static LogSink s;
    return s;
}
} // namespace

void setLogSink(LogSink s) { sink() = std::move(s); }

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = vformat(fmt, args);
    va_end(args);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

} // namespace eng
