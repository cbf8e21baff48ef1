#pragma once

#include <cstdint>

namespace QM::Meta {

// The art set of a world-map zone.
enum class ZoneType : int32_t { Zone1 = 0, Zone2, Zone3, Zone4, Zone5, Zone6, Zone7, Zone8, Zone9 };

} // namespace QM::Meta
