/*
 * Sends each reported game fact to the analytics loggers. The overrides first call the base
 * version, which records the call, and then stop unless Ready finds the tracker and the six
 * loggers set; one missing pointer stops the sending to all of them. Past that check, logger calls
 * run inside Contain while the tracker's counters change between them, so the order of the lines
 * matters. Relay handles facts where the Adjust logger's answer decides whether FB and Firebase
 * hear of them. Purchases, single items and jigsaws can also arrive by name through Log, and ads
 * arrive through the callbacks that RegisterAdEvents subscribes.
 */
#include "analytics/AnalyticsFacade.h"

#include "analytics/loggers/AnalyticsDDNALogger.h"
#include "analytics/loggers/AnalyticsOALogger.h"
#include "analytics/loggers/AnalyticsServiceLoggers.h"
#include "analytics/tracker/AnalyticsTracker.h"
#include "engine/Log.h"
#include "platform/ads/AdsMediation.h"
#include "shell/floaters/GenericFloaterSpawnData.h"

#include <cmath>

#include <exception>

namespace QM::Analytics {

// When milestone throws, matched keeps its false and both later steps are skipped. When social
// throws, remote still runs, since each has its own Contain.
template <typename M, typename S, typename R>
void AnalyticsFacade::Relay(const char* fact, M&& milestone, S&& social, R&& remote) {
    bool matched = false;
    Contain(fact, [&] { matched = milestone(); });
    if (matched) {
        Contain(fact, social);
        Contain(fact, remote);
    }
}

// Turns a std::exception from the step into an error line with the fact's name, so the caller's
// next statement still runs. Both templates can be defined in this source file because they are
// private and used by the methods here.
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
    // Counted before the first logger runs, so a logger that reads the tracker finds this start
    // included.
    Tracker->UpdateLevelTries();
    const int32_t level = Tracker->GetCurrentLevel();
    // The loggers number levels differently: at level 5, DDNA gets the text "5" with 4, GA and OA
    // get 5, and Firebase gets 4.
    Contain("LevelStarted", [&] { DDNALogger->LogLevelStartedEvent(std::to_string(level), level - 1); });
    Contain("LevelStarted", [&] { GALogger->LevelStarted(level); });
    Contain("LevelStarted", [&] { FirebaseLogger->LogLevelStartedEvent(level - 1); });
    Contain("LevelStarted", [&] { OALogger->LevelStartEvent(level); });
}

void AnalyticsFacade::LevelFailed() {
    AnalyticsSystem::LevelFailed();
    if (!Ready()) {
        return;
    }
    const int32_t level = Tracker->GetCurrentLevel();
    Contain("LevelFailed", [&] { DDNALogger->LogLevelFailedEvent(std::to_string(level), level - 1); });
    // Added after the DDNA call and before the GA and Firebase ones, so DDNA is called with the
    // attempt count from before this failure. An exception from DDNA is contained, so the attempt
    // is counted all the same.
    Tracker->AddLevelAttempt();
    Contain("LevelFailed", [&] { GALogger->LevelFailed(level); });
    Contain("LevelFailed", [&] { FirebaseLogger->LogLevelFailedEvent(level - 1); });
}

void AnalyticsFacade::LevelRestarted() {
    AnalyticsSystem::LevelRestarted();
    if (!Ready()) {
        return;
    }
    const int32_t level = Tracker->GetCurrentLevel();
    Contain("LevelRestarted", [&] { DDNALogger->LogLevelRestartedEvent(std::to_string(level), level - 1); });
    Contain("LevelRestarted", [&] { OALogger->LevelAbandoned(level); });
    // Here the attempt is added after both loggers, so neither is called with the restart already
    // counted.
    Tracker->AddLevelAttempt();
}

