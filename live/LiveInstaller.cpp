/*
 * Sets up the event calendar, weekday event, daily login and spin wheel from named assets, in
 * three steps. Create makes the assets and registers the popup templates, Wire looks assets up by
 * name and joins them, and Start loads the event content from JSON. Wire uses several assets
 * without a null check, so Create must run first, and Start hands the loader the context that Wire
 * fills. The templates are registered while their asset structs still lack most pointers; Wire
 * later writes into those same structs, which live in state_.
 */
#include "live/LiveInstaller.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/FullScreenAds.h"
#include "contracts/MicroBattlePassConfig.h"
#include "contracts/RewardHandler.h"
#include "contracts/TimeBasedBonus.h"
#include "core/events/GameEvent.h"
#include "core/install/InstallContext.h"
#include "core/ui/UIViewState.h"
#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/tiles/TileCollection.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "gameplay/tray/TileCollectData.h"
#include "live/dailylogin/DailyLogin.h"
#include "live/dailylogin/DailyLoginTemplate.h"
#include "live/liveops/LiveOpsAssets.h"
#include "live/liveops/LiveOpsCalendar.h"
#include "live/liveops/LiveOpsContent.h"
#include "live/liveops/LiveOpsTemplates.h"
#include "live/spinwheel/SpinWheel.h"
#include "live/spinwheel/SpinWheelTemplate.h"
#include "live/zenrush/ZenRushTemplates.h"
#include "live/zenrush/ZenRushViews.h"
#include "live/zenrush/ZenRushWeekdayConfig.h"
#include "meta/lives/EnergySystem.h"
#include "meta/starchest/StarChestSpawnData.h"
#include "shell/floaters/GenericFloaterSpawnData.h"
#include "shell/sound/AudioPlayer.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"
#include "shell/widgets/ViewBuilder.h"

#include <fstream>

namespace QM::LiveOps {

// Holds what the popups and the content loader are given by address. It sits on the heap behind
// state_, so its members keep their addresses for as long as the installer lives.
struct LiveOpsInstallState {
    QM::SpinWheel::SpinWheelViewAssets wheel;
    QM::ZenRush::ZenRushViewAssets zen;
    QM::Meta::DailyLoginViewAssets login;
    LiveOpsContext context;
    LiveOpsRewardLookup rewardLookup;
    LiveOpsViewAssets views;
    // Stays empty until Create, because the builder needs the runtime that arrives with the
    // install context.
    std::unique_ptr<QM::UI::ViewBuilder> builder;
};

namespace {

using Keel::Events::GameEvent;
using Keel::Events::GameEventWithInt;
namespace V = Keel::Variables;

// Looks up an asset the live events need. A missing one is logged by name and still returned as
// null, so wiring goes on and the caller has to cope with the null.
template <typename T> T* Must(QM::Application::InstallContext& root, const std::string& name) {
    T* found = root.Find<T>(name);
    if (!found) {
        Engine::Log::Error("[ERR][LIVEOPS] The live events find no asset \"" + name + "\"");
    }
    return found;
}

// Gives an empty object both for a file that cannot be opened and for one that does not parse, so
// Start can pass the result on without a check of its own.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Engine::Log::Error("[ERR][LIVEOPS] Missing " + file.string());
        return nlohmann::json::object();
    }
    // The null stands for no parser callback, and false turns exceptions off: bad input comes back
    // as a discarded value, which the next check catches.
    nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded()) {
        Engine::Log::Error("[ERR][LIVEOPS] " + file.string() + " does not parse");
        return nlohmann::json::object();
    }
    return parsed;
}

} // namespace

// Constructor and destructor are defined here because the header only declares the state struct,
// and unique_ptr needs the complete type to delete it.
LiveInstaller::LiveInstaller() : state_(std::make_unique<LiveOpsInstallState>()) {}
LiveInstaller::~LiveInstaller() = default;

