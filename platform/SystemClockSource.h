#pragma once

#include "engine/DeviceClock.h"

namespace Platform {

// The desktop's clock: local wall time in Unix seconds counted as if local time were UTC. The only reader of the
// wall clock in the game.
class SystemClockSource final : public Engine::IClockSource {
public:
    int64_t LocalUnixSeconds() const override;
};

} // namespace Platform
