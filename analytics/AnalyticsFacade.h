#pragma once

#include "analytics/AnalyticsSystem.h"

namespace QM::Analytics {

class AnalyticsTracker;
class AnalyticsDDNALogger;

// The facade with its services behind it: each fact goes to the loggers in their fixed order, with the tracker's
// counters changed at the points each fact names. Every call is still recorded (tests read the record), and a
// logger that throws costs its own event only: the next logger runs and nothing reaches the caller.
class AnalyticsFacade final : public AnalyticsSystem {
public:
    AnalyticsTracker* Tracker = nullptr;
    AnalyticsDDNALogger* DDNALogger = nullptr;

    void LogCoinSinkEvent(const std::string& placement, int32_t coinsSpent, const std::string& itemName,
                          int32_t itemAmount) override;
    void LogUIInteraction(const std::string& uiName, const std::string& uiAction, const std::string& uiPlacement,
                          const std::string& uiType) override;
    void LogABBucket() override;
    void LevelStarted() override;
    void LevelCompleted() override;
    void LevelFailed() override;
    void LevelRestarted() override;
    void LogPowerUpUsed(const std::string& powerUpName) override;

private:
    bool Ready() const { return Tracker && DDNALogger; }
    template <typename F> void Contain(const char* fact, F&& step);
};

} // namespace QM::Analytics
