/*
 * Calls the analytics facade, tracker and loggers as the game would, then checks what each
 * recording service was sent. Game state is written straight into the rig's variables; a facade
 * call moves the tracker's counters and passes the fact on to the loggers, which record under
 * their service's name in one shared log. Tests read that log back by service, so those with
 * several rounds clear it between them. The persisted values sit on an in-memory store behind a
 * static manager, which has to be pointed at the store before the values are built. The last tests
 * need no rig and exercise a service, a logger or a table directly.
 */
#include "analytics/AnalyticsFacade.h"
#include "analytics/loggers/AnalyticsDDNALogger.h"
#include "analytics/loggers/AnalyticsOALogger.h"
#include "analytics/loggers/AnalyticsServiceLoggers.h"
#include "analytics/tracker/AnalyticsTracker.h"
#include "core/variables/DBManager.h"
#include "engine/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/analytics/AnalyticsServices.h"
#include "shell/floaters/GenericFloaterSpawnData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QM::Analytics;
namespace V = Keel::Variables;

// Builds a persisted value in code. OnEnable comes last so that it finds the key and default
// already in place. When no default is passed, the braces give zero or an empty value.
// ResetToDefaultOnPlay is set, yet the restart test below shows that stored data still comes back
// after a rebuild.
template <typename T> std::unique_ptr<T> Persisted(const std::string& key, decltype(T::DefaultValue) value = {}) {
    auto v = std::make_unique<T>();
    v->SetName(key);
    v->Key = key;
    v->DefaultValue = value;
    v->ResetToDefaultOnPlay = true;
    v->OnEnable();
    return v;
}

// The tracker, the event-analytics logger and its recording service over an in-memory store, with plain game values.
class AnalyticsRig : public ::testing::Test {
protected:
    // The manager is static and shared by all tests in the process, so it is reset first. It must
    // have this rig's store before Build enables any value.
    void SetUp() override {
        V::DBManager::Reset();
        V::DBManager::SetStore(&store);
        Build();
    }
    // Runs while the members still exist. The store and the persisted values are destroyed
    // straight afterwards, whereas the static manager lives on into the next test.
    void TearDown() override { V::DBManager::Reset(); }