void AnalyticsFacade::LevelCompleted() {
    AnalyticsSystem::LevelCompleted();
    if (!Ready()) {
        return;
    }
    // The level counter has already moved on: the level just won is the one before it.
    const int32_t completed = Tracker->GetCurrentLevel() - 1;
    // With the tracker's level at 8, completed is 7: DDNA gets "7" and 7, OA gets 8, and the other
    // loggers get 7.
    Contain("LevelCompleted", [&] { DDNALogger->LogLevelCompletedEvent(std::to_string(completed), completed); });
    Contain("LevelCompleted", [&] { GALogger->LevelCompleted(completed); });
    Contain("LevelCompleted", [&] { OALogger->LevelCompleteEvent(completed + 1); });
    // The three calls above run before the tracker's level progress is reset; moving this line up
    // would change what they can read from it. The Adjust, Firebase and FB calls below run after
    // the reset.
    Tracker->ResetLevelProgress();
    // Both calls share one Contain because the second depends on the first: Firebase gets its
    // event if Adjust returned true, and an exception from Adjust skips it.
    Contain("LevelCompleted", [&] {
        if (AdjustLogger->LogLevel100AdEvent(completed)) {
            FirebaseLogger->LogLevel100AdEvent();
        }
    });
    // Relay does not fit here, because Firebase logs the completion whether or not Adjust matched
    // and is told which it was. If Adjust throws, matched stays false, Firebase still logs and FB
    // gets nothing.
    bool matched = false;
    Contain("LevelCompleted", [&] { matched = AdjustLogger->LogLevelComplete(completed); });
    Contain("LevelCompleted", [&] { FirebaseLogger->LogLevelCompletedEvent(completed, matched); });
    if (matched) {
        Contain("LevelCompleted", [&] { FBLogger->LogLevelCompletedEvent(completed); });
    }
}

void AnalyticsFacade::LogCoinSinkEvent(const std::string& placement, int32_t coinsSpent, const std::string& itemName,
                                       int32_t itemAmount) {
    AnalyticsSystem::LogCoinSinkEvent(placement, coinsSpent, itemName, itemAmount);
    if (Ready()) {
        Contain("LogCoinSinkEvent", [&] { DDNALogger->LogCoinSinkEvent(placement, coinsSpent, itemName, itemAmount); });
        // GA gets the coins and the item name, while DDNA and OA get all four values.
        Contain("LogCoinSinkEvent", [&] { GALogger->LogCoinSinkEvent(coinsSpent, itemName); });
        Contain("LogCoinSinkEvent", [&] { OALogger->LogEconomyEvent(placement, coinsSpent, itemName, itemAmount); });
    }
}

void AnalyticsFacade::LogUIInteraction(const std::string& uiName, const std::string& uiAction,
                                       const std::string& uiPlacement, const std::string& uiType) {
    AnalyticsSystem::LogUIInteraction(uiName, uiAction, uiPlacement, uiType);
    if (Ready()) {
        Contain("LogUIInteraction", [&] { DDNALogger->LogUIInteractionEvent(uiName, uiAction, uiPlacement, uiType); });
        Contain("LogUIInteraction", [&] { OALogger->LogUIINteractionEvent(uiName, uiAction, uiPlacement, uiType); });
    }
}

void AnalyticsFacade::LogABBucket() {
    AnalyticsSystem::LogABBucket();
    if (!Ready()) {
        return;
    }
    // Held in one local copy, so the log line and both loggers carry the same name; OA takes it
    // for both of its arguments.
    const std::string bucket = Tracker->GetBucketName();
    Engine::Log::Info("Bucket Name : " + bucket);
    Contain("LogABBucket", [&] { DDNALogger->LogABBucketEvent(bucket); });
    Contain("LogABBucket", [&] { OALogger->ABCohortEvent(bucket, bucket); });
}

void AnalyticsFacade::LogPowerUpUsed(const std::string& powerUpName) {
    AnalyticsSystem::LogPowerUpUsed(powerUpName);
    if (Ready()) {
        Contain("LogPowerUpUsed", [&] { DDNALogger->LogPowerUpUsedEvent(powerUpName); });
        Contain("LogPowerUpUsed", [&] { OALogger->LogPowerUpUsed(powerUpName); });
        Contain("LogPowerUpUsed", [&] { FirebaseLogger->LogPowerUpUsed(Tracker->GetCurrentLevel(), powerUpName); });
        // Read once, after the three loggers above, so the Adjust check and the two calls that
        // follow a match use the same total.
        const int32_t total = Tracker->TotalPowerUpsUsed();
        Relay(
            "LogPowerUpUsed", [&] { return AdjustLogger->LogPowerUpsUsed(total); },
            [&] { FBLogger->LogTotalPowerUpsUsed(total); }, [&] { FirebaseLogger->LogTotalPowerUpsUsed(total); });
    }
}

