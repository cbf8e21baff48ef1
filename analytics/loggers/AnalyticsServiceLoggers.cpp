/*
 * Sends game events to four further analytics services, one logger class for each, and every class
 * passes its events to its own Service pointer. The Firebase and FB loggers funnel most events
 * through a LogEvent method, and the GA logger through Progression, Resource and Ad. The Adjust
 * logger first translates an event into a token from AdjustEventCodes, so Configure has to fill
 * the codes before table events can go out. Ad totals come from Tracker at the moment of the call.
 * A missing Service makes a send do nothing.
 */
#include "analytics/loggers/AnalyticsServiceLoggers.h"

#include "analytics/tracker/AnalyticsTracker.h"
#include "engine/Log.h"
#include "platform/analytics/AnalyticsServices.h"

#include <exception>

namespace QM::Analytics {

// ---- Remote-configuration suite ----

void AnalyticsFirebaseLogger::LogEvent(const std::string& name) {
    // Written before the service check, so this line appears even if nothing is recorded. The
    // overload with parameters writes no such line.
    Engine::Log::Info("Firebase Analytics Sent :: " + name);
    try {
        if (Service) {
            Service->Record(name, nlohmann::ordered_json::object());
        }
    } catch (const std::exception& e) {
        Engine::Log::Warning("Firebase " + name + " || " + e.what());
    }
}

// A failing service costs a warning in the log and this one event; the exception does not reach
// the game.
void AnalyticsFirebaseLogger::LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    try {
        if (Service) {
            Service->Record(name, parameters);
        }
    } catch (const std::exception& e) {
        Engine::Log::Warning("Firebase " + name + " || " + e.what());
    }
}

void AnalyticsFirebaseLogger::LogLevelStartedEvent(int32_t level) {
    LogEvent("level_start", {{"level", level}});
}

// Failure and success share the name "level_end" and differ in "success", 0 here and 1 for a
// completed level.
void AnalyticsFirebaseLogger::LogLevelFailedEvent(int32_t level) {
    LogEvent("level_end", {{"success", 0}, {"level", level}});
}

// With `matched` set, two events go out: for level 12 first "level_completed_12", then the general
// "level_end".
void AnalyticsFirebaseLogger::LogLevelCompletedEvent(int32_t level, bool matched) {
    if (matched) {
        LogEvent("level_completed_" + std::to_string(level));
    }
    LogEvent("level_end", {{"success", 1}, {"level", level}});
}

void AnalyticsFirebaseLogger::LogLevel100AdEvent() {
    // The limit belongs to the high side: 80 videos give "level100_highRV_consumed", 79 give
    // "level100_lowRV_consumed". Without a Tracker the result is low.
    const bool high = Tracker && Tracker->GetTotalRVWatched() >= 80;
    LogEvent(std::string("level100_") + (high ? "high" : "low") + "RV_consumed");
}

// The total is part of the event name, so the seventh interstitial is recorded as
// "inter_watched_7", a name of its own.
void AnalyticsFirebaseLogger::LogInterWatchedEvent() {
    LogEvent("inter_watched_" + std::to_string(Tracker ? Tracker->GetTotalInterWatched() : 0));
}

void AnalyticsFirebaseLogger::LogRvWatchedEvent() {
    LogEvent("rv_watched_" + std::to_string(Tracker ? Tracker->GetTotalRVWatched() : 0));
}

// Thins out events as the count grows. Up to 100, multiples of 10 or 25 count; up to 500,
// multiples of 25; below 1000, multiples of 50; below 5000, multiples of 100 or 250; from there
// on, multiples of 250. So 25, 125, 550 and 1250 are milestones, while 110, 525, 1050 and 5100 are
// not.
bool AnalyticsFirebaseLogger::IsAppOpenMilestone(int32_t n) {
    // Zero is divisible by everything and would pass the tests below, so it is excluded first.
    // This also covers the 0 used when there is no Tracker.
    if (n <= 0) {
        return false;
    }
    return (n <= 100 && n % 10 == 0) || (n <= 500 && n % 25 == 0) || (n < 1000 && n % 50 == 0) ||
           (n < 5000 && n % 100 == 0) || n % 250 == 0;
}

