/*
 * Cuts the raw output of one shared 32-bit Mersenne Twister down to the ints and floats the game
 * asks for.
 */
#include "Random.h"

namespace eng {

Random& Random::instance() {
    static Random r;
    return r;
}

Random::Random() { seed(1); }

void Random::seed(uint64_t s) {
    seed_ = s;
    std::seed_seq seq{uint32_t(s), uint32_t(s >> 32)};
    gen_.seed(seq);
}

int Random::next() { return int(gen_() & uint32_t(kMax)); }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened to 64 bits because hi - lo can overflow an int.
    uint64_t span = uint64_t(int64_t(hi) - lo) + 1;
    return int(int64_t(lo) + int64_t(uint64_t(gen_()) % span));
}

float Random::unit() { return float(gen_() >> 8) * (1.0f / 16777216.0f); }

} // namespace eng
