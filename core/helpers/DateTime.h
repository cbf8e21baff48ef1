#pragma once

#include <cstdint>
#include <string>

namespace ExtensionMethods {

// A reading of the device's local clock, to the second. Seconds count from 1970-01-01 00:00:00 of that clock;
// no time zone is ever applied. MinValue (0001-01-01) stands for "no date".
struct DateTime {
    int64_t seconds = MinSeconds;

    static constexpr int64_t MinSeconds = -62135596800LL;
    static constexpr DateTime MinValue() { return DateTime{MinSeconds}; }
    static DateTime FromUnixSeconds(int64_t s) { return DateTime{s}; }
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const;

    DateTime AddSeconds(int64_t s) const { return DateTime{seconds + s}; }
    DateTime AddDays(int64_t d) const { return DateTime{seconds + d * 86400}; }
    bool IsMin() const { return seconds == MinSeconds; }

    auto operator<=>(const DateTime&) const = default;
    // "yyyy-MM-dd HH:mm:ss", for logs and debug.
    std::string ToString() const;
};

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int year, unsigned month, unsigned day);
void CivilFromDays(int64_t days, int& year, unsigned& month, unsigned& day);

} // namespace ExtensionMethods
