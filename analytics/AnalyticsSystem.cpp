/*
 * Keeps a record of the game facts reported to it. Each named method turns its arguments into text
 * and passes them, with its own name, to Log, which appends them to the list that CountOf
 * searches. Log is virtual, so a derived class that overrides it receives the named reports too.
 */
#include "analytics/AnalyticsSystem.h"

namespace QM::Analytics {

// Keeps call order and duplicates; the list grows until ClearCalls empties it.
void AnalyticsSystem::Log(const std::string& method, std::vector<std::string> args) {
    calls_.push_back({method, std::move(args)});
}

// Compares whole names, so "Level" does not count "LevelFailed"; a name not in the record gives 0.
int AnalyticsSystem::CountOf(const std::string& method) const {
    int n = 0;
    for (const auto& c : calls_) {
        n += c.method == method ? 1 : 0;
    }
    return n;
}

void AnalyticsSystem::LogCoinSourceEvent(int32_t amount, const std::string& placement) {
    Log("LogCoinSourceEvent", {std::to_string(amount), placement});
}

void AnalyticsSystem::LogCoinSinkEvent(const std::string& placement, int32_t coinsSpent, const std::string& itemName,
                                       int32_t itemAmount) {
    // For example, ("shop", 100, "hint", 1) is stored as "shop", "100", "hint", "1".
    Log("LogCoinSinkEvent", {placement, std::to_string(coinsSpent), itemName, std::to_string(itemAmount)});
}

void AnalyticsSystem::LogUIInteraction(const std::string& uiName, const std::string& uiAction,
                                       const std::string& uiPlacement, const std::string& uiType) {
    Log("LogUIInteraction", {uiName, uiAction, uiPlacement, uiType});
}

void AnalyticsSystem::LogLowMemoryWarningEvent() {
    Log("LogLowMemoryWarningEvent");
}
void AnalyticsSystem::LogABBucket() {
    Log("LogABBucket");
}
void AnalyticsSystem::LevelStarted() {
    Log("LevelStarted");
}
void AnalyticsSystem::LevelCompleted() {
    Log("LevelCompleted");
}
void AnalyticsSystem::LevelFailed() {
    Log("LevelFailed");
}
void AnalyticsSystem::LevelRestarted() {
    Log("LevelRestarted");
}
void AnalyticsSystem::LevelResumed() {
    Log("LevelResumed");
}
void AnalyticsSystem::LevelRevived() {
    Log("LevelRevived");
}
void AnalyticsSystem::LogOALevelFail() {
    Log("LogOALevelFail");
}
void AnalyticsSystem::LogOALevelStep() {
    Log("LogOALevelStep");
}
void AnalyticsSystem::LogPowerUpUsed(const std::string& powerUpName) {
    Log("LogPowerUpUsed", {powerUpName});
}
void AnalyticsSystem::ExtraSlotRVWatched() {
    Log("ExtraSlotRVWatched");
}
void AnalyticsSystem::RegisterAdEvents() {
    Log("RegisterAdEvents");
}

} // namespace QM::Analytics
