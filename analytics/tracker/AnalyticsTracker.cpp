/*
 * Keeps the counters and per-level records that analytics reports are built from, and turns them
 * into numbers, JSON or text on request. Update methods write through pointers to shared
 * variables, and the getters read the same variables back, so a report reflects whatever was
 * updated before it was built. Each pointer may be null: writes are then skipped and reads fall
 * back to a default. Ad and layout records also hold a structured copy in memory beside their text
 * value, and some getters depend on which of the two is filled.
 */
#include "analytics/tracker/AnalyticsTracker.h"

#include "core/helpers/DateTimeExtensions.h"
#include "core/inventory/Inventory.h"
#include "gameplay/design/DesignRecords.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <langinfo.h>
#include <limits>
#include <locale.h>

namespace QM::Analytics {
namespace {

// A null variable reads as 0, which lets the getters below pass optional pointers without checking
// them.
int32_t Read(const Keel::Variables::Int* v) {
    return v ? v->GetValue() : 0;
}

// The sum is formed in 64 bits and clamped, so a counter at the int32 limit stays there instead of
// overflowing. A null variable is left alone.
void Add(Keel::Variables::Int* v, int32_t amount) {
    if (v) {
        v->SetValue(static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(v->GetValue()) + amount,
                                                             std::numeric_limits<int32_t>::min(),
                                                             std::numeric_limits<int32_t>::max())));
    }
}

// The ordered JSON type keeps insertion order, so the text always lists undo, magnet, shuffle.
// Callers pass the hint counters as magnet.
std::string BoosterJson(int32_t undo, int32_t magnet, int32_t shuffle) {
    nlohmann::ordered_json j;
    j["undo"] = undo;
    j["magnet"] = magnet;
    j["shuffle"] = shuffle;
    return j.dump();
}

} // namespace

// ---- Rewarded breakdown ----

void DDNAAdConsumeData::AddRVWatched(const std::string& placement) {
    if (!_adWatchedList) {
        _adWatchedList.emplace();
    }
    bool found = false;
    for (auto& entry : *_adWatchedList) {
        if (entry.Placement == placement) {
            ++entry.Count;
            found = true;
            break;
        }
    }
    if (!found) {
        _adWatchedList->push_back({placement, 1});
    }
    SetValue(BuildText());
}

// Joins the entries as "name"-count followed by a bar, then swaps the separators for JSON ones.
// With shop watched twice and revive once, the text goes from "shop"-2|"revive"-1| to {
// "shop":2,"revive":1 }.
std::string DDNAAdConsumeData::BuildText() const {
    std::string text;
    if (_adWatchedList) {
        for (const auto& entry : *_adWatchedList) {
            if (entry.Count > 0) {
                text += "\"" + entry.Placement + "\"-" + std::to_string(entry.Count);
            }
            text += "|";
        }
    }
    // Each entry ends with a separator, so the last one must go. The size test keeps pop_back from
    // running on the empty text that an empty list gives.
    if (text.size() >= 2) {
        text.pop_back();
    }
    for (char& c : text) {
        if (c == '|') {
            c = ',';
        } else if (c == '-') {
            c = ':';
        }
    }
    return "{ " + text + " }";
}

std::string DDNAAdConsumeData::GetAdConsumed() const {
    if (_adWatchedList && !_adWatchedList->empty()) {
        return BuildText();
    }
    // With no entries in memory, as before the first video of this run, the stored text is the
    // answer.
    return Value;
}

// List and text are cleared together: an empty list makes GetAdConsumed fall back to the text,
// which would otherwise still carry the previous level's videos.
void DDNAAdConsumeData::ResetAdData() {
    _adWatchedList.emplace();
    SetValue("");
}

// ---- Level record ----

void DDNALevelData::Save(const DDNALevelInfo& info) {
    _levelInfo = info;
    nlohmann::ordered_json j;
    j["layoutId"] = info.layoutId;
    j["layerCount"] = info.layerCount;
    j["tileCount"] = info.tileCount;
    j["defaultAlgoDiff"] = info.defaultAlgoDiff;
    j["updatedAlgoDiff"] = info.updatedAlgoDiff;
    j["dailyChallengeDay"] = info.dailyChallengeDay;
    j["gameMode"] = info.gameMode;
    SetValue(j.dump());
}

