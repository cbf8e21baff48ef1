/*
 * Gathers facts about the game into JSON parameter objects and hands them to the analytics
 * service. The Log methods read the player's figures from Tracker, some through MissionBase, add
 * their own arguments and pass the result to LogEvent, the one place here that talks to Service.
 * Except for the attribution record they read Tracker without a check, so it must be set first.
 * DDNAProduct::ToJson supplies the nested part of transactions and rewards. The cohort and
 * attribution events may pass through Delay and so reach LogEvent after the call has returned. The
 * JSON type is ordered, so keys keep the order of the assignments.
 */
#include "analytics/loggers/AnalyticsDDNALogger.h"

#include "analytics/tracker/AnalyticsTracker.h"
#include "engine/Log.h"
#include "platform/analytics/AnalyticsServices.h"

#include <exception>

namespace QM::Analytics {
namespace {

// The caller chooses the key for the name because the two lists differ in it: the entry Coin,
// PREMIUM, 50 becomes {"virtualCurrencyName":"Coin","type":"PREMIUM","amount":50} in one list and
// would carry "itemName" in the other.
nlohmann::ordered_json EntryList(const std::vector<DDNAProduct::Entry>& entries, const char* nameKey) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& e : entries) {
        nlohmann::ordered_json item;
        item[nameKey] = e.name;
        item["type"] = e.type;
        item["amount"] = e.amount;
        list.push_back(item);
    }
    return list;
}

