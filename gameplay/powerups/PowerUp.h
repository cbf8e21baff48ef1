#pragma once

#include "core/Asset.h"
#include "core/events/GameEvent.h"
#include "core/variables/DBVariables.h"
#include "core/variables/Variables.h"
#include "engine/Routine.h"
#include "gameplay/design/DesignRecords.h"

#include <cstdint>
#include <string>

namespace QM::Analytics {
class AnalyticsSystem;
class DDNACoinBreakDownData;
} // namespace QM::Analytics
namespace QM::Inventory {
class Coin;
class DBPowerUp;
} // namespace QM::Inventory

namespace QM::GamePlay::PowerUps {

using PowerUpType = Meta::PowerUpType;

// The text of a power-up kind as analytics and the coin sinks name it.
const char* PowerUpTypeName(PowerUpType type);

// What a power-up asks of the button showing it.
class IPowerUp {
public:
    virtual ~IPowerUp() = default;
    virtual bool IsFree() const = 0;
};

// One power-up: what a use costs and how it is paid (free under an unlock tutorial, else from the stock, else with
// coins). Each kind overrides `Execute` with its own routine, which waits for this base routine (the payment) once
// it has found something to do.
class PowerUp : public Keel::Asset {
public:
    std::string Name;
    int32_t Cost = 0;
    int32_t UnlockLevel = 1;
    int32_t RefillAmount = 1;
    PowerUpType Type = PowerUpType::Magnet;
    std::string Icon;
    std::string TutorialMessage;

    Inventory::DBPowerUp* Count = nullptr;
    Inventory::Coin* Currency = nullptr;
    Keel::Variables::DBInt* TotalUsed = nullptr;
    Keel::Variables::Int* UsedInLevel = nullptr;
    Keel::Variables::Int* PowerUpIndex = nullptr;
    Keel::Events::GameEvent* ShowRefillInAppView = nullptr;
    Keel::Events::GameEventWithInt* PowerupUsed = nullptr;
    Analytics::AnalyticsSystem* Analytics = nullptr;
    Analytics::DDNACoinBreakDownData* CurrencySink = nullptr;
    // The button now showing this power-up.
    IPowerUp* Listener = nullptr;

    void Configure(const nlohmann::json& fields) override;
    bool ExpectsContent() const override { return true; }

    virtual bool CanUse() const;
    bool IsFree() const { return Listener && Listener->IsFree(); }
    // The payment; see the class comment.
    virtual Engine::Routine Execute();
    void PowerUpRefillViewShow();
    void SetPowerUpIndex();

    int32_t Stock() const;
    int32_t Coins() const;
    // A use is under way; presses that come meanwhile are ignored.
    bool IsRunning() const { return running_ > 0; }

protected:
    // Held by a use routine for its whole run, also when the routine is cancelled.
    class RunningScope {
    public:
        explicit RunningScope(PowerUp& p) : p_(p) { ++p_.running_; }
        ~RunningScope() { --p_.running_; }
        RunningScope(const RunningScope&) = delete;
        RunningScope& operator=(const RunningScope&) = delete;

    private:
        PowerUp& p_;
    };

    // Whether the payment is waived for this use (the unlimited-undo booster).
    virtual bool PaysNothing() const { return false; }
    void RaiseUsed() const;

private:
    int running_ = 0;
};

} // namespace QM::GamePlay::PowerUps
