/*
 * Draws uniform random numbers from one shared Mersenne Twister, seeded with a fixed default, so
 * runs that never call Seed repeat the same sequence.
 */
#include "engine/Random.h"

namespace Engine {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(20261226u);
    return generator;
}

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both bounds, hence the minus one: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(Generator());
}

float Random::Value01() {
    return Range(0.0f, 1.0f);
}

} // namespace Engine