// Plain dump() would put quotes around a string and escape it, so strings are taken out as they
// are; numbers, lists and objects are printed as JSON text.
std::string ValueText(const nlohmann::ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace

nlohmann::ordered_json DDNAProduct::ToJson() const {
    // Starts as an object rather than the default null, so a product with nothing in it is written
    // as {}. LogTransactionEvent relies on this for "productsReceived".
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    if (!virtualCurrencies.empty()) {
        j["virtualCurrencies"] = EntryList(virtualCurrencies, "virtualCurrencyName");
    }
    if (!items.empty()) {
        j["items"] = EntryList(items, "itemName");
    }
    // The flag decides, not the amount: a real price of 0 is still written, and a currency code
    // without the flag is left out.
    if (hasRealCurrency) {
        j["realCurrency"] = {{"realCurrencyType", realCurrencyCode}, {"realCurrencyAmount", realCurrencyAmount}};
    }
    return j;
}

// The comparison is exact, so "coin" or "Coins" ends up among the items. Single("Chest", "Coin",
// 50) gives one virtual currency of 50 and an empty item list, which ToJson then omits. The amount
// is taken as given, zero and negative values included.
DDNARewardsData DDNARewardsData::Single(const std::string& rewardDataName, const std::string& itemName,
                                        int32_t amount) {
    DDNARewardsData data{rewardDataName, {}};
    if (itemName == "Coin") {
        data.rewardProducts.virtualCurrencies.push_back({"Coin", "PREMIUM", amount});
    } else {
        data.rewardProducts.items.push_back({itemName, "PREMIUM", amount});
    }
    return data;
}

// Opens the events that start with these four keys in this order. The caller passes the user level
// separately, since it is not derived from the mission id here.
nlohmann::ordered_json AnalyticsDDNALogger::MissionBase(const std::string& missionId, int32_t userLevel) {
    nlohmann::ordered_json p;
    p["timeInApp"] = Tracker->GetTimeInApp();
    p["sequenceId"] = Tracker->GetSequenceId();
    p["userLevel"] = userLevel;
    p["missionID"] = missionId;
    return p;
}

// Carries balances and the attempt number but no usage totals, which are added by the events that
// end a level.
void AnalyticsDDNALogger::LogLevelStartedEvent(const std::string& missionId, int32_t userLevel) {
    auto p = MissionBase(missionId, userLevel);
    p["levelInfo"] = Tracker->GetLevelInfo();
    p["softBalance"] = Tracker->GetCoins();
    p["attempt"] = Tracker->GetLevelAttempts();
    p["boosterBalance"] = Tracker->GetPowerUpBalance();
    LogEvent("missionStarted", p);
}

void AnalyticsDDNALogger::LogLevelFailedEvent(const std::string& missionId, int32_t userLevel) {
    auto p = MissionBase(missionId, userLevel);
    p["softBalance"] = Tracker->GetCoins();
    p["attempt"] = Tracker->GetLevelAttempts();
    p["levelInfo"] = Tracker->GetLevelInfo();
    p["boosterBalance"] = Tracker->GetPowerUpBalance();
    p["boosterUsed"] = Tracker->GetPowerUpUsedThisLevel();
    p["totalInterConsumed"] = Tracker->GetTotalInterWatched();
    p["totalRVConsumed"] = Tracker->GetTotalRVWatched();
    p["rvUsedBreakdown"] = Tracker->GetAdConsumed();
    p["additionalData"] = "";
    p["coinUsedBreakdown"] = Tracker->GetCoinBreakdownForLevel();
    LogEvent("missionFailed", p);
}

// Sent under the name "missionAbandoned". The keys are written by hand because "levelInfo" stands
// between "userLevel" and "missionID"; starting from MissionBase would move it behind them.
void AnalyticsDDNALogger::LogLevelRestartedEvent(const std::string& missionId, int32_t userLevel) {
    nlohmann::ordered_json p;
    p["timeInApp"] = Tracker->GetTimeInApp();
    p["sequenceId"] = Tracker->GetSequenceId();
    p["userLevel"] = userLevel;
    p["levelInfo"] = Tracker->GetLevelInfo();
    p["missionID"] = missionId;
    p["softBalance"] = Tracker->GetCoins();
    p["attempt"] = Tracker->GetLevelAttempts();
    p["boosterBalance"] = Tracker->GetPowerUpBalance();
    p["boosterUsed"] = Tracker->GetPowerUpUsedThisLevel();
    p["totalInterConsumed"] = Tracker->GetTotalInterWatched();
    p["totalRVConsumed"] = Tracker->GetTotalRVWatched();
    p["rvUsedBreakdown"] = Tracker->GetAdConsumed();
    p["coinUsedBreakdown"] = Tracker->GetCoinBreakdownForLevel();
    LogEvent("missionAbandoned", p);
}

// Differs from the failed event in "userScore", which holds the stars collected, and in having no
// "additionalData" key.
void AnalyticsDDNALogger::LogLevelCompletedEvent(const std::string& missionId, int32_t userLevel) {
    auto p = MissionBase(missionId, userLevel);
    p["userScore"] = Tracker->GetStarsCollected();
    p["softBalance"] = Tracker->GetCoins();
    p["attempt"] = Tracker->GetLevelAttempts();
    p["levelInfo"] = Tracker->GetLevelInfo();
    p["boosterBalance"] = Tracker->GetPowerUpBalance();
    p["boosterUsed"] = Tracker->GetPowerUpUsedThisLevel();
    p["totalInterConsumed"] = Tracker->GetTotalInterWatched();
    p["totalRVConsumed"] = Tracker->GetTotalRVWatched();
    p["rvUsedBreakdown"] = Tracker->GetAdConsumed();
    p["coinUsedBreakdown"] = Tracker->GetCoinBreakdownForLevel();
    LogEvent("missionCompleted", p);
}

void AnalyticsDDNALogger::LogAdEvent(const std::string& placement, const std::string& adType) {
    const int32_t level = Tracker->GetCurrentLevel();
    // Events without level arguments derive both values from the current level: at level 12 the
    // mission id is "12" and the user level 11, the number of the level before it.
    auto p = MissionBase(std::to_string(level), level - 1);
    p["softBalance"] = Tracker->GetCoins();
    p["attempt"] = Tracker->GetLevelAttempts();
    p["placement"] = placement;
    p["adType"] = adType;
    LogEvent("adShow", p);
}

// Shares the event name "transaction" with real purchases; "transactionType" tells them apart,
// SALE here and PURCHASE there. The spent side holds one virtual currency and the received side
// one item, so buying 3 of an item for 100 coins gives amounts 100 and 3.
void AnalyticsDDNALogger::LogCoinSinkEvent(const std::string& placement, int32_t coinsSpent,
                                           const std::string& itemName, int32_t itemAmount) {
    const int32_t level = Tracker->GetCurrentLevel();
    nlohmann::ordered_json p;
    p["missionID"] = std::to_string(level);
    p["userLevel"] = level - 1;
    p["softBalance"] = Tracker->GetCoins();
    p["attempt"] = Tracker->GetLevelAttempts();
    p["placement"] = placement;
    p["transactionName"] = itemName;
    p["transactionType"] = "SALE";
    DDNAProduct spent;
    spent.virtualCurrencies.push_back({"Coin", "PREMIUM", coinsSpent});
    DDNAProduct received;
    received.items.push_back({itemName, "PREMIUM", itemAmount});
    p["productsSpent"] = spent.ToJson();
    p["productsReceived"] = received.ToJson();
    p["timeInApp"] = Tracker->GetTimeInApp();
    p["sequenceId"] = Tracker->GetSequenceId();
    LogEvent("transaction", p);
}

void AnalyticsDDNALogger::LogTransactionEvent(const std::string& placement, const std::string& title,
                                              const std::string& sku, const std::string& currency, int64_t minorUnits) {
    const int32_t level = Tracker->GetCurrentLevel();
    nlohmann::ordered_json p;
    p["missionID"] = std::to_string(level);
    p["userLevel"] = level - 1;
    p["softBalance"] = Tracker->GetCoins();
    p["attempt"] = Tracker->GetLevelAttempts();
    p["placement"] = placement.empty() ? std::string("Shop") : placement;
    p["transactionName"] = title;
    p["productID"] = sku;
    p["transactionType"] = "PURCHASE";
    // The price stays an integer in minor units, so no rounding takes place: 4.99 in a currency
    // with two decimals is passed and recorded as 499.
    DDNAProduct spent;
    spent.hasRealCurrency = true;
    spent.realCurrencyCode = currency;
    spent.realCurrencyAmount = minorUnits;
    p["productsSpent"] = spent.ToJson();
    p["productsReceived"] = DDNAProduct{}.ToJson();
    LogEvent("transaction", p);
}

void AnalyticsDDNALogger::LogItemCollectedEvent(const DDNARewardsData& rewardsData) {
    const int32_t level = Tracker->GetCurrentLevel();
    nlohmann::ordered_json p;
    p["missionID"] = std::to_string(level);
    p["userLevel"] = level - 1;
    p["softBalance"] = Tracker->GetCoins();
    p["attempt"] = Tracker->GetLevelAttempts();
    // An empty reward name is replaced by "Chest_x". Both branches of the choice must be
    // std::string, hence the explicit construction. The pairs in braces become one object with the
    // keys "rewardName" and "rewardProducts".
    p["reward"] = {{"rewardName", rewardsData.rewardName.empty() ? std::string("Chest_x") : rewardsData.rewardName},
                   {"rewardProducts", rewardsData.rewardProducts.ToJson()}};
    p["timeInApp"] = Tracker->GetTimeInApp();
    p["sequenceId"] = Tracker->GetSequenceId();
    LogEvent("itemCollected", p);
}

void AnalyticsDDNALogger::LogPowerUpUsedEvent(const std::string& powerUpName) {
    const int32_t level = Tracker->GetCurrentLevel();
    nlohmann::ordered_json p;
    p["missionID"] = std::to_string(level);
    p["userLevel"] = level - 1;
    p["softBalance"] = Tracker->GetCoins();
    p["attempt"] = Tracker->GetLevelAttempts();
    p["powerUpName"] = powerUpName;
    p["timeInApp"] = Tracker->GetTimeInApp();
    p["sequenceId"] = Tracker->GetSequenceId();
    LogEvent("powerUpUsed", p);
}

// Holds no level, balance or attempt. The placement argument is stored under the key "uiLocation".
void AnalyticsDDNALogger::LogUIInteractionEvent(const std::string& uiName, const std::string& uiAction,
                                                const std::string& uiPlacement, const std::string& uiType) {
    nlohmann::ordered_json p;
    p["timeInApp"] = Tracker->GetTimeInApp();
    p["sequenceId"] = Tracker->GetSequenceId();
    p["uiType"] = uiType;
    p["uiLocation"] = uiPlacement;
    p["uiName"] = uiName;
    p["uiAction"] = uiAction;
    LogEvent("uiInteraction", p);
}

void AnalyticsDDNALogger::LogABBucketEvent(const std::string& bucketName) {
    // Names of up to two bytes count as no bucket: "" and "B" become "NoBucket", while "abc" is
    // kept. The result fills the name, description and group alike.
    const std::string name = bucketName.size() <= 2 ? std::string("NoBucket") : bucketName;
    nlohmann::ordered_json p;
    p["timeInApp"] = Tracker->GetTimeInApp();
    p["sequenceId"] = Tracker->GetSequenceId();
    p["experimentName"] = name;
    p["experimentDesc"] = name;
    p["experimentGroup"] = name;
    p["startDate"] = DeviceTime ? DeviceTime() : std::string();
    // The parameters are copied into the closure, so time, sequence id and start date are those of
    // the call, not of the later send. The closure also holds a bare `this`, so the logger must
    // outlive the delay. Whether the service has started is checked when the closure runs.
    auto send = [this, p] { LogEvent("abCohort", p); };
    if (Delay) {
        Delay(2.0f, send);
    } else {
        send();
    }
}

void AnalyticsDDNALogger::LogAdjustAttributionEvent(const nlohmann::ordered_json& attribution) {
    // Yields an empty string for a missing key or a value that is not a string. On a record that
    // is not an object find() returns end(), so a null attribution still produces an event with
    // empty fields.
    auto member = [&attribution](const char* key) {
        auto it = attribution.find(key);
        return it != attribution.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    nlohmann::ordered_json p;
    p["acquisitionChannel"] = member("network");
    p["adjAttrCampaign"] = member("campaign");
    p["adjAttrCreative"] = member("creative");
    p["adjAttrAdgroup"] = UserId ? UserId() : std::string();
    p["adjAttrTrackerName"] = member("trackerName");
    p["adjAttrTrackerToken"] = member("trackerToken");
    p["adjAttrNetwork"] = member("network");
    p["adjAttrActivityKind"] = "";
    auto send = [this, p] { LogEvent("adjustAttribution", p); };
    // The same scheme as for the cohort event, with 4 seconds instead of 2; without a Delay
    // function the event goes out within this call.
    if (Delay) {
        Delay(4.0f, send);
    } else {
        send();
    }
}

// Events that arrive before the service has started are dropped, not queued. Exceptions derived
// from std::exception end here as an error line, so game code calling a Log method doesn't see
// them.
void AnalyticsDDNALogger::LogEvent(const std::string& eventName, const nlohmann::ordered_json& parameters) {
    try {
        if (!Service || !Service->Started()) {
            return;
        }
        // A default-constructed JSON value is null and is refused here; an empty object is not
        // null and passes.
        if (parameters.is_null()) {
            Engine::Log::Info("DDNA Event : " + eventName + " || Parameters are NULL!!");
            return;
        }
        // Building the line is inside the try block too, so an exception from it skips the Record
        // call below. For one parameter the line reads "DDNA :: adShow ||  || userLevel :: 11".
        if (Tracker && Tracker->CanShowEventLogs()) {
            std::string line = "DDNA :: " + eventName + " || ";
            for (const auto& [key, value] : parameters.items()) {
                line += " || " + key + " :: " + ValueText(value);
            }
            Engine::Log::Info(line);
        }
        Service->Record(eventName, parameters);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("DDNA Log Exception :: ") + e.what());
    }
}

} // namespace QM::Analytics
