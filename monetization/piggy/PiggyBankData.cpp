/*
 * Keeps the coin bank's tiers and pays the bank out when its product is bought. Configure reads
 * the tiers, ResolveItems then ties them to store products, and the other methods work on the tier
 * chosen by the saved index. Coins are added up to that tier's limit. A purchase moves them to the
 * player's coins, empties the bank and steps to the next tier.
 */
#include "monetization/piggy/PiggyBankData.h"

#include "core/variables/ChangeGroup.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "monetization/store/IAPStore.h"

#include <algorithm>
#include <cmath>

namespace QM::Monetization {

// nearbyint follows the current rounding mode, so the result depends on the default mode being in
// force.
int32_t RoundHalfToEven(float value) { return static_cast<int32_t>(std::nearbyint(value)); }

namespace {

// Stands in when no tiers are configured. It is static so that a reference to it stays valid.
const PiggyBankInfo& FallbackTier() {
    static const PiggyBankInfo tier{};
    return tier;
}

// Accepts whole numbers only: a missing field, a string or a value written as 50.0 gives the
// fallback.
int32_t Int(const nlohmann::json& o, const char* name, int32_t fallback) {
    auto it = o.find(name);
    return it != o.end() && it->is_number_integer() ? it->get<int32_t>() : fallback;
}

} // namespace

// A key that is absent or not an array leaves the current list alone; an array replaces it. New
// tiers have no product until ResolveItems runs again.
void PiggyBankDataImpl::Configure(const nlohmann::json& fields) {
    if (auto it = fields.find("Tiers"); it != fields.end() && it->is_array()) {
        Tiers.clear();
        for (const auto& o : *it) {
            if (!o.is_object()) {
                continue;
            }
            PiggyBankInfo tier;
            tier.MinimumCoinAmount = Int(o, "MinimumCoinAmount", 0);
            // Without a maximum the range shrinks to the minimum alone.
            tier.MaximumCoinAmount = Int(o, "MaximumCoinAmount", tier.MinimumCoinAmount);
            if (auto p = o.find("PiggyBankPrice"); p != o.end() && p->is_number()) {
                tier.PiggyBankPrice = p->get<float>();
            }
            tier.MaxValue = std::max(1, Int(o, "MaxValue", 1));
            // Defaults to half the capacity, rounded down: 25 gives 12. A capacity of 1 would give
            // 0, so the floor of 1 keeps it usable as a divisor.
            tier.HalfPointValue = std::max(1, Int(o, "HalfPointValue", tier.MaxValue / 2));
            tier.SKU = o.value("SKU", std::string());
            Tiers.push_back(tier);
        }
    }
    if (auto it = fields.find("SpriteList"); it != fields.end() && it->is_array()) {
        SpriteList.clear();
        for (const auto& list : *it) {
            std::vector<std::string> names;
            if (list.is_array()) {
                for (const auto& n : list) {
                    if (n.is_string()) {
                        names.push_back(n.get<std::string>());
                    }
                }
            }
            // An entry that is not a list still adds an empty one, so later entries keep their
            // positions.
            SpriteList.push_back(std::move(names));
        }
    }
}

void PiggyBankDataImpl::ResolveItems(const Keel::Store::IAPStore& store) {
    for (PiggyBankInfo& tier : Tiers) {
        tier.IAPItem = store.GetIAPItem(tier.SKU);
        if (!tier.IAPItem) {
            Engine::Log::Error("[ERROR][IAP] The piggy tier product " + tier.SKU + " is not in the catalogue");
        }
    }
}

// Clamps the saved index to the existing tiers: with five tiers, index 7 gives 4 and a negative
// one gives 0.
int32_t PiggyBankDataImpl::TierIndex() const {
    if (Tiers.empty()) {
        return 0;
    }
    const int32_t index = PiggyBankIndex ? PiggyBankIndex->GetValue() : 0;
    const int32_t clamped = std::clamp<int32_t>(index, 0, static_cast<int32_t>(Tiers.size()) - 1);
    if (clamped != index && _loggedIndex != index) {
        _loggedIndex = index;
        Engine::Log::Error("[ERROR][IAP] The piggy tier " + std::to_string(index) + " does not exist; tier " +
                           std::to_string(clamped) + " is used");
    }
    return clamped;
}

// The reference points into Tiers, so it must not be kept across a Configure call.
const PiggyBankInfo& PiggyBankDataImpl::CurrentPiggyBank() const {
    return Tiers.empty() ? FallbackTier() : Tiers[static_cast<size_t>(TierIndex())];
}

// A fraction, not a percentage: 150 coins of 600 give 0.25.
float PiggyBankDataImpl::PiggyBankProgress() const {
    const int32_t max = std::max(1, CurrentPiggyBank().MaxValue);
    return static_cast<float>(Amount()) / static_cast<float>(max);
}

// Percent above the half point: with a half point of 300, 450 coins give 50 and an empty bank
// gives -100.
float PiggyBankDataImpl::CalculateTagValue() const {
    const int32_t half = std::max(1, CurrentPiggyBank().HalfPointValue);
    return static_cast<float>(Amount() - half) / static_cast<float>(half) * 100.0f;
}

std::string PiggyBankDataImpl::PiggyBankPrice() const {
    const auto* item = CurrentPiggyBank().IAPItem;
    return item ? item->GetLocalizePrice() : "$" + Keel::Store::FormatDollars(CurrentPiggyBank().PiggyBankPrice);
}

std::vector<std::string> PiggyBankDataImpl::GetPiggySprite() const {
    if (SpriteList.empty()) {
        return {};
    }
    // With fewer picture lists than tiers, the higher tiers share the last list.
    return SpriteList[std::min<size_t>(static_cast<size_t>(TierIndex()), SpriteList.size() - 1)];
}

int32_t PiggyBankDataImpl::GetRandomPiggyValue() {
    const PiggyBankInfo& tier = CurrentPiggyBank();
    const int32_t lo = std::min(tier.MinimumCoinAmount, tier.MaximumCoinAmount);
    const int32_t hi = std::max(tier.MinimumCoinAmount, tier.MaximumCoinAmount);
    // Swapped limits are put in order first. The added 1 lets the upper limit itself be drawn, so
    // 5 to 10 is passed as 5 and 11.
    return Engine::Random::Range(lo, hi + 1);
}

void PiggyBankDataImpl::CanShowPiggyTutorial(int32_t amount) {
    if (CanShowTutorial) {
        // Tests whether adding the amount would fill the bank, without adding it: 90 held plus 15
        // against a capacity of 100 sets true. A smaller sum sets the flag back to false.
        CanShowTutorial->SetValue(amount + Amount() >= CurrentPiggyBank().MaxValue);
    }
}

void PiggyBankDataImpl::AddCoinInPiggyBank(int32_t amount) {
    if (!PiggyAmount) {
        return;
    }
    const int32_t max = CurrentPiggyBank().MaxValue;
    // Summed in 64 bits so that a large amount cannot overflow, then held within the tier: 95 plus
    // 10 with a capacity of 100 gives 100.
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(Amount()) + amount, 0, max);
    PiggyAmount->SetValue(static_cast<int32_t>(next));
    if (PiggyAmount->GetValue() < max && PiggyFilled) {
        PiggyFilled->Invoke();
    }
}

