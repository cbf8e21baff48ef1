/*
 * Turns times into 32-bit epochs and countdown texts, and picks a layout number from the screen's
 * shape. Countdowns subtract the current time from a target; that time comes from clocks installed
 * through the setters. The live-event clock falls back to the device clock, and the device clock
 * to 1970-01-01 when none is set.
 */
#include "core/helpers/DateTimeExtensions.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace ExtensionMethods {
namespace {

std::function<DateTime()>& LiveOpsClock() {
    // Built on first use, so a clock can be installed even while other static objects are being
    // initialised.
    static std::function<DateTime()> clock;
    return clock;
}
std::function<DateTime()>& DeviceClockFn() {
    static std::function<DateTime()> clock;
    return clock;
}

} // namespace

int32_t DateTimeExtensions::ToEpoch(DateTime date) {
    // Clamped before the cast, which would otherwise wrap: DateTime::MinValue gives the lowest
    // 32-bit value.
    if (date.seconds > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (date.seconds < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(date.seconds);
}

std::string DateTimeExtensions::SpanText(int64_t s) {
    const int64_t days = s / 86400;
    const int64_t hours = s / 3600 % 24;
    const int64_t minutes = s / 60 % 60;
    const int64_t secs = s % 60;
    char buffer[64];
    // 90061 seconds give "1D 1H" and 3725 give "1H 2M". Spans of zero or less take the last form,
    // so -90 gives "-1M -30S".
    if (days != 0 && s > 0) {
        std::snprintf(buffer, sizeof(buffer), "%lldD %lldH", static_cast<long long>(days),
                      static_cast<long long>(hours));
    } else if (s / 3600 != 0 && s > 0) {
        std::snprintf(buffer, sizeof(buffer), "%lldH %lldM", static_cast<long long>(s / 3600),
                      static_cast<long long>(minutes));
    } else {
        std::snprintf(buffer, sizeof(buffer), "%lldM %lldS", static_cast<long long>(minutes),
                      static_cast<long long>(secs));
    }
    return buffer;
}

void DateTimeExtensions::SetLiveOpsClock(std::function<DateTime()> clock) {
    LiveOpsClock() = std::move(clock);
}
void DateTimeExtensions::SetDeviceClock(std::function<DateTime()> clock) {
    DeviceClockFn() = std::move(clock);
}

DateTime DateTimeExtensions::DeviceNow() {
    return DeviceClockFn() ? DeviceClockFn()() : DateTime::FromUnixSeconds(0);
}

std::string DateTimeExtensions::LengthOfTimeTillLiveOps(DateTime date) {
    // The clock is looked up on each call, so a replacement takes effect at once.
    DateTime now = LiveOpsClock() ? LiveOpsClock()() : DeviceNow();
    return SpanText(date.seconds - now.seconds);
}

std::string DateTimeExtensions::GetRemainingTime(DateTime /*date*/, DateTime endTime) {
    return SpanText(endTime.seconds - DeviceNow().seconds);
}

} // namespace ExtensionMethods

namespace QM {

std::string Utilities::TimeFromSeconds(int64_t seconds) {
    // The minutes wrap at 60: 3725 seconds give "02:05".
    int64_t minutes = seconds / 60 % 60;
    int64_t secs = seconds % 60;
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(secs));
    return buffer;
}

int32_t Utilities::GetDeviceIdByAspectRatio(int width, int height) {
    // Guards the division below; a width without a meaning gets the same class as an unmatched
    // shape.
    if (width <= 0) {
        return 2;
    }
    float ratio = static_cast<float>(height) / static_cast<float>(width);
    // Two decimals, ties to even.
    float r = std::nearbyint(ratio * 100.0f) / 100.0f;
    // The ratio is height over width: 1024 by 768 upright gives 1.33 and class 0, 1920 by 1080
    // gives 1.78 and class 1, 2400 by 1080 gives 2.22 and class 3. Bounds are exclusive, and
    // ratios in the gaps end as class 2.
    if (r > 1.2f && r < 1.4f) {
        return 0;
    }
    if (r > 1.76f && r < 1.8f) {
        return 1;
    }
    if (r > 2.2f && r < 2.3f) {
        return 3;
    }
    return 2;
}

} // namespace QM
