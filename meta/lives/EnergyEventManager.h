#pragma once

#include "core/events/GameEvent.h"

namespace QM::Meta {

// The lives helpers' public hooks, one static event each. Nothing in the game raises them; the two queries must
// only be asked while the helpers are registered (always so after start-up).
class EnergyEventManager {
public:
    static Keel::Events::GameEventWithInt& OnAddEnergy();
    static Keel::Events::GameEvent& OnActivateInfiniteTimer();
    static Keel::Events::GameEventWithReturn<int>& OnGetEnergyRefillCost();
    static Keel::Events::GameEventWithReturn<int>& OnGetEnergyRefillTimeLeft();

    static void DoFireAddEnergy(int count) { OnAddEnergy().Raise(count); }
    static void DoFireActivateInfiniteTimer() { OnActivateInfiniteTimer().Invoke(); }
    static int DoFireGetEnergyRefillCost() { return OnGetEnergyRefillCost().Raise(); }
    static int DoFireGetEnergyRefillTimeLeft() { return OnGetEnergyRefillTimeLeft().Raise(); }
};

} // namespace QM::Meta
