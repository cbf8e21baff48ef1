#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The process-wide random source (seeded by --seed); list shuffles, deals and rolls draw from it.
class Random {
public:
    static std::mt19937& Generator();
    static void Seed(uint32_t seed);
    // Uniform integer in [minInclusive, maxExclusive); answers minInclusive for an empty range.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value01();
};

} // namespace Engine
