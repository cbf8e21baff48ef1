/*
 * Works out whether a login reward is due and for which streak day. CheckForDate turns the span
 * count from CheckForStreakDate into a day: one span keeps the stored streak, more restart it at
 * 1, and fewer give -1. Neither check raises the streak, so that has to happen through
 * SetStreakDayCount.
 */
#include "live/dailylogin/DailyLogin.h"

#include "core/helpers/DateTimeExtensions.h"

#include <algorithm>

namespace QM::Meta {
namespace {

using ExtensionMethods::DateTime;

DateTime Now() {
    return ExtensionMethods::DateTimeExtensions::DeviceNow();
}

} // namespace

void DailyLoginSystem::Init() {
    m_streakDayCount = StreakDayCount();
    if (m_streakDayCount <= 3) {
        SetOpenedChests(0);
    }
}

void DailyLoginSystem::SetStreakDayCount(int32_t day) {
    if (DailyLoginStreak) {
        DailyLoginStreak->SetValue(day);
    }
}

void DailyLoginSystem::SetOpenedChests(int32_t count) {
    if (DailyLoginChestsOpened) {
        DailyLoginChestsOpened->SetValue(std::clamp(count, 0, 2));
    }
}

int32_t DailyLoginSystem::CheckForStreakDate() {
    if (!DailyLoginLastSavedDay) {
        return 0;
    }
    const DateTime now = Now();
    if (!DailyLoginInitialized || DailyLoginInitialized->GetValue() != 1) {
        if (DailyLoginInitialized) {
            DailyLoginInitialized->SetValue(1);
        }
        // The first check stores today's midnight, so the count is 0 and no reward is due until 24
        // hours after it.
        DailyLoginLastSavedDay->SetValue(static_cast<int32_t>(now.Date().seconds));
    }
    const int64_t seconds = now.seconds - DailyLoginLastSavedDay->GetValue();
    // Whole 24-hour spans; a clock set back gives none.
    const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    if (days < 2) {
        return days == 1 ? 1 : 0;
    }
    // After a gap of 4 days, say, this makes the next check count one span, so the restarted day 1
    // stays due for the rest of today.
    DailyLoginLastSavedDay->SetValue(static_cast<int32_t>(now.Date().AddDays(-1).seconds));
    return static_cast<int32_t>(std::min<int64_t>(days, INT32_MAX));
}

int32_t DailyLoginSystem::CheckForDate() {
    const int32_t days = CheckForStreakDate();
    if (days > 1) {
        SetStreakDayCount(1);
        return 1;
    }
    if (days == 1) {
        return StreakDayCount();
    }
    return -1;
}

int DailyLoginSystem::DetermineChestTypeToOpen(int day) {
    if (day == 5) {
        return 1;
    }
    if (day == 15) {
        return 2;
    }
    if (day > 30 && day % 15 == 0) {
        return 3;
    }
    return -1;
}

} // namespace QM::Meta
