/*
 * Adds a signed change to a 32-bit counter in 64-bit arithmetic and clamps the result, so callers
 * can pass a removal as a negative change.
 */
#include "core/inventory/CounterMath.h"

#include "engine/Log.h"

#include <limits>
#include <string>

namespace QM::Inventory {

int32_t SaturatingAdd(int32_t value, int64_t change, std::string_view counter) {
    constexpr int64_t Low = std::numeric_limits<int32_t>::min();
    constexpr int64_t High = std::numeric_limits<int32_t>::max();
    // Both operands fit in 33 bits, so the 64-bit sum is exact.
    const int64_t sum = static_cast<int64_t>(value) + change;
    // With value 2147483640 and change 10 the sum is 2147483650, above High, so 2147483647 is
    // returned and the 3 that did not fit is lost.
    if (sum > High || sum < Low) {
        const int64_t bound = sum > High ? High : Low;
        Engine::Log::Error("[ERR][INVENTORY] " + std::string(counter) + ": " + std::to_string(value) + " + " +
                           std::to_string(change) + " is outside the 32-bit range; kept at " + std::to_string(bound));
        return static_cast<int32_t>(bound);
    }
    return static_cast<int32_t>(sum);
}

} // namespace QM::Inventory
