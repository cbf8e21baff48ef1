#pragma once

#include "contracts/AnalyticsTracker.h"
#include "contracts/DDNACoinBreakDownData.h"
#include "core/variables/DBVariables.h"

#include <optional>
#include <string>
#include <vector>

namespace QM::Inventory {
class Coin;
class InAppTime;
class IAPPurchasesRecord;
} // namespace QM::Inventory
namespace QM::Meta {
class DailyChallengeDataList;
}

namespace QM::Analytics {

// The number of the next event-analytics event.
class DDNASequenceId : public Keel::Variables::DBInt {};

struct DDNAAdInfo {
    std::string Placement;
    int32_t Count = 0;
};

// The rewarded videos watched per placement in the current level; the saved text is the breakdown, the list is
// only what was watched since the app started.
class DDNAAdConsumeData : public Keel::Variables::DBString {
public:
    void AddRVWatched(const std::string& placement);
    std::string GetAdConsumed() const;
    void ResetAdData();

private:
    std::string BuildText() const;
    std::optional<std::vector<DDNAAdInfo>> _adWatchedList;
};

struct DDNALevelInfo {
    std::string layoutId;
    int32_t layerCount = 0;
    int32_t tileCount = 0;
    int32_t defaultAlgoDiff = 0;
    int32_t updatedAlgoDiff = 0;
    int32_t dailyChallengeDay = -1;
    std::string gameMode;
};

// The layout record of the current level, as JSON in member order.
class DDNALevelData : public Keel::Variables::DBString {
public:
    void Save(const DDNALevelInfo& info);
    const std::optional<DDNALevelInfo>& LevelInfo() const { return _levelInfo; }

private:
    std::optional<DDNALevelInfo> _levelInfo;
};

// The power-up counters the reports read: uses in this level, balances and lifetime uses.
class DDNAPowerUpData : public Keel::Asset {
public:
    Keel::Variables::Int* HintUsedThisLevel = nullptr;
    Keel::Variables::Int* UndoUsedThisLevel = nullptr;
    Keel::Variables::Int* ShuffleUsedThisLevel = nullptr;
    Keel::Variables::Int* TotalHintCount = nullptr;
    Keel::Variables::Int* TotalUndoCount = nullptr;
    Keel::Variables::Int* TotalShuffleCount = nullptr;
    Keel::Variables::Int* TotalHintUsed = nullptr;
    Keel::Variables::Int* TotalUndoUsed = nullptr;
    Keel::Variables::Int* TotalShuffleUsed = nullptr;

    std::string GetPowerUpUsedThisLevel() const;
};

// The memory of the analytics: persisted counters the loggers report, the records of the level being played, and
// the shared game values the loggers read. Every shared value is optional: a missing one reads as 0 or empty.
class AnalyticsTracker final : public IAnalyticsTracker {
public:
    DDNASequenceId* SequenceId = nullptr;
    DDNAAdConsumeData* RvConsumeData = nullptr;
    Inventory::InAppTime* InAppTime = nullptr;
    DDNAPowerUpData* PowerUpData = nullptr;
    DDNALevelData* LevelData = nullptr;
    DDNACoinBreakDownData* CoinBreakDown = nullptr;
    Keel::Variables::Int* LevelAttempts = nullptr;
    Keel::Variables::Int* CurrentLevel = nullptr;
    Keel::Variables::Int* StarsCollected = nullptr;
    Keel::Variables::Int* TilesTotal = nullptr;
    Keel::Variables::Int* TilesCollected = nullptr;
    Keel::Variables::Int* EnergyCount = nullptr;
    Keel::Variables::Int* LevelReviveCount = nullptr;
    Keel::Variables::Int* DailyChallengeTimer = nullptr;
    Keel::Variables::Int* DailyChallengeReviveCount = nullptr;
    Keel::Variables::Int* DailyChallengeDate = nullptr;
    Inventory::Coin* Coin = nullptr;
    Keel::Variables::Int* TotalRVWatched = nullptr;
    Keel::Variables::Int* TotalInterWatched = nullptr;
    Keel::Variables::Int* TotalAppOpenWatched = nullptr;
    Keel::Variables::Int* TotalIAPPurchaseCount = nullptr;
    Keel::Variables::Int* TotalLevelTries = nullptr;
    Keel::Variables::Float* TotalAdRevenue = nullptr;
    Inventory::IAPPurchasesRecord* IAPPurchasesRecord = nullptr;
    Keel::Variables::Bool* ShowEventLogs = nullptr;
    Keel::Variables::String* AppCurrentVersion = nullptr;
    const Meta::DailyChallengeDataList* DailyChallengeDataList = nullptr;
    Keel::Variables::String* BucketName = nullptr;
    Keel::Variables::String* LastAdPlacement = nullptr;
    Keel::Variables::Bool* FirstSessionAnalytics = nullptr;
    Keel::Variables::Bool* DisableIAPEvents = nullptr;
    Keel::Variables::Int* DisableIAPReportingAndroid = nullptr;
    Keel::Variables::Int* DisableIAPReportingiOS = nullptr;

