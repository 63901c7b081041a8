#include "Log.h"
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
} // namespace

void setLogSink(LogSink s) { sink() = std::move(s); }

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, fmt, args);
    va_end(args);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

} // namespace eng
