#pragma once

#include <cstdint>
#include <string_view>

namespace QM::Inventory {

// value + change kept inside the 32-bit range: a result beyond it stops at the bound with a logged error naming
// the counter, so a huge grant or a bad remote amount never wraps a balance round to a negative one.
int32_t SaturatingAdd(int32_t value, int64_t change, std::string_view counter);

} // namespace QM::Inventory
