#pragma once

namespace eng {

// Slack when comparing accumulated frame time with a duration, so that nine
// frames of 1/60 s count as a full 0.15 s despite rounding.
inline constexpr double kTimeEpsilon = 1e-4;

} // namespace eng
