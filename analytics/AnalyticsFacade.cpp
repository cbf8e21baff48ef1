#include "analytics/AnalyticsFacade.h"

#include "analytics/loggers/AnalyticsDDNALogger.h"
#include "analytics/tracker/AnalyticsTracker.h"
#include "engine/Log.h"

#include <exception>

namespace QM::Analytics {

template <typename F> void AnalyticsFacade::Contain(const char* fact, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[ERR][ANALYTICS] ") + fact + ": " + e.what());
    }
}

void AnalyticsFacade::LevelStarted() {
    AnalyticsSystem::LevelStarted();
    if (!Ready()) {
        return;
    }
    Tracker->UpdateLevelTries();
    const int32_t level = Tracker->GetCurrentLevel();
    Contain("LevelStarted", [&] { DDNALogger->LogLevelStartedEvent(std::to_string(level), level - 1); });
}

void AnalyticsFacade::LevelFailed() {
    AnalyticsSystem::LevelFailed();
    if (!Ready()) {
        return;
    }
    const int32_t level = Tracker->GetCurrentLevel();
    Contain("LevelFailed", [&] { DDNALogger->LogLevelFailedEvent(std::to_string(level), level - 1); });
    Tracker->AddLevelAttempt();
}

void AnalyticsFacade::LevelRestarted() {
    AnalyticsSystem::LevelRestarted();
    if (!Ready()) {
        return;
    }
    const int32_t level = Tracker->GetCurrentLevel();
    Contain("LevelRestarted", [&] { DDNALogger->LogLevelRestartedEvent(std::to_string(level), level - 1); });
    Tracker->AddLevelAttempt();
}

void AnalyticsFacade::LevelCompleted() {
    AnalyticsSystem::LevelCompleted();
    if (!Ready()) {
        return;
    }
    // The level counter has already moved on: the level just won is the one before it.
    const int32_t completed = Tracker->GetCurrentLevel() - 1;
    Contain("LevelCompleted", [&] { DDNALogger->LogLevelCompletedEvent(std::to_string(completed), completed); });
    Tracker->ResetLevelProgress();
}

void AnalyticsFacade::LogCoinSinkEvent(const std::string& placement, int32_t coinsSpent, const std::string& itemName,
                                       int32_t itemAmount) {
    AnalyticsSystem::LogCoinSinkEvent(placement, coinsSpent, itemName, itemAmount);
    if (Ready()) {
        Contain("LogCoinSinkEvent", [&] { DDNALogger->LogCoinSinkEvent(placement, coinsSpent, itemName, itemAmount); });
    }
}

void AnalyticsFacade::LogUIInteraction(const std::string& uiName, const std::string& uiAction,
                                       const std::string& uiPlacement, const std::string& uiType) {
    AnalyticsSystem::LogUIInteraction(uiName, uiAction, uiPlacement, uiType);
    if (Ready()) {
        Contain("LogUIInteraction", [&] { DDNALogger->LogUIInteractionEvent(uiName, uiAction, uiPlacement, uiType); });
    }
}

void AnalyticsFacade::LogABBucket() {
    AnalyticsSystem::LogABBucket();
    if (!Ready()) {
        return;
    }
    const std::string bucket = Tracker->GetBucketName();
    Engine::Log::Info("Bucket Name : " + bucket);
    Contain("LogABBucket", [&] { DDNALogger->LogABBucketEvent(bucket); });
}

void AnalyticsFacade::LogPowerUpUsed(const std::string& powerUpName) {
    AnalyticsSystem::LogPowerUpUsed(powerUpName);
    if (Ready()) {
        Contain("LogPowerUpUsed", [&] { DDNALogger->LogPowerUpUsedEvent(powerUpName); });
    }
}

} // namespace QM::Analytics