// Makes the assets under the names that Wire and Start look up later, so a name changed here has
// to change there too. The button animation config is fetched in this step already, so whatever
// creates it has to run earlier for the builder to receive it.
void LiveInstaller::Create(QM::Application::InstallContext& root) {
    root.Assets().Create<LiveOpsCalendar>("LiveOpsSystem");
    root.Assets().Create<LiveOpsSounds>("LiveOpsSounds");
    root.Assets().Create<LiveOpsRewardAnimationSO>("LiveOpsRewardAnimationSO");
    for (const char* name : {"EventInviteState", "EventEndState", "EventRewardState"}) {
        root.Assets().Create<UIViewState>(name);
    }
    // One builder serves all four groups of popups. state_ owns it, and the asset structs hold
    // plain pointers to it.
    state_->builder = std::make_unique<QM::UI::ViewBuilder>(
        root.Runtime(), root.Find<QM::UI::ButtonClickAnimationConfig>("ButtonClickAnimationConfig"));
    state_->views.Views = state_->builder.get();
    // Only Views is set in this struct so far; Wire writes the other pointers into the same
    // object.
    RegisterLiveOpsTemplates(root.Templates(), state_->views);

    // The weekday event.
    root.Assets().Create<QM::ZenRush::ZenRushWeekdayConfig>("ZenRushConfig");
    root.Assets().Create<QM::ZenRush::ZenRushTimer>("ZenRushTimer");
    root.Assets().Create<V::DBInt>("ZenRushDuration");
    root.Assets().Create<V::DBInt>("LastZenRustDate");
    root.Assets().Create<V::DBInt>("ZenRushBucketValue");
    root.Assets().Create<QM::ZenRush::ZenRushVisualazation>("ZenRushVisualazation");
    root.Assets().Create<UIViewState>("ZenRushState");
    // Both variables are made even when the booster already exists. WireZenRush gives the duration
    // to the event's config in either case, but the end time only to a booster that has none.
    root.Assets().Create<V::Int>("NoAdsBoosterDuration");
    root.Assets().Create<V::DBInt>("NoAdsBoosterEndTime");
    // The shop's booster takes this place in the game; the event makes its own only when it runs alone.
    if (!root.Has("NoAdsBooster")) {
        root.Assets().Create<QM::Monetization::TimeBasedBonus>("NoAdsBooster");
    }
    state_->zen.Views = state_->builder.get();
    QM::ZenRush::RegisterZenRushTemplates(root.Templates(), state_->zen);

    // The daily login streak.
    root.Assets().Create<QM::Meta::DailyLoginSystem>("DailyLoginSystem");
    root.Assets().Create<V::DBInt>("DailyLoginStreak");
    root.Assets().Create<V::DBInt>("DailyLoginChestsOpened");
    root.Assets().Create<V::DBInt>("DailyLoginInitialized");
    root.Assets().Create<V::DBEpochTime>("DailyLoginLastSavedDay");
    root.Assets().Create<QM::Meta::DailyLoginState>("DailyLoginState");
    state_->login.Views = state_->builder.get();
    QM::Meta::RegisterDailyLoginTemplate(root.Templates(), state_->login);

    // The spin wheel.
    root.Assets().Create<QM::SpinWheel::SpinWheelCooldown>("SpinWheelTimer");
    root.Assets().Create<V::DBBool>("SpinWheelTutorial");
    root.Assets().Create<QM::SpinWheel::SpinWheelState>("SpinWheelState");
    root.Assets().Create<GameEvent>("SpinWheelUsed");
    root.Assets().Create<GameEvent>("SpinWheelRvPressed");
    root.Assets().Create<V::String>("SpinWheelPlacementKey");
    // The sounds may already exist at this point. The check avoids a second asset of the same
    // name, and the wheel then uses the one that is there.
    if (!root.Has("SpinWheelSounds")) {
        root.Assets().Create<QM::Sounds::SpinWheelSounds>("SpinWheelSounds");
    }
    state_->wheel.Views = state_->builder.get();
    QM::SpinWheel::RegisterSpinWheelTemplate(root.Templates(), state_->wheel);
}