    // Rebuilds every persisted value from the store, as a restart of the game would.
    void Build() {
        // The sequence starts at 1 and goes up with each event, so the first event of a test
        // carries sequenceId 1. On a second Build these assignments free the old values while the
        // old tracker still points at them, so nothing may use the tracker until it is replaced
        // below.
        sequence = Persisted<DDNASequenceId>("DDNASequenceId", 1);
        rv = Persisted<DDNAAdConsumeData>("DDNAAdConsumeData");
        levelData = Persisted<DDNALevelData>("DDNALevelData");
        attempts = Persisted<V::DBInt>("LevelAttempts", 1);
        tries = Persisted<V::DBInt>("TotalLevelTries");
        totalRv = Persisted<V::DBInt>("TotalRVWatched");
        tracker = std::make_unique<AnalyticsTracker>();
        // The tracker holds plain pointers and owns none of these values. Any value that is
        // rebuilt has to be wired in again, which is why Build repeats all of the wiring instead
        // of refreshing single entries.
        tracker->SequenceId = sequence.get();
        tracker->RvConsumeData = rv.get();
        tracker->LevelData = levelData.get();
        tracker->LevelAttempts = attempts.get();
        tracker->TotalLevelTries = tries.get();
        tracker->TotalRVWatched = totalRv.get();
        tracker->CurrentLevel = &level;
        tracker->TilesTotal = &tilesTotal;
        tracker->TilesCollected = &tilesCollected;
        tracker->LevelReviveCount = &revives;
        tracker->BucketName = &bucket;
        tracker->CoinBreakDown = &coins;
        // Replacing the services also drops the log they recorded into and leaves the loggers'
        // earlier Service pointers stale, so each logger is given a new one below.
        services = std::make_unique<Platform::Analytics::AnalyticsServices>();
        service = &services->Add("event_analytics", {});
        ddna = std::make_unique<AnalyticsDDNALogger>();
        ddna->Tracker = tracker.get();
        ddna->Service = service;
        // Stands in for a timer: the requested seconds are noted and the send is kept until a test
        // calls it. This lets a test check both the length of the delay and that nothing was sent
        // early, without waiting.
        ddna->Delay = [this](float seconds, std::function<void()> send) {
            delays.push_back(seconds);
            pending.push_back(std::move(send));
        };
        inters = Persisted<V::DBInt>("TotalInterWatched");
        appOpens = Persisted<V::DBInt>("TotalAppOpenWatched");
        tracker->TotalInterWatched = inters.get();
        tracker->TotalAppOpenWatched = appOpens.get();
        tracker->LastAdPlacement = &lastPlacement;
        // These loggers are plain members and survive a rebuild, unlike the tracker and the
        // services. Both of their pointers must therefore be renewed on every Build.
        firebase.Tracker = fb.Tracker = ga.Tracker = adjust.Tracker = tracker.get();
        firebase.Service = &services->Add("remote_config_suite", {});
        fb.Service = &services->Add("social_network", {});
        ga.Service = &services->Add("game_analytics", {});
        adjust.Service = &services->Add("attribution", {});
        codes.LevelCompleteGenericEvent = "generic";
        codes.Level100LowRV = "l100low";
        codes.Level100HighRV = "l100high";
        // Rewarded videos needed at level 100 for the high token: a total of 20 gives l100high and
        // 10 gives l100low.
        codes.Level100RVCount = 20;
        // The row is matched with the level that was won, not with the counter after the win. A
        // counter of 21 means level 20 was won and sends lv20.
        codes.LevelEventList = {{20, "lv20"}};
        // The count 5 is listed twice on purpose: the interstitial test expects in5 and no
        // in5-second, which shows that the first matching row decides.
        codes.InterstitialEventList = {{1, "in1"}, {5, "in5"}, {5, "in5-second"}, {10, "in10"}};
        adjust.Codes = &codes;
        facade.Tracker = tracker.get();
        facade.DDNALogger = ddna.get();
        facade.FirebaseLogger = &firebase;
        facade.FBLogger = &fb;
        facade.GALogger = &ga;
        facade.AdjustLogger = &adjust;
        oa.Tracker = tracker.get();
        oa.Service = &services->Add("publisher", {});
        oa.OALastEventName = &lastEvent;
        oa.MagnetUsedThisLevel = &magnetsThisLevel;
        facade.OALogger = &oa;
        purchases = Persisted<V::DBInt>("TotalIAPPurchaseCount");
        tracker->TotalIAPPurchaseCount = purchases.get();
        tracker->DisableIAPEvents = &iapDisabled;
        tracker->DisableIAPReportingAndroid = &iapAndroidOff;
        codes.IAPValidToken = "valid";
        codes.IAPPurchaseToken = "purchase";
        codes.IAPAllSKUToken = "allsku";
        facade.ShowGenericFloater = &floater;
    }

    // Lists what a service received, in order. The attribution service records its entries under
    // the one name "event" and tells them apart by token, so for those the token is returned
    // instead of the name.
    std::vector<std::string> Names(const std::string& service) const {
        std::vector<std::string> names;
        for (const auto& e : services->Log().Of(service)) {
            names.push_back(e.name == "event" ? e.params["eventToken"].get<std::string>() : e.name);
        }
        return names;
    }

    // Returns a copy of the event_analytics entries as they are now. A result kept in a variable
    // does not grow with later calls, so tests call this again after each new action.
    std::vector<Platform::Analytics::RecordedEvent> Events() const { return services->Log().Of("event_analytics"); }

    // Members are destroyed in reverse order. Being declared first, the store outlives the
    // persisted values that sit on it, and those in turn outlive the tracker and loggers that
    // point at them.
    Platform::MemoryPreferenceStore store;
    std::unique_ptr<DDNASequenceId> sequence;
    std::unique_ptr<DDNAAdConsumeData> rv;
    std::unique_ptr<DDNALevelData> levelData;
    std::unique_ptr<V::DBInt> attempts, tries, totalRv;
    V::Int level, tilesTotal, tilesCollected, revives;
    V::String bucket;
    DDNACoinBreakDownData coins;
    std::unique_ptr<AnalyticsTracker> tracker;
    std::unique_ptr<Platform::Analytics::AnalyticsServices> services;
    Platform::Analytics::RecordingAnalyticsService* service = nullptr;
    std::unique_ptr<AnalyticsDDNALogger> ddna;
    std::unique_ptr<V::DBInt> inters, appOpens;
    V::String lastPlacement;
    AnalyticsFirebaseLogger firebase;
    AnalyticsFBLogger fb;
    AnalyticsGALogger ga;
    AnalyticsAdjustLogger adjust;
    AdjustEventCodes codes;
    std::unique_ptr<V::DBInt> purchases;
    V::Bool iapDisabled;
    V::Int iapAndroidOff;
    QM::UI::GameEventWithGenericFloaterData floater;
    AnalyticsOALogger oa;
    V::String lastEvent;
    V::Int magnetsThisLevel;
    AnalyticsFacade facade;
    // Build does not clear these two lists, so a test that delays more than one send has to clear
    // pending itself or look at the last entry.
    std::vector<float> delays;
    std::vector<std::function<void()>> pending;
};

