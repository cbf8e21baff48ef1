#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QM::Analytics {

// One report made to the facade, with its arguments as text in call order.
struct AnalyticsCall {
    std::string method;
    std::vector<std::string> args;
};

// The facade every subsystem reports game facts to. Until the services behind it are wired it records each call
// in order, which is also what tests read.
class AnalyticsSystem {
public:
    virtual ~AnalyticsSystem() = default;

    virtual void LogCoinSourceEvent(int32_t amount, const std::string& placement);
    virtual void LogCoinSinkEvent(const std::string& placement, int32_t coinsSpent, const std::string& itemName,
                                  int32_t itemAmount);
    virtual void LogUIInteraction(const std::string& uiName, const std::string& uiAction,
                                  const std::string& uiPlacement, const std::string& uiType);
    virtual void LogLowMemoryWarningEvent();
    virtual void LogABBucket();
    virtual void LevelStarted();
    virtual void LevelCompleted();
    virtual void LevelFailed();
    virtual void LevelRestarted();
    virtual void LevelResumed();
    virtual void LevelRevived();
    virtual void LogOALevelFail();
    virtual void LogOALevelStep();
    virtual void LogPowerUpUsed(const std::string& powerUpName);
    virtual void ExtraSlotRVWatched();
    virtual void RegisterAdEvents();
    // Any other report, by name; features whose facade methods are not written yet use this.
    virtual void Log(const std::string& method, std::vector<std::string> args = {});

    const std::vector<AnalyticsCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    int CountOf(const std::string& method) const;

protected:
    std::vector<AnalyticsCall> calls_;
};

} // namespace QM::Analytics
