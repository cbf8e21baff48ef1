/*
 * Changes the player's counters and keeps the purchase record. Coin and power-up changes go
 * through SaturatingAdd, with removals passed as negated amounts. The purchase record lives twice:
 * as text in Value and as PurchaseInfoData, which Init fills from the text and SaveProgress writes
 * back. Init must therefore run before the first purchase, or saving would replace the stored
 * levels with the new one alone.
 */
#include "core/inventory/Inventory.h"

#include "analytics/AnalyticsSystem.h"
#include "core/inventory/CounterMath.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace QM::Inventory {

// The animation event is raised while Value is still the old amount. Unlike Remove, this does not
// raise UpdateCoinValue; a caller that needs it calls InvokeCoinValueUpdated. Analytics gets the
// requested amount, even when the balance was clamped.
void Coin::Add(const std::string& placement, int32_t coinAmount, bool canPlayCoinRewardAnimation) {
    if (canPlayCoinRewardAnimation && StartCoinAnimation) {
        StartCoinAnimation->Invoke();
    }
    SetValue(SaturatingAdd(Value, coinAmount, "Coins"));
    if (Analytics) {
        Analytics->LogCoinSourceEvent(coinAmount, placement);
    }
}

void Coin::Remove(const std::string& placement, int32_t coinAmount) {
    // Widened before negating, because the lowest int32_t has no positive counterpart in 32 bits.
    SetValue(SaturatingAdd(Value, -static_cast<int64_t>(coinAmount), "Coins"));
    InvokeCoinValueUpdated();
    if (Analytics) {
        Analytics->LogCoinSinkEvent("NormalGameplay", coinAmount, placement, 1);
    }
}

void Coin::InvokeCoinValueUpdated() {
    if (UpdateCoinValue) {
        UpdateCoinValue->Invoke();
    }
}

void DBPowerUp::Add(int32_t powerupAmount, bool /*isInAppReward*/) {
    // The key, or the asset name when the key is empty, only labels the logged error.
    SetValue(SaturatingAdd(Value, powerupAmount, Key.empty() ? name() : Key));
}

void DBPowerUp::Remove(int32_t powerupAmount) {
    SetValue(SaturatingAdd(Value, -static_cast<int64_t>(powerupAmount), Key.empty() ? name() : Key));
}

int32_t InAppTime::GetValue() const {
    // Reading the total saves the running time first; the save itself is the point of the read.
    const_cast<InAppTime*>(this)->SaveInAppTime();
    return Value;
}

void InAppTime::SaveInAppTime() {
    float now = GameTime ? static_cast<float>(GameTime->time) : 0.0f;
    // The first call has no earlier mark, so it sets one and adds 0. From a mark of 10.0, a call
    // at 12.7 adds 2 and moves the mark to 12.7.
    if (_lastSavedTime < 0.0f) {
        _lastSavedTime = now;
    }
    ApplyChange(static_cast<int32_t>(std::trunc(now - _lastSavedTime)));
    _lastSavedTime = now;
}

// Returns false only when the text is not a JSON object. Blank text counts as a valid empty
// record, and a missing list or a non-integer entry is passed over without an error. The
// per-product counts are reset too.
bool IAPPurchasesRecord::Init() {
    PurchaseInfoData = {};
    if (Value.find_first_not_of(" \t\r\n") == std::string::npos) {
        return true;
    }
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    auto parsed = nlohmann::json::parse(Value, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Engine::Log::Error("[ERR][IAP] The purchase record does not parse; starting from an empty record");
        return false;
    }
    auto it = parsed.find("LevelsList");
    if (it != parsed.end() && it->is_array()) {
        for (const auto& level : *it) {
            if (!level.is_number_integer()) {
                continue;
            }
            // Read wide first: a level outside the 32-bit range would otherwise come back as a different level.
            const bool fits = level.is_number_unsigned()
                                  ? level.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                                  : level.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        level.get<int64_t>() <= std::numeric_limits<int32_t>::max();
            // For example, 4294967301 cut to 32 bits would read as level 5. Only the bad entry is
            // dropped; the rest of the list is still read.
            if (!fits) {
                Engine::Log::Error("[ERR][IAP] Purchase record level " + level.dump() +
                                   " is outside the 32-bit range; skipped");
                continue;
            }
            PurchaseInfoData.LevelsList.push_back(level.get<int32_t>());
        }
    }
    return true;
}

// Every purchase adds a level entry, duplicates included, while products are counted by id: two
// purchases of one product at level 7 give levels 7, 7 and one item with count 2.
void IAPPurchasesRecord::InAppPurchased(int32_t levelNumber, const std::string& skuID) {
    PurchaseInfoData.LevelsList.push_back(levelNumber);
    bool found = false;
    for (auto& [sku, count] : PurchaseInfoData.PurchasedItems) {
        if (sku == skuID) {
            ++count;
            found = true;
            break;
        }
    }
    if (!found) {
        PurchaseInfoData.PurchasedItems.emplace_back(skuID, 1);
    }
    SaveProgress();
}

void IAPPurchasesRecord::SaveProgress() {
    // The record is built anew, so any other key the stored text held is gone after this.
    nlohmann::json record;
    record["LevelsList"] = PurchaseInfoData.LevelsList;
    SetValue(record.dump());
}

// Levels 3, 7, 7 give "[3, 7, 7]"; no levels give "[]".
std::string IAPPurchasesRecord::GetIAPLevelDistribution() const {
    std::string out = "[";
    for (size_t i = 0; i < PurchaseInfoData.LevelsList.size(); ++i) {
        if (i) {
            out += ", ";
        }
        out += std::to_string(PurchaseInfoData.LevelsList[i]);
    }
    return out + "]";
}

std::string IAPPurchasesRecord::GetPurchaseBreakdown() const {
    std::string out = "[";
    for (size_t i = 0; i < PurchaseInfoData.PurchasedItems.size(); ++i) {
        if (i) {
            out += ", ";
        }
        out +=
            PurchaseInfoData.PurchasedItems[i].first + ": " + std::to_string(PurchaseInfoData.PurchasedItems[i].second);
    }
    return out + "]";
}

} // namespace QM::Inventory