using Tracker = AnalyticsRig;
using Facade = AnalyticsRig;

// Checks the tracker's arithmetic with values set by hand and no logger involved.
TEST_F(Tracker, LevelTriesNeverFallBelowTheCurrentLevelAndWinRateAndTilesLeftFollowTheirRules) {
    EXPECT_EQ(tracker->GetWinRate(), 100) << "a fresh install reports 100 until the first start";
    struct Case {
        int32_t tries, level, expected;
    };
    // Tries of 5 at level 9 are lifted to 9, because reaching level 9 takes at least nine starts.
    // Tries of 12 are already above the level and simply go up by one, to 13.
    for (const Case& c : {Case{5, 9, 9}, Case{12, 9, 13}}) {
        SCOPED_TRACE(c.tries);
        tries->SetValue(c.tries);
        level.SetValue(c.level);
        tracker->UpdateLevelTries();
        EXPECT_EQ(tries->GetValue(), c.expected);
    }
    // The win rate is the level as a percentage of the tries: 30 of 40 gives 75.
    level.SetValue(30);
    tries->SetValue(40);
    EXPECT_EQ(tracker->GetWinRate(), 75);
    EXPECT_EQ(tracker->GetTilesLeftPercentage(), 0) << "no tiles yet";
    // With a total of zero the percentage was 0, so no division by zero takes place. Now 30 of 40
    // tiles are collected, 10 are left, and the result is 25.
    tilesTotal.SetValue(40);
    tilesCollected.SetValue(30);
    EXPECT_EQ(tracker->GetTilesLeftPercentage(), 25);
}

// The breakdown counts videos per placement and is kept as persisted data. The counts from before
// a restart can still be read afterwards, but the first new video begins a fresh breakdown instead
// of adding to them.
TEST_F(Tracker, RewardedBreakdownKeepsFirstSeenOrderAndSurvivesARestartUntilTheNextVideo) {
    tracker->RewardedWatched("spin-wheel");
    tracker->RewardedWatched("spin-wheel");
    tracker->RewardedWatched("revive");
    EXPECT_EQ(tracker->GetAdConsumed(), "{ \"spin:wheel\":2,\"revive\":1 }") << "a minus sign reads as a colon";
    // The lifetime total is a value of its own and counts all three videos, whatever their
    // placement.
    EXPECT_EQ(totalRv->GetValue(), 3);

    // A restart: a new registry over the same store.
    store.Flush();
    // Repeats the order used in SetUp: reset, store, build. Only the store carries anything over,
    // so the text read next must have come from saved data and not from the old objects.
    V::DBManager::Reset();
    V::DBManager::SetStore(&store);
    Build();
    EXPECT_EQ(tracker->GetAdConsumed(), "{ \"spin:wheel\":2,\"revive\":1 }");
    tracker->RewardedWatched("revive");
    EXPECT_EQ(tracker->GetAdConsumed(), "{ \"revive\":1 }") << "only the videos since the restart";
    tracker->ResetLevelProgress();
    EXPECT_EQ(tracker->GetAdConsumed(), "") << "a completed level starts the next one empty";
}

