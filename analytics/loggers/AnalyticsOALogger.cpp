/*
 * Reports level progress, spending and interactions as a short event plus a larger block of
 * additional data. A typical method builds that block from Tracker and the variable assets, then
 * passes both to Report, which stores the event name and records the event. Level, economy and
 * purchase events first record a separate "player_state" through PlayerState, so the state
 * precedes the event it belongs to. The rewarded-video counts are shared state: LevelStartEvent
 * clears them, RewardVideoCollectEvent raises them and the reports that end a level print them.
 */
#include "analytics/loggers/AnalyticsOALogger.h"

#include "analytics/tracker/AnalyticsTracker.h"
#include "platform/analytics/AnalyticsServices.h"

#include <algorithm>
#include <cctype>

namespace QM::Analytics {
namespace {

// An unassigned variable asset counts as 0, so the reports keep the key instead of dropping it.
int32_t Read(const Keel::Variables::Int* v) {
    return v ? v->GetValue() : 0;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127. The text is a copy, so the caller's string stays as it
// was.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

// Clearing first also removes placements that were counted without being listed in RVPlacements.
// The flag marks the counts as built, even if the list is empty.
void AnalyticsOALogger::ResetWatched() {
    _watchedRVPlacements.clear();
    for (const auto& p : RVPlacements) {
        _watchedRVPlacements[p] = 0;
    }
    watchedBuilt_ = true;
}

// Walks the list rather than the map, so the text follows the order of RVPlacements, not the
// alphabet, and leaves out unlisted placements. With two premium slot videos it reads "spin_wheel:
// 0 || premium_slot: 2 || jigsaw_piece: 0 || level_revive: 0".
std::string AnalyticsOALogger::RVUsedText() {
    if (!watchedBuilt_) {
        ResetWatched();
    }
    std::string text;
    for (const auto& p : RVPlacements) {
        if (!text.empty()) {
            text += " || ";
        }
        // operator[] adds a missing placement with 0, which covers names put in the list after the
        // counts were built; it is also why the method cannot be const.
        text += p + ": " + std::to_string(_watchedRVPlacements[p]);
    }
    return text;
}

// Returns JSON as text, for example {"undo":1,"magnet":0,"shuffle":2}. The reports store it as a
// string value, not as a nested object.
std::string AnalyticsOALogger::BoosterUsed() const {
    nlohmann::ordered_json j;
    j["undo"] = Read(UndoUsedThisLevel);
    j["magnet"] = Read(MagnetUsedThisLevel);
    j["shuffle"] = Read(ShuffleUsedThisLevel);
    return j.dump();
}

// With 7 slots and 5 tiles in the tray the result is 2; without the callback the tray counts as
// empty.
int32_t AnalyticsOALogger::TraySlotsRemaining() const {
    return Read(TotalTraySlots) - (TilesInTray ? TilesInTray() : 0);
}

// Goes straight to the service instead of through Report, so the stored last event name does not
// change. Economy and purchase events pass false and omit "playerLevel".
void AnalyticsOALogger::PlayerState(bool withLevel) {
    if (!Service || !Tracker) {
        return;
    }
    nlohmann::ordered_json state;
    if (withLevel) {
        state["playerLevel"] = Tracker->GetMaxCompletedLevel();
    }
    state["hardCurrency"] = Tracker->GetCoins();
    state["buildVersion"] = Tracker->CurrentVersion();
    Service->Record("player_state", state);
}

// Uses Tracker without a check; the callers return early when it is null.
void AnalyticsOALogger::BaseLevel(nlohmann::ordered_json& data) const {
    data["level_info"] = Tracker->GetLevelInfo();
    data["coin_breakdown"] = Tracker->GetCoinBreakdownForLevel();
    data["booster_balance"] = Tracker->GetPowerUpBalance();
    data["life"] = Tracker->GetLevelStartLives();
    data["revive"] = Tracker->GetLevelRevivesCount();
}

// Needs a non-null Tracker as well. "booster_used" covers the current level, unlike the lifetime
// counts further down, and the view interaction report leaves it out.
void AnalyticsOALogger::Lifetime(nlohmann::ordered_json& data, bool withBoosterUsed) const {
    data["device_time"] = DeviceTime ? DeviceTime() : std::string();
    data["booster_balance"] = Tracker->GetPowerUpBalance();
    if (withBoosterUsed) {
        data["booster_used"] = BoosterUsed();
    }
    data["lifetime_purchase_count"] = Tracker->GetTotalIAPPurchased();
    data["lifetime_spend_IAP"] = TotalIAPSpending ? TotalIAPSpending->GetValue() : 0.0f;
    data["lifetime_spend_Ads"] = Tracker->GetTotalAdRevenue();
    data["IAP_level_distribution"] = Tracker->GetIAPLevelDistribution();
    data["IAP_purchase_breakdown"] = Tracker->GetPurchaseBreakdown();
    data["lifetime_undo_used"] = Read(LifetimeUndoUsed);
    data["lifetime_magnet_used"] = Read(LifetimeMagnetUsed);
    data["lifetime_shuffle_used"] = Read(LifetimeShuffleUsed);
    // Progress arrives as a fraction and is reported as a percentage: 0.25 becomes 25.
    data["piggy_bank_fillrate"] = (PiggyFillProgress ? PiggyFillProgress() : 0.0f) * 100.0f;
    data["winRate"] = Tracker->GetWinRate();
}

// Takes the report by value because it adds the "additionalData" key to it.
void AnalyticsOALogger::Report(const char* name, nlohmann::ordered_json report,
                               const nlohmann::ordered_json& additional) {
    // Comes before the service check, so the last event name is updated even when there is no
    // service to record to.
    if (OALastEventName) {
        OALastEventName->SetValue(name);
    }
    if (!Service) {
        return;
    }
    report["additionalData"] = additional;
    Service->Record(name, report);
}

void AnalyticsOALogger::LevelStartEvent(int32_t level) {
    if (!Tracker) {
        return;
    }
    // Must happen at level start: otherwise "rv_used" at the end of this level would include
    // videos from the one before.
    ResetWatched();
    PlayerState(true);
    nlohmann::ordered_json data;
    data["level_info"] = Tracker->GetLevelInfo();
    data["booster_balance"] = Tracker->GetPowerUpBalance();
    data["life"] = Tracker->GetLevelStartLives();
    data["device_time"] = DeviceTime ? DeviceTime() : std::string();
    Report("level_start",
           {{"level", level},
            {"attempt", Tracker->GetLevelAttempts()},
            {"score", -1},
            {"missionType", "level"},
            {"missionName", "null"},
            {"isTutorial", false}},
           data);
}

// A report from the middle of a level: it reads the counters without clearing them, so it may be
// sent repeatedly.
void AnalyticsOALogger::LevelStepEvent(int32_t level) {
    if (!Tracker) {
        return;
    }
    PlayerState(true);
    nlohmann::ordered_json data;
    BaseLevel(data);
    data["tile_left_pct"] = Tracker->GetTilesLeftPercentage();
    data["live_ops_tiles_collected"] = LiveOpsTilesCollected ? LiveOpsTilesCollected() : 0;
    data["tray_limit"] = Read(TotalTraySlots);
    data["tray_slots_remaining"] = TraySlotsRemaining();
    data["device_time"] = DeviceTime ? DeviceTime() : std::string();
    Report("level_step",
           {{"level", level},
            {"score", Tracker->GetStarsCollected()},
            {"missionType", "level"},
            {"missionName", "null"},
            {"attempt", Tracker->GetLevelAttempts()}},
           data);
}

// More than a getter, since it records "player_state" on the way; call it once per report, after
// the check that Tracker is set.
nlohmann::ordered_json AnalyticsOALogger::LevelEndData() {
    PlayerState(true);
    nlohmann::ordered_json data;
    BaseLevel(data);
    data["tile_left_pct"] = Tracker->GetTilesLeftPercentage();
    data["booster_used"] = BoosterUsed();
    data["rv_used"] = RVUsedText();
    data["live_ops_tiles_collected"] = LiveOpsTilesCollected ? LiveOpsTilesCollected() : 0;
    data["tray_limit"] = Read(TotalTraySlots);
    data["tray_slots_remaining"] = TraySlotsRemaining();
    data["device_time"] = DeviceTime ? DeviceTime() : std::string();
    return data;
}

void AnalyticsOALogger::LevelFailedEvent(int32_t level) {
    if (!Tracker) {
        return;
    }
    const nlohmann::ordered_json data = LevelEndData();
    Report("level_fail",
           {{"level", level},
            {"attempt", Tracker->GetLevelAttempts()},
            {"score", Tracker->GetStarsCollected()},
            {"missionType", "level"},
            {"missionName", "null"}},
           data);
}

// Same data as a failed level; the event name and the order of the two mission keys differ.
void AnalyticsOALogger::LevelAbandoned(int32_t level) {
    if (!Tracker) {
        return;
    }
    const nlohmann::ordered_json data = LevelEndData();
    Report("level_abandoned",
           {{"level", level},
            {"attempt", Tracker->GetLevelAttempts()},
            {"score", Tracker->GetStarsCollected()},
            {"missionName", "null"},
            {"missionType", "level"}},
           data);
}

// Builds its block without LevelEndData, because a won level reports neither the tiles left nor
// the tray. Called with 13, it reports level 12.
void AnalyticsOALogger::LevelCompleteEvent(int32_t level) {
    if (!Tracker) {
        return;
    }
    PlayerState(true);
    nlohmann::ordered_json data;
    BaseLevel(data);
    data["booster_used"] = BoosterUsed();
    data["rv_used"] = RVUsedText();
    data["live_ops_tiles_collected"] = LiveOpsTilesCollected ? LiveOpsTilesCollected() : 0;
    data["device_time"] = DeviceTime ? DeviceTime() : std::string();
    // The facade passes the level counter, which already moved on past the level just won.
    Report("level_complete",
           {{"level", level - 1},
            {"attempt", Tracker->GetLevelAttempts()},
            {"score", Tracker->GetStarsCollected()},
            {"missionType", "level"},
            {"missionName", "null"},
            {"isTutorial", false}},
           data);
}

void AnalyticsOALogger::LogEconomyEvent(const std::string& placement, int32_t coinsSpent, const std::string& itemName,
                                        int32_t itemAmount) {
    if (!Tracker) {
        return;
    }
    PlayerState(false);
    // Lowercasing makes the match ignore case, and a part of the name is enough: "Magnet_Pack"
    // counts as a booster, while a name with none of the three words is a "collection" item.
    const std::string lower = Lower(itemName);
    const bool booster = lower.find("magnet") != std::string::npos || lower.find("shuffle") != std::string::npos ||
                         lower.find("undo") != std::string::npos;
    nlohmann::ordered_json data;
    Lifetime(data, true);
    data["jigsaws_completed"] = Read(JigsawsCompletedCount);
    data["currentDay"] = Read(CurrentDay);
    // A purchase from the main menu belongs to no level, so the six level keys are filled with the
    // text "null" and stay present in the same order as in the other branch.
    if (placement.find("main_menu") != std::string::npos) {
        for (const char* key :
             {"level_attempt", "tray_slots_remaining", "tile_left_pct", "mission_type", "level_num", "mission_id"}) {
            data[key] = "null";
        }
    } else {
        data["level_attempt"] = Tracker->GetLevelAttempts();
        data["tray_slots_remaining"] = TraySlotsRemaining();
        data["tile_left_pct"] = Tracker->GetTilesLeftPercentage();
        const std::string type = Tracker->GetMissionType();
        data["mission_type"] = type;
        // A normal level has a number and no mission id, a daily challenge the reverse. For
        // another mission type neither key is written.
        if (type == "normal") {
            data["level_num"] = Tracker->GetCurrentLevel();
            data["mission_id"] = "null";
        } else if (type == "dailyChallenge") {
            data["level_num"] = "null";
            data["mission_id"] = Tracker->GetMissionName();
        }
    }
    // The extra pair of braces around the name, type and amount makes the value a list with one
    // object, so "virtualCurrencies" and "items" are lists even for a single entry.
    Report("economy",
           {{"purchaseName", itemName},
            {"spent", {{"virtualCurrencies", {{{"name", "coin"}, {"type", "soft"}, {"amount", coinsSpent}}}}}},
            {"received",
             {{"items", {{{"name", itemName}, {"type", booster ? "booster" : "collection"}, {"amount", itemAmount}}}}}},
            {"purchaseLocation", placement},
            {"receiptStatus", "undetermined"}},
           data);
}

void AnalyticsOALogger::LogInAppPurchased(const std::string& placement, const std::string& sku,
                                          const std::string& price) {
    if (!Tracker) {
        return;
    }
    PlayerState(false);
    // stod reads a leading number and throws if there is none or if it is out of range. "4.99"
    // gives 4.99, while "$4.99" or an empty price keeps 0.0, and the purchase is still reported.
    double dollars = 0.0;
    try {
        dollars = std::stod(price);
    } catch (const std::exception&) {
    }
    nlohmann::ordered_json data;
    Lifetime(data, true);
    data["jigsaws_completed"] = Read(JigsawsCompletedCount);
    data["currentDay"] = Read(CurrentDay);
    Report("inapp_purchase",
           {{"purchaseName", sku},
            {"spent", {{"realCurrency", {{"code", "USD"}, {"amount", dollars}}}}},
            {"purchaseLocation", placement},
            {"productId", sku},
            {"receiptStatus", "undetermined"}},
           data);
}

// Needs no Tracker and sends no player state. Using a power-up is described as spending one
// booster and receiving an empty object.
void AnalyticsOALogger::LogPowerUpUsed(const std::string& powerUpName) {
    Report("powerup_used",
           {{"purchaseName", powerUpName},
            {"spent", {{"items", {{{"name", powerUpName}, {"type", "booster"}, {"amount", 1}}}}}},
            {"received", nlohmann::ordered_json::object()},
            {"purchaseLocation", "power_up_usage"},
            {"receiptStatus", "undetermined"}},
           nlohmann::ordered_json::object());
}

// The item type depends on the word "coin" in any case: "Coins" is "coin", and every other name is
// reported as "booster". The placement serves as the reward's name.
void AnalyticsOALogger::ItemCollected(const std::string& placement, const std::string& itemName, int32_t amount) {
    const bool coin = Lower(itemName).find("coin") != std::string::npos;
    Report("item_collected",
           {{"reward",
             {{"name", placement},
              {"items", {{{"name", itemName}, {"type", coin ? "coin" : "booster"}, {"amount", amount}}}}}}},
           {{"device_time", DeviceTime ? DeviceTime() : std::string()}});
}

void AnalyticsOALogger::LogUIINteractionEvent(const std::string& uiName, const std::string& uiAction,
                                              const std::string& uiPlacement, const std::string& uiType) {
    if (!Tracker) {
        return;
    }
    nlohmann::ordered_json data;
    Lifetime(data, false);
    data["currentDay"] = Read(CurrentDay);
    Report("ui_interaction", {{"action", uiAction}, {"name", uiName}, {"location", uiPlacement}, {"type", uiType}},
           data);
}

void AnalyticsOALogger::ABCohortEvent(const std::string& experimentName, const std::string& variantName) {
    Report("ab_cohort", {{"experimentName", experimentName}, {"cohort", variantName}},
           {{"device_time", DeviceTime ? DeviceTime() : std::string()}});
}

void AnalyticsOALogger::RewardVideoCollectEvent(const std::string& placement, const std::string& /*network*/) {
    // Build the counts before raising one. If they were still marked as unbuilt, the next
    // RVUsedText call would reset them and lose this video.
    if (!watchedBuilt_) {
        ResetWatched();
    }
    _watchedRVPlacements[placement] += 1;
    Report("reward_video_collect", {{"placement", placement}, {"reward", {{"name", placement}}}},
           {{"device_time", DeviceTime ? DeviceTime() : std::string()}});
}

} // namespace QM::Analytics
