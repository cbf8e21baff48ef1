#pragma once

#include "core/events/GameEvent.h"
#include "core/inventory/Inventory.h"
#include "core/variables/DBVariables.h"
#include "contracts/PiggyBankData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Keel::Store {
class IAPItem;
class IAPStore;
} // namespace Keel::Store

namespace QM::Monetization {

// One tier of the piggy bank.
struct PiggyBankInfo {
    int32_t MinimumCoinAmount = 0;
    int32_t MaximumCoinAmount = 0;
    float PiggyBankPrice = 0.0f;
    int32_t MaxValue = 1;
    int32_t HalfPointValue = 1;
    std::string SKU;
    Keel::Store::IAPItem* IAPItem = nullptr;
};

// The piggy bank: coins collected in play up to the tier's capacity, bought out from the half point on. Buying
// pays the content (with a bonus while the double-piggy booster runs) and moves to the next tier; the last tier
// repeats. The tier products grant nothing by reward lines: the payout is here, on the purchase's grant.
class PiggyBankDataImpl final : public PiggyBankData {
public:
    Keel::Variables::Int* PiggyBankIndex = nullptr;
    Keel::Variables::Int* PiggyBoosterPercentage = nullptr;
    QM::Inventory::PiggyCoin* PiggyAmount = nullptr;
    QM::Inventory::Coin* CoinAmount = nullptr;
    Keel::Events::GameEvent* PiggyFilled = nullptr;
    // Per tier, the emoji of the popup's pictures.
    std::vector<std::vector<std::string>> SpriteList;
    std::vector<PiggyBankInfo> Tiers;
    Keel::Variables::Bool* IsDoublePiggyBonusActive = nullptr;
    Keel::Variables::Bool* CanShowTutorial = nullptr;
    Keel::Variables::Bool* SocialPiggyBooster = nullptr;
    Keel::Variables::Int* SocialPiggyValue = nullptr;

    // "Tiers": [{MinimumCoinAmount, MaximumCoinAmount, PiggyBankPrice, MaxValue, HalfPointValue, SKU}],
    // "SpriteList": [[names]].
    void Configure(const nlohmann::json& fields) override;
    void ResolveItems(const Keel::Store::IAPStore& store);

    int32_t GetRandomPiggyValue() override;
    void CanShowPiggyTutorial(int32_t amount) override;
    void AddCoinInPiggyBank(int32_t amount);
    void FillPiggyBank() { AddCoinInPiggyBank(GetRandomPiggyValue()); }
    void PurchasedPiggyBank();
    // Whether the item is the product of a tier.
    bool IsPiggyItem(const Keel::Store::IAPItem& item) const;

    // The current tier; an index out of range is clamped (and logged once per value).
    const PiggyBankInfo& CurrentPiggyBank() const;
    int32_t TierIndex() const;
    int32_t Amount() const { return PiggyAmount ? PiggyAmount->GetValue() : 0; }
    bool IsHalfFilled() const { return Amount() >= CurrentPiggyBank().HalfPointValue; }
    bool IsCompletelyFilled() const { return Amount() >= CurrentPiggyBank().MaxValue; }
    float PiggyBankProgress() const;
    float CalculateTagValue() const;
    std::string PiggyBankPrice() const;
    std::vector<std::string> GetPiggySprite() const;

private:
    mutable int32_t _loggedIndex = -1;
};

// Rounds half to even, as the shop's percentage tags do (12.5 -> 12, 13.5 -> 14).
int32_t RoundHalfToEven(float value);

} // namespace QM::Monetization
