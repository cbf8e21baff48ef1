/*
 * Runs boosters from a stored end time and an active flag. Init derives the flag from the end time
 * and subscribes to the tick, which clears the flag once the end has passed. OnPurchase and
 * ExpireBooster move the end and set the flag themselves, so they take effect without waiting for
 * a tick.
 */
#include "monetization/rewards/TimedBonus.h"

#include "core/helpers/DateTimeExtensions.h"
#include "monetization/promotions/SocialRemoteReader.h"

#include <algorithm>
#include <limits>

namespace QM::Monetization {

using ExtensionMethods::DateTimeExtensions;

namespace {

int32_t Saturated(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

int64_t TimedBonus::Now() const { return Clock ? Clock->Now() : DateTimeExtensions::DeviceNow().seconds; }

int64_t TimedBonus::End() const { return EndTime ? EndTime->GetValue() : 0; }

void TimedBonus::SetActive(bool active) {
    if (IsActive) {
        IsActive->SetValue(active);
    }
}

void TimedBonus::Init() {
    if (_isInitialised) {
        return;
    }
    _isInitialised = true;
    // The end second itself still counts as active, here and in OnTick.
    SetActive(End() >= Now());
    if (TimeMachineTick) {
        TimeMachineTick->Subscribe(this, &TimedBonus::OnTick);
    }
}

void TimedBonus::OnTick() {
    if (!Active()) {
        return;
    }
    const int64_t now = Now();
    const int64_t end = End();
    SetActive(end >= now);
    if (RemainingTimeString) {
        // The tick that ends the booster writes a zero span, never a negative one.
        RemainingTimeString->SetValue(DateTimeExtensions::SpanText(std::max<int64_t>(0, end - now)));
    }
}

void TimedBonus::OnPurchase() {
    if (!EndTime) {
        return;
    }
    const int64_t duration = BonusDuration ? BonusDuration->GetValue() : 0;
    // With 300 seconds granted at 900, a booster running until 1000 now ends at 1300, and an idle
    // one at 1200.
    const int64_t from = Active() ? End() : Now();
    // Stacked grants saturate at the stored range instead of wrapping into the past.
    EndTime->SetValue(Saturated(from + duration));
    SetActive(true);
}

void TimedBonus::GiveBoosterReward(int32_t duration) {
    if (BonusDuration) {
        BonusDuration->SetValue(duration);
    }
    OnPurchase();
}

void TimedBonus::ExpireBooster() {
    SetActive(false);
    if (EndTime) {
        EndTime->SetValue(Saturated(Now()));
    }
}

void SocialBasedBonus::OnTick() {
    // While the promotion shows, the base tick is skipped, so a passed end time cannot switch the
    // booster off and the remaining-time text is not rewritten.
    if (SocialRemoteReader && SocialRemoteReader->CanShow(Type)) {
        SetActive(true);
        return;
    }
    TimedBonus::OnTick();
}

} // namespace QM::Monetization
