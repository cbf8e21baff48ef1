#pragma once

#include "core/variables/DBVariables.h"
#include "engine/Time.h"

#include <string>
#include <vector>

namespace QM::Analytics {
class AnalyticsSystem;
}

namespace QM::Inventory {

// The coin balance. Every addition and removal names where it happened; analytics reports it as a source or sink.
class Coin : public Keel::Variables::DBInt {
public:
    Keel::Events::GameEvent* StartCoinAnimation = nullptr;
    Keel::Events::GameEvent* UpdateCoinValue = nullptr;
    Analytics::AnalyticsSystem* Analytics = nullptr;

    void Add(const std::string& placement, int32_t coinAmount, bool canPlayCoinRewardAnimation);
    // No balance check: callers make sure enough coins are held.
    void Remove(const std::string& placement, int32_t coinAmount);
    void InvokeCoinValueUpdated();
};

// A power-up stock; `ValueChanged` fires on every change.
class DBPowerUp : public Keel::Variables::DBIntWithEvent {
public:
    Analytics::AnalyticsSystem* Analytics = nullptr;

    void Add(int32_t powerupAmount, bool isInAppReward);
    void Remove(int32_t powerupAmount);
};

class MagnetPowerUp : public DBPowerUp {};
class ShufflePowerUp : public DBPowerUp {};
class UndoPowerUp : public DBPowerUp {};

class PiggyCoin : public Keel::Variables::DBIntWithEvent {};

// Whole seconds of foreground time over all runs. Every read first adds the time since the last save; the
// fraction of a second is dropped, not carried.
class InAppTime : public Keel::Variables::DBInt {
public:
    // The game clock it measures on; set by the composition root.
    const Engine::Time* GameTime = nullptr;

    int32_t GetValue() const override;
    void SaveInAppTime();

private:
    float _lastSavedTime = -1.0f;
};

struct IAPPurchaseInfo {
    std::vector<int32_t> LevelsList;
    // Product id to purchases in this run, in order of first purchase; not stored.
    std::vector<std::pair<std::string, int32_t>> PurchasedItems;
};

// The store-purchase history: the level of each purchase is stored, the per-product counts are per run.
class IAPPurchasesRecord : public Keel::Variables::DBString {
public:
    IAPPurchaseInfo PurchaseInfoData;

    // Reads the record from the text value. A text that does not parse gives an empty record and a logged
    // error; the stored text is left as it is until the next purchase rewrites it.
    bool Init();
    void InAppPurchased(int32_t levelNumber, const std::string& skuID);
    void SaveProgress();
    std::string GetIAPLevelDistribution() const;
    std::string GetPurchaseBreakdown() const;
};

} // namespace QM::Inventory
