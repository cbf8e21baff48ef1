#pragma once

#include "engine/Random.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Keel::LanguageExtensions {

class ListExtensions {
public:
    // Fisher-Yates in place with the process-wide random source; lists of 0 or 1 elements draw nothing.
    template <typename T> static void Shuffle(std::vector<T>& list) {
        size_t n = list.size();
        while (n > 1) {
            size_t k = static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(n)));
            --n;
            std::swap(list[k], list[n]);
        }
    }
};

} // namespace Keel::LanguageExtensions