std::string DDNAPowerUpData::GetPowerUpUsedThisLevel() const {
    return BoosterJson(Read(UndoUsedThisLevel), Read(HintUsedThisLevel), Read(ShuffleUsedThisLevel));
}

// ---- Tracker ----

void AnalyticsTracker::UpdateLevelTries() {
    if (!TotalLevelTries) {
        return;
    }
    if (TotalLevelTries->GetValue() < GetCurrentLevel()) {
        TotalLevelTries->SetValue(GetCurrentLevel());
    } else {
        Add(TotalLevelTries, 1);
    }
}

void AnalyticsTracker::UpdateTotalIAPPurchased(const std::string& sku) {
    if (IAPPurchasesRecord) {
        IAPPurchasesRecord->InAppPurchased(GetCurrentLevel(), sku);
    }
    Add(TotalIAPPurchaseCount, 1);
}

void AnalyticsTracker::RewardedWatched(const std::string& placement) {
    if (RvConsumeData) {
        RvConsumeData->AddRVWatched(placement);
    }
    Add(TotalRVWatched, 1);
}

void AnalyticsTracker::ResetLevelProgress() {
    if (LevelReviveCount) {
        LevelReviveCount->SetValue(0);
    }
    if (LevelAttempts) {
        // Attempts restart at 1, not 0, so the first AddLevelAttempt after a reset gives 2.
        LevelAttempts->SetValue(1);
    }
    if (RvConsumeData) {
        RvConsumeData->ResetAdData();
    }
    if (CoinBreakDown) {
        CoinBreakDown->ResetLevel();
    }
}

// Takes the daily challenge's revives back out of the level's count. The subtraction must come
// before the zeroing: with 5 revives, 2 of them from the challenge, it leaves 3 and 0, and a
// second call then changes nothing.
void AnalyticsTracker::ResetDailyChallengeProgress() {
    if (LevelReviveCount) {
        LevelReviveCount->SetValue(LevelReviveCount->GetValue() - Read(DailyChallengeReviveCount));
    }
    if (DailyChallengeReviveCount) {
        DailyChallengeReviveCount->SetValue(0);
    }
}

void AnalyticsTracker::SaveLevelInfo(const std::string& layoutId, int32_t layerCount, int32_t tileCount,
                                     int32_t defaultAlgoDiff, int32_t updatedAlgoDiff, int32_t dailyChallengeDay) {
    IAnalyticsTracker::SaveLevelInfo(layoutId, layerCount, tileCount, defaultAlgoDiff, updatedAlgoDiff,
                                     dailyChallengeDay);
    if (LevelData) {
        // A challenge day of -1 marks a normal level; other values are stored as a daily
        // challenge. GetMissionName later tests this mode text.
        LevelData->Save({layoutId, layerCount, tileCount, defaultAlgoDiff, updatedAlgoDiff, dailyChallengeDay,
                         dailyChallengeDay == -1 ? "normal" : "dailyChallenge"});
    }
}

// Not a plain read: it returns the current number and advances the counter, so call it once per
// event. A counter at 7 returns 7 and holds 8 afterwards.
int32_t AnalyticsTracker::GetSequenceId() {
    const int32_t id = Read(SequenceId);
    Add(SequenceId, 1);
    return id;
}

void AnalyticsTracker::AddInterWatched() {
    Add(TotalInterWatched, 1);
}
void AnalyticsTracker::AddAppOpenWatched() {
    Add(TotalAppOpenWatched, 1);
}
void AnalyticsTracker::AddLevelAttempt() {
    Add(LevelAttempts, 1);
}

void AnalyticsTracker::AddAdRevenue(double revenue) {
    // NaN, infinite and negative amounts are dropped, since a single NaN would turn the running
    // total into NaN for good.
    if (TotalAdRevenue && std::isfinite(revenue) && revenue >= 0.0) {
        TotalAdRevenue->SetValue(static_cast<float>(TotalAdRevenue->GetValue() + revenue));
    }
}

