#pragma once

#include "engine/Random.h"

#include <utility>
#include <vector>

namespace QM::Standins {

// In-place list shuffle on the process-wide random source: while n > 1, k uniform in [0, n), n -= 1, swap k and n.
// A list of one element draws nothing.
struct ListExtensions {
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        size_t n = list.size();
        while (n > 1) {
            size_t k = static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(n)));
            --n;
            std::swap(list[k], list[n]);
        }
    }
};

} // namespace QM::Standins