TEST_F(Tracker, MissionTypeAndNameComeFromTheLevelRecordSavedSinceStart) {
    EXPECT_EQ(tracker->GetMissionType(), "");
    EXPECT_EQ(tracker->GetMissionName(), "");
    // The last argument is the day of the daily challenge. Here -1 stands for an ordinary level,
    // which gives gameMode "normal" and an empty mission name.
    tracker->SaveLevelInfo("layout012", 3, 90, 4, 5, -1);
    EXPECT_EQ(tracker->GetLevelInfo(),
              R"({"layoutId":"layout012","layerCount":3,"tileCount":90,"defaultAlgoDiff":4,"updatedAlgoDiff":5,)"
              R"("dailyChallengeDay":-1,"gameMode":"normal"})");
    EXPECT_EQ(tracker->GetMissionName(), "");
    // A day of 7 turns the same record into a daily challenge.
    tracker->SaveLevelInfo("dc07", 2, 60, 3, 3, 7);
    EXPECT_EQ(tracker->GetMissionType(), "dailyChallenge");
    // The name depends on the date of the run, so the test can only require that there is one.
    EXPECT_FALSE(tracker->GetMissionName().empty()) << "the current month's name";
    // A month number past twelve gives an empty text, not an error.
    EXPECT_EQ(MonthName(13), "");
}

// Walks one level through start, failure, restart and win, then starts the next, to pin down which
// counter values each event sees.
TEST_F(Facade, LevelFactsReachTheEventServiceWithTheCountersEachMustSee) {
    level.SetValue(7);
    facade.LevelStarted();
    facade.LevelFailed();
    facade.LevelRestarted();
    // The game raises the level before it reports the win. The completed event must therefore step
    // back by one to name level 7 as its mission.
    level.SetValue(8); // the win moved the level on
    facade.LevelCompleted();
    facade.LevelStarted();

    const auto events = Events();
    // An assertion that stops the test, since the loop below indexes five entries.
    ASSERT_EQ(events.size(), 5u);
    struct Row {
        const char* name;
        const char* missionID;
        int userLevel;
        int attempt;
        int sequenceId;
    };
    // The attempt is sent before it is raised: the failure reports 1 and leaves 2, the restart
    // reports 2 and leaves 3, and the win reports 3 and puts it back to 1. userLevel is the level
    // counter less one, so it is 6 while the counter is 7 and becomes 7 once the win has moved the
    // counter to 8.
    const Row rows[] = {{"missionStarted", "7", 6, 1, 1},
                        {"missionFailed", "7", 6, 1, 2},
                        {"missionAbandoned", "7", 6, 2, 3},
                        {"missionCompleted", "7", 7, 3, 4},
                        {"missionStarted", "8", 7, 1, 5}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(events[i].name, rows[i].name);
        EXPECT_EQ(events[i].params["missionID"], rows[i].missionID);
        EXPECT_EQ(events[i].params["userLevel"], rows[i].userLevel);
        EXPECT_EQ(events[i].params["attempt"], rows[i].attempt);
        EXPECT_EQ(events[i].params["sequenceId"], rows[i].sequenceId);
    }
    EXPECT_EQ(events[1].params["additionalData"], "");
    EXPECT_EQ(tries->GetValue(), 8) << "tries never below the level: 7 at the first start, then 8";
    // Every call is still recorded for the game's own tests.
    EXPECT_EQ(facade.CountOf("LevelStarted"), 2);
}

// The failure has to end inside the logger, as a log line. Counters and sequence numbers still
// move, so a service that recovers later shows a gap in its numbers.
TEST_F(Facade, AFailingServiceCostsOneEventAndNeverReachesTheCaller) {
    Engine::LogCapture logs;
    service->SetFailing(true);
    level.SetValue(3);
    EXPECT_NO_THROW(facade.LevelStarted());
    EXPECT_NO_THROW(facade.LogPowerUpUsed("Magnet"));
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(logs.Contains("DDNA Log Exception :: event_analytics is failing"));
    service->SetFailing(false);
    // The level start took number 1 and the power-up took 2, both of them lost. This event is
    // therefore the first one recorded, yet it carries 3.
    facade.LevelFailed();
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].params["sequenceId"], 3) << "the lost events used up their numbers";
    // The failed level raised the attempt from 1 to 2, just as it would with a working service.
    EXPECT_EQ(attempts->GetValue(), 2) << "the counters moved on regardless";
}

