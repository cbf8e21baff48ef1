/*
 * Holds each lives hook as a function-local static, built on the first call and shared by later
 * callers, so subscribing does not depend on the order in which globals are initialised.
 */
#include "meta/lives/EnergyEventManager.h"

namespace QM::Meta {

Keel::Events::GameEventWithInt& EnergyEventManager::OnAddEnergy() {
    static Keel::Events::GameEventWithInt event;
    return event;
}

Keel::Events::GameEvent& EnergyEventManager::OnActivateInfiniteTimer() {
    static Keel::Events::GameEvent event;
    return event;
}

Keel::Events::GameEventWithReturn<int>& EnergyEventManager::OnGetEnergyRefillCost() {
    static Keel::Events::GameEventWithReturn<int> event;
    return event;
}

Keel::Events::GameEventWithReturn<int>& EnergyEventManager::OnGetEnergyRefillTimeLeft() {
    static Keel::Events::GameEventWithReturn<int> event;
    return event;
}

} // namespace QM::Meta
