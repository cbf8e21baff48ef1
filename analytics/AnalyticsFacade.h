#pragma once

#include "analytics/AnalyticsSystem.h"

namespace Platform::Ads {
class IAdsMediation;
}
namespace QM::UI {
class GameEventWithGenericFloaterData;
}

namespace QM::Analytics {

class AnalyticsTracker;
class AnalyticsDDNALogger;
class AnalyticsFirebaseLogger;
class AnalyticsFBLogger;
class AnalyticsGALogger;
class AnalyticsAdjustLogger;
class AnalyticsOALogger;

// One ad of the ad mediation, as its callbacks describe it.
struct AdInfo {
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string AdUnitIdentifier;
    std::string Placement;
    std::string AdFormat;
    double Revenue = 0.0;
    std::string RevenuePrecision;
};

// The facade with its services behind it: each fact goes to the loggers in their fixed order, with the tracker's
// counters changed at the points each fact names. Every call is still recorded (tests read the record), and a
// logger that throws costs its own event only: the next logger runs and nothing reaches the caller.
class AnalyticsFacade final : public AnalyticsSystem {
public:
    AnalyticsTracker* Tracker = nullptr;
    AnalyticsDDNALogger* DDNALogger = nullptr;
    AnalyticsFirebaseLogger* FirebaseLogger = nullptr;
    AnalyticsFBLogger* FBLogger = nullptr;
    AnalyticsGALogger* GALogger = nullptr;
    AnalyticsAdjustLogger* AdjustLogger = nullptr;
    AnalyticsOALogger* OALogger = nullptr;
    Platform::Ads::IAdsMediation* Mediation = nullptr;
    QM::UI::GameEventWithGenericFloaterData* ShowGenericFloater = nullptr;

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
    void LogCoinSourceEvent(int32_t amount, const std::string& placement) override;
    void LogLowMemoryWarningEvent() override;
    void LevelRevived() override;
    void ExtraSlotRVWatched() override;
    void RegisterAdEvents() override;
    void LogOALevelStep() override;
    void LogOALevelFail() override;
    // Reports that features make by name: "LogJigsawCompleted" (the finished-picture count) and "ZenRushStarted".
    void Log(const std::string& method, std::vector<std::string> args = {}) override;
    void LogJigsawCompleted(int32_t jigsawId);
    // A purchase completed while its buyer waits: the SKU, its localized price as decimal text and its currency.
    void LogInAppPurchased(const std::string& placement, const std::string& sku, const std::string& price,
                           const std::string& currency);
    void LogSingleItemCollected(const std::string& rewardDataName, const std::string& itemName, int32_t amount);

    // The ad handlers, in the order the ad mediation's callbacks are subscribed.
    void RewardedAdRewardReceived(const AdInfo& info);
    void RewardedWatched(const AdInfo& info);
    void InterWatched(const AdInfo& info);
    void AppOpenWatched(const AdInfo& info);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);

private:
    bool adEventsRegistered_ = false;
    bool Ready() const {
        return Tracker && DDNALogger && FirebaseLogger && FBLogger && GALogger && AdjustLogger && OALogger;
    }
    // A milestone the attribution tables decide: the social-network and remote-configuration twins follow a match.
    template <typename M, typename S, typename R> void Relay(const char* fact, M&& milestone, S&& social, R&& remote);
    template <typename F> void Contain(const char* fact, F&& step);
};

} // namespace QM::Analytics
