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

// A product record of the event-analytics service: virtual currencies, items (each name, type, amount) and at most
// one real currency (ISO code, amount in minor units).
struct DDNAProduct {
    struct Entry {
        std::string name;
        std::string type = "PREMIUM";
        int64_t amount = 0;
    };
    std::vector<Entry> virtualCurrencies;
    std::vector<Entry> items;
    std::string realCurrencyCode;
    int64_t realCurrencyAmount = 0;
    bool hasRealCurrency = false;

    nlohmann::ordered_json ToJson() const;
};

// One collection of rewards: its name and what it gave.
struct DDNARewardsData {
    std::string rewardName;
    DDNAProduct rewardProducts;

    // One reward of one kind: "Coin" (exactly) is a virtual currency, any other name an item.
    static DDNARewardsData Single(const std::string& rewardDataName, const std::string& itemName, int32_t amount);
};

// Turns the facade's facts into the event-analytics service's events: missions, transactions, items, power-ups,
// ads, view interactions, the A/B cohort and the attribution record. Events are dropped while the service has not
// started; a failing service costs that one event.
class AnalyticsDDNALogger : public Keel::Asset {
public:
    AnalyticsTracker* Tracker = nullptr;
    Platform::Analytics::RecordingAnalyticsService* Service = nullptr;
    // Runs `send` after the given seconds of real time (the tween library's delayed call in the game).
    std::function<void(float seconds, std::function<void()> send)> Delay;
    // The game-server user id when the social kit answers at once, else empty.
    std::function<std::string()> UserId;
    // The device's local date and time as text.
    std::function<std::string()> DeviceTime;

    void LogLevelStartedEvent(const std::string& missionId, int32_t userLevel);
    void LogLevelFailedEvent(const std::string& missionId, int32_t userLevel);
    void LogLevelRestartedEvent(const std::string& missionId, int32_t userLevel);
    void LogLevelCompletedEvent(const std::string& missionId, int32_t userLevel);
    void LogAdEvent(const std::string& placement, const std::string& adType);
    void LogCoinSinkEvent(const std::string& placement, int32_t coinsSpent, const std::string& itemName,
                          int32_t itemAmount);
    void LogItemCollectedEvent(const DDNARewardsData& rewardsData);
    // A purchase: its placement ("Shop" when empty), title, SKU and price in the currency's minor units.
    void LogTransactionEvent(const std::string& placement, const std::string& title, const std::string& sku,
                             const std::string& currency, int64_t minorUnits);
    void LogPowerUpUsedEvent(const std::string& powerUpName);
    void LogUIInteractionEvent(const std::string& uiName, const std::string& uiAction, const std::string& uiPlacement,
                               const std::string& uiType);
    void LogABBucketEvent(const std::string& bucketName);
    void LogAdjustAttributionEvent(const nlohmann::ordered_json& attribution);

    void LogEvent(const std::string& eventName, const nlohmann::ordered_json& parameters);

private:
    nlohmann::ordered_json MissionBase(const std::string& missionId, int32_t userLevel);
};

} // namespace QM::Analytics