// Gives the wheel its cooldown timer, popup state and view assets. Timer and state are used
// without a null check because Create made both under these names. The power-ups, the coins and
// the rewarded ad are not made by this installer, and one that is missing reaches the view assets
// as null.
void LiveInstaller::WireSpinWheel(QM::Application::InstallContext& root) {
    auto* timer = root.Find<QM::SpinWheel::SpinWheelCooldown>("SpinWheelTimer");
    timer->PremiumUser = root.Find<V::Bool>("PremiumUser");
    auto* state = root.Find<QM::SpinWheel::SpinWheelState>("SpinWheelState");
    // The popup state and the view assets share this one flag, so a change made through either is
    // seen by both.
    auto* tutorial = root.Find<V::DBBool>("SpinWheelTutorial");
    state->SetTemplateName("SpinWheelView");
    state->EventWithCloseReason = Must<GameEventWithInt>(root, "SpinWheelViewClose");
    state->PausesPreviousState = true;
    state->SpinWheelTutorial = tutorial;
    QM::SpinWheel::SpinWheelViewAssets& w = state_->wheel;
    w.SpinWheelTutorial = tutorial;
    w.Hint = root.Find<QM::Inventory::DBPowerUp>("MagnetPowerUp");
    w.Shuffle = root.Find<QM::Inventory::DBPowerUp>("ShufflePowerUp");
    w.Undo = root.Find<QM::Inventory::DBPowerUp>("UndoPowerUp");
    w.Coins = root.Find<QM::Inventory::Coin>("Coins");
    w.Sounds = root.Find<QM::Sounds::SpinWheelSounds>("SpinWheelSounds");
    w.SpinWheelUsed = root.Find<GameEvent>("SpinWheelUsed");
    w.SpinWheelRvPressed = root.Find<GameEvent>("SpinWheelRvPressed");
    w.RewardedAd = root.Find<Keel::Ads::RewardedAd>("RewardedAd");
    w.PlacementKey = root.Find<V::String>("SpinWheelPlacementKey");
    w.State = state;
    w.Timer = timer;
}

// Connects the login system to its four variables and the popup to the system, its state and the
// reward handling. The system tolerates a missing variable: without the streak, for example,
// StreakDayCount returns 1.
void LiveInstaller::WireDailyLogin(QM::Application::InstallContext& root) {
    auto* login = root.Find<QM::Meta::DailyLoginSystem>("DailyLoginSystem");
    login->DailyLoginStreak = root.Find<V::DBInt>("DailyLoginStreak");
    login->DailyLoginChestsOpened = root.Find<V::DBInt>("DailyLoginChestsOpened");
    login->DailyLoginInitialized = root.Find<V::DBInt>("DailyLoginInitialized");
    login->DailyLoginLastSavedDay = root.Find<V::DBEpochTime>("DailyLoginLastSavedDay");
    auto* state = root.Find<QM::Meta::DailyLoginState>("DailyLoginState");
    // This has to match the name under which RegisterDailyLoginTemplate registers the popup.
    state->SetTemplateName("DailyLoginView");
    state->EventWithCloseReason = Must<GameEventWithInt>(root, "CloseDailyLoginView");
    QM::Meta::DailyLoginViewAssets& l = state_->login;
    l.LoginSystem = login;
    l.State = state;
    // Wire has already logged a missing reward handler, so a plain lookup is enough here.
    l.RewardHandler = root.Find<QM::Monetization::RewardHandler>("RewardHandler");
    l.RewardedAd = root.Find<Keel::Ads::RewardedAd>("RewardedAd");
    l.ShowStarChestEvent = Must<QM::Chest::GameEventWithStarChestSpawnData>(root, "ShowStandaloneStarChest");
    l.Sounds = root.Find<LiveOpsSounds>("LiveOpsSounds");
}

