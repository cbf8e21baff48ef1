#pragma once

#include "core/Asset.h"
#include "core/variables/Variables.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Platform::Analytics {
class RecordingAnalyticsService;
}

namespace QM::Analytics {

class AnalyticsTracker;

// The publisher's analytics: level start, step, fail, abandon and completion with the player's state as additional
// data, power-ups, coin spending, view interactions, the A/B cohort and rewarded-video rewards. Each report first
// stores its name in `OALastEventName`.
class AnalyticsOALogger : public Keel::Asset {
public:
    AnalyticsTracker* Tracker = nullptr;
    Platform::Analytics::RecordingAnalyticsService* Service = nullptr;
    Keel::Variables::String* OALastEventName = nullptr;
    Keel::Variables::Int* UndoUsedThisLevel = nullptr;
    Keel::Variables::Int* MagnetUsedThisLevel = nullptr;
    Keel::Variables::Int* ShuffleUsedThisLevel = nullptr;
    Keel::Variables::Int* LifetimeUndoUsed = nullptr;
    Keel::Variables::Int* LifetimeMagnetUsed = nullptr;
    Keel::Variables::Int* LifetimeShuffleUsed = nullptr;
    Keel::Variables::Float* TotalIAPSpending = nullptr;
    Keel::Variables::Int* CurrentDay = nullptr;
    Keel::Variables::Int* TotalTraySlots = nullptr;
    Keel::Variables::Int* JigsawsCompletedCount = nullptr;
    // Tiles in the tray now, and event tiles collected in this level (0 without an event).
    std::function<int32_t()> TilesInTray;
    std::function<int32_t()> LiveOpsTilesCollected;
    std::function<float()> PiggyFillProgress;
    std::function<std::string()> DeviceTime;
    // The placement names of the four rewarded videos the reports list: spin wheel, premium slot, jigsaw piece,
    // level revive.
    std::vector<std::string> RVPlacements = {"spin_wheel", "premium_slot", "jigsaw_piece", "level_revive"};

    void LevelStartEvent(int32_t level);
    void LevelStepEvent(int32_t level);
    void LevelFailedEvent(int32_t level);
    void LevelAbandoned(int32_t level);
    void LevelCompleteEvent(int32_t level);
    void LogEconomyEvent(const std::string& placement, int32_t coinsSpent, const std::string& itemName,
                         int32_t itemAmount);
    void LogPowerUpUsed(const std::string& powerUpName);
    void LogInAppPurchased(const std::string& placement, const std::string& sku, const std::string& price);
    void ItemCollected(const std::string& placement, const std::string& itemName, int32_t amount);
    void LogUIINteractionEvent(const std::string& uiName, const std::string& uiAction, const std::string& uiPlacement,
                               const std::string& uiType);
    void ABCohortEvent(const std::string& experimentName, const std::string& variantName);
    void RewardVideoCollectEvent(const std::string& placement, const std::string& network);

    // "rv_used": the four placements with their counts, joined by " || ".
    std::string RVUsedText();

private:
    void Report(const char* name, nlohmann::ordered_json report, const nlohmann::ordered_json& additional);
    void ResetWatched();
    void PlayerState(bool withLevel);
    void BaseLevel(nlohmann::ordered_json& data) const;
    // The player state and the additional data a failed and an abandoned level share.
    nlohmann::ordered_json LevelEndData();
    void Lifetime(nlohmann::ordered_json& data, bool withBoosterUsed) const;
    std::string BoosterUsed() const;
    int32_t TraySlotsRemaining() const;

    std::map<std::string, int32_t> _watchedRVPlacements;
    bool watchedBuilt_ = false;
};

} // namespace QM::Analytics