int32_t AnalyticsTracker::GetCurrentLevel() const {
    return Read(CurrentLevel);
}
int32_t AnalyticsTracker::GetLevelAttempts() const {
    return Read(LevelAttempts);
}
int32_t AnalyticsTracker::GetStarsCollected() const {
    return Read(StarsCollected);
}
int32_t AnalyticsTracker::GetLevelStartLives() const {
    return Read(EnergyCount);
}
int32_t AnalyticsTracker::GetLevelRevivesCount() const {
    return Read(LevelReviveCount);
}
int32_t AnalyticsTracker::GetMissionReviveCount() const {
    return Read(DailyChallengeReviveCount);
}
int32_t AnalyticsTracker::GetMissionRemainingTime() const {
    return Read(DailyChallengeTimer);
}

int32_t AnalyticsTracker::GetMissionTotalTime() const {
    // The date counts from 1 and the list from 0. An unset date reads as 0 and gives index -1,
    // which the check rejects before the cast to an unsigned type could make it huge.
    const int32_t index = Read(DailyChallengeDate) - 1;
    if (!DailyChallengeDataList || index < 0 || static_cast<size_t>(index) >= DailyChallengeDataList->list.size()) {
        return 0;
    }
    return static_cast<int32_t>(DailyChallengeDataList->list[static_cast<size_t>(index)].Timer);
}

int32_t AnalyticsTracker::GetTotalRVWatched() const {
    return Read(TotalRVWatched);
}
int32_t AnalyticsTracker::GetTotalInterWatched() const {
    return Read(TotalInterWatched);
}
int32_t AnalyticsTracker::GetTotalAppOpenWatched() const {
    return Read(TotalAppOpenWatched);
}
int32_t AnalyticsTracker::GetTotalIAPPurchased() const {
    return Read(TotalIAPPurchaseCount);
}
float AnalyticsTracker::GetTotalAdRevenue() const {
    return TotalAdRevenue ? TotalAdRevenue->GetValue() : 0.0f;
}
int32_t AnalyticsTracker::GetCoins() const {
    return Coin ? Coin->GetValue() : 0;
}
bool AnalyticsTracker::CanShowEventLogs() const {
    return ShowEventLogs && ShowEventLogs->GetValue();
}
std::string AnalyticsTracker::CurrentVersion() const {
    return AppCurrentVersion ? AppCurrentVersion->GetValue() : std::string();
}

int32_t AnalyticsTracker::TotalPowerUpsUsed() const {
    if (!PowerUpData) {
        return 0;
    }
    // Adds the lifetime uses, not the per-level ones that GetPowerUpUsedThisLevel reports.
    return Read(PowerUpData->TotalHintUsed) + Read(PowerUpData->TotalUndoUsed) + Read(PowerUpData->TotalShuffleUsed);
}

std::string AnalyticsTracker::GetPowerUpBalance() const {
    if (!PowerUpData) {
        return BoosterJson(0, 0, 0);
    }
    return BoosterJson(Read(PowerUpData->TotalUndoCount), Read(PowerUpData->TotalHintCount),
                       Read(PowerUpData->TotalShuffleCount));
}

std::string AnalyticsTracker::GetPowerUpUsedThisLevel() const {
    return PowerUpData ? PowerUpData->GetPowerUpUsedThisLevel() : BoosterJson(0, 0, 0);
}

std::string AnalyticsTracker::GetCoinBreakdownForLevel() const {
    // The power-up kinds count by value: Magnet 0, Shuffle 1, Undo 2.
    nlohmann::ordered_json j;
    // Without a breakdown each key is still written with 0, so the JSON has the same shape either
    // way.
    j["undo"] = CoinBreakDown ? CoinBreakDown->PowerUpCoins[2] : 0;
    j["magnet"] = CoinBreakDown ? CoinBreakDown->PowerUpCoins[0] : 0;
    j["shuffle"] = CoinBreakDown ? CoinBreakDown->PowerUpCoins[1] : 0;
    j["levelContinue"] = CoinBreakDown ? CoinBreakDown->LevelContinueCoins : 0;
    j["revive"] = CoinBreakDown ? CoinBreakDown->ReviveCoins : 0;
    j["jigsaw"] = CoinBreakDown ? CoinBreakDown->JigsawCoins : 0;
    return j.dump();
}

