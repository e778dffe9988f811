/*
 * Reproduces rand()'s sequence from private glibc state; data_ points into state_, so the object
 * must not move.
 */
#include "engine/base/Random.h"

namespace engine {

Random& Random::shared() {
    static auto* r = new Random;
    return *r;
}

Random::Random() {
    initstate_r(1, state_, sizeof state_, &data_);
}

int Random::crand() {
    int32_t out = 0;
    random_r(&data_, &out);
    return out;
}

void Random::csrand(uint32_t seed) { srandom_r(seed, &data_); }

}  // namespace engine
