// A level win reported through the facade to every recording service, each writing its JSON line to the profile.
#include "analytics/AnalyticsFacade.h"
#include "analytics/loggers/AnalyticsDDNALogger.h"
#include "analytics/loggers/AnalyticsServiceLoggers.h"
#include "analytics/tracker/AnalyticsTracker.h"
#include "core/variables/DBManager.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/analytics/AnalyticsServices.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

namespace A = QM::Analytics;
namespace V = Keel::Variables;

// Everything is wired once before the loop, so the timed part is a single LevelCompleted call on
// the facade.
void LevelCompletedThroughEveryService(benchmark::State& state) {
    Platform::MemoryPreferenceStore store;
    // DBManager is reached through static calls, so whatever store it held before is dropped
    // before the local one is set.
    V::DBManager::Reset();
    V::DBManager::SetStore(&store);
    const auto dir = std::filesystem::temp_directory_path() / "quillmere_bench_analytics";
    std::filesystem::create_directories(dir);
    Platform::Analytics::AnalyticsServices services;
    A::DDNASequenceId sequence;
    V::DBInt attempts, tries;
    sequence.Key = "DDNASequenceId";
    attempts.Key = "LevelAttempts";
    tries.Key = "TotalLevelTries";
    A::DDNAAdConsumeData rv;
    rv.Key = "DDNAAdConsumeData";
    A::DDNALevelData levelData;
    levelData.Key = "DDNALevelData";
    V::Int level;
    level.SetValue(12);
    A::AnalyticsTracker tracker;
    tracker.SequenceId = &sequence;
    tracker.LevelAttempts = &attempts;
    tracker.TotalLevelTries = &tries;
    tracker.RvConsumeData = &rv;
    tracker.LevelData = &levelData;
    tracker.CurrentLevel = &level;
    // This runs once, outside the timing, and only after the tracker has its variables to work on.
    tracker.SaveLevelInfo("layout011", 3, 90, 4, 5, -1);
    A::AdjustEventCodes codes;
    A::AnalyticsDDNALogger ddna;
    A::AnalyticsFirebaseLogger firebase;
    A::AnalyticsFBLogger fb;
    A::AnalyticsGALogger ga;
    A::AnalyticsAdjustLogger adjust;
    // All five loggers share one tracker, the same one the facade gets below, so they report the
    // same level state.
    ddna.Tracker = firebase.Tracker = fb.Tracker = ga.Tracker = adjust.Tracker = &tracker;
    // The address of each returned service is kept while more are added, so Add must leave the
    // earlier ones where they are.
    ddna.Service = &services.Add("event_analytics", dir);
    firebase.Service = &services.Add("remote_config_suite", dir);
    fb.Service = &services.Add("social_network", dir);
    ga.Service = &services.Add("game_analytics", dir);
    adjust.Service = &services.Add("attribution", dir);
    services.Add("publisher", dir);
    codes.LevelCompleteGenericEvent = "generic";
    adjust.Codes = &codes;
    A::AnalyticsFacade facade;
    facade.Tracker = &tracker;
    facade.DDNALogger = &ddna;
    facade.FirebaseLogger = &firebase;
    facade.FBLogger = &fb;
    facade.GALogger = &ga;
    facade.AdjustLogger = &adjust;
    for (auto _ : state) {
        facade.LevelCompleted();
        // What one win records is cleared off the clock; otherwise the logs would grow with the
        // iteration count and later wins would run against fuller ones.
        state.PauseTiming();
        services.Log().Clear();
        facade.ClearCalls();
        state.ResumeTiming();
    }
    // The store is a local, so DBManager has to let go of it before the function returns.
    V::DBManager::Reset();
}
BENCHMARK(LevelCompletedThroughEveryService)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
