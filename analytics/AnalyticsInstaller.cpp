/*
 * Builds the analytics objects in Create and connects them in Wire. Create adds the services and
 * the facade, and makes the counters, records, tracker and loggers as named assets. Wire looks
 * them up by the same names, together with variables created elsewhere in the game, and stores the
 * pointers in the tracker, then the loggers, then the facade. Create must therefore run first, and
 * so must whatever creates the other variables, because Wire dereferences its main objects without
 * a null check. At run time the loggers share the one tracker, and each has its own outside
 * service.
 */
#include "analytics/AnalyticsInstaller.h"

#include "analytics/AnalyticsFacade.h"
#include "analytics/loggers/AnalyticsDDNALogger.h"
#include "analytics/loggers/AnalyticsOALogger.h"
#include "analytics/loggers/AnalyticsServiceLoggers.h"
#include "analytics/tracker/AnalyticsTracker.h"
#include "core/events/GameEvent.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/install/InstallContext.h"
#include "core/inventory/Inventory.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/tiles/TileList.h"
#include "platform/ads/AdsMediation.h"
#include "platform/analytics/AnalyticsServices.h"
#include "shell/floaters/GenericFloaterSpawnData.h"

#include <array>

namespace QM::Analytics {
namespace {

namespace V = Keel::Variables;

// The six outside analytics services, by the names of their files in the profile.
constexpr std::array ServiceNames = {"event_analytics", "publisher",      "remote_config_suite",
                                     "social_network",  "game_analytics", "attribution"};

} // namespace

AnalyticsInstaller::AnalyticsInstaller() = default;
AnalyticsInstaller::~AnalyticsInstaller() = default;

void AnalyticsInstaller::Create(QM::Application::InstallContext& root) {
    auto& services = root.AddService(std::make_unique<Platform::Analytics::AnalyticsServices>());
    // Wire asks for these services by the same names, one for each of the six loggers, so a name
    // changed in ServiceNames has to change there too.
    for (const char* name : ServiceNames) {
        services.Add(name, root.Options().profileDir);
    }
    auto& facade = root.AddService(std::make_unique<AnalyticsFacade>());
    // Code that asks for AnalyticsSystem gets this same facade, so its calls reach the overrides.
    // Until Wire has set the facade's pointers, those calls are recorded and not sent.
    root.Provide<AnalyticsSystem>(facade);

    // The tracker's own counters and records; their storage keys are content.
    root.Assets().Create<DDNASequenceId>("DDNASequenceId");
    root.Assets().Create<DDNAAdConsumeData>("DDNAAdConsumeData");
    root.Assets().Create<DDNALevelData>("DDNALevelData");
    root.Assets().Create<DDNAPowerUpData>("DDNAPowerUpData");
    root.Assets().Create<DDNACoinBreakDownData>("DDNACoinBreakDownData");
    // Created as V::DBInt but looked up in Wire as V::Int. The two sides are tied by the name text
    // alone, so a misspelled name still compiles and leaves a tracker field without its counter.
    // The float and the bool below follow the same pattern.
    for (const char* name : {"LevelAttempts", "TotalRVWatched", "TotalInterWatched", "TotalAppOpenWatched",
                             "TotalIAPPurchaseCount", "TotalLevelTries"}) {
        root.Assets().Create<V::DBInt>(name);
    }
    root.Assets().Create<V::DBFloat>("TotalAdRevenue");
    root.Assets().Create<V::DBBool>("FirstSessionAnalytics");
    root.Assets().Create<AnalyticsTracker>("AnalyticsTracker");
    root.Assets().Create<AnalyticsDDNALogger>("AnalyticsDDNALogger");
    root.Assets().Create<AnalyticsFirebaseLogger>("AnalyticsFirebaseLogger");
    root.Assets().Create<AnalyticsFBLogger>("AnalyticsFBLogger");
    root.Assets().Create<AnalyticsGALogger>("AnalyticsGALogger");
    root.Assets().Create<AdjustEventCodes>("AdjustEventCodes");
    root.Assets().Create<AnalyticsAdjustLogger>("AnalyticsAdjustLogger");
    root.Assets().Create<AnalyticsOALogger>("AnalyticsOALogger");
    root.Assets().Create<V::String>("OALastEventName");
}

void AnalyticsInstaller::Wire(QM::Application::InstallContext& root) {
    auto& tracker = *root.Find<AnalyticsTracker>("AnalyticsTracker");
    tracker.SequenceId = root.Find<DDNASequenceId>("DDNASequenceId");
    tracker.RvConsumeData = root.Find<DDNAAdConsumeData>("DDNAAdConsumeData");
    tracker.LevelData = root.Find<DDNALevelData>("DDNALevelData");
    tracker.PowerUpData = root.Find<DDNAPowerUpData>("DDNAPowerUpData");
    tracker.CoinBreakDown = root.Find<DDNACoinBreakDownData>("DDNACoinBreakDownData");
    tracker.InAppTime = root.Find<Inventory::InAppTime>("InAppTime");
    tracker.LevelAttempts = root.Find<V::Int>("LevelAttempts");
    // Not every name matches the field it fills: CurrentLevel comes from "GameLevel",
    // StarsCollected from "StarsAttained" and DailyChallengeDate from "DailyChallengeNumber".
    // These variables are not made in Create, so they must exist before Wire runs.
    tracker.CurrentLevel = root.Find<V::Int>("GameLevel");
    tracker.StarsCollected = root.Find<V::Int>("StarsAttained");
    tracker.TilesTotal = root.Find<V::Int>("TilesTotal");
    tracker.TilesCollected = root.Find<V::Int>("TilesCollected");
    tracker.EnergyCount = root.Find<V::Int>("EnergyCount");
    tracker.LevelReviveCount = root.Find<V::Int>("LevelReviveCount");
    tracker.DailyChallengeTimer = root.Find<V::Int>("DailyChallengeTimer");
    tracker.DailyChallengeReviveCount = root.Find<V::Int>("DailyChallengeReviveCount");
    tracker.DailyChallengeDate = root.Find<V::Int>("DailyChallengeNumber");
    tracker.Coin = root.Find<Inventory::Coin>("Coins");
    tracker.TotalRVWatched = root.Find<V::Int>("TotalRVWatched");
    tracker.TotalInterWatched = root.Find<V::Int>("TotalInterWatched");
    tracker.TotalAppOpenWatched = root.Find<V::Int>("TotalAppOpenWatched");
    tracker.TotalIAPPurchaseCount = root.Find<V::Int>("TotalIAPPurchaseCount");
    tracker.TotalLevelTries = root.Find<V::Int>("TotalLevelTries");
    tracker.TotalAdRevenue = root.Find<V::Float>("TotalAdRevenue");
    tracker.IAPPurchasesRecord = root.Find<Inventory::IAPPurchasesRecord>("IAPPurchasesRecord");
    tracker.ShowEventLogs = root.Find<V::Bool>("ShowEventLogs");
    tracker.AppCurrentVersion = root.Find<V::String>("AppCurrentVersion");
    tracker.DailyChallengeDataList = root.Find<Meta::DailyChallengeDataList>("DailyChallengeDataList");
    tracker.BucketName = root.Find<V::String>("BucketName");
    tracker.LastAdPlacement = root.Find<V::String>("LastAdPlacement");
    tracker.FirstSessionAnalytics = root.Find<V::Bool>("FirstSessionAnalytics");
    tracker.DisableIAPEvents = root.Find<V::Bool>("DisableIAPEvents");
    tracker.DisableIAPReportingAndroid = root.Find<V::Int>("DisableIAPReportingAndroid");
    tracker.DisableIAPReportingiOS = root.Find<V::Int>("DisableIAPReportingiOS");

    // Needs tracker.PowerUpData from the lines above. The hint goes by two names in the assets:
    // its counter for this level is "PowerUpHintUsed", while TotalHintCount and TotalHintUsed come
    // from "MagnetPowerUp" and "MagnetTotalUsed".
    auto& powerUps = *tracker.PowerUpData;
    powerUps.HintUsedThisLevel = root.Find<V::Int>("PowerUpHintUsed");
    powerUps.UndoUsedThisLevel = root.Find<V::Int>("PowerUpUndoUsed");
    powerUps.ShuffleUsedThisLevel = root.Find<V::Int>("PowerUpShuffleUsed");
    powerUps.TotalHintCount = root.Find<V::Int>("MagnetPowerUp");
    powerUps.TotalUndoCount = root.Find<V::Int>("UndoPowerUp");
    powerUps.TotalShuffleCount = root.Find<V::Int>("ShufflePowerUp");
    powerUps.TotalHintUsed = root.Find<V::Int>("MagnetTotalUsed");
    powerUps.TotalUndoUsed = root.Find<V::Int>("UndoTotalUsed");
    powerUps.TotalShuffleUsed = root.Find<V::Int>("ShuffleTotalUsed");

    auto& ddna = *root.Find<AnalyticsDDNALogger>("AnalyticsDDNALogger");
    ddna.Tracker = &tracker;
    ddna.Service = root.Service<Platform::Analytics::AnalyticsServices>()->Find("event_analytics");
    // The lambda below is kept after this method returns, so it captures a pointer to the runtime
    // by value. The runtime must live as long as a logger may still ask for a delay.
    Engine::Runtime* runtime = &root.Runtime();
    ddna.Delay = [runtime](float seconds, std::function<void()> send) {
        // A call such as Delay(2.0f, send) hands send to the runtime's tween system, to be called
        // after 2 seconds and marked as real time.
        Engine::Tweens::DelayedCall(Engine::TweenSystem::Of(*runtime), seconds, std::move(send)).SetRealTime(true);
    };
    // The clock is read at each call, so a logger gets the time at which it asks and not the time
    // of the wiring.
    ddna.DeviceTime = [] { return ExtensionMethods::DateTimeExtensions::DeviceNow().ToString(); };

    auto* services = root.Service<Platform::Analytics::AnalyticsServices>();
    auto& firebase = *root.Find<AnalyticsFirebaseLogger>("AnalyticsFirebaseLogger");
    firebase.Tracker = &tracker;
    firebase.Service = services->Find("remote_config_suite");
    // Reuses the function given to ddna above, so that assignment must stay first; otherwise
    // firebase would take over a Delay that is not yet set.
    firebase.Delay = ddna.Delay;
    // The pause event is optional: without an "AppPaused" asset nothing is subscribed and the
    // wiring goes on. With it, firebase has to stay alive for as long as the event can be raised.
    if (auto* pause = root.Find<Keel::Events::GameEvent>("AppPaused")) {
        pause->Subscribe(&firebase, &AnalyticsFirebaseLogger::OnGamePause);
    }
    auto& fb = *root.Find<AnalyticsFBLogger>("AnalyticsFBLogger");
    fb.Tracker = &tracker;
    fb.Service = services->Find("social_network");
    auto& ga = *root.Find<AnalyticsGALogger>("AnalyticsGALogger");
    ga.Tracker = &tracker;
    ga.Service = services->Find("game_analytics");
    // The facade lets this logger's return values decide which milestones also go to FB and
    // Firebase.
    auto& adjust = *root.Find<AnalyticsAdjustLogger>("AnalyticsAdjustLogger");
    adjust.Tracker = &tracker;
    adjust.Codes = root.Find<AdjustEventCodes>("AdjustEventCodes");
    adjust.Service = services->Find("attribution");

    auto& oa = *root.Find<AnalyticsOALogger>("AnalyticsOALogger");
    oa.Tracker = &tracker;
    oa.Service = services->Find("publisher");
    oa.OALastEventName = root.Find<V::String>("OALastEventName");
    // Takes the variables already found for powerUps, so that block must come first and both sides
    // use the same counters. The Magnet fields here are the Hint fields there.
    oa.UndoUsedThisLevel = powerUps.UndoUsedThisLevel;
    oa.MagnetUsedThisLevel = powerUps.HintUsedThisLevel;
    oa.ShuffleUsedThisLevel = powerUps.ShuffleUsedThisLevel;
    oa.LifetimeUndoUsed = powerUps.TotalUndoUsed;
    oa.LifetimeMagnetUsed = powerUps.TotalHintUsed;
    oa.LifetimeShuffleUsed = powerUps.TotalShuffleUsed;
    oa.TotalIAPSpending = root.Find<V::Float>("TotalIAPSpending");
    oa.CurrentDay = root.Find<V::Int>("CurrentDay");
    oa.TotalTraySlots = root.Find<V::Int>("TrayLimit");
    oa.JigsawsCompletedCount = root.Find<V::Int>("JigsawCollectionCount");
    // The list is looked up once, but its size is read at each call: with 5 tiles in the tray the
    // function gives 5, and after 3 are removed it gives 2. Without a "TrayTiles" asset it gives
    // 0.
    const Tiles::TileList* tray = root.Find<Tiles::TileList>("TrayTiles");
    oa.TilesInTray = [tray] { return tray ? static_cast<int32_t>(tray->list.size()) : 0; };
    oa.DeviceTime = ddna.DeviceTime;

    // Ready needs the tracker and all six loggers, so sending starts once the last line here has
    // set AdjustLogger. Mediation and ShowGenericFloater are not part of that check; the facade
    // tests each of them where it is used.
    auto* facade = root.Service<AnalyticsFacade>();
    facade->OALogger = &oa;
    facade->Mediation = root.Service<Platform::Ads::IAdsMediation>();
    facade->ShowGenericFloater = root.Find<QM::UI::GameEventWithGenericFloaterData>("ShowGenericFloater");
    facade->Tracker = &tracker;
    facade->DDNALogger = &ddna;
    facade->FirebaseLogger = &firebase;
    facade->FBLogger = &fb;
    facade->GALogger = &ga;
    facade->AdjustLogger = &adjust;
}

} // namespace QM::Analytics
