#pragma once

#include "core/Asset.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform::Analytics {
class RecordingAnalyticsService;
}

namespace QM::Analytics {

class AnalyticsTracker;

// The remote-configuration suite's analytics: the predefined level start and end, power-ups, revive and extra-slot
// videos, ad impressions and the milestone events whose names carry a count.
class AnalyticsFirebaseLogger : public Keel::Asset {
public:
    AnalyticsTracker* Tracker = nullptr;
    Platform::Analytics::RecordingAnalyticsService* Service = nullptr;
    std::function<void(float seconds, std::function<void()> send)> Delay;
    // The weekday booster's event name from the A/B configuration, read when the delayed send fires.
    std::function<std::string()> ZenRushEventName;

    void LogLevelStartedEvent(int32_t level);
    void LogLevelFailedEvent(int32_t level);
    void LogLevelCompletedEvent(int32_t level, bool matched);
    void LogLevel100AdEvent();
    void LogInterWatchedEvent();
    void LogRvWatchedEvent();
    void LogAppOpenWatchedEvent();
    void LogJigsawCompleted(int32_t count);
    void LogTotalPowerUpsUsed(int32_t count);
    void LogPowerUpUsed(int32_t level, const std::string& powerUpName);
    void ReviveRVUsage(int32_t level);
    void ExtraSlotRVUsage(int32_t level);
    void LogAdRevenueEvent(const std::string& network, const std::string& adUnitId, const std::string& adFormat,
                           double revenue, const std::string& precision);
    void LogZenRushStarted();
    // The first pause of the player's life marks the first session.
    void OnGamePause();

    // Whether the n-th app-open ad of the player's life is reported.
    static bool IsAppOpenMilestone(int32_t n);

private:
    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const nlohmann::ordered_json& parameters);
};

// The social network's app events for the milestones the attribution tables list; each sums the value 1.
class AnalyticsFBLogger : public Keel::Asset {
public:
    AnalyticsTracker* Tracker = nullptr;
    Platform::Analytics::RecordingAnalyticsService* Service = nullptr;

    void LogLevelCompletedEvent(int32_t level);
    void LogInterWatchedEvent();
    void LogRvWatchedEvent();
    void LogJigsawCompleted(int32_t count);
    void LogTotalPowerUpsUsed(int32_t count);

private:
    void LogEvent(const std::string& name, int32_t level, const char* key = nullptr, int32_t value = 0);
};

// The game-analytics service: level progression, the coin economy as a resource flow and full-screen ad events.
// It catches nothing: the facade contains its failures.
class AnalyticsGALogger : public Keel::Asset {
public:
    AnalyticsTracker* Tracker = nullptr;
    Platform::Analytics::RecordingAnalyticsService* Service = nullptr;

    void LevelStarted(int32_t level);
    void LevelFailed(int32_t level);
    void LevelCompleted(int32_t level);
    void LogCoinSinkEvent(int32_t amount, const std::string& placement);
    void LogCoinSourceEvent(int32_t amount, const std::string& placement);
    void InterWatched(const std::string& placement, const std::string& action, const std::string& network);
    void RVWatched(const std::string& placement, const std::string& action, const std::string& network);
    void AppOpenWatched(const std::string& placement, const std::string& action, const std::string& network);

private:
    void Progression(const char* status, int32_t level);
    void Resource(const char* flow, int32_t amount, const std::string& placement);
    void Ad(const std::string& action, const char* type, const std::string& network, const std::string& placement);
};

// The attribution service's token tables: one token per milestone count, given by the content.
class AdjustEventCodes : public Keel::Asset {
public:
    struct Row {
        int32_t count = 0;
        std::string token;
    };
    std::string LevelCompleteGenericEvent;
    std::string Level100HighRV;
    std::string Level100LowRV;
    int32_t Level100RVCount = 20;
    std::string LowMemoryWarning;
    std::string IAPAllSKUToken;
    std::string IAPValidToken;
    std::string IAPPurchaseToken;
    std::vector<Row> LevelEventList;
    std::vector<Row> InterstitialEventList;
    std::vector<Row> RewardedEventList;
    std::vector<Row> PowerUpsUsedEventList;
    std::vector<Row> JigsawEventList;

    bool ExpectsContent() const override { return true; }
    void Configure(const nlohmann::json& fields) override;
    // The first row whose count is exactly the given one; empty when none is.
    static std::string Lookup(const std::vector<Row>& table, int32_t count);
};

// Sends the attribution token of a milestone when the tables list its count, and answers whether they did.
class AnalyticsAdjustLogger : public Keel::Asset {
public:
    AnalyticsTracker* Tracker = nullptr;
    AdjustEventCodes* Codes = nullptr;
    Platform::Analytics::RecordingAnalyticsService* Service = nullptr;

    bool LogLevelComplete(int32_t levelCompleted);
    bool LogInterWatched();
    bool LogRewardedWatched();
    bool LogPowerUpsUsed(int32_t powerUpsUsed);
    bool LogJigsawCompleted(int32_t jigsawCompleted);
    bool LogLevel100AdEvent(int32_t levelCompleted);
    bool LogLowMemoryEvent();
    // The purchase events: valid, the SKU's own token when listed, purchase, and the all-SKU one with revenue.
    void LogInAppPurchased(const std::string& sku, const std::string& currency, const std::string& price);
    void LogAdRevenueEvent(const std::string& adUnitId, const std::string& network, const std::string& placement,
                           double revenue);

private:
    bool Send(const std::string& token);
};

} // namespace QM::Analytics