void AnalyticsFirebaseLogger::LogAppOpenWatchedEvent() {
    const int32_t n = Tracker ? Tracker->GetTotalAppOpenWatched() : 0;
    if (IsAppOpenMilestone(n)) {
        LogEvent("app_open_watched_" + std::to_string(n));
    }
}

void AnalyticsFirebaseLogger::LogJigsawCompleted(int32_t count) {
    LogEvent("jigsaw_completed_" + std::to_string(count));
}

void AnalyticsFirebaseLogger::LogTotalPowerUpsUsed(int32_t count) {
    LogEvent("total_powerups_used_" + std::to_string(count));
}

// Here the level and the power-up travel as parameters, so the event name stays the same for all
// of them.
void AnalyticsFirebaseLogger::LogPowerUpUsed(int32_t level, const std::string& powerUpName) {
    LogEvent("powerups_used", {{"level", level}, {"item_name", powerUpName}});
}

void AnalyticsFirebaseLogger::ReviveRVUsage(int32_t level) {
    LogEvent("revive_rv_watched", {{"level", level}});
}

void AnalyticsFirebaseLogger::ExtraSlotRVUsage(int32_t level) {
    LogEvent("extra_slot_rv_watched", {{"level", level}});
}

// Revenue is passed on unconverted and labelled USD, so the caller has to supply dollars. The
// event is recorded directly, with its own handler, so a failure is logged with the prefix
// "AdRevenue".
void AnalyticsFirebaseLogger::LogAdRevenueEvent(const std::string& network, const std::string& adUnitId,
                                                const std::string& adFormat, double revenue,
                                                const std::string& precision) {
    try {
        if (Service) {
            nlohmann::ordered_json p;
            p["ad_platform"] = "ad_mediation";
            p["ad_source"] = network;
            p["ad_unit_name"] = adUnitId;
            p["ad_format"] = adFormat;
            p["value"] = revenue;
            p["currency"] = "USD";
            p["precision"] = precision;
            Service->Record("ad_impression", p);
        }
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("AdRevenue :: ") + e.what());
    }
}

void AnalyticsFirebaseLogger::LogZenRushStarted() {
    // The event name is asked for when the closure runs, up to 4 seconds after the call, and an
    // empty name sends nothing. The closure holds a bare `this`, so the logger must still exist by
    // then.
    auto send = [this] {
        const std::string name = ZenRushEventName ? ZenRushEventName() : std::string();
        if (!name.empty()) {
            LogEvent(name);
        }
    };
    if (Delay) {
        Delay(4.0f, send);
    } else {
        send();
    }
}

// Sends nothing itself. It turns the flag from false to true at the first pause, and later pauses
// leave it alone.
void AnalyticsFirebaseLogger::OnGamePause() {
    if (Tracker && Tracker->FirstSessionAnalytics && !Tracker->FirstSessionAnalytics->GetValue()) {
        Tracker->FirstSessionAnalytics->SetValue(true);
    }
}

// ---- Social network ----

void AnalyticsFBLogger::LogEvent(const std::string& name, int32_t level, const char* key, int32_t value) {
    // The level is written under two keys, and `key` may be null, in which case no extra value is
    // added. Since "_valueToSum" is a constant 1.0, summing it gives the number of events.
    try {
        if (!Service) {
            return;
        }
        nlohmann::ordered_json p;
        p["_valueToSum"] = 1.0;
        p["level_number"] = level;
        p["fb_level"] = level;
        if (key) {
            p[key] = value;
        }
        Service->Record(name, p);
    } catch (const std::exception& e) {
        Engine::Log::Info("FB event " + name + " not sent: " + e.what());
    }
}