// Joins the assets of the calendar events, then calls one helper for each of the other three
// features. Lookups through Must log an error when the asset is absent. The calendar and the three
// popup states come from Create and are used unchecked, so this step cannot run before it.
void LiveInstaller::Wire(QM::Application::InstallContext& root) {
    auto* calendar = root.Find<LiveOpsCalendar>("LiveOpsSystem");
    auto* sounds = root.Find<LiveOpsSounds>("LiveOpsSounds");
    auto* handler = Must<QM::Monetization::RewardHandler>(root, "RewardHandler");
    auto* doubleTiles = root.Find<V::Bool>("DoubleTilesBoosterActive");
    // The calendar and the content context both get this variable, so they read the same level.
    auto* level = Must<V::Int>(root, "GameLevel");
    calendar->GameLevel = level;
    calendar->OnTileCollect = Must<QM::GamePlay::GameEventWithTileCollect>(root, "OnTileMerged");
    calendar->ShowLevelCompletePanel = Must<GameEvent>(root, "ShowLevelCompletePanel");
    calendar->IsDoubleTilesBonusActive = doubleTiles;
    calendar->DoubleTilesBooster = root.Find<QM::Monetization::TimeBasedBonus>("DoubleTilesTimedBonus");
    calendar->RewardHandler = handler;

    auto* invite = root.Find<UIViewState>("EventInviteState");
    auto* end = root.Find<UIViewState>("EventEndState");
    auto* rewards = root.Find<UIViewState>("EventRewardState");
    invite->EventWithCloseReason = Must<GameEventWithInt>(root, "EventInviteViewClose");
    end->EventWithCloseReason = Must<GameEventWithInt>(root, "EventEndViewClose");
    rewards->EventWithCloseReason = Must<GameEventWithInt>(root, "EventRewardViewClose");
    invite->SetTemplateName("EventInviteView");
    end->SetTemplateName("EventEndView");
    rewards->SetTemplateName("EventRewardView");
    rewards->PausesPreviousState = true;
    calendar->InviteViewState = invite;
    calendar->EndViewState = end;
    calendar->RewardCanvasState = rewards;

    // The default rewards handler pays coins and power-ups; a handler of the shop arrives wired.
    if (handler && !handler->Coins) {
        // An unset Coins field marks a handler as not yet wired. Only that field is tested, so a
        // handler that arrives with Coins set keeps its other fields as they are, even those that
        // are null.
        handler->CoinsReward = root.Find<QM::Monetization::IAPRewardType>("CoinsReward");
        handler->MagnetReward = root.Find<QM::Monetization::IAPRewardType>("MagnetReward");
        handler->ShuffleReward = root.Find<QM::Monetization::IAPRewardType>("ShuffleReward");
        handler->UndoReward = root.Find<QM::Monetization::IAPRewardType>("UndoReward");
        handler->Coins = root.Find<QM::Inventory::Coin>("Coins");
        handler->Magnet = root.Find<QM::Inventory::DBPowerUp>("MagnetPowerUp");
        handler->Shuffle = root.Find<QM::Inventory::DBPowerUp>("ShufflePowerUp");
        handler->Undo = root.Find<QM::Inventory::DBPowerUp>("UndoPowerUp");
    }

    // The context is filled in place because Start passes its address to the content loader.
    LiveOpsContext& c = state_->context;
    c.Runtime = &root.Runtime();
    c.Templates = &root.Templates();
    c.GameLevel = level;
    c.EventInviteShow = Must<GameEvent>(root, "ShowEventInvite");
    c.EventEndShow = Must<GameEvent>(root, "ShowEventEnd");
    c.EventRewardShow = Must<GameEvent>(root, "ShowEventRewardView");

    if (sounds) {
        sounds->SoundEnabled = root.Find<V::Bool>("SettingsSoundEnabled");
        // Without this object under the persistent root, audioPlayer is left as it was and wiring
        // goes on.
        if (Engine::Object* holder = root.Runtime().PersistentRoot()->Find("AudioPlayerTemplate")) {
            sounds->audioPlayer = holder->GetComponent<QM::Sounds::AudioPlayer>();
        }
    }

    // This is the struct the event popups were registered with in Create. It receives the same
    // calendar, reward handler and popup states that were joined above, so popups and calendar
    // work on shared objects.
    LiveOpsViewAssets& a = state_->views;
    a.LiveOps = calendar;
    a.Sounds = sounds;
    a.Animation = root.Find<LiveOpsRewardAnimationSO>("LiveOpsRewardAnimationSO");
    a.RewardHandler = handler;
    a.CoinsReward = root.Find<QM::Monetization::IAPRewardType>("CoinsReward");
    a.MagnetReward = root.Find<QM::Monetization::IAPRewardType>("MagnetReward");
    a.ShuffleReward = root.Find<QM::Monetization::IAPRewardType>("ShuffleReward");
    a.UndoReward = root.Find<QM::Monetization::IAPRewardType>("UndoReward");
    a.TimeMachineTick = Must<GameEvent>(root, "TimeMachineTick");
    a.GotoGame = Must<GameEvent>(root, "GotoGame");
    a.GoToMainMenu = Must<GameEvent>(root, "GotoMainMenu");
    a.EventIAPShow = Must<GameEvent>(root, "ShowEventIAPView");
    a.ShowMoreLives = Must<GameEventWithInt>(root, "ShowMoreLives");
    a.EnergySystem = Must<QM::Meta::EnergySystem>(root, "EnergySystem");
    a.SoundEnabled = root.Find<V::Bool>("SettingsSoundEnabled");
    a.PlacementKey = root.Find<V::String>("LiveOpsTileMultiplierPlacement");
    a.RewardedAd = root.Find<Keel::Ads::RewardedAd>("RewardedAd");
    // Taken from the calendar instead of being looked up again, so a missing event is logged only
    // once.
    a.OnTileCollect = calendar->OnTileCollect;
    a.MicroBattlePassConfig = root.Find<MicroBattlePassConfig>("MicroBattlePassConfig");
    a.InviteState = invite;
    a.EndState = end;
    a.RewardState = rewards;
    // The three helpers do not depend on each other: they look up their own assets and write to
    // separate structs in state_. They follow the lookups above, which have already logged a
    // missing reward handler, energy system or TimeMachineTick event.
    WireZenRush(root);
    WireDailyLogin(root);
    WireSpinWheel(root);
}

