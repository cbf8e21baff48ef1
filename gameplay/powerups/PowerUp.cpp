/*
 * Holds what the power-up kinds share: reading their settings, deciding whether a use can be paid,
 * and paying for it. A kind's own routine asks CanUse first, opens the refill view if the answer
 * is no, and otherwise waits for the base Execute to take the payment.
 */
#include "gameplay/powerups/PowerUp.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/DDNACoinBreakDownData.h"
#include "core/inventory/Inventory.h"

namespace QM::GamePlay::PowerUps {

const char* PowerUpTypeName(PowerUpType type) {
    switch (type) {
    case PowerUpType::Magnet:
        return "Magnet";
    case PowerUpType::Shuffle:
        return "Shuffle";
    case PowerUpType::Undo:
        return "Undo";
    }
    return "Magnet";
}

void PowerUp::Configure(const nlohmann::json& fields) {
    const std::string& asset = name();
    Keel::Variables::ReadField(fields, "Name", Name, asset);
    Keel::Variables::ReadField(fields, "Cost", Cost, asset);
    Keel::Variables::ReadField(fields, "UnlockLevel", UnlockLevel, asset);
    Keel::Variables::ReadField(fields, "RefillAmount", RefillAmount, asset);
    Keel::Variables::ReadField(fields, "Icon", Icon, asset);
    Keel::Variables::ReadField(fields, "TutorialMessage", TutorialMessage, asset);
    // A negative cost would pass the coin test in CanUse and reach the coin removal as a negative
    // amount.
    if (Cost < 0) {
        Cost = 0;
    }
}

int32_t PowerUp::Stock() const { return Count ? Count->GetValue() : 0; }

int32_t PowerUp::Coins() const { return Currency ? Currency->GetValue() : 0; }

// Any one way of paying is enough: with no stock, a cost of 100 and exactly 100 coins, the use is
// allowed.
bool PowerUp::CanUse() const { return Stock() > 0 || IsFree() || Coins() >= Cost; }

// This numbering is written out case by case and is separate from the enum value that RaiseUsed
// sends; do not swap one for the other.
void PowerUp::SetPowerUpIndex() {
    if (!PowerUpIndex) {
        return;
    }
    switch (Type) {
    case PowerUpType::Magnet:
        PowerUpIndex->SetValue(1);
        break;
    case PowerUpType::Shuffle:
        PowerUpIndex->SetValue(2);
        break;
    case PowerUpType::Undo:
        PowerUpIndex->SetValue(0);
        break;
    }
}

void PowerUp::PowerUpRefillViewShow() {
    // The index is set before the event, so a listener that reads it finds this power-up's kind.
    SetPowerUpIndex();
    if (ShowRefillInAppView) {
        ShowRefillInAppView->Invoke();
    }
}

void PowerUp::RaiseUsed() const {
    if (PowerupUsed) {
        PowerupUsed->Raise(static_cast<int>(Type));
    }
}

Engine::Routine PowerUp::Execute() {
    SetPowerUpIndex();
    // A free or waived use ends here, so it changes neither the usage counters nor the analytics.
    if (IsFree() || PaysNothing()) {
        co_return;
    }
    const char* typeName = PowerUpTypeName(Type);
    // Stock goes before coins: with one in stock, that one is spent and the coins stay untouched.
    // A positive stock also implies that Count is set.
    if (Stock() > 0) {
        Count->Remove(1);
    } else if (Currency && Coins() >= Cost) {
        if (CurrencySink) {
            CurrencySink->PowerUpUsed(static_cast<int32_t>(Type), Cost);
        }
        Currency->Remove(typeName, Cost);
    } else {
        co_return;
    }
    if (TotalUsed) {
        TotalUsed->ApplyChange(1);
    }
    if (UsedInLevel) {
        UsedInLevel->ApplyChange(1);
    }
    if (Analytics) {
        Analytics->LogPowerUpUsed(typeName);
    }
}

} // namespace QM::GamePlay::PowerUps