void AnalyticsFBLogger::LogLevelCompletedEvent(int32_t level) {
    LogEvent("level_complete", level);
}
// Without a Tracker the event is still sent, with level 0 and a count of 0; the three methods that
// follow treat the level the same way.
void AnalyticsFBLogger::LogInterWatchedEvent() {
    LogEvent("interstitial_shown", Tracker ? Tracker->GetCurrentLevel() : 0, "inter_watched",
             Tracker ? Tracker->GetTotalInterWatched() : 0);
}
void AnalyticsFBLogger::LogRvWatchedEvent() {
    LogEvent("rewarded_video", Tracker ? Tracker->GetCurrentLevel() : 0, "rv_watched",
             Tracker ? Tracker->GetTotalRVWatched() : 0);
}
void AnalyticsFBLogger::LogJigsawCompleted(int32_t count) {
    LogEvent("jigsaw_completed", Tracker ? Tracker->GetCurrentLevel() : 0, "jigsaw_id", count);
}
void AnalyticsFBLogger::LogTotalPowerUpsUsed(int32_t count) {
    LogEvent("total_powerups_used", Tracker ? Tracker->GetCurrentLevel() : 0, "powerups_used", count);
}

// ---- Game analytics ----

void AnalyticsGALogger::Progression(const char* status, int32_t level) {
    // The level becomes part of a text id, so starting level 12 records status "start" with
    // "LevelId_12".
    if (Service) {
        Service->Record("progression", {{"status", status}, {"progression01", "LevelId_" + std::to_string(level)}});
    }
}

// The direction lies in `flow`, not in the sign: spending 50 coins is "sink" with amount 50. The
// placement fills both the item type and the item id.
void AnalyticsGALogger::Resource(const char* flow, int32_t amount, const std::string& placement) {
    if (Service) {
        Service->Record("resource", {{"flow", flow},
                                     {"currency", "Coins"},
                                     {"amount", amount},
                                     {"itemType", placement},
                                     {"itemId", placement}});
    }
}

// The callers put a prefix before the placement, so "shop" arrives as "inter_shop", "rv_shop" or
// "app_open_shop" and the same place stays distinct for each kind of ad.
void AnalyticsGALogger::Ad(const std::string& action, const char* type, const std::string& network,
                           const std::string& placement) {
    if (Service) {
        Service->Record("ad", {{"action", action}, {"type", type}, {"sdkName", network}, {"placement", placement}});
    }
}

void AnalyticsGALogger::LevelStarted(int32_t level) {
    Progression("start", level);
}
void AnalyticsGALogger::LevelFailed(int32_t level) {
    Progression("fail", level);
}
void AnalyticsGALogger::LevelCompleted(int32_t level) {
    Progression("complete", level);
}
void AnalyticsGALogger::LogCoinSinkEvent(int32_t amount, const std::string& placement) {
    Resource("sink", amount, placement);
}
void AnalyticsGALogger::LogCoinSourceEvent(int32_t amount, const std::string& placement) {
    Resource("source", amount, placement);
}
void AnalyticsGALogger::InterWatched(const std::string& placement, const std::string& action,
                                     const std::string& network) {
    Ad(action, "interstitial", network, "inter_" + placement);
}
void AnalyticsGALogger::RVWatched(const std::string& placement, const std::string& action, const std::string& network) {
    Ad(action, "rewarded_video", network, "rv_" + placement);
}
void AnalyticsGALogger::AppOpenWatched(const std::string& placement, const std::string& action,
                                       const std::string& network) {
    // App-open ads are recorded under the type "offer_wall"; the placement prefix identifies them.
    Ad(action, "offer_wall", network, "app_open_" + placement);
}

// ---- Attribution ----

