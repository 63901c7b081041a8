#pragma once
#include <cstdarg>
#include <string>

namespace eng {

// printf into a string: image and key names such as "box/floor_%d%d.png".
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* fmt, va_list args);

} // namespace eng