// A bucket name needs at least three characters: "ab" is reported as NoBucket, while "abc" is used
// as it stands for both the experiment and the group.
TEST_F(Facade, ABCohortGoesTwoSecondsLaterAndShortBucketNamesReadNoBucket) {
    for (const auto& [name, expected] :
         std::vector<std::pair<std::string, std::string>>{{"ab", "NoBucket"}, {"abc", "abc"}}) {
        SCOPED_TRACE(name);
        // Both rounds share one rig, so the log and the pending sends are emptied for the exact
        // counts below. The delays are left to pile up, which is why only the last one is read.
        services->Log().Clear();
        pending.clear();
        bucket.SetValue(name);
        facade.LogABBucket();
        EXPECT_TRUE(Events().empty()) << "not before the delay";
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_FLOAT_EQ(delays.back(), 2.0f);
        // Plays the part of the timer running out.
        pending[0]();
        ASSERT_EQ(Events().size(), 1u);
        EXPECT_EQ(Events()[0].name, "abCohort");
        EXPECT_EQ(Events()[0].params["experimentName"], expected);
        EXPECT_EQ(Events()[0].params["experimentGroup"], expected);
    }
}

// Calls the logger directly. The match on "Coin" is exact: it goes under virtualCurrencies, while
// "coin" goes under items. An empty reward name is sent as Chest_x.
TEST_F(Facade, CollectionsNameCoinAsCurrencyAndEmptyRewardNamesAsChest) {
    ddna->LogItemCollectedEvent(DDNARewardsData::Single("", "Coin", 50));
    ddna->LogItemCollectedEvent(DDNARewardsData::Single("daily", "coin", 5));
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].params["reward"]["rewardName"], "Chest_x");
    EXPECT_EQ(events[0].params["reward"]["rewardProducts"]["virtualCurrencies"][0]["virtualCurrencyName"], "Coin");
    EXPECT_TRUE(events[1].params["reward"]["rewardProducts"].contains("items")) << "lower case is an item";
}

TEST(AnalyticsServices, ReceiptsAndTokensReachNoFileOnlyTheirLength) {
    const auto dir = std::filesystem::path(QM_TEST_OUTPUT_DIR) / "analytics_services";
    // Leftovers from an earlier run would be moved aside by the first Add, and the check for the
    // .previous file at the end would then prove nothing.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // The inner scope destroys the services before the file is read, so that everything
        // written has reached it.
        Platform::Analytics::AnalyticsServices services;
        auto& s = services.Add("event_analytics", dir);
        s.Record("transaction", {{"productID", "coins_1"},
                                 {"transactionReceipt", "SECRET-RECEIPT"},
                                 {"nested", {{"token", "SECRET-TOKEN"}}}});
        // The log in memory holds the masked form too. SECRET-RECEIPT is 14 characters long, and
        // that length is all that remains of it.
        EXPECT_EQ(services.Log().Events()[0].params["transactionReceipt"], "<14 characters>");
    }
    std::ifstream in(dir / "analytics_event_analytics.jsonl");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finding the product id shows that the event was written, so the missing text checked next is
    // not just the result of an empty file. That check also covers the token inside the nested
    // object.
    EXPECT_NE(text.find("coins_1"), std::string::npos);
    EXPECT_EQ(text.find("SECRET"), std::string::npos);
    // Masking with perms::all leaves the nine read, write and execute bits. Of these only the
    // owner's read and write may be set.
    EXPECT_EQ(std::filesystem::status(dir / "analytics_event_analytics.jsonl").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The next run begins the file anew and keeps the last one beside it.
    {
        Platform::Analytics::AnalyticsServices again;
        again.Add("event_analytics", dir);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "analytics_event_analytics.jsonl.previous"));
}