void AnalyticsFacade::LogOALevelStep() {
    AnalyticsSystem::LogOALevelStep();
    if (Ready()) {
        Contain("LogOALevelStep", [&] { OALogger->LevelStepEvent(Tracker->GetCurrentLevel()); });
    }
}

void AnalyticsFacade::LogOALevelFail() {
    AnalyticsSystem::LogOALevelFail();
    if (Ready()) {
        Contain("LogOALevelFail", [&] { OALogger->LevelFailedEvent(Tracker->GetCurrentLevel()); });
    }
}

void AnalyticsFacade::LogCoinSourceEvent(int32_t amount, const std::string& placement) {
    AnalyticsSystem::LogCoinSourceEvent(amount, placement);
    if (Ready()) {
        Contain("LogCoinSourceEvent", [&] { GALogger->LogCoinSourceEvent(amount, placement); });
    }
}

void AnalyticsFacade::LogLowMemoryWarningEvent() {
    AnalyticsSystem::LogLowMemoryWarningEvent();
    if (Ready()) {
        Contain("LogLowMemoryWarningEvent", [&] { AdjustLogger->LogLowMemoryEvent(); });
    }
}

void AnalyticsFacade::LevelRevived() {
    AnalyticsSystem::LevelRevived();
    if (Ready()) {
        Contain("LevelRevived", [&] { FirebaseLogger->ReviveRVUsage(Tracker->GetCurrentLevel()); });
    }
}

void AnalyticsFacade::ExtraSlotRVWatched() {
    AnalyticsSystem::ExtraSlotRVWatched();
    if (Ready()) {
        Contain("ExtraSlotRVWatched", [&] { FirebaseLogger->ExtraSlotRVUsage(Tracker->GetCurrentLevel()); });
    }
}

// The other overrides reach this method too, since their base versions record through the virtual
// Log. Their names match no branch below, so such a call is stored here and sent once, by the
// override itself. A name listed below that comes with too few arguments is stored and not sent.
void AnalyticsFacade::Log(const std::string& method, std::vector<std::string> args) {
    // Taken before args is moved into the record, because the branches below still need the
    // values.
    const std::vector<std::string> copy = args;
    AnalyticsSystem::Log(method, std::move(args));
    // The call is already recorded at this point; one made before the loggers are wired is not
    // sent later.
    if (!Ready()) {
        return;
    }
    if (method == "LogInAppPurchased" && copy.size() >= 4) {
        LogInAppPurchased(copy[0], copy[1], copy[2], copy[3]);
    } else if (method == "LogSingleItemCollected" && copy.size() >= 3) {
        // std::stoi throws for text without a leading number and for a number too large for int;
        // either way the error line is written and no item is logged. Text such as "12x" is read
        // as 12.
        try {
            LogSingleItemCollected(copy[0], copy[1], std::stoi(copy[2]));
        } catch (const std::exception&) {
            Engine::Log::Error("[ERR][ANALYTICS] LogSingleItemCollected: not an amount");
        }
    } else if (method == "LogJigsawCompleted" && !copy.empty()) {
        try {
            LogJigsawCompleted(std::stoi(copy[0]));
        } catch (const std::exception&) {
            Engine::Log::Error("[ERR][ANALYTICS] LogJigsawCompleted: not a count");
        }
    } else if (method == "ZenRushStarted") {
        Contain("ZenRushStarted", [&] { FirebaseLogger->LogZenRushStarted(); });
    }
}

namespace {

// The price in the currency's minor units, rounded: USD 4.99 is 499. Currencies without a fraction keep whole units.
int64_t MinorUnits(const std::string& price, const std::string& currency) {
    double value = 0.0;
    try {
        // std::stod takes the longest leading number, so "4.99 USD" gives 4.99, while text with no
        // leading number throws and is reported as 0.
        value = std::stod(price);
    } catch (const std::exception&) {
        Engine::Log::Error("[ERR][ANALYTICS] A purchase price is not a number; reported as 0");
        return 0;
    }
    // std::stod also accepts "inf" and "nan", and a NaN would slip through both comparisons, hence
    // the isfinite test. The upper bound keeps the product below within 1e11, which fits int64_t
    // easily.
    if (!std::isfinite(value) || value < 0.0 || value > 1e9) {
        return 0;
    }
    static constexpr const char* Whole[] = {"JPY", "KRW", "VND", "CLP", "ISK", "HUF", "TWD", "IDR", "UGX", "XAF"};
    // The match is exact, capitals included: 480 JPY stays 480, where the last line would make it
    // 48000.
    for (const char* c : Whole) {
        if (currency == c) {
            return std::llround(value);
        }
    }
    // In binary floating point 19.99 * 100.0 lands just under 1999, so a plain cast would give
    // 1998; rounding gives 1999.
    return std::llround(value * 100.0);
}

} // namespace

