#pragma once

#include "core/helpers/DateTime.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ExtensionMethods {

class DateTimeExtensions {
public:
    static bool IsInRange(DateTime current, DateTime begin, DateTime end) { return begin <= current && current <= end; }
    static bool IsLessThan(DateTime current, DateTime reference) { return current <= reference; }
    static bool IsGreaterThan(DateTime current, DateTime reference) { return current >= reference; }

    // Whole seconds from 1970-01-01 00:00:00, saturated to the signed 32-bit range.
    static int32_t ToEpoch(DateTime date);

    // "{0}D {1}H" with at least a day, else "{0}H {1}M" with at least an hour, else "{0}M {1}S"; the components
    // of a negative span are negative.
    static std::string SpanText(int64_t seconds);
    // The span from the live-event clock to `date`; the clock is the live-event system's current time.
    static std::string LengthOfTimeTillLiveOps(DateTime date);
    static void SetLiveOpsClock(std::function<DateTime()> clock);
    // The span from the device clock to `endTime`; the first argument is not used.
    static std::string GetRemainingTime(DateTime date, DateTime endTime);
    static void SetDeviceClock(std::function<DateTime()> clock);
    static DateTime DeviceNow();
};

} // namespace ExtensionMethods

namespace QM {

class Utilities {
public:
    static int32_t ConvertDateToEpoch(ExtensionMethods::DateTime date) {
        return ExtensionMethods::DateTimeExtensions::ToEpoch(date);
    }
    static ExtensionMethods::DateTime TryParseDateTime(int64_t epochTime) {
        return ExtensionMethods::DateTime::FromUnixSeconds(epochTime);
    }
    // "mm:ss" of the span; whole hours are not shown.
    static std::string TimeFromSeconds(int64_t seconds);
    // The screen shape class the tile-pack grids pick their layout by.
    static int32_t GetDeviceIdByAspectRatio(int width, int height);
};

} // namespace QM
