#pragma once
#include <string>

namespace eng {

// printf into a string: image and key names such as "box/floor_%d%d.png".
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace eng