void AnalyticsFacade::LogInAppPurchased(const std::string& placement, const std::string& sku, const std::string& price,
                                        const std::string& currency) {
    if (!Ready()) {
        return;
    }
    // With purchase events disabled the method ends before the tracker's update below, so the
    // purchase is neither sent nor counted here.
    if (Tracker->IsIAPEventsDisabled()) {
        if (ShowGenericFloater) {
            ShowGenericFloater->Raise(QM::UI::GenericFloaterSpawnData(0.0f, "IAP Analytics Disabled"));
        }
        return;
    }
    Tracker->UpdateTotalIAPPurchased(sku);
    // DDNA gets the price in minor units; OA and Adjust get the price text unchanged.
    const int64_t minor = MinorUnits(price, currency);
    Contain("LogInAppPurchased", [&] { DDNALogger->LogTransactionEvent(placement, sku, sku, currency, minor); });
    Contain("LogInAppPurchased", [&] { OALogger->LogInAppPurchased(placement, sku, price); });
    // This flag holds back the Adjust event alone; DDNA and OA have been called by now.
    if (!Tracker->IsIAPReportingDisabledAndroid()) {
        Contain("LogInAppPurchased", [&] { AdjustLogger->LogInAppPurchased(sku, currency, price); });
    }
}

void AnalyticsFacade::LogSingleItemCollected(const std::string& rewardDataName, const std::string& itemName,
                                             int32_t amount) {
    if (!Ready()) {
        return;
    }
    // The rewards data is built inside the step, so an exception while building it is contained as
    // well.
    Contain("LogSingleItemCollected",
            [&] { DDNALogger->LogItemCollectedEvent(DDNARewardsData::Single(rewardDataName, itemName, amount)); });
    Contain("LogSingleItemCollected", [&] { OALogger->ItemCollected(rewardDataName, itemName, amount); });
}

void AnalyticsFacade::RegisterAdEvents() {
    AnalyticsSystem::RegisterAdEvents();
    // Without a mediation the flag stays false, so a later call can still subscribe. Once it is
    // set, a repeated call adds no second set of handlers, which would report each ad twice.
    if (!Mediation || adEventsRegistered_) {
        return;
    }
    // Once per run, when the mediation is ready; the subscriptions stay for the life of the game.
    adEventsRegistered_ = true;
    // AdInfo is filled by position and most of its fields are strings, so reordering them would
    // still compile and put values in the wrong fields. The ad's placement fills both
    // NetworkPlacement and Placement.
    auto info = [](const std::string& unitId, const Platform::Ads::AdInfo& ad, const char* format) {
        return AdInfo{ad.network, ad.placement, unitId, ad.placement, format, ad.revenue, ad.precision};
    };
    auto& rewarded = Mediation->RewardedEvents();
    // Each handler holds its own copy of info, since the local one ends with this method, and a
    // raw this, so the facade must outlive the handlers.
    rewarded.RewardReceived.push_back(
        [this, info](const std::string& unit, const Platform::Ads::AdReward&, const Platform::Ads::AdInfo& ad) {
            RewardedAdRewardReceived(info(unit, ad, "REWARDED"));
        });
    // Revenue is reported on display, so a rewarded ad that is shown but earns no reward still
    // adds to it.
    rewarded.Displayed.push_back([this, info](const std::string& unit, const Platform::Ads::AdInfo& ad) {
        RewardedWatched(info(unit, ad, "REWARDED"));
        OnAdRevenuePaidEvent(unit, info(unit, ad, "REWARDED"));
    });
    auto& inter = Mediation->InterstitialEvents();
    inter.Displayed.push_back([this, info](const std::string& unit, const Platform::Ads::AdInfo& ad) {
        InterWatched(info(unit, ad, "INTER"));
        OnAdRevenuePaidEvent(unit, info(unit, ad, "INTER"));
    });
}