// Joins the weekday event's config, timer and popup state, and completes the no-ads booster if it
// arrives without an end time. Config, timer and state come from Create and are used unchecked.
// The popup later gets the same config and timer, so it shows the values the event runs on.
void LiveInstaller::WireZenRush(QM::Application::InstallContext& root) {
    using namespace QM::ZenRush;
    auto* zen = root.Find<ZenRushWeekdayConfig>("ZenRushConfig");
    auto* timer = root.Find<ZenRushTimer>("ZenRushTimer");
    timer->ZenRushDuration = root.Find<V::DBInt>("ZenRushDuration");
    zen->LastZenRustDate = root.Find<V::DBInt>("LastZenRustDate");
    zen->ZenRushBucketValue = root.Find<V::DBInt>("ZenRushBucketValue");
    zen->ShowZenRushInviteView = Must<GameEvent>(root, "ShowZenRushView");
    zen->GameLevel = Must<V::Int>(root, "GameLevel");
    zen->Timer = timer;
    zen->MicroBattlePassConfig = root.Find<MicroBattlePassConfig>("MicroBattlePassConfig");
    zen->AnalyticsSystem = root.Service<QM::Analytics::AnalyticsSystem>();
    zen->InfiniteLivesBooster = root.Find<QM::Monetization::TimeBasedBonus>("InfiniteLivesBooster");
    zen->InfiniteLivesDuration = root.Find<V::Int>("InfiniteLivesDuration");
    zen->EnergySystem = root.Find<QM::Meta::EnergySystem>("EnergySystem");
    auto* noAds = root.Find<QM::Monetization::TimeBasedBonus>("NoAdsBooster");
    zen->NoAdsBooster = noAds;
    zen->NoAdsBoosterDuration = root.Find<V::Int>("NoAdsBoosterDuration");
    if (noAds && !noAds->EndTime) {
        // A booster without an end time counts as not yet wired. One that already has it keeps its
        // own duration, active flag and clock.
        noAds->EndTime = root.Find<V::DBInt>("NoAdsBoosterEndTime");
        // Reads the field set on the config just above, so that assignment has to come first.
        // Config and booster then share one duration variable.
        noAds->BonusDuration = zen->NoAdsBoosterDuration;
        noAds->IsActive = root.Find<V::Bool>("NoAdsBoosterActive");
        noAds->Clock = &root.Runtime().Clock();
    }
    auto* state = root.Find<UIViewState>("ZenRushState");
    state->SetTemplateName("ZenRushView");
    state->EventWithCloseReason = Must<GameEventWithInt>(root, "ZenRushViewClose");

    QM::ZenRush::ZenRushViewAssets& z = state_->zen;
    z.Config = zen;
    z.Timer = timer;
    z.Visual = root.Find<ZenRushVisualazation>("ZenRushVisualazation");
    z.ShowFloater = root.Find<QM::UI::GameEventWithGenericFloaterData>("ShowGenericFloater");
    z.Sounds = root.Find<LiveOpsSounds>("LiveOpsSounds");
    z.TimeMachineTick = root.Find<GameEvent>("TimeMachineTick");
    z.State = state;
}

