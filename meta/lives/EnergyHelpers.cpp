/*
 * Runs two separate clocks for the lives: one refills counted lives period by period, the other
 * counts down a stretch of infinite lives. Each helper's Initialize compares the stored date with
 * the present to settle the time spent away; after that Tick takes one second off the counter on
 * each call. The dates are saved through EnergySystem when a timer starts, is extended or ends,
 * not on each tick. RegisterListeners connects the ticks and the public hooks, and
 * UnRegisterListeners must undo it before a helper goes away.
 */
#include "meta/lives/EnergyHelpers.h"

#include "core/helpers/DateTimeExtensions.h"
#include "core/inventory/CounterMath.h"
#include "core/variables/ChangeGroup.h"
#include "engine/Log.h"
#include "meta/lives/EnergyEventManager.h"
#include "meta/lives/EnergySystem.h"

#include <algorithm>
#include <string>

namespace QM::Meta {

using ExtensionMethods::DateTime;
using Keel::Events::GameEventHandler;
using Keel::Events::GameEventHandlerWithParam;
using Keel::Events::GameEventHandlerWithReturn;

void LimitedEnergySO::Configure(const nlohmann::json& fields) {
    Keel::Variables::ReadField(fields, "TimePerEnergyRefresh", TimePerEnergyRefresh, name());
    Keel::Variables::ReadField(fields, "EnergyRewardedPerRv", EnergyRewardedPerRv, name());
}

void InfiniteEnergySO::Configure(const nlohmann::json& fields) {
    Keel::Variables::ReadField(fields, "_infiniteTimeLimit", _infiniteTimeLimit, name());
}

// ---- counted lives ----

int32_t LimitedEnergyHelper::Max() const {
    // The configured variable wins, then the system's own maximum, then 5.
    if (LimitedEnergySO && LimitedEnergySO->MaxEnergyCount) {
        return LimitedEnergySO->MaxEnergyCount->GetValue();
    }
    return EnergySystem ? EnergySystem->GetMaxEnergyCount() : 5;
}
int32_t LimitedEnergyHelper::Period() const {
    // In seconds; 1800 is half an hour.
    return LimitedEnergySO ? LimitedEnergySO->TimePerEnergyRefresh : 1800;
}
// The stored count comes from the disk or a server copy; outside 0..max it is damage, and the catch-up and the
// timer would count on from it (2147483647 + 1 wraps).
int32_t LimitedEnergyHelper::Count() const {
    if (!EnergySystem) {
        return 0;
    }
    const int32_t count = EnergySystem->GetEnergyCount();
    // A negative maximum would give std::clamp reversed bounds, which is undefined.
    const int32_t max = std::max(Max(), 0);
    if (count >= 0 && count <= max) {
        return count;
    }
    const int32_t sound = std::clamp(count, 0, max);
    Engine::Log::Error("[ERR][LIVES] EnergyCount " + std::to_string(count) + " is outside 0.." + std::to_string(max) +
                       "; using " + std::to_string(sound));
    // Although const, this writes the repaired count back, so the next read is in range and logs
    // nothing. With a maximum of 5, a stored 9 becomes 5 and a stored -3 becomes 0.
    EnergySystem->SetEnergyCount(sound);
    return sound;
}
void LimitedEnergyHelper::SetCount(int32_t count) {
    if (EnergySystem) {
        EnergySystem->SetEnergyCount(count);
    }
}
int32_t LimitedEnergyHelper::Counter() const {
    return NextRefillCounter ? NextRefillCounter->GetValue() : 0;
}
void LimitedEnergyHelper::SetCounter(int32_t seconds) {
    if (NextRefillCounter) {
        NextRefillCounter->SetValue(seconds);
    }
}

void LimitedEnergyHelper::ScheduleNotifications(int32_t delay) {
    if (RefillAndroidNotification) {
        RefillAndroidNotification(delay);
    }
    if (RefillIOSNotification) {
        RefillIOSNotification(delay);
    }
}

void LimitedEnergyHelper::Initialize() {
    Keel::Variables::ChangeGroup change;
    if (!EnergySystem) {
        return;
    }
    // Called for its repair alone, before the catch-up counts on from the stored value.
    Count();
    _energyRefillDateString = EnergySystem->GetEnergyRefillDate();
    const DateTime latest = EnergySystem::Now().AddSeconds(Period());
    if (latest < _energyRefillDateString) {
        // No timer runs longer than one period: a later date would restart a full period at every start.
        Engine::Log::Error("[ERR][LIVES] EnergyRefillTime " + std::to_string(_energyRefillDateString.seconds) +
                           " lies beyond one refill period; using " + std::to_string(latest.seconds));
        _energyRefillDateString = latest;
        EnergySystem->SetEnergyRefillDate(latest);
    }
    IdleGainCheck();
}

// Pays out the lives earned while away. It works on the date copied by Initialize, and no other
// method here refreshes that copy.
void LimitedEnergyHelper::IdleGainCheck() {
    const DateTime now = EnergySystem::Now();
    const DateTime refill = _energyRefillDateString;
    const int32_t period = Period();
    if (now < refill) {
        const int64_t until = refill.seconds - now.seconds;
        // The next life is still to come: the count stays, and only the countdown is rebuilt from
        // the date.
        SetCounter(static_cast<int32_t>(std::clamp<int64_t>(until, 0, period)));
        return;
    }
    // The refill date itself earned one life, hence the + 1; each full period since earns another.
    // With period 1800, maximum 5, 1 life and a date 4000 seconds past: 2 lives with 4000 over, 3
    // with 2200, 4 with 400. The count becomes 4 and the counter 1400.
    int32_t count = Count() + 1;
    int64_t elapsed = now.seconds - refill.seconds;
    const int32_t max = Max();
    while (count < max) {
        if (elapsed < period) {
            SetCount(count);
            SetCounter(static_cast<int32_t>(period - elapsed));
            EnergySystem->SetEnergyRefillDate(now.AddSeconds(Counter()));
            return;
        }
        count += 1;
        elapsed -= period;
    }
    // Full, so no timer runs. MinValue marks that state, and on the next start it lies so far back
    // that this end is reached again.
    SetCounter(0);
    SetCount(max);
    EnergySystem->SetEnergyRefillDate(DateTime::MinValue());
}

void LimitedEnergyHelper::Tick() {
    if (!EnergySystem) {
        return;
    }
    // No countdown is running, so the reminder is pushed out of reach. With 0 lives and no
    // countdown the code goes on instead, and the completion below grants a life at once, so the
    // player is not left stuck at 0.
    if (Counter() <= 0 && Count() != 0) {
        ScheduleNotifications(NeverScheduled);
        return;
    }
    SetCounter(Counter() - 1);
    // Seconds until all lives are back: the current countdown plus a full period for each further
    // missing life. With 2 of 5 lives and 600 left, 600 + 1800 * 2 = 4200. It is worked out in 64
    // bits and capped before narrowing.
    const int64_t delay = int64_t{Counter()} + int64_t{Period()} * (int64_t{Max()} - Count() - 1);
    // In the last minute the reminder is no longer moved.
    if (delay > 60) {
        ScheduleNotifications(static_cast<int32_t>(std::min<int64_t>(delay, NeverScheduled)));
    }
    if (Counter() <= 0) {
        SetCounter(0);
        TimerCompleted();
    }
}

// Grants one life, then starts a new period or, at the maximum, clears the timer: 3 of 5 becomes 4
// with a new countdown, 4 becomes 5 with none.
void LimitedEnergyHelper::TimerCompleted() {
    Keel::Variables::ChangeGroup change;
    const int32_t count = Count() + 1;
    if (count < Max()) {
        SetCount(count);
        SetCounter(Period());
        EnergySystem->SetEnergyRefillDate(EnergySystem::Now().AddSeconds(Period()));
    } else {
        SetCount(Max());
        SetCounter(0);
        EnergySystem->SetEnergyRefillDate(DateTime::MinValue());
    }
}

// Tells whether a refill is counting down, not whether there are lives to spend.
bool LimitedEnergyHelper::IsActive() {
    return Counter() > 0;
}

bool LimitedEnergyHelper::UseEnergy() {
    // The count and the refill date change together or not at all.
    Keel::Variables::ChangeGroup change;
    if (!EnergySystem) {
        return false;
    }
    if (Count() <= 0) {
        SetCount(0);
        return false;
    }
    SetCount(Count() - 1);
    if (IsEnergyDeductedAtStart) {
        // Remembers that this life may be given back; TryRefundEnergy needs the flag.
        IsEnergyDeductedAtStart->SetValue(true);
    }
    // Only an idle timer is started. Spending a second life with 1200 seconds left keeps the 1200,
    // so the life already on its way is not delayed.
    if (Counter() == 0) {
        SetCounter(Period());
        EnergySystem->SetEnergyRefillDate(EnergySystem::Now().AddSeconds(Period()));
    }
    return true;
}

// Gives back the life taken at the start, once: the flag is cleared, so a second call returns
// false. At full lives nothing is added, yet the flag is still cleared and the result is true.
bool LimitedEnergyHelper::TryRefundEnergy() {
    Keel::Variables::ChangeGroup change;
    Engine::Log::Info("Try Refund Energy");
    if (!IsEnergyDeductedAtStart || !IsEnergyDeductedAtStart->GetValue()) {
        Engine::Log::Info("Energy NOT Refunded");
        return false;
    }
    AddEnergy(1);
    IsEnergyDeductedAtStart->SetValue(false);
    Engine::Log::Info("Energy Refunded");
    return true;
}

// Gives up the claim to a refund without touching the count.
void LimitedEnergyHelper::ResetEnergyDeductionFlag() {
    if (IsEnergyDeductedAtStart) {
        IsEnergyDeductedAtStart->SetValue(false);
    }
}

void LimitedEnergyHelper::AddEnergy(int n) {
    Keel::Variables::ChangeGroup change;
    if (!EnergySystem) {
        return;
    }
    const int32_t count = QM::Inventory::SaturatingAdd(Count(), n, "EnergyCount");
    // Reaching the maximum also ends the countdown; below it, a running countdown goes on
    // unchanged.
    if (count >= Max()) {
        SetCount(Max());
        SetCounter(0);
        EnergySystem->SetEnergyRefillDate(DateTime::MinValue());
    } else {
        SetCount(count);
    }
}

int LimitedEnergyHelper::GetEnergyRefillCost() {
    return LimitedEnergySO && LimitedEnergySO->EnergyRefillCoinCost ? LimitedEnergySO->EnergyRefillCoinCost->GetValue()
                                                                    : 0;
}

// Seconds until the lives are full, not until the next one. With 3 of 5 lives and 600 on the
// counter, 600 + 1800 * 1 = 2400.
int LimitedEnergyHelper::GetEnergyRefillTimeLeft() {
    const int32_t count = Count();
    const int32_t max = Max();
    if (count >= max) {
        return 0;
    }
    if (count == max - 1) {
        return Counter();
    }
    return Counter() + Period() * (max - count - 1);
}

void LimitedEnergyHelper::RegisterListeners() {
    if (TimeMachineTick) {
        TimeMachineTick->Subscribe(this, &LimitedEnergyHelper::Tick);
    }
    EnergyEventManager::OnAddEnergy().Subscribe(this, &LimitedEnergyHelper::OnAddEnergy);
    EnergyEventManager::OnGetEnergyRefillCost().Subscribe(
        GameEventHandlerWithReturn<int>::Bind(this, &LimitedEnergyHelper::GetEnergyRefillCost));
    EnergyEventManager::OnGetEnergyRefillTimeLeft().Subscribe(
        GameEventHandlerWithReturn<int>::Bind(this, &LimitedEnergyHelper::GetEnergyRefillTimeLeft));
}

// Mirrors RegisterListeners line for line; the query handlers are bound again from the same object
// and method. A hook added there must be removed here too.
void LimitedEnergyHelper::UnRegisterListeners() {
    if (TimeMachineTick) {
        TimeMachineTick->Unsubscribe(this, &LimitedEnergyHelper::Tick);
    }
    EnergyEventManager::OnAddEnergy().Unsubscribe(this, &LimitedEnergyHelper::OnAddEnergy);
    EnergyEventManager::OnGetEnergyRefillCost().Unsubscribe(
        GameEventHandlerWithReturn<int>::Bind(this, &LimitedEnergyHelper::GetEnergyRefillCost));
    EnergyEventManager::OnGetEnergyRefillTimeLeft().Unsubscribe(
        GameEventHandlerWithReturn<int>::Bind(this, &LimitedEnergyHelper::GetEnergyRefillTimeLeft));
}

// ---- infinite lives ----

void InfiniteEnergyHelper::Initialize() {
    Keel::Variables::ChangeGroup change;
    if (!EnergySystem) {
        return;
    }
    _infiniteEnergyEndDateString = EnergySystem->GetInfiniteEnergyEndDate();
    const DateTime now = EnergySystem::Now();
    // Caps a stored end date that no run could have produced, before the time left is taken from
    // it.
    const DateTime latest = now.AddSeconds(LongestRun);
    if (latest < _infiniteEnergyEndDateString) {
        Engine::Log::Error("[ERR][LIVES] InfiniteEnergyEndTime " +
                           std::to_string(_infiniteEnergyEndDateString.seconds) + " lies in the far future; using " +
                           std::to_string(latest.seconds));
        _infiniteEnergyEndDateString = latest;
        EnergySystem->SetInfiniteEnergyEndDate(latest);
    }
    // The end date is real time, so the infinite stretch goes on running while the game is closed.
    if (now > _infiniteEnergyEndDateString) {
        TimeLeft = 0;
        EnergySystem->SetInfiniteEnergyEndDate(DateTime::MinValue());
    } else {
        // The difference is 64-bit and is cut to the cap before it goes into the 32-bit counter.
        TimeLeft = static_cast<int32_t>(
            std::min<int64_t>(_infiniteEnergyEndDateString.seconds - now.seconds, LimitedEnergyHelper::NeverScheduled));
    }
}

void InfiniteEnergyHelper::Tick() {
    // An expired timer returns here, so the end date is cleared once, on the tick that reaches 0.
    if (TimeLeft <= 0) {
        return;
    }
    TimeLeft -= 1;
    if (TimeLeft <= 0) {
        TimeLeft = 0;
        if (EnergySystem) {
            EnergySystem->SetInfiniteEnergyEndDate(DateTime::MinValue());
        }
    }
}

// Adds to whatever is left instead of restarting: 600 seconds left and a limit of 3600 make 4200.
// The sum is 64-bit and capped, so repeated calls cannot wrap it.
void InfiniteEnergyHelper::ActivateInfiniteTimer() {
    const int64_t added = InfiniteEnergySO ? InfiniteEnergySO->_infiniteTimeLimit : 0;
    TimeLeft =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{TimeLeft} + added, 0, LimitedEnergyHelper::NeverScheduled));
    if (EnergySystem) {
        // Taken from the capped counter, so the saved date and the running countdown agree.
        EnergySystem->SetInfiniteEnergyEndDate(EnergySystem::Now().AddSeconds(TimeLeft));
    }
}

void InfiniteEnergyHelper::RegisterListeners() {
    if (TimeMachineTick) {
        TimeMachineTick->Subscribe(this, &InfiniteEnergyHelper::Tick);
    }
    EnergyEventManager::OnActivateInfiniteTimer().Subscribe(this, &InfiniteEnergyHelper::ActivateInfiniteTimer);
}

void InfiniteEnergyHelper::UnRegisterListeners() {
    if (TimeMachineTick) {
        TimeMachineTick->Unsubscribe(this, &InfiniteEnergyHelper::Tick);
    }
    EnergyEventManager::OnActivateInfiniteTimer().Unsubscribe(this, &InfiniteEnergyHelper::ActivateInfiniteTimer);
}

} // namespace QM::Meta
