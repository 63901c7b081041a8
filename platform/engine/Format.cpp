/*
 * Formats printf-style arguments into a string of exactly the needed length, found by a first
 * measuring pass; an empty or failed result gives an empty string.
 */
#include "Format.h"
#include <cstdio>

namespace eng {

std::string vformat(const char* fmt, va_list args) {
    // Measuring uses up a va_list, so it works on a copy and args stays fresh for the real write.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out(n > 0 ? size_t(n) : 0, '\0');
    // The extra byte is for the terminator, which falls on the string's own.
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

} // namespace eng
