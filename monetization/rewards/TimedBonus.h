#pragma once

#include "contracts/TimeBasedBonus.h"
#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"

#include <cstdint>

namespace QM::Monetization {

class SocialRemoteReaderImpl;
enum class SocialType : int32_t;

// A booster that stays on until a saved end time (seconds of the local clock). Grants stretch a running booster
// and start an idle one from now; once a second the tick re-checks it and writes its remaining-time text.
class TimedBonus : public TimeBasedBonus {
public:
    Keel::Variables::String* RemainingTimeString = nullptr;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;

    // Once per process: reads the saved end and starts following the tick.
    void Init();
    virtual void OnTick();
    void OnPurchase() override;
    void GiveBoosterReward(int32_t duration);
    void ExpireBooster();

    bool Active() const { return IsActive && IsActive->GetValue(); }
    bool Initialised() const { return _isInitialised; }

protected:
    int64_t Now() const;
    void SetActive(bool active);
    int64_t End() const;

private:
    bool _isInitialised = false;
};

class DoubleTilesTimedBonus : public TimedBonus {};
class InfiniteLivesBooster : public TimedBonus {};
class InfiniteUndoBooster : public TimedBonus {};
class NoAdsBooster : public TimedBonus {};

class PiggyBooster : public TimedBonus {
public:
    Keel::Variables::Int* BoosterPercentage = nullptr;
};

// On while its remote promotion runs, whatever its saved end says; otherwise an ordinary timed booster.
class SocialBasedBonus : public TimedBonus {
public:
    SocialRemoteReaderImpl* SocialRemoteReader = nullptr;
    SocialType Type{};

    void OnTick() override;
};

} // namespace QM::Monetization
