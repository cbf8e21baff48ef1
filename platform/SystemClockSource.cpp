/*
 * Shifts UTC seconds by the local zone's offset, daylight saving included; if the conversion
 * fails, plain UTC is returned.
 */
#include "platform/SystemClockSource.h"

#include <ctime>

namespace Platform {

int64_t SystemClockSource::LocalUnixSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) {
        return static_cast<int64_t>(now);
    }
    return static_cast<int64_t>(now) + static_cast<int64_t>(local.tm_gmtoff);
}

} // namespace Platform
