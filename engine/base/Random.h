#pragma once
// The one seedable random source. Engine thread only.

#include <cstdint>
#include <cstdlib>
#include <random>

namespace engine {

class Random {
public:
    static Random& shared();
    static constexpr int kCRandMax = 2147483647;

    std::mt19937& engine() { return engine_; }
    void seed(uint32_t s) { engine_.seed(s); }
    uint32_t next() { return static_cast<uint32_t>(engine_()); }
    double unit() { return next() * (1.0 / 4294967296.0); }

    // The sequence of rand() after srand(seed), from a private state.
    int crand();
    void csrand(uint32_t seed);

private:
    Random();
    std::mt19937 engine_{5489u};
    // glibc's reentrant generator with rand()'s default 128-byte state.
    struct random_data data_{};
    char state_[128]{};
};

}  // namespace engine