std::string AnalyticsTracker::GetAdConsumed() const {
    return RvConsumeData ? RvConsumeData->GetAdConsumed() : std::string();
}
std::string AnalyticsTracker::GetLevelInfo() const {
    return LevelData ? LevelData->GetValue() : std::string();
}

// Reads the in-memory record, so the result is empty until SaveLevelInfo has run in this process,
// even if GetLevelInfo already returns stored text.
std::string AnalyticsTracker::GetMissionType() const {
    if (!LevelData || !LevelData->LevelInfo()) {
        return {};
    }
    return LevelData->LevelInfo()->gameMode;
}

std::string AnalyticsTracker::GetMissionName() const {
    const std::string mode = GetMissionType();
    // Tested first, so a mode containing both words yields no name.
    if (mode.find("event") != std::string::npos) {
        return {};
    }
    if (mode.find("dailyChallenge") != std::string::npos) {
        return MonthName(ExtensionMethods::DateTimeExtensions::DeviceNow().Month());
    }
    return {};
}

// Integer division drops the fraction: 72 tiles with 50 collected leaves 22 * 100 / 72, reported
// as 30. A zero total returns early to avoid dividing by it, and the 64-bit product cannot
// overflow.
int32_t AnalyticsTracker::GetTilesLeftPercentage() const {
    if (!TilesTotal || TilesTotal->GetValue() == 0) {
        return 0;
    }
    return static_cast<int32_t>((static_cast<int64_t>(TilesTotal->GetValue()) - Read(TilesCollected)) * 100 /
                                TilesTotal->GetValue());
}

int32_t AnalyticsTracker::GetWinRate() const {
    const int32_t tries = Read(TotalLevelTries);
    if (tries == 0) {
        // No tries yet counts as a full win rate and avoids a division by zero. Otherwise level 10
        // after 11 tries gives 1000 / 11, reported as 90.
        return 100;
    }
    return static_cast<int32_t>(static_cast<int64_t>(GetCurrentLevel()) * 100 / tries);
}

std::string AnalyticsTracker::GetIAPLevelDistribution() const {
    return IAPPurchasesRecord ? IAPPurchasesRecord->GetIAPLevelDistribution() : std::string();
}
std::string AnalyticsTracker::GetPurchaseBreakdown() const {
    return IAPPurchasesRecord ? IAPPurchasesRecord->GetPurchaseBreakdown() : std::string();
}
int32_t AnalyticsTracker::GetTimeInApp() const {
    return InAppTime ? InAppTime->Value : 0;
}
std::string AnalyticsTracker::GetBucketName() const {
    return BucketName ? BucketName->GetValue() : std::string();
}
std::string AnalyticsTracker::GetLastAdPlacement() const {
    return LastAdPlacement ? LastAdPlacement->GetValue() : std::string();
}

std::string MonthName(int month) {
    static constexpr std::array<const char*, 12> English = {"January",   "February", "March",    "April",
                                                            "May",       "June",     "July",     "August",
                                                            "September", "October",  "November", "December"};
    // The range check guards both the array index and the offset from MON_1 below.
    if (month < 1 || month > 12) {
        return {};
    }
    std::string name = English[static_cast<size_t>(month - 1)];
    // Uses a separate locale object, so the process-wide locale stays unchanged. If it cannot be
    // created, the English name stands.
    if (locale_t desktop = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0))) {
        if (const char* local = nl_langinfo_l(static_cast<nl_item>(MON_1 + month - 1), desktop); local && *local) {
            // The text belongs to the locale object, so it has to be copied into the string before
            // freelocale.
            name = local;
        }
        freelocale(desktop);
    }
    return name;
}

} // namespace QM::Analytics