namespace {

// An absent list is normal and gives an empty table without a message, while a value of the wrong
// type is logged. A faulty row is skipped and the rest are kept in their order, which matters to
// Lookup.
std::vector<AdjustEventCodes::Row> ReadTable(const nlohmann::json& fields, const char* name, const char* countKey) {
    std::vector<AdjustEventCodes::Row> rows;
    auto it = fields.find(name);
    if (it == fields.end()) {
        return rows;
    }
    if (!it->is_array()) {
        Engine::Log::Error(std::string("[ERR][CONTENT] AdjustEventCodes: ") + name + " is not a list");
        return rows;
    }
    for (const auto& row : *it) {
        // The order of the tests matters: the row must be known to be an object that contains the
        // key before [] is used, because on a const JSON value [] must not be given a missing key.
        if (!row.is_object() || !row.contains(countKey) || !row[countKey].is_number_integer() ||
            !row.contains("EventCode") || !row["EventCode"].is_string()) {
            Engine::Log::Error(std::string("[ERR][CONTENT] AdjustEventCodes: a row of ") + name + " is skipped");
            continue;
        }
        rows.push_back({row[countKey].get<int32_t>(), row["EventCode"].get<std::string>()});
    }
    return rows;
}

// Leaves `out` untouched if the key is missing or not a string, so the value held before stays in
// force.
void ReadText(const nlohmann::json& fields, const char* name, std::string& out) {
    if (auto it = fields.find(name); it != fields.end() && it->is_string()) {
        out = it->get<std::string>();
    }
}

} // namespace

void AdjustEventCodes::Configure(const nlohmann::json& fields) {
    // Reads from the nested "AndroidEventData" object if there is one, otherwise from the top
    // level. Both choices refer into `fields`, so nothing is copied.
    const nlohmann::json& data = fields.contains("AndroidEventData") && fields["AndroidEventData"].is_object()
                                     ? fields["AndroidEventData"]
                                     : fields;
    ReadText(data, "LevelCompleteGenericEvent", LevelCompleteGenericEvent);
    ReadText(data, "Level100HighRV", Level100HighRV);
    ReadText(data, "Level100LowRV", Level100LowRV);
    ReadText(data, "LowMemoryWarning", LowMemoryWarning);
    ReadText(data, "IAPAllSKUToken", IAPAllSKUToken);
    ReadText(data, "IAPValidToken", IAPValidToken);
    ReadText(data, "IAPPurchaseToken", IAPPurchaseToken);
    if (auto it = data.find("Level100RVCount"); it != data.end() && it->is_number_integer()) {
        Level100RVCount = it->get<int32_t>();
    }
    // Unlike the single values above, the tables are replaced on each call: a list missing from
    // the new data leaves its table empty. The last argument is the key that holds the count,
    // which differs from table to table.
    LevelEventList = ReadTable(data, "LevelEventList", "LevelCompleted");
    InterstitialEventList = ReadTable(data, "InterstitialEventList", "IntersWatched");
    RewardedEventList = ReadTable(data, "RewardedEventList", "RVWatched");
    PowerUpsUsedEventList = ReadTable(data, "PowerUpsUsedEventList", "TotalPowerUpsUsed");
    JigsawEventList = ReadTable(data, "JigsawEventList", "JigsawCompleted");
}

// Looks for the exact count, not the nearest step: with rows for 5 and 10, a count of 7 finds
// nothing. The first of several equal rows wins. The empty result makes Send return false.
std::string AdjustEventCodes::Lookup(const std::vector<Row>& table, int32_t count) {
    for (const auto& row : table) {
        if (row.count == count) {
            return row.token;
        }
    }
    return {};
}

// The result tells whether there was a token, not whether the event arrived: it is true even
// without a Service or after a caught exception.
bool AnalyticsAdjustLogger::Send(const std::string& token) {
    if (token.empty()) {
        return false;
    }
    try {
        if (Service) {
            Service->Record("event", {{"eventToken", token}});
        }
    } catch (const std::exception& e) {
        Engine::Log::Info(std::string("Adjust event not sent: ") + e.what());
    }
    return true;
}

// Can send two events, the generic one for any level and one from the table. The return value
// concerns the table alone, so a level without a row returns false although the generic event was
// sent.
bool AnalyticsAdjustLogger::LogLevelComplete(int32_t levelCompleted) {
    if (!Codes) {
        return false;
    }
    Send(Codes->LevelCompleteGenericEvent);
    return Send(AdjustEventCodes::Lookup(Codes->LevelEventList, levelCompleted));
}

