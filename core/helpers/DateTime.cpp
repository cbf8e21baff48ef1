/*
 * Converts between a count of seconds and calendar parts. The getters floor the seconds to a day
 * number, then either turn that day into a civil date or split the seconds left over within it.
 * Flooring is what keeps times before 1970 correct.
 */
#include "core/helpers/DateTime.h"

#include <cstdio>

namespace ExtensionMethods {

int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
    // Years are counted from March, which puts the leap day at the end; January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days, and the last term moves day zero to 1970. For
    // 1970-01-01 the year becomes 1969: era 4, year of era 369, day of year 306, day of era
    // 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, unsigned& month, unsigned& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    // Month 0 is March here, so 0 to 9 become 3 to 12, and 10 and 11 become 1 and 2.
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

namespace {
int64_t FloorDiv(int64_t a, int64_t b) {
    // C++ division truncates toward zero, so an inexact negative quotient is lowered by one:
    // second -1 falls on day -1 at second 86399, which reads 23:59:59.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
int64_t DaysOf(int64_t seconds) {
    return FloorDiv(seconds, 86400);
}
int64_t SecondOfDay(int64_t seconds) {
    return seconds - DaysOf(seconds) * 86400;
}
} // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    // Time parts are summed without a range check, so hour 25 carries over to 01:00 of the next
    // day.
    return DateTime{DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                    hour * 3600 + minute * 60 + second};
}

int DateTime::Year() const {
    int y;
    unsigned m, d;
    CivilFromDays(DaysOf(seconds), y, m, d);
    return y;
}
int DateTime::Month() const {
    int y;
    unsigned m, d;
    CivilFromDays(DaysOf(seconds), y, m, d);
    return static_cast<int>(m);
}
int DateTime::Day() const {
    int y;
    unsigned m, d;
    CivilFromDays(DaysOf(seconds), y, m, d);
    return static_cast<int>(d);
}
int DateTime::Hour() const {
    return static_cast<int>(SecondOfDay(seconds) / 3600);
}
int DateTime::Minute() const {
    return static_cast<int>(SecondOfDay(seconds) / 60 % 60);
}
int DateTime::Second() const {
    return static_cast<int>(SecondOfDay(seconds) % 60);
}
int DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    int64_t d = (DaysOf(seconds) + 4) % 7;
    // The remainder is negative for early dates: day -5 gives -1, which becomes 6, Saturday.
    return static_cast<int>(d < 0 ? d + 7 : d);
}
int DateTime::DayOfYear() const {
    return static_cast<int>(DaysOf(seconds) - DaysFromCivil(Year(), 1, 1)) + 1;
}
DateTime DateTime::Date() const {
    return DateTime{DaysOf(seconds) * 86400};
}

std::string DateTime::ToString() const {
    char buffer[40];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(),
                  Second());
    return buffer;
}

} // namespace ExtensionMethods