// Each service has its own rule for a win. The level 20 milestone goes by the level just won, a
// counter of 21, while the level 100 events appear when the counter itself reads 100, which is
// after winning level 99. The lists are compared in order: the level 100 token comes before the
// generic one, lv20 after it.
TEST_F(Facade, ALevelWinReachesEveryServiceAndTheAttributionTablesDecideTheMilestoneTwins) {
    struct Case {
        int32_t levelAfterWin;
        int32_t rewardedWatched;
        std::vector<std::string> attribution, remote, social;
    };
    const Case cases[] = {
        {8, 0, {"generic"}, {"level_end"}, {}},
        {21, 0, {"generic", "lv20"}, {"level_completed_20", "level_end"}, {"level_complete"}},
        {100, 10, {"l100low", "generic"}, {"level100_lowRV_consumed", "level_end"}, {}},
        {100, 20, {"l100high", "generic"}, {"level100_lowRV_consumed", "level_end"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelAfterWin);
        // The cases run on one rig, so what the previous win recorded has to go first.
        services->Log().Clear();
        level.SetValue(c.levelAfterWin);
        totalRv->SetValue(c.rewardedWatched);
        facade.LevelCompleted();
        EXPECT_EQ(Names("attribution"), c.attribution);
        EXPECT_EQ(Names("remote_config_suite"), c.remote);
        EXPECT_EQ(Names("social_network"), c.social);
        ASSERT_EQ(services->Log().Of("game_analytics").size(), 1u);
        // The progression id names the level that was won, one below the counter.
        EXPECT_EQ(services->Log().Of("game_analytics")[0].params["progression01"],
                  "LevelId_" + std::to_string(c.levelAfterWin - 1));
    }
    EXPECT_EQ(services->Log().Of("remote_config_suite").back().params["success"], 1);
}

// The counter goes up before the tables are consulted, so the very first interstitial already
// matches the row for 1. Counts without a row, such as 2 or 9, send nothing to the attribution
// service.
TEST_F(Facade, InterstitialsCountFirstAndOnlyListedCountsSendTheirFirstRowsToken) {
    lastPlacement.SetValue("level_end");
    std::vector<std::string> social;
    for (int i = 1; i <= 10; ++i) {
        facade.InterWatched({"net", "np", "unit", "level_end", "INTER", 0.01, "exact"});
    }
    EXPECT_EQ(inters->GetValue(), 10);
    EXPECT_EQ(Names("attribution"), (std::vector<std::string>{"in1", "in5", "in10"}));
    EXPECT_EQ(Names("remote_config_suite"),
              (std::vector<std::string>{"inter_watched_1", "inter_watched_5", "inter_watched_10"}));
    EXPECT_EQ(services->Log().Of("social_network").size(), 3u);
    EXPECT_EQ(Events().front().params["adType"], "Interstitial");
    EXPECT_EQ(services->Log().Of("game_analytics").front().params["placement"], "inter_level_end");
}

TEST_F(Facade, ThePublisherHearsTheWonLevelAsTheOneBeforeTheCounterAndSpendingFromTheMenuHasNoLevelContext) {
    level.SetValue(13);
    magnetsThisLevel.SetValue(2);
    facade.LevelCompleted();
    auto published = services->Log().Of("publisher");
    // The entry is searched for by name, so the test does not depend on its place among the
    // publisher's events.
    auto complete =
        std::find_if(published.begin(), published.end(), [](const auto& e) { return e.name == "level_complete"; });
    ASSERT_NE(complete, published.end());
    EXPECT_EQ(complete->params["level"], 12);
    EXPECT_EQ(complete->params["additionalData"]["booster_used"], R"({"undo":0,"magnet":2,"shuffle":0})");
    EXPECT_EQ(lastEvent.GetValue(), "level_complete");

    services->Log().Clear();
    // An item counts as a booster when its name contains a power-up word in any case, as
    // MAGNET_pack does. "Extra Life", further down, has none and becomes a collection.
    facade.LogCoinSinkEvent("main_menu_store", 300, "MAGNET_pack", 1);
    published = services->Log().Of("publisher");
    ASSERT_FALSE(published.empty());
    // Refers into the published list, which therefore must not be filled again while this is in
    // use.
    const auto& economy = published.back();
    EXPECT_EQ(economy.name, "economy");
    EXPECT_EQ(economy.params["received"]["items"][0]["type"], "booster") << "a power-up word in any case";
    // Outside a level these fields are still sent, holding the text "null" and not a JSON null.
    for (const char* key :
         {"level_attempt", "tray_slots_remaining", "tile_left_pct", "mission_type", "level_num", "mission_id"}) {
        EXPECT_EQ(economy.params["additionalData"][key], "null") << key;
    }
    facade.LogCoinSinkEvent("level", 50, "Extra Life", 1);
    EXPECT_EQ(services->Log().Of("publisher").back().params["received"]["items"][0]["type"], "collection");
}

// Compares the three states of the purchase switches: everything on, attribution held back, and
// all purchase reporting off. The counter goes up in the first two only.
TEST_F(Facade, PurchasesAreCountedFirstPricedInMinorUnitsAndHeldBackByTheirSwitches) {
    std::vector<std::string> floaters;
    struct Sink {
        std::vector<std::string>* out;
        void On(const QM::UI::GenericFloaterSpawnData& d) { out->push_back(d.Message); }
    } sink{&floaters};
    // The floater keeps the address of the sink, so the sink must stay alive for as long as
    // purchases are logged.
    floater.Subscribe(&sink, &Sink::On);

    // The arguments are placement, product, price and currency. An empty placement is sent as
    // Shop, and the price text "4.99" becomes 499 minor units.
    facade.Log("LogInAppPurchased", {"", "coins_small", "4.99", "USD"});
    EXPECT_EQ(purchases->GetValue(), 1);
    const auto transaction = Events().back();
    EXPECT_EQ(transaction.name, "transaction");
    EXPECT_EQ(transaction.params["placement"], "Shop");
    EXPECT_EQ(transaction.params["productsSpent"]["realCurrency"]["realCurrencyAmount"], 499);
    EXPECT_EQ(Names("attribution"), (std::vector<std::string>{"valid", "purchase", "allsku"}));

    services->Log().Clear();
    iapAndroidOff.SetValue(1);
    facade.Log("LogInAppPurchased", {"shop", "coins_small", "4.99", "USD"});
    EXPECT_TRUE(Names("attribution").empty()) << "every service but the attribution purchase events";
    EXPECT_EQ(Events().size(), 1u);

    services->Log().Clear();
    // The general switch stops the call before anything is counted or sent, and the player sees
    // one message instead.
    iapDisabled.SetValue(true);
    facade.Log("LogInAppPurchased", {"shop", "coins_small", "4.99", "USD"});
    EXPECT_TRUE(services->Log().Events().empty());
    EXPECT_EQ(purchases->GetValue(), 2) << "a refused purchase changes no counter";
    EXPECT_EQ(floaters, (std::vector<std::string>{"IAP Analytics Disabled"}));
}

// The logger works here with no tracker or service attached, so the text comes from its own
// counts. A video at "elsewhere" adds no entry and changes none of the four.
TEST(PublisherLogger, RewardedPlacementsOutsideTheFourAreCountedButNotListed) {
    std::unique_ptr<V::DBInt> purchases;
    V::Bool iapDisabled;
    V::Int iapAndroidOff;
    QM::UI::GameEventWithGenericFloaterData floater;
    AnalyticsOALogger oa;
    oa.RewardVideoCollectEvent("premium_slot", "net");
    oa.RewardVideoCollectEvent("elsewhere", "net");
    EXPECT_EQ(oa.RVUsedText(), "spin_wheel: 0 || premium_slot: 1 || jigsaw_piece: 0 || level_revive: 0");
}

TEST(RemoteConfigLogger, AppOpenMilestonesFollowTheirSchedule) {
    // The steps widen as the count grows: 125 is a milestone but 525 is not, 550 is but 1050 is
    // not, 1100 is but 5100 is not, and 5250 is again.
    for (int n : {10, 25, 75, 100, 125, 550, 1100, 5000, 5250}) {
        EXPECT_TRUE(AnalyticsFirebaseLogger::IsAppOpenMilestone(n)) << n;
    }
    for (int n : {0, 5, 15, 105, 525, 1050, 5100}) {
        EXPECT_FALSE(AnalyticsFirebaseLogger::IsAppOpenMilestone(n)) << n;
    }
}

// A row whose count is a text is left out with a log line, and the good row beside it is kept. The
// lookup wants the exact count, so 4 finds nothing although a row for 3 exists.
TEST(AttributionTables, ContentRowsAreReadAndBrokenRowsSkipped) {
    Engine::LogCapture logs;
    AdjustEventCodes codes;
    codes.Configure(nlohmann::json::parse(R"({"AndroidEventData":{"Level100RVCount":30,
        "RewardedEventList":[{"RVWatched":3,"EventCode":"rv3"},{"RVWatched":"x","EventCode":"bad"}]}})"));
    EXPECT_EQ(codes.Level100RVCount, 30);
    ASSERT_EQ(codes.RewardedEventList.size(), 1u);
    EXPECT_EQ(AdjustEventCodes::Lookup(codes.RewardedEventList, 3), "rv3");
    EXPECT_EQ(AdjustEventCodes::Lookup(codes.RewardedEventList, 4), "") << "no range match";
    EXPECT_TRUE(logs.Contains("a row of RewardedEventList is skipped"));
}

} // namespace