// Loads the calendar's events and configs. It fills the reward icon table, prepares lookups that
// turn names into sprites, tile types and reward tables, and hands all of it to the loader. It
// belongs after Wire, which fills the context, and should run once, because the icon rows are
// appended to a table kept in state_.
void LiveInstaller::Start(QM::Application::InstallContext& root) {
    auto* calendar = root.Find<LiveOpsCalendar>("LiveOpsSystem");
    auto* hub = root.Find<QM::Tiles::TileCollectionHub>("TileCollectionHub");
    auto& sprites = root.Runtime().Sprites();
    auto& lookup = state_->rewardLookup;
    // The lookup is a plain member of state_ and is not made through the asset database, so it
    // gets its name here.
    lookup.SetName("LiveOpsRewardLookup");
    const std::pair<const char*, const char*> icons[] = {{"CoinsReward", "art/coin"},
                                                         {"MagnetReward", "art/icon_magnet"},
                                                         {"ShuffleReward", "art/icon_shuffle"},
                                                         {"UndoReward", "art/icon_undo"}};
    for (const auto& [type, art] : icons) {
        // A reward type that is not found still adds a row, with a null type beside its icon.
        lookup.table.push_back({root.Find<QM::Monetization::IAPRewardType>(type), sprites.Intern(art)});
    }

    LiveOpsContentLookups lookups;
    // Context and reward table are passed by address. Both live in state_ and outlast this
    // function, unlike the lookups object itself.
    lookups.Context = &state_->context;
    lookups.RewardLookup = &lookup;
    // The prefix is added here, so callers pass bare names: "coin" becomes "art/coin", and in the
    // next lookup "2705" becomes "emoji/2705".
    lookups.ArtSprite = [&sprites](const std::string& art) { return sprites.Intern("art/" + art); };
    lookups.EmojiSprite = [&sprites](const std::string& emoji) { return sprites.Intern("emoji/" + emoji); };
    // Finds the tile type for a picture name. Only packs of the LiveOps kind are searched, in the
    // hub's order, and the first match wins. An unknown picture gives null, as does a missing hub.
    lookups.EventTileType = [hub](const std::string& picture) -> QM::Tiles::TileType* {
        if (!hub) {
            return nullptr;
        }
        for (QM::Tiles::TileCollection* pack : hub->AllCollections) {
            if (pack->Type != QM::TilePacks::TilePackCollectionType::LiveOps) {
                continue;
            }
            for (QM::Tiles::TileType* type : pack->TilesArray) {
                const std::string& n = type->name();
                // The name must end in the picture with a slash right before it. For "apple", the
                // name "fruit/apple" has 11 characters, so positions 6 to 10 are compared and
                // position 5 is the slash. "fruit/pineapple" ends the same way but has an "e" in
                // front and is refused. Asking for a longer name first keeps the index
                // subtractions from wrapping below zero.
                if (n.size() > picture.size() && n.compare(n.size() - picture.size(), picture.size(), picture) == 0 &&
                    n[n.size() - picture.size() - 1] == '/') {
                    return type;
                }
            }
        }
        return nullptr;
    };
    Keel::AssetDatabase& db = root.Assets();
    lookups.RewardTable = [&db](const std::string& table) { return db.Find<QM::Meta::TileCollectionRewards>(table); };
    const auto dir = root.Assets().ContentRoot() / "liveops";
    // A missing or broken file arrives as an empty object, so trouble with one of the two does not
    // keep the other from being read.
    LoadLiveOpsContent(*calendar, ReadJson(dir / "events.json"), ReadJson(dir / "configs.json"), lookups);
}

} // namespace QM::LiveOps
