#pragma once
#include <cstdint>
#include <random>

namespace eng {

// The one source of randomness for the whole game, so that a seed reproduces a run.
class Random {
public:
    static constexpr int kMax = 0x7fffffff;  // like RAND_MAX

    static Random& instance();
    void seed(uint64_t s);
    uint64_t seedValue() const { return seed_; }
    // 0 .. kMax, used where the game calls the C library's rand().
    int next();
    // lo .. hi inclusive.
    int range(int lo, int hi);
    // [0, 1)
    float unit();
    // [-1, 1)
    float minus1To1() { return unit() * 2.f - 1.f; }

private:
    Random();
    std::mt19937 gen_;
    uint64_t seed_ = 0;
};

// Short forms the game uses.
inline int rand() { return Random::instance().next(); }
inline int randomInt(int lo, int hi) { return Random::instance().range(lo, hi); }
inline float random0To1() { return Random::instance().unit(); }

} // namespace eng
