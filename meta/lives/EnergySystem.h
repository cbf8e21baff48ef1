#pragma once

#include "core/Asset.h"
#include "core/helpers/DateTime.h"
#include "core/variables/DBVariables.h"

#include <string>

namespace QM::Meta {

class InfiniteEnergyHelper;
class LimitedEnergyHelper;

// The lives: what the rest of the game asks to start a level, to give a life back or to show the refill timer.
class EnergySystem : public Keel::Asset {
public:
    QM::Meta::LimitedEnergyHelper* LimitedEnergyHelper = nullptr;
    QM::Meta::InfiniteEnergyHelper* InfiniteEnergyHelper = nullptr;
    Keel::Variables::DBInt* EnergyCount = nullptr;
    Keel::Variables::Int* MaxEnergyCount = nullptr;
    Keel::Variables::DBInt* EnergyRefillTime = nullptr;
    Keel::Variables::DBInt* InfiniteEnergyEndTime = nullptr;
    Keel::Variables::BoolWithEvent* IsInfiniteLivesBonusActive = nullptr;

    // At start-up, every resume and focus gain, and after a cloud restore: the catch-up of both helpers.
    void Initialize();
    void RegisterListeners();
    void UnRegisterListeners();
    // A life for a level start: free while infinite lives run, else one counted life (false when there is none).
    bool UseEnergy();
    void OnInfiniteLivesBoostToggled();
    // The refill countdown as minutes and seconds, two digits each ("29:59"); minutes are counted in full.
    std::string GetRefillRemainingDuration() const;

    void SetEnergyCount(int value);
    int GetEnergyCount() const;
    int GetMaxEnergyCount() const;
    void SetEnergyRefillDate(ExtensionMethods::DateTime date);
    ExtensionMethods::DateTime GetEnergyRefillDate() const;
    void SetInfiniteEnergyEndDate(ExtensionMethods::DateTime date);
    ExtensionMethods::DateTime GetInfiniteEnergyEndDate() const;

    // The device clock's current reading.
    static ExtensionMethods::DateTime Now();
    static std::string RemainingText(int seconds);
};

} // namespace QM::Meta
