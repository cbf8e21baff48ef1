#pragma once

#include "contracts/RewardHandler.h"
#include "core/events/GameEvent.h"
#include "core/inventory/IAPReward.h"
#include "core/inventory/Inventory.h"
#include "core/variables/DBVariables.h"

#include <cstdint>
#include <string>

namespace QM::Analytics {
class AnalyticsSystem;
}
namespace Keel::Store {
class IAPItem;
}

namespace QM::Monetization {

class TimedBonus;

enum class AnalyticsRewardType : int32_t { Jigsaw = 0, Magnet = 1, Shuffle = 2, Undo = 3, Coin = 4 };
const char* ToString(AnalyticsRewardType type);

// Every grant of goods: reward lines become changes of the saved inventory and starts of timed boosters. Reward
// kinds are told apart by identity. A grant of several lines is one change of the save: a kill never leaves half
// of it written.
class RewardHandlerImpl final : public RewardHandler {
public:
    // The contract's CoinsReward, MagnetReward, ShuffleReward, UndoReward, Coins, Magnet, Shuffle and Undo are
    // the coin and power-up kinds and stocks.
    IAPRewardType* RemoveAdsIAP = nullptr;
    IAPRewardType* PremiumSlotIAP = nullptr;
    IAPRewardType* DoubleTiles = nullptr;
    IAPRewardType* DoublePiggyBonus = nullptr;
    IAPRewardType* InfiniteLivesBonus = nullptr;

    Keel::Variables::DBInt* PiggyCoins = nullptr;
    Keel::Variables::DBBoolWithEvent* RemoveAds = nullptr;
    Keel::Variables::DBBool* PremiumSlot = nullptr;
    Keel::Variables::DBInt* LivesCount = nullptr;
    Keel::Variables::DBInt* GameLevel = nullptr;

    TimedBonus* PiggyBooster = nullptr;
    TimedBonus* DoubleTilesTimedBonus = nullptr;
    TimedBonus* InfiniteLivesBooster = nullptr;
    Keel::Variables::Int* PiggyBoosterDuration = nullptr;
    Keel::Variables::Int* InfiniteLivesBoosterDuration = nullptr;
    Keel::Variables::Int* DoubleTilesBoosterDuration = nullptr;

    // Asks the cloud-save adapter to back the save up.
    Keel::Events::GameEvent* TriggerSaveState = nullptr;
    QM::Analytics::AnalyticsSystem* Analytics = nullptr;

    void GiveReward(const IAPReward& reward);
    void GiveIAPRewards(const Keel::Store::IAPItem& item);
    void GiveDuplicateIAPRewards(const Keel::Store::IAPItem& item);
    void GiveRewardDuplicate(const IAPReward& reward);
    void GiveLiveOpsRewards(const IAPReward& reward, const std::string& placement) override;
    void GiveInventoryMicroBattlePassReward(const IAPReward& reward);
    AnalyticsRewardType GetAnalyticReward(const IAPReward& reward) const;

    void AddCoins(int32_t amount);
    void AddMagnets(int32_t amount);
    void AddUndos(int32_t amount);
    void AddShuffles(int32_t amount);
    void SetRemoveAds(bool state);
    void SetPremiumSlot(bool state);
    void AddPiggyCoins(int32_t amount);
    void AddLives(int32_t amount);
    void SetUserLevel(int32_t level);

    const std::string& Placement() const { return _placement; }

private:
    void StartTimed(Keel::Variables::Int* duration, TimedBonus* booster, int32_t seconds);
    void LogItem(const char* placement, const IAPReward& reward);

    std::string _placement;
    AnalyticsRewardType _analyticsRewardType = AnalyticsRewardType::Jigsaw;
};

} // namespace QM::Monetization