    // Counter and record updates.
    void UpdateLevelTries();
    void UpdateTotalIAPPurchased(const std::string& sku);
    void RewardedWatched(const std::string& placement);
    void ResetLevelProgress();
    void ResetDailyChallengeProgress();
    void SaveLevelInfo(const std::string& layoutId, int32_t layerCount, int32_t tileCount, int32_t defaultAlgoDiff,
                       int32_t updatedAlgoDiff, int32_t dailyChallengeDay) override;
    int32_t GetSequenceId();
    void AddInterWatched();
    void AddAppOpenWatched();
    void AddAdRevenue(double revenue);
    void AddLevelAttempt();

    // Reads.
    int32_t GetCurrentLevel() const;
    int32_t GetMaxCompletedLevel() const { return GetCurrentLevel() - 1; }
    int32_t GetLevelAttempts() const;
    int32_t GetStarsCollected() const;
    int32_t GetLevelStartLives() const;
    int32_t GetLevelRevivesCount() const;
    int32_t GetMissionReviveCount() const;
    int32_t GetMissionRemainingTime() const;
    int32_t GetMissionTotalTime() const;
    int32_t GetTotalRVWatched() const;
    int32_t GetTotalInterWatched() const;
    int32_t GetTotalAppOpenWatched() const;
    int32_t GetTotalIAPPurchased() const;
    float GetTotalAdRevenue() const;
    int32_t GetCoins() const;
    bool CanShowEventLogs() const;
    std::string CurrentVersion() const;
    int32_t TotalPowerUpsUsed() const;
    std::string GetPowerUpBalance() const;
    std::string GetPowerUpUsedThisLevel() const;
    std::string GetCoinBreakdownForLevel() const;
    std::string GetAdConsumed() const;
    std::string GetLevelInfo() const;
    std::string GetMissionType() const;
    // The current month's full name on the device clock in the desktop's language; English when it gives none.
    std::string GetMissionName() const;
    int32_t GetTilesLeftPercentage() const;
    int32_t GetWinRate() const;
    std::string GetIAPLevelDistribution() const;
    std::string GetPurchaseBreakdown() const;
    int32_t GetTimeInApp() const;
    std::string GetBucketName() const;
    std::string GetLastAdPlacement() const;
    bool IsIAPEventsDisabled() const { return DisableIAPEvents && DisableIAPEvents->GetValue(); }
    bool IsIAPReportingDisabledAndroid() const {
        return DisableIAPReportingAndroid && DisableIAPReportingAndroid->GetValue() == 1;
    }
};

// The month's full name (1..12) in the desktop's language, English when the locale gives none.
std::string MonthName(int month);

} // namespace QM::Analytics
