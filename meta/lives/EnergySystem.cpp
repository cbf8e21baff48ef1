/*
 * Fronts the two lives helpers and the stored values they share. Start-up and listener calls are
 * passed on to both helpers, and UseEnergy chooses which of them pays for a level. The count and
 * the two dates live in database variables behind the getters and setters, with dates kept as
 * epoch seconds. The helpers and variables are optional, and each getter has a fallback for a null
 * one.
 */
#include "meta/lives/EnergySystem.h"

#include "core/helpers/DateTimeExtensions.h"
#include "meta/lives/EnergyHelpers.h"

#include <cstdio>

namespace QM::Meta {

using ExtensionMethods::DateTime;
using ExtensionMethods::DateTimeExtensions;

DateTime EnergySystem::Now() {
    return DateTimeExtensions::DeviceNow();
}

void EnergySystem::Initialize() {
    if (LimitedEnergyHelper) {
        LimitedEnergyHelper->Initialize();
    }
    if (InfiniteEnergyHelper) {
        InfiniteEnergyHelper->Initialize();
    }
}

void EnergySystem::RegisterListeners() {
    if (IsInfiniteLivesBonusActive) {
        IsInfiniteLivesBonusActive->AddListener(
            Keel::Events::GameEventHandler::Bind(this, &EnergySystem::OnInfiniteLivesBoostToggled));
    }
    if (LimitedEnergyHelper) {
        LimitedEnergyHelper->RegisterListeners();
    }
    if (InfiniteEnergyHelper) {
        InfiniteEnergyHelper->RegisterListeners();
    }
}

void EnergySystem::UnRegisterListeners() {
    if (IsInfiniteLivesBonusActive) {
        IsInfiniteLivesBonusActive->RemoveListener(
            Keel::Events::GameEventHandler::Bind(this, &EnergySystem::OnInfiniteLivesBoostToggled));
    }
    if (LimitedEnergyHelper) {
        LimitedEnergyHelper->UnRegisterListeners();
    }
    if (InfiniteEnergyHelper) {
        InfiniteEnergyHelper->UnRegisterListeners();
    }
}

bool EnergySystem::UseEnergy() {
    // Either the bonus flag or the running timer is enough, and both are checked before the
    // counted lives so that a free start takes none. Without a limited helper the final answer is
    // false.
    if ((IsInfiniteLivesBonusActive && IsInfiniteLivesBonusActive->GetValue()) ||
        (InfiniteEnergyHelper && InfiniteEnergyHelper->IsActive())) {
        return true;
    }
    return LimitedEnergyHelper && LimitedEnergyHelper->UseEnergy();
}

void EnergySystem::OnInfiniteLivesBoostToggled() {
    // The fill happens only when the flag is on; switching it off leaves the count alone here.
    if (IsInfiniteLivesBonusActive && IsInfiniteLivesBonusActive->GetValue()) {
        SetEnergyCount(GetMaxEnergyCount());
    }
}

std::string EnergySystem::RemainingText(int seconds) {
    // A negative time is shown as "00:00"; otherwise division and remainder would print minus
    // signs.
    if (seconds < 0) {
        seconds = 0;
    }
    char buffer[32];
    // Minutes do not roll over into hours: 1799 gives "29:59" and 3725 gives "62:05". Even the
    // largest 32-bit value needs only eight minute digits, well within the buffer.
    std::snprintf(buffer, sizeof(buffer), "%02d:%02d", seconds / 60, seconds % 60);
    return buffer;
}

std::string EnergySystem::GetRefillRemainingDuration() const {
    // Without a helper or a counter the countdown reads "00:00".
    const int counter = LimitedEnergyHelper && LimitedEnergyHelper->NextRefillCounter
                            ? LimitedEnergyHelper->NextRefillCounter->GetValue()
                            : 0;
    return RemainingText(counter);
}

void EnergySystem::SetEnergyCount(int value) {
    if (EnergyCount) {
        EnergyCount->SetValue(value);
    }
}
int EnergySystem::GetEnergyCount() const {
    return EnergyCount ? EnergyCount->GetValue() : 0;
}
int EnergySystem::GetMaxEnergyCount() const {
    // The maximum falls back to 5 while the count falls back to 0, so an unwired system reads as
    // empty, not full.
    return MaxEnergyCount ? MaxEnergyCount->GetValue() : 5;
}

void EnergySystem::SetEnergyRefillDate(DateTime date) {
    if (EnergyRefillTime) {
        EnergyRefillTime->SetValue(DateTimeExtensions::ToEpoch(date));
    }
}
DateTime EnergySystem::GetEnergyRefillDate() const {
    // The fallback date goes through the same epoch conversion as a stored one, so callers get
    // both in the same form.
    return DateTime::FromUnixSeconds(EnergyRefillTime ? EnergyRefillTime->GetValue()
                                                      : DateTimeExtensions::ToEpoch(DateTime::MinValue()));
}

void EnergySystem::SetInfiniteEnergyEndDate(DateTime date) {
    if (InfiniteEnergyEndTime) {
        InfiniteEnergyEndTime->SetValue(DateTimeExtensions::ToEpoch(date));
    }
}
DateTime EnergySystem::GetInfiniteEnergyEndDate() const {
    // Same fallback as the refill date: with no variable the end date is the earliest one, not the
    // current time.
    return DateTime::FromUnixSeconds(InfiniteEnergyEndTime ? InfiniteEnergyEndTime->GetValue()
                                                           : DateTimeExtensions::ToEpoch(DateTime::MinValue()));
}

} // namespace QM::Meta