// The && chain stops at the first null pointer, so Codes and Tracker are checked before they are
// used.
bool AnalyticsAdjustLogger::LogInterWatched() {
    return Codes && Tracker &&
           Send(AdjustEventCodes::Lookup(Codes->InterstitialEventList, Tracker->GetTotalInterWatched()));
}

bool AnalyticsAdjustLogger::LogRewardedWatched() {
    return Codes && Tracker && Send(AdjustEventCodes::Lookup(Codes->RewardedEventList, Tracker->GetTotalRVWatched()));
}

bool AnalyticsAdjustLogger::LogPowerUpsUsed(int32_t powerUpsUsed) {
    return Codes && Send(AdjustEventCodes::Lookup(Codes->PowerUpsUsedEventList, powerUpsUsed));
}

bool AnalyticsAdjustLogger::LogJigsawCompleted(int32_t jigsawCompleted) {
    return Codes && Send(AdjustEventCodes::Lookup(Codes->JigsawEventList, jigsawCompleted));
}

// Acts on the value 99 alone. With Level100RVCount at 80, 79 videos choose the low token and 80
// the high one. It returns true once a token has been chosen, whatever Send reports.
bool AnalyticsAdjustLogger::LogLevel100AdEvent(int32_t levelCompleted) {
    if (levelCompleted != 99 || !Codes) {
        return false;
    }
    const int32_t watched = Tracker ? Tracker->GetTotalRVWatched() : 0;
    Send(watched < Codes->Level100RVCount ? Codes->Level100LowRV : Codes->Level100HighRV);
    return true;
}

void AnalyticsAdjustLogger::LogInAppPurchased(const std::string& sku, const std::string& currency,
                                              const std::string& price) {
    if (!Codes || !Service) {
        return;
    }
    // Does the work of Send for events with extra fields. An empty token skips its own event, and
    // an exception is caught per event, so one failure does not hold back the other purchase
    // events.
    auto send = [this](const std::string& token, nlohmann::ordered_json extra) {
        if (token.empty()) {
            return;
        }
        extra["eventToken"] = token;
        try {
            Service->Record("event", extra);
        } catch (const std::exception& e) {
            Engine::Log::Info(std::string("Adjust event not sent: ") + e.what());
        }
    };
    send(Codes->IAPValidToken, {{"productID", sku}});
    send(Codes->IAPPurchaseToken, {{"productID", sku}});
    Engine::Log::Info("Sending IAP Event: " + Codes->IAPPurchaseToken);
    // A price that stod cannot read leaves the revenue at 0.0, and the event still goes out. The
    // first two events carry the product id without a price; this third one adds revenue and
    // currency.
    double revenue = 0.0;
    try {
        revenue = std::stod(price);
    } catch (const std::exception&) {
    }
    send(Codes->IAPAllSKUToken, {{"productID", sku}, {"revenue", revenue}, {"currency", currency}});
    Engine::Log::Info("Sending IAP Event: " + Codes->IAPAllSKUToken);
}

bool AnalyticsAdjustLogger::LogLowMemoryEvent() {
    return Codes && Send(Codes->LowMemoryWarning);
}

// Needs no token and so works without Codes. As with the other revenue report, the amount is
// passed on as dollars without conversion.
void AnalyticsAdjustLogger::LogAdRevenueEvent(const std::string& adUnitId, const std::string& network,
                                              const std::string& placement, double revenue) {
    try {
        if (Service) {
            Service->Record("ad_revenue", {{"source", "ad_mediation"},
                                           {"revenue", revenue},
                                           {"currency", "USD"},
                                           {"adRevenueNetwork", network},
                                           {"adRevenueUnit", adUnitId},
                                           {"adRevenuePlacement", placement}});
        }
    } catch (...) {
        // The attribution service's revenue report is best effort by design.
    }
}

} // namespace QM::Analytics