void AnalyticsFacade::LogJigsawCompleted(int32_t jigsawId) {
    Relay(
        "LogJigsawCompleted", [&] { return AdjustLogger->LogJigsawCompleted(jigsawId); },
        [&] { FBLogger->LogJigsawCompleted(jigsawId); }, [&] { FirebaseLogger->LogJigsawCompleted(jigsawId); });
}

void AnalyticsFacade::RewardedAdRewardReceived(const AdInfo& info) {
    if (!Ready()) {
        return;
    }
    // The placement logged is the tracker's last one, not the one in info, so it has to be current
    // when the callback arrives.
    const std::string placement = Tracker->GetLastAdPlacement();
    Tracker->RewardedWatched(placement);
    Contain("RewardedAdRewardReceived", [&] { DDNALogger->LogAdEvent(placement, "RewardedVideo"); });
    Contain("RewardedAdRewardReceived", [&] { GALogger->RVWatched(placement, "reward_received", info.NetworkName); });
    Contain("RewardedAdRewardReceived", [&] { OALogger->RewardVideoCollectEvent(placement, info.NetworkName); });
    Engine::Log::Info("===Rewarded Watched :: Network name :: " + info.NetworkName +
                      " || Network Placement :: " + info.NetworkPlacement);
    Relay(
        "RewardedAdRewardReceived", [&] { return AdjustLogger->LogRewardedWatched(); },
        [&] { FBLogger->LogRvWatchedEvent(); }, [&] { FirebaseLogger->LogRvWatchedEvent(); });
}

// GA can hear of one ad twice: "show" from here and "reward_received" from
// RewardedAdRewardReceived. The tracker is updated for the reward and not for the display.
void AnalyticsFacade::RewardedWatched(const AdInfo& info) {
    if (Ready()) {
        Contain("RewardedWatched",
                [&] { GALogger->RVWatched(Tracker->GetLastAdPlacement(), "show", info.NetworkName); });
    }
}

void AnalyticsFacade::InterWatched(const AdInfo& info) {
    if (!Ready()) {
        return;
    }
    // Interstitials have no reward step, so the count, the events and the milestone check all
    // follow from the display.
    Tracker->AddInterWatched();
    const std::string placement = Tracker->GetLastAdPlacement();
    Contain("InterWatched", [&] { DDNALogger->LogAdEvent(placement, "Interstitial"); });
    Contain("InterWatched", [&] { GALogger->InterWatched(placement, "show", info.NetworkName); });
    Engine::Log::Info("====Inter Watched :: Network name :: " + info.NetworkName +
                      " || Network Placement :: " + info.NetworkPlacement);
    Relay(
        "InterWatched", [&] { return AdjustLogger->LogInterWatched(); }, [&] { FBLogger->LogInterWatchedEvent(); },
        [&] { FirebaseLogger->LogInterWatchedEvent(); });
}

void AnalyticsFacade::AppOpenWatched(const AdInfo& info) {
    if (!Ready()) {
        return;
    }
    Tracker->AddAppOpenWatched();
    const std::string placement = Tracker->GetLastAdPlacement();
    Contain("AppOpenWatched", [&] { DDNALogger->LogAdEvent(placement, "AppOpen"); });
    Contain("AppOpenWatched", [&] { GALogger->AppOpenWatched(placement, "show", info.NetworkName); });
    // Firebase gets this event directly, with no Adjust milestone to decide it as there is for the
    // other two ad kinds.
    Contain("AppOpenWatched", [&] { FirebaseLogger->LogAppOpenWatchedEvent(); });
}

void AnalyticsFacade::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    if (!Ready()) {
        return;
    }
    Contain("OnAdRevenuePaidEvent", [&] {
        FirebaseLogger->LogAdRevenueEvent(info.NetworkName, adUnitId, info.AdFormat, info.Revenue,
                                          info.RevenuePrecision);
    });
    Contain("OnAdRevenuePaidEvent",
            [&] { AdjustLogger->LogAdRevenueEvent(adUnitId, info.NetworkName, info.Placement, info.Revenue); });
    // Added last, so both loggers are called before the total includes this ad; it is added even
    // when one of them throws.
    Tracker->AddAdRevenue(info.Revenue);
}

} // namespace QM::Analytics
