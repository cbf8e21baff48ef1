#pragma once

#include "core/Asset.h"
#include "core/events/GameEvent.h"
#include "core/helpers/DateTime.h"
#include "core/variables/Variables.h"

#include <cstdint>
#include <functional>

namespace QM::Meta {

class EnergySystem;

// The base of the two lives helpers, both driven by the one-second tick.
class EnergyHelper : public Keel::Asset {
public:
    virtual void Tick() = 0;
    virtual void Initialize() = 0;
    virtual bool IsActive() = 0;
    virtual bool UseEnergy() = 0;

    virtual void RegisterListeners() = 0;
    virtual void UnRegisterListeners() = 0;
};

// Tuning of the counted lives.
class LimitedEnergySO : public Keel::Asset {
public:
    Keel::Variables::Int* MaxEnergyCount = nullptr;
    int32_t TimePerEnergyRefresh = 1800;
    Keel::Variables::Int* EnergyRefillCoinCost = nullptr;
    int32_t EnergyRewardedPerRv = 5;

    bool ExpectsContent() const override { return true; }
    void Configure(const nlohmann::json& fields) override;
};

// Counted lives and the refill timer: one life arrives every `TimePerEnergyRefresh` seconds of the device clock up
// to the maximum, also while the game is closed (the catch-up in Initialize).
class LimitedEnergyHelper : public EnergyHelper {
public:
    static constexpr int32_t NeverScheduled = 2147483647;

    QM::Meta::LimitedEnergySO* LimitedEnergySO = nullptr;
    QM::Meta::EnergySystem* EnergySystem = nullptr;
    Keel::Variables::Int* NextRefillCounter = nullptr;
    ExtensionMethods::DateTime _energyRefillDateString;
    Keel::Variables::Bool* IsEnergyDeductedAtStart = nullptr;
    // The lives-refilled notification of each platform: each takes the delay, in seconds, until the lives are full.
    std::function<void(int32_t)> RefillAndroidNotification;
    std::function<void(int32_t)> RefillIOSNotification;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;

    void Tick() override;
    void Initialize() override;
    bool IsActive() override;
    bool UseEnergy() override;
    void RegisterListeners() override;
    void UnRegisterListeners() override;

    bool TryRefundEnergy();
    void ResetEnergyDeductionFlag();
    void AddEnergy(int n);
    void OnAddEnergy(const int& n) { AddEnergy(n); }
    int GetEnergyRefillCost();
    int GetEnergyRefillTimeLeft();

private:
    int32_t Max() const;
    int32_t Period() const;
    int32_t Count() const;
    void SetCount(int32_t count);
    int32_t Counter() const;
    void SetCounter(int32_t seconds);
    void ScheduleNotifications(int32_t delay);
    void TimerCompleted();
    void IdleGainCheck();
};

class InfiniteEnergySO : public Keel::Asset {
public:
    int32_t _infiniteTimeLimit = 3600;

    bool ExpectsContent() const override { return true; }
    void Configure(const nlohmann::json& fields) override;
};

// The infinite-lives timer: while it runs, starting a level costs nothing.
class InfiniteEnergyHelper : public EnergyHelper {
public:
    // No activation path runs infinite lives this long; a stored end date beyond it is damage (or a forged copy).
    static constexpr int32_t LongestRun = 30 * 24 * 3600;

    QM::Meta::InfiniteEnergySO* InfiniteEnergySO = nullptr;
    QM::Meta::EnergySystem* EnergySystem = nullptr;
    int32_t TimeLeft = 0;
    ExtensionMethods::DateTime _infiniteEnergyEndDateString;
    Keel::Events::GameEvent* TimeMachineTick = nullptr;

    void Tick() override;
    void Initialize() override;
    bool IsActive() override { return TimeLeft > 0; }
    bool UseEnergy() override { return true; }
    void RegisterListeners() override;
    void UnRegisterListeners() override;

    void ActivateInfiniteTimer();
    void DeactivateInfiniteTimer() {}
};

} // namespace QM::Meta