bool PiggyBankDataImpl::IsPiggyItem(const Keel::Store::IAPItem& item) const {
    for (const PiggyBankInfo& tier : Tiers) {
        // The SKU comparison also works before ResolveItems. Empty SKUs are left out, so a tier
        // without one cannot match an item without one.
        if (tier.IAPItem == &item || (!tier.SKU.empty() && tier.SKU == item.SKU)) {
            return true;
        }
    }
    return false;
}

void PiggyBankDataImpl::PurchasedPiggyBank() {
    // Declared first so that its scope spans every write below.
    Keel::Variables::ChangeGroup change;
    int32_t bonus = 20;
    if (SocialPiggyBooster && SocialPiggyBooster->GetValue() && SocialPiggyValue) {
        // A running promotion's value replaces the default percentage and is not added to it.
        // Either one counts only while the double-piggy flag is on.
        bonus = SocialPiggyValue->GetValue();
    }
    if (PiggyAmount && IsDoublePiggyBonusActive && IsDoublePiggyBonusActive->GetValue()) {
        const int32_t amount = Amount();
        // The fraction is dropped: 20 percent of 333 coins is 66.6, which adds 66.
        const auto extra = static_cast<int32_t>(static_cast<float>(bonus) / 100.0f * static_cast<float>(amount));
        // Written to the bank, possibly above its capacity, because the payout below reads the
        // total from there.
        PiggyAmount->SetValue(amount + extra);
    }
    if (CoinAmount) {
        CoinAmount->Add("InApp_Purchase", Amount(), true);
    }
    if (PiggyAmount) {
        // Must come after the payout, which reads this same amount.
        PiggyAmount->SetValue(0);
    }
    if (PiggyBankIndex && !Tiers.empty()) {
        // Capped at the last tier: with five tiers, index 3 moves to 4 and index 4 stays.
        PiggyBankIndex->SetValue(std::min(TierIndex() + 1, static_cast<int32_t>(Tiers.size()) - 1));
    }
}

} // namespace QM::Monetization
