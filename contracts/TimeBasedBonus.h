#pragma once

#include "core/Asset.h"
#include "core/variables/DBVariables.h"
#include "engine/DeviceClock.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace QM::Monetization {

// A timed booster (infinite lives, piggy boost, double tiles): a persisted end time on the device clock and the
// running flag. A grant of `BonusDuration` seconds starts it, or lengthens it while it runs.
class TimeBasedBonus : public Keel::Asset {
public:
    Keel::Variables::Int* BonusDuration = nullptr;
    Keel::Variables::DBInt* EndTime = nullptr;
    Keel::Variables::Bool* IsActive = nullptr;
    const Engine::DeviceClock* Clock = nullptr;

    virtual void OnPurchase() {
        if (!EndTime || !Clock) {
            return;
        }
        const int64_t now = Clock->Now();
        const int64_t duration = BonusDuration ? std::max<int32_t>(0, BonusDuration->GetValue()) : 0;
        const int64_t end = EndTime->GetValue();
        const int64_t from = end > now ? end : now;
        // Saturates rather than wraps: a very long grant reads as "for good", never as already over.
        const int64_t next = std::min<int64_t>(from + duration, std::numeric_limits<int32_t>::max());
        EndTime->SetValue(static_cast<int32_t>(next));
        if (IsActive) {
            IsActive->SetValue(true);
        }
    }
    bool Running() const { return EndTime && Clock && EndTime->GetValue() > Clock->Now(); }
};

} // namespace QM::Monetization
