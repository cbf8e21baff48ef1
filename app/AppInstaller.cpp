/*
 * Sets up the application layer of the game in two phases. Create registers local services where
 * none was provided, makes the named assets (variables, events, transitions, state machine) and
 * registers builders for the flow controller, the UI spawner and the scenes. Wire must come after
 * Create, because it dereferences those assets: it applies transition settings from content, fills
 * the splash state and makes it the machine's boot state. Parts are joined by asset name and type,
 * so two parts that look up the same name share one object, as the loading bar and the splash
 * state share the progress values. Builders do their lookups when they are called.
 */
#include "app/AppInstaller.h"
#include "core/variables/DBManager.h"

#include "analytics/AnalyticsSystem.h"
#include "app/boot/ApplicationBase.h"
#include "contracts/LiveOpsSystem.h"
#include "app/boot/LoadingBar.h"
#include "app/boot/SplashState.h"
#include "app/debug/SROptionsProxy.h"
#include "app/flow/ApplicationFlowController.h"
#include "app/flow/UISpawner.h"
#include "app/sdk/AdsMediationInit.h"
#include "app/sdk/AppConfig.h"
#include "app/sdk/DDNAInit.h"
#include "contracts/FullScreenAds.h"
#include "contracts/MicroBattlePassConfig.h"
#include "contracts/SocialRemoteReader.h"
#include "contracts/StarChestModuleData.h"
#include "contracts/ZenRushConfig.h"
#include "core/events/GameEvent.h"
#include "core/install/InstallContext.h"
#include "core/inventory/Inventory.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "core/time/TimeMachine.h"
#include "core/ui/UIViewState.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/design/MetaData.h"
#include "gameplay/difficulty/DynamicDifficultyInt.h"
#include "gameplay/states/NormalGameState.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "live/dailylogin/DailyLogin.h"
#include "live/missions/MissionProgressData.h"
#include "meta/jigsaw/JigsawProgressData.h"
#include "meta/lives/EnergyHelpers.h"
#include "meta/lives/EnergySystem.h"
#include "meta/starchest/StarChestSpawnData.h"
#include "monetization/placement/FullScreenPlacementState.h"
#include "monetization/store/IAPStore.h"
#include "platform/ads/AdsMediation.h"
#include "platform/sdk/DeviceIdentity.h"
#include "platform/sdk/MainLoopQueue.h"
#include "platform/sdk/StartupSdks.h"
#include "shell/config/AppVersion.h"
#include "shell/config/RemoteConfig.h"
#include "shell/floaters/GenericFloaterSpawnData.h"
#include "shell/helpdesk/ZenDeskModule.h"
#include "shell/notifications/NotificationCenter.h"
#include "social/SocialKitWrapper.h"

#include <array>

namespace QM::Application {
namespace {

using Keel::Events::GameEvent;
using Keel::Events::GameEventWithBool;
using Keel::Events::GameEventWithInt;
using Keel::StateMachine::Transition;
namespace V = Keel::Variables;

// ---- Names ----

constexpr std::array FlowCloseEvents = {
    "LevelCompleteViewClose",
    "LevelFailViewClose",
    "DailyChallengeLevelCompleteViewClose",
    "DailyChallengeLevelFailViewClose",
    "DailyChallengeFullscreenViewClose",
    "SettingsViewClose",
    "GiftBoxViewClose",
    "GetMoreLivesViewClose",
    "PiggyBankViewClose",
    "SpinWheelViewClose",
    "JigsawCollectionClose",
    "StarChestViewClose",
    "AppRatingViewClose",
    "DiscordViewClose",
    "RemoveAdsViewClose",
    "QuitLevelViewClose",
    "LimitedOfferViewClose",
    "ExtraSlotViewClose",
    "JigsawPanelClose",
    "RefillAppViewClose",
    "StoreViewClose",
    "EventInviteViewClose",
    "EventEndViewClose",
    "EventRewardViewClose",
    "EventIAPViewClose",
    "ZenRushViewClose",
    "CloseDailyLoginView",
    "CloseDailyGoalView",
    "CloseQuitGameView",
    "TilePackUnlockViewClose",
    "InfoViewClose",
    "CloseMicroBattlePassInviteView",
    "ResumeGameViewClose",
    "ResumeGameViewOnAppResumeViewClose",
    "DailyChallengeStartLevel",
    "ShowPiggyBank",
    "ShowJigsawGallery",
    "ShowStarChest",
    "ShowMoreLives",
    "ShowInfoView",
};

// Created as GameEvent, the kind without an int or bool argument. The strings are lookup keys
// repeated in the field tables and in direct Find calls, and the compiler cannot match them up, so
// a rename has to be made everywhere at once. That goes for odd spellings too:
// ShowDeleuxeOfferView is written the same way in SpawnerEvents.
constexpr std::array PlainEvents = {
    "AppPaused",
    "AppResumed",
    "FirebaseRemoteValuesUpdated",
    "TimeMachineTick",
    "HideLoadingView",
    "GotoMainMenu",
    "GotoGame",
    "LevelComplete",
    "LevelFail",
    "TestLevelStart",
    "TestLevelExit",
    "DailyChallengeLevelComplete",
    "DailyChallengeLevelFail",
    "OnOryxKitInitialized",
    "StartCoinAnimation",
    "ShowSpinWheel",
    "JigsawTileTapped",
    "ShowRefillInAppView",
    "ShowRemoveAds",
    "ShowExtraSlot",
    "ShowLevelQuit",
    "ShowLimitedTimeOfferView",
    "ShowEventInvite",
    "ShowEventEnd",
    "ShowEventRewardView",
    "ShowEventIAPView",
    "ShowGameRestartView",
    "ShowDailyLoginView",
    "ShowDailyGoalView",
    "ShowPremiumOfferView",
    "ShowDeleuxeOfferView",
    "ShowSuperPackOfferView",
    "ShowInGameAdView",
    "ShowQuitGameView",
    "ShowUpdatePopUp",
    "ShowInAppInProgressView",
    "ShowZenRushView",
    "ShowMicroBattlePassView",
    "ShowMicroBattlePassInviteView",
    "ShowMicroBattlePassInfoView",
    "ShowMicroBattlePassRewardView",
    "ShowFacebookPanel",
    "ShowTilePackUnlockView",
};

// Events that carry a bool. They need a list of their own because the type given to Create comes
// from the list a name stands in; both are picked up again through SpawnerBoolEvents.
constexpr std::array BoolEvents = {"ShowSettings", "ShowStoreView"};

// Created as the base Transition type, so they take a target state from content but no close
// reason. JigsawPanelTransition goes to the spawner; the others here go to the flow controller
// through FlowTransitions.
constexpr std::array PlainTransitions = {
    "MainMenuTransition",
    "GameStateTransition",
    "TestGameTransition",
    "DailyChallengeCollectionTransition",
    "DailyChallengeHiddenTilesTransition",
    "DailyChallengeStacksTransition",
    "JigsawPanelTransition",
};

// Created as UIViewTransition, which derives from Transition and adds ViewSourceReasonClose. Each
// name is also the key under which ConfigureTransition reads the transition's content, so changing
// the spelling, even of RewardViewTranisition or EventIAPTranisition, cuts the link to the content
// as well as to the spawner table.
constexpr std::array ViewTransitions = {
    "UpdateGameTransition",
    "TOSUpdateViewTransition",
    "SettingsTransition",
    "LevelCompleteTransition",
    "LevelFailTransition",
    "ResumeGameViewTransition",
    "ResumeGameViewOnAppResumeTransition",
    "TileUnlockTransition",
    "GiftBoxPanelTransition",
    "PiggyBankTransition",
    "SpinWheelTransition",
    "JigsawCollectionPanelTransition",
    "StarChestTransition",
    "RefillInAppViewTransition",
    "RemoveAdPanelTransition",
    "ExtraSlotTransition",
    "DailyChallengeLevelCompleteTransition",
    "DailyChallengeLevelFailTransition",
    "MoreLivesTransition",
    "LevelQuitTransition",
    "StoreViewTransition",
    "LimitedTimeOfferTransition",
    "EventInviteTransition",
    "EventEndTransition",
    "RewardViewTranisition",
    "EventIAPTranisition",
    "GameRestartViewTransition",
    "DailyLoginTransition",
    "DailyGoalTransition",
    "PremiumOfferTransition",
    "DeleuxeOfferTransition",
    "SuperPackOfferTransition",
    "InGameAdTransition",
    "QuitGameViewTransition",
    "UpdatePopUpTransition",
    "InAppInProgressTransition",
    "InfoViewTransition",
    "ZenRushTransition",
    "MicroBattlePassViewTransition",
    "MicroBattlePassInviteViewTransition",
    "MicroBattlePassInfoTransition",
    "MicroBattlePassRewardTransition",
    "FacebookPanelTransition",
    "TilePackUnlockViewTransition",
};

// ---- Field tables: a member of the flow controller or the spawner and the asset it is wired to ----

template <typename C, typename T> struct Field {
    // Name the asset was created under. The tables fill it with string literals, which live for
    // the whole run, so holding a bare pointer is enough.
    const char* asset;
    // Pointer to a data member of C whose type is T*. Because T is also the type asked of Find, an
    // entry that pairs a member with the wrong asset type does not compile; a wrong name still
    // does.
    T* C::*member;
};

// C, T and N are deduced from the table, so one call handles one target class and one asset type.
// This is why events, int events, bool events and transitions sit in separate tables even when
// they go to the same object.
template <typename C, typename T, size_t N>
void WireFields(const InstallContext& root, C& target, const std::array<Field<C, T>, N>& fields) {
    // For the FlowEvents entry {"GotoGame", &F::GotoGameEvent} the loop body amounts to
    // flow.GotoGameEvent = root.Find<GameEvent>("GotoGame"). The result is stored as it comes, so
    // a name that matches nothing shows up later, where the member is used.
    for (const auto& f : fields) {
        target.*(f.member) = root.Find<T>(f.asset);
    }
}

using F = ApplicationFlowController;
using S = UISpawner;

// The names come from FlowCloseEvents, whose remaining entries are in SpawnerIntEvents. The
// element type is spelled out for to_array so that the inner braces can initialise a Field, while
// the length is still deduced; adding an event means one line here, one in the name list and a
// member on the controller.
constexpr auto FlowIntEvents = std::to_array<Field<F, GameEventWithInt>>({
    {"ResumeGameViewClose", &F::ResumeGameViewClose},
    {"ResumeGameViewOnAppResumeViewClose", &F::ResumeGameViewOnAppResumeViewClose},
    {"DailyChallengeStartLevel", &F::DailyChallengeStartLevel},
    {"LevelCompleteViewClose", &F::LevelCompleteViewClose},
    {"LevelFailViewClose", &F::LevelFailViewClose},
    {"DailyChallengeLevelCompleteViewClose", &F::DailyChallengeLevelCompleteViewClose},
    {"DailyChallengeLevelFailViewClose", &F::DailyChallengeLevelFailViewClose},
    {"DailyChallengeFullscreenViewClose", &F::DailyChallengeFullscreenViewClose},
    {"SettingsViewClose", &F::SettingsViewClose},
    {"GiftBoxViewClose", &F::GiftBoxViewClose},
    {"GetMoreLivesViewClose", &F::GetMoreLivesViewClose},
    {"PiggyBankViewClose", &F::PiggyBankViewClose},
    {"SpinWheelViewClose", &F::SpinWheelViewClose},
    {"JigsawCollectionClose", &F::JigsawCollectionClose},
    {"StarChestViewClose", &F::StarChestViewClose},
    {"AppRatingViewClose", &F::AppRatingViewClose},
    {"DiscordViewClose", &F::DiscordViewClose},
    {"RemoveAdsViewClose", &F::RemoveAdsViewClose},
    {"QuitLevelViewClose", &F::QuitLevelViewClose},
    {"LimitedOfferViewClose", &F::LimitedOfferViewClose},
    {"ExtraSlotViewClose", &F::ExtraSlotViewClose},
    {"JigsawPanelClose", &F::JigsawPanelClose},
    {"RefillAppViewClose", &F::RefillAppViewClose},
    {"StoreViewClose", &F::StoreViewClose},
    {"EventInviteViewClose", &F::EventInviteViewClose},
    {"ZenRushViewClose", &F::ZenRushViewClose},
    {"EventEndViewClose", &F::EventEndViewClose},
    {"EventRewardViewClose", &F::EventRewardViewClose},
    {"EventIAPViewClose", &F::EventIAPViewClose},
    {"CloseDailyLoginView", &F::CloseDailyLoginView},
    {"CloseDailyGoalView", &F::CloseDailyGoalView},
    {"CloseQuitGameView", &F::CloseQuitGameView},
    {"TilePackUnlockViewClose", &F::TilePackUnlockViewClose},
    {"InfoViewClose", &F::InfoViewClose},
    {"CloseMicroBattlePassInviteView", &F::CloseMicroBattlePassInviteView},
});

// Asset and member names need not agree: GotoMainMenu is held in GotoMainMenuEvent.
// ShowTilePackUnlockView is also wired into the spawner, so both classes hold the same event
// object.
constexpr auto FlowEvents = std::to_array<Field<F, GameEvent>>({
    {"GotoMainMenu", &F::GotoMainMenuEvent},
    {"GotoGame", &F::GotoGameEvent},
    {"LevelComplete", &F::LevelComplete},
    {"LevelFail", &F::LevelFail},
    {"AppPaused", &F::AppPaused},
    {"AppResumed", &F::AppResumed},
    {"TestLevelStart", &F::TestLevelStart},
    {"TestLevelExit", &F::TestLevelExit},
    {"DailyChallengeLevelComplete", &F::DailyChallengeLevelComplete},
    {"DailyChallengeLevelFail", &F::DailyChallengeLevelFail},
    {"ShowTilePackUnlockView", &F::ShowTilePackUnlockViewEvent},
});

// Looked up as the base type, which lets assets from both transition lists share one table.
// DailyLoginTransition, UpdateGameTransition and TOSUpdateViewTransition are created as
// UIViewTransition, yet the controller sees them as plain Transition. DailyLoginTransition is in
// SpawnerTransitions as well, so its settings are common to both holders.
constexpr auto FlowTransitions = std::to_array<Field<F, Transition>>({
    {"MainMenuTransition", &F::MainMenuTransition},
    {"GameStateTransition", &F::GameStateTransition},
    {"TestGameTransition", &F::TestGameTransition},
    {"DailyChallengeCollectionTransition", &F::DailyChallengeCollectionTransition},
    {"DailyChallengeHiddenTilesTransition", &F::DailyChallengeHiddenTilesTransition},
    {"DailyChallengeStacksTransition", &F::DailyChallengeStacksTransition},
    {"DailyLoginTransition", &F::DailyLogin},
    {"UpdateGameTransition", &F::UpdateGameTransition},
    {"TOSUpdateViewTransition", &F::TOSUpdateViewTransition},
});

// Holds the names of ViewTransitions except UpdateGameTransition and TOSUpdateViewTransition,
// which only the flow controller takes. The members are typed as UIViewTransition, so a name from
// PlainTransitions does not belong here; JigsawPanelTransition is wired by hand in WireSpawner for
// that reason.
constexpr auto SpawnerTransitions = std::to_array<Field<S, UIViewTransition>>({
    {"SettingsTransition", &S::SettingsTransition},
    {"LevelCompleteTransition", &S::LevelCompleteTransition},
    {"LevelFailTransition", &S::LevelFailTransition},
    {"ResumeGameViewTransition", &S::ResumeGameViewTransition},
    {"ResumeGameViewOnAppResumeTransition", &S::ResumeGameViewOnAppResumeTransition},
    {"TileUnlockTransition", &S::TileUnlockTransition},
    {"GiftBoxPanelTransition", &S::GiftBoxPanelTransition},
    {"PiggyBankTransition", &S::PiggyBankTransition},
    {"SpinWheelTransition", &S::SpinWheelTransition},
    {"JigsawCollectionPanelTransition", &S::JigsawCollectionPanelTransition},
    {"StarChestTransition", &S::StarChestTransition},
    {"RefillInAppViewTransition", &S::RefillInAppViewTransition},
    {"RemoveAdPanelTransition", &S::RemoveAdPanelTransition},
    {"ExtraSlotTransition", &S::ExtraSlotTransition},
    {"DailyChallengeLevelCompleteTransition", &S::DailyChallengeLevelCompleteTransition},
    {"DailyChallengeLevelFailTransition", &S::DailyChallengeLevelFailTransition},
    {"MoreLivesTransition", &S::MoreLivesTransition},
    {"LevelQuitTransition", &S::LevelQuitTransition},
    {"StoreViewTransition", &S::StoreViewTransition},
    {"LimitedTimeOfferTransition", &S::LimitedTimeOfferTransition},
    {"EventInviteTransition", &S::EventInviteTransition},
    {"EventEndTransition", &S::EventEndTransition},
    {"RewardViewTranisition", &S::RewardViewTranisition},
    {"EventIAPTranisition", &S::EventIAPTranisition},
    {"GameRestartViewTransition", &S::GameRestartViewTransition},
    {"DailyLoginTransition", &S::DailyLoginTransition},
    {"DailyGoalTransition", &S::DailyGoalTransition},
    {"PremiumOfferTransition", &S::PremiumOfferTransition},
    {"DeleuxeOfferTransition", &S::DeleuxeOfferTransition},
    {"SuperPackOfferTransition", &S::SuperPackOfferTransition},
    {"InGameAdTransition", &S::InGameAdTransition},
    {"QuitGameViewTransition", &S::QuitGameViewTransition},
    {"UpdatePopUpTransition", &S::UpdatePopUpTransition},
    {"InAppInProgressTransition", &S::InAppInProgressTransition},
    {"InfoViewTransition", &S::InfoViewTransition},
    {"ZenRushTransition", &S::ZenRushTransition},
    {"MicroBattlePassViewTransition", &S::MicroBattlePassViewTransition},
    {"MicroBattlePassInviteViewTransition", &S::MicroBattlePassInviteViewTransition},
    {"MicroBattlePassInfoTransition", &S::MicroBattlePassInfoTransition},
    {"MicroBattlePassRewardTransition", &S::MicroBattlePassRewardTransition},
    {"FacebookPanelTransition", &S::FacebookPanelTransition},
    {"TilePackUnlockViewTransition", &S::TilePackUnlockViewTransition},
});

// The names come from PlainEvents. ShowGameRestartView is also given to the splash state in Wire,
// so an event raised from there reaches whoever subscribed through the spawner's pointer.
constexpr auto SpawnerEvents = std::to_array<Field<S, GameEvent>>({
    {"StartCoinAnimation", &S::StartCoinAnimation},
    {"ShowSpinWheel", &S::ShowSpinWheel},
    {"JigsawTileTapped", &S::JigsawTileTapped},
    {"ShowRefillInAppView", &S::ShowRefillInAppView},
    {"ShowRemoveAds", &S::ShowRemoveAds},
    {"ShowExtraSlot", &S::ShowExtraSlot},
    {"ShowLevelQuit", &S::ShowLevelQuit},
    {"ShowLimitedTimeOfferView", &S::ShowLimitedTimeOfferView},
    {"ShowEventInvite", &S::ShowEventInvite},
    {"ShowEventEnd", &S::ShowEventEnd},
    {"ShowEventRewardView", &S::ShowEventRewardView},
    {"ShowEventIAPView", &S::ShowEventIAPView},
    {"ShowGameRestartView", &S::ShowGameRestartView},
    {"ShowDailyLoginView", &S::ShowDailyLoginView},
    {"ShowDailyGoalView", &S::ShowDailyGoalView},
    {"ShowPremiumOfferView", &S::ShowPremiumOfferView},
    {"ShowDeleuxeOfferView", &S::ShowDeleuxeOfferView},
    {"ShowSuperPackOfferView", &S::ShowSuperPackOfferView},
    {"ShowInGameAdView", &S::ShowInGameAdView},
    {"ShowQuitGameView", &S::ShowQuitGameView},
    {"ShowUpdatePopUp", &S::ShowUpdatePopUp},
    {"ShowInAppInProgressView", &S::ShowInAppInProgressView},
    {"ShowZenRushView", &S::ShowZenRushView},
    {"ShowMicroBattlePassView", &S::ShowMicroBattlePassView},
    {"ShowMicroBattlePassInviteView", &S::ShowMicroBattlePassInviteView},
    {"ShowMicroBattlePassInfoView", &S::ShowMicroBattlePassInfoView},
    {"ShowMicroBattlePassRewardView", &S::ShowMicroBattlePassRewardView},
    {"ShowFacebookPanel", &S::ShowFacebookPanel},
    {"ShowTilePackUnlockView", &S::ShowTilePackUnlockView},
});

// These names stand at the end of FlowCloseEvents, although they open views: that list decides the
// int event type, not the purpose. Moving one to PlainEvents would create it under a type this
// table does not ask for.
constexpr auto SpawnerIntEvents = std::to_array<Field<S, GameEventWithInt>>({
    {"ShowPiggyBank", &S::ShowPiggyBank},
    {"ShowJigsawGallery", &S::ShowJigsawGallery},
    {"ShowStarChest", &S::ShowStarChest},
    {"ShowMoreLives", &S::ShowMoreLives},
    {"ShowInfoView", &S::ShowInfoView},
});

// Both names must stay in BoolEvents, since Create makes them GameEventWithBool from that list and
// the lookup here asks for exactly that type.
constexpr auto SpawnerBoolEvents = std::to_array<Field<S, GameEventWithBool>>({
    {"ShowSettings", &S::ShowSettings},
    {"ShowStoreView", &S::ShowStoreView},
});

// ---- Content of transitions ----

std::optional<UICloseReasons> ReadCloseReason(const nlohmann::json& value) {
    // Numbers are accepted from 0 to 14, both ends included: 14 becomes a reason, 15 and -1 do
    // not. The range is tested on 64 bits before the narrowing to 32, so a huge number cannot wrap
    // round into a valid reason. A number written as 3.0 is a float to the json library and is
    // refused.
    if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= 14) {
        return static_cast<UICloseReasons>(value.get<int32_t>());
    }
    // Content may also give the reason by name. The name is compared exactly with CloseReasonName
    // for each value from 0 to 14, so a digit in quotes is treated as a name, not as a number. The
    // upper bound is repeated here, and a new reason at the end of the enum needs both places
    // changed.
    if (value.is_string()) {
        for (int i = 0; i <= 14; ++i) {
            if (CloseReasonName(static_cast<UICloseReasons>(i)) == value.get<std::string>()) {
                return static_cast<UICloseReasons>(i);
            }
        }
    }
    // Reached for a number out of range, a name that matches no reason and any other json type.
    // The caller tells this apart from a valid reason 0, which a plain integer result could not
    // express.
    return std::nullopt;
}

// A transition's target state and, for a popup, the reason it closes with, as the content names them. A target
// that does not exist yet (a popup of a later feature) leaves the transition without one.
void ConfigureTransition(InstallContext& root, Transition& transition) {
    // The transition's own asset name selects its content. Calling find on a json value that is
    // not an object gives end(), so a transition without settings passes through with its target
    // and close reason untouched.
    nlohmann::json fields = root.Assets().ReadContent(transition.name(), false);
    // The string check comes before get<std::string>(), which throws on any other json type. A
    // ToState that is not a string is therefore skipped and ToState keeps its present value.
    if (auto it = fields.find("ToState"); it != fields.end() && it->is_string()) {
        transition.ToState = root.Find<Keel::StateMachine::State>(it->get<std::string>());
    }
    // Wire passes members of both lists as Transition, so the actual type is found here at run
    // time. For a plain transition the cast gives null, and a ViewSourceReasonClose in its content
    // is ignored without a log line.
    if (auto* view = dynamic_cast<UIViewTransition*>(&transition)) {
        if (auto it = fields.find("ViewSourceReasonClose"); it != fields.end()) {
            if (auto reason = ReadCloseReason(*it)) {
                view->ViewSourceReasonClose = *reason;
            } else {
                // A bad reason is reported with the transition's name and then dropped: the view
                // keeps the reason it had, and start-up goes on with the remaining transitions.
                Engine::Log::Error("[ERR][CONTENT] " + transition.name() + ": unknown close reason");
            }
        }
    }
}

// ---- Templates ----

void WireFlowController(InstallContext& root, ApplicationFlowController& flow) {
    // The three tables cover the events and transitions; the lookups after them are for members
    // with types of their own. All of this runs inside the template builder, once for each
    // controller built, so a controller sees the assets that exist at that moment, including those
    // other installers made after Create returned.
    WireFields(root, flow, FlowIntEvents);
    WireFields(root, flow, FlowEvents);
    WireFields(root, flow, FlowTransitions);
    // The same machine goes to the spawner, to ApplicationBase and to Wire, where it gets its boot
    // state. All of them act on one current state.
    flow.StateMachine = root.Find<Keel::StateMachine::FiniteStateMachine>("ApplicationStateMachine");
    flow.FullScreenPlacementState = root.Find<Application::FullScreenPlacementState>("FullScreenPlacementState");
    flow.SocialKitWrapper = root.Find<QM::Social::SocialKitWrapper>("SocialKitWrapper");
    flow.AppOpenAd = root.Find<Keel::Ads::AppOpenAd>("AppOpenAd");
    flow.AppOpenEnabled = root.Find<V::Bool>("AppOpenEnabled");
    flow.NormalGameState = root.Find<QM::GamePlay::NormalGameState>("NormalGameState");
    flow.GameLevel = root.Find<V::DBInt>("GameLevel");
    flow.ResumeFlowResumeTime = root.Find<V::DBInt>("ResumeFlowResumeTime");
    flow.DynamicDifficulty = root.Find<QM::GamePlay::DynamicDifficultyInt>("DynamicDifficultyInt");
    flow.TileUnlockDataList = root.Find<QM::Meta::TileUnlockDataList>("TileUnlockDataList");
    flow.ShouldReviveGameOnResume = root.Find<V::Bool>("ShouldReviveGameOnResume");
    flow.GameWins = root.Find<V::Int>("GameWins");
    // ApplicationBase is given this same variable, along with the AppPaused and AppResumed events,
    // so the two sides work on one pause time rather than on copies.
    flow.AppPausedTime = root.Find<V::DBInt>("AppPausedTime");
    flow.CanResumeApp = root.Find<V::Bool>("CanResumeApp");
    flow.IAPStore = root.Find<Keel::Store::IAPStore>("IAPStore");
    flow.RewardedAd = root.Find<Keel::Ads::RewardedAd>("RewardedAd");
    flow.InterstitialAd = root.Find<Keel::Ads::InterstitialAd>("InterstitialAd");
    flow.PowerUpRewardedAd = root.Find<::PowerUpRewardedAd>("PowerUpRewardedAd");
    flow.DailyChallengeDataList = root.Find<QM::Meta::DailyChallengeDataList>("DailyChallengeDataList");
    flow.DailyChallengeNumber = root.Find<V::Int>("DailyChallengeNumber");
    flow.DailyChallengeStartedFromRV = root.Find<V::Bool>("DailyChallengeStartedFromRV");
    flow.EnergySystem = root.Find<QM::Meta::EnergySystem>("EnergySystem");
    flow.StarsAttained = root.Find<V::Int>("StarsAttained");
    // Services are found by type alone, unlike assets, which need a name. Create has made sure
    // that an AnalyticsSystem is registered, whether its own or one provided earlier.
    flow.Analytics = root.Service<QM::Analytics::AnalyticsSystem>();
    flow.HasMinAppVersion = root.Find<V::DBBool>("HasMinAppVersion");
    flow.FirebaseRemoteData = root.Find<Application::FirebaseRemoteData>("FirebaseRemoteData");
    flow.ZenRushConfig = root.Find<QM::ZenRush::ZenRushConfig>("ZenRushConfig");
    flow.SocialRemoteReader = root.Find<QM::Monetization::SocialRemoteReader>("SocialRemoteReader");
    flow.DailyLoginSystem = root.Find<QM::Meta::DailyLoginSystem>("DailyLoginSystem");
    flow.TOSUpdateConfig = root.Find<Application::TOSUpdateConfig>("TOSUpdateConfig");
}

// Works like WireFlowController and is likewise called from a template builder. It has one more
// table, for the bool events, and the members below it are those whose type fits none of the
// tables.
void WireSpawner(InstallContext& root, UISpawner& spawner) {
    WireFields(root, spawner, SpawnerTransitions);
    WireFields(root, spawner, SpawnerEvents);
    WireFields(root, spawner, SpawnerIntEvents);
    WireFields(root, spawner, SpawnerBoolEvents);
    spawner.StateMachine = root.Find<Keel::StateMachine::FiniteStateMachine>("ApplicationStateMachine");
    spawner.ShowGenericFloater = root.Find<QM::UI::GameEventWithGenericFloaterData>("ShowGenericFloater");
    // The registry itself is handed over as a pointer, not a finished panel, so the spawner can
    // reach templates registered after it was built. The registry must outlive the spawner.
    spawner.Templates = &root.Templates();
    spawner.CoinSpawnPosition = root.Find<Vector3Shared>("CoinSpawnPosition");
    // Created from PlainTransitions, so it is a Transition and not a UIViewTransition. It would
    // not fit the element type of SpawnerTransitions.
    spawner.JigsawPanelTransition = root.Find<Transition>("JigsawPanelTransition");
    spawner.ShowStandaloneStarChest = root.Find<QM::Chest::GameEventWithStarChestSpawnData>("ShowStandaloneStarChest");
    spawner.StarChestSpawnData = root.Find<QM::Chest::StarChestSpawnData>("StarChestSpawnData");
}

// ---- The boot scene ----

Engine::Object* Box(Engine::Object* parent, const std::string& name, Engine::Vec2 position, Engine::Vec2 size) {
    // The child belongs to the parent's hierarchy and the returned pointer is only borrowed.
    // Position is the anchored position relative to the parent, which is why the loading bar and
    // its fill can share one set of numbers.
    Engine::Object* o = parent->CreateChild(name);
    Engine::RectTransform& r = o->Rect();
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

// Adds a picture that does not take part in raycasts, so pointer input is not caught by
// decoration. Interning the sprite name goes through the shared registry. The returned image
// belongs to the object and is handed back so that the caller can adjust it, as the loading bar
// fill does.
Engine::Image* Art(Engine::Object* o, Engine::SpriteRegistry& sprites, const std::string& sprite) {
    auto* image = o->AddComponent<Engine::Image>();
    image->SetSprite(sprites.Intern(sprite));
    image->SetRaycastTarget(false);
    return image;
}

// Builds the loading screen by hand on a 1080 by 1920 layout and then attaches the two components
// that drive it. The visual objects come first because LoadingBar and LoadingToolTip are given
// pointers to them. Progress is not passed in: it arrives through shared float assets that other
// parts hold too.
void BuildLoadingView(InstallContext& root, Engine::Object& scene) {
    Engine::SpriteRegistry& sprites = root.Runtime().Sprites();
    Engine::Object* view = Box(&scene, "LoadingView", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    auto* canvas = view->AddComponent<Engine::Canvas>();
    // A high order keeps the loading view in front of canvases with a lower one while the scenes
    // behind it are being put together. A canvas that must appear above it needs more than 1000.
    canvas->SetSortingOrder(1000);
    Engine::Image* background =
        Art(Box(view, "Background", {0.0f, 0.0f}, {1080.0f, 1920.0f}), sprites, "art/background_garden");
    Art(Box(view, "Bar", {0.0f, -560.0f}, {720.0f, 56.0f}), sprites, "art/bar_bg");
    // Uses the same position and size as the empty bar, so the filled part lies exactly over it.
    // If one of the two is moved or resized, the other has to follow.
    Engine::Image* fill = Art(Box(view, "BarFill", {0.0f, -560.0f}, {720.0f, 56.0f}), sprites, "art/bar_fill");
    // The picture is revealed by a fraction from one side instead of being stretched. The type has
    // to be Filled for the method and amount below to have an effect: an amount of 0.5 on this 720
    // wide bar shows 360 of it.
    fill->SetType(Engine::ImageType::Filled);
    fill->SetFillMethod(Engine::FillMethod::Horizontal);
    // Starts the bar empty; without this it could show a fill that no progress has earned until
    // LoadingBar first updates it.
    fill->SetFillAmount(0.0f);
    // The pot starts half the travel to the left of centre, so a full walk ends equally far to the
    // right: a travel of 600 would run from -300 to 300. Taking the distance from LoadingBar keeps
    // the start in step with the code that moves the pot. It stands 80 units above the bar's
    // centre, at -480 against -560.
    Engine::Object* pot = Box(view, "Pot", {-LoadingBar::WalkerTravel / 2.0f, -480.0f}, {96.0f, 96.0f});
    Art(pot, sprites, "emoji/1fab4");
    Engine::Object* tip = Box(view, "ToolTip", {0.0f, -660.0f}, {900.0f, 120.0f});
    auto* tipText = tip->AddComponent<Engine::Text>();
    tipText->SetFontSize(40.0f);
    tipText->SetColor(Engine::Color::FromRgb(0x4a3a2a));
    tipText->SetAlignment(Engine::TextAlignH::Center, Engine::TextAlignV::Middle);
    tipText->SetRaycastTarget(false);

    auto* bar = view->AddComponent<LoadingBar>();
    bar->PotCharacter = pot;
    bar->LoadingBarImage = fill;
    bar->LoadingBackgroundImage = background;
    // Two separate values, one for scenes and one for the SDKs. The splash state holds both as
    // well, and the SDK value is also held by ApplicationBase and AdsMediationInit, so whatever
    // one of them writes is what the bar reads.
    bar->SceneLoadingProgress = root.Find<V::Float>("SceneLoadingProgress");
    bar->SdkLoadingProgress = root.Find<V::Float>("SdkLoadingProgress");
    bar->TOSUpdateConfig = root.Find<Application::TOSUpdateConfig>("TOSUpdateConfig");
    // The splash state holds the same event, which lets it dismiss this view without knowing the
    // LoadingBar object.
    bar->HideLoadingView = root.Find<GameEvent>("HideLoadingView");

    auto* tips = view->AddComponent<LoadingToolTip>();
    tips->_tooltipText = tipText;
    nlohmann::json content = root.Assets().ReadContent("LoadingToolTip", true);
    // Tips are optional: if the key is absent or is not an array, the list stays as it was.
    // Entries that are not strings are skipped one by one, so ["a", 5, "b"] adds "a" and "b" in
    // that order.
    if (auto it = content.find("_toolTips"); it != content.end() && it->is_array()) {
        for (const auto& t : *it) {
            if (t.is_string()) {
                tips->_toolTips.push_back(t.get<std::string>());
            }
        }
    }
}

// Runs as the boot scene's build step. Components are added first and their pointers filled
// straight afterwards, so code that runs on adding a component cannot count on these members yet.
// The application components share one object; the loading view and the popup root are separate
// children of the scene.
void BuildBootScene(InstallContext& root, Engine::Object& scene) {
    Engine::Object* cameraObject = scene.CreateChild("MainCamera");
    cameraObject->AddComponent<Engine::Camera>()->SetMain(true);

    Engine::Object* app = scene.CreateChild("Application");
    auto* base = app->AddComponent<ApplicationBase>();
    nlohmann::json baseContent = root.Assets().ReadContent("ApplicationBase", false);
    // Frame rates are tuning values and come from content, one for each platform. The member is
    // passed in directly, so the component ends up holding the value itself and not a link to an
    // asset.
    V::ReadField(baseContent, "IOSTargetFrameRate", base->IOSTargetFrameRate, "ApplicationBase");
    V::ReadField(baseContent, "AndroidTargetFrameRate", base->AndroidTargetFrameRate, "ApplicationBase");
    base->ApplicationStateMachine = root.Find<Keel::StateMachine::FiniteStateMachine>("ApplicationStateMachine");
    base->SdkLoadingProgress = root.Find<V::Float>("SdkLoadingProgress");
    base->ApplicationTimeMachine = root.Find<QM::TimeMachine::TimeMachine>("ApplicationTimeMachine");
    // The flow controller is wired to these same two event objects, so raising one through this
    // component reaches the controller's subscriptions as well.
    base->AppPaused = root.Find<GameEvent>("AppPaused");
    base->AppResumed = root.Find<GameEvent>("AppResumed");
    base->AppPausedTime = root.Find<V::DBInt>("AppPausedTime");
    base->EnergySystem = root.Find<QM::Meta::EnergySystem>("EnergySystem");
    base->LiveOpsSystem = root.Find<QM::LiveOps::LiveOpsSystem>("LiveOpsSystem");
    base->NotificationCenter = root.Find<Application::NotificationCenter>("NotificationCenter");
    base->SrOptionsProxy = root.Find<SROptionsProxy>("SROptionsProxy");
    base->AnalyticsSystem = root.Service<QM::Analytics::AnalyticsSystem>();
    base->FirebaseRemoteValuesUpdated = root.Find<GameEvent>("FirebaseRemoteValuesUpdated");
    base->InAppTime = root.Find<QM::Inventory::InAppTime>("InAppTime");

    auto* ads = app->AddComponent<AdsMediationInit>();
    nlohmann::json adsContent = root.Assets().ReadContent("AdsMediationInit", false);
    // These two strings are read from content into the component, so changing them needs no change
    // to the code. Keep their values out of logs and source.
    V::ReadField(adsContent, "ATTRIBUTION_APP_TOKEN", ads->ATTRIBUTION_APP_TOKEN, "AdsMediationInit");
    V::ReadField(adsContent, "SdkKey", ads->SdkKey, "AdsMediationInit");
    ads->OnOryxKitInitialized = root.Find<GameEvent>("OnOryxKitInitialized");
    ads->SdkLoadingProgress = root.Find<V::Float>("SdkLoadingProgress");
    ads->InterstitialAd = root.Find<Keel::Ads::InterstitialAd>("InterstitialAd");
    ads->RewardedAd = root.Find<Keel::Ads::RewardedAd>("RewardedAd");
    ads->PowerUpRewardedAd = root.Find<::PowerUpRewardedAd>("PowerUpRewardedAd");
    ads->AppOpenAd = root.Find<Keel::Ads::AppOpenAd>("AppOpenAd");
    ads->Analytics = root.Service<QM::Analytics::AnalyticsSystem>();
    ads->FirebaseInit = root.Find<Application::FirebaseInit>("FirebaseInit");
    ads->MaxABData = root.Find<Application::MaxABData>("MaxABData");
    ads->AppConfig = root.Find<Application::AppConfig>("AppConfig");
    // The outside SDKs are asked for by interface, so this component does not know whether it got
    // the local implementation from Create or one that a test or another subsystem registered
    // before.
    ads->Mediation = root.Service<Platform::Ads::IAdsMediation>();
    ads->SocialNetwork = root.Service<Platform::Sdk::ISocialNetworkSdk>();
    ads->Attribution = root.Service<Platform::Sdk::IAttributionSdk>();
    ads->GameAnalytics = root.Service<Platform::Sdk::IGameAnalyticsSdk>();

    auto* ddna = app->AddComponent<DDNAInit>();
    ddna->DDNAUserId = root.Find<V::DBString>("DDNAUserId");
    // The lookup gives null when no such variable exists, and the key is read through the pointer
    // on the next step, so the check has to come first.
    if (ddna->DDNAUserId) {
        // The device's identity is this device's alone: a server copy from another device must not replace it.
        V::DBManager::KeepOnDevice(ddna->DDNAUserId->Key);
    }
    ddna->EventAnalytics = root.Service<Platform::Sdk::IEventAnalyticsSdk>();
    ddna->Device = root.Service<Platform::Sdk::IDeviceIdentity>();
    app->AddComponent<DDNATracker>();
    // Gets the same ISocialNetworkSdk object as AdsMediationInit above. The two components
    // therefore see one SDK state, and neither owns it.
    app->AddComponent<FacebookController>()->SocialNetwork = root.Service<Platform::Sdk::ISocialNetworkSdk>();
    auto* loader = app->AddComponent<SceneLoader>();
    // The loader shares the scene manager with the splash state, and both are given the same
    // BuildScenes from the context.
    loader->Scenes = &root.Scenes();
    loader->BuildScenes = root.BuildScenes();

    BuildLoadingView(root, scene);

    // Popup panels are placed here; the boot scene lives as long as the game.
    Engine::Object* popups = Box(&scene, "Popups", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    // Receives the registry that Create fills with the controller and spawner templates, together
    // with the parent for new panels. The call is made on the class and not on an instance, so a
    // second boot scene would replace the settings of the first.
    UIPanelFactory::Configure(&root.Templates(), popups);
}

} // namespace

// Order matters inside: services come first, because later ones are constructed from earlier ones,
// then assets, then builders. Each service is registered only if its type is still absent, so
// anything meant to replace a local one has to be registered before this call. The builders keep a
// reference to root, which must therefore outlive the template registry and the scene steps.
void AppInstaller::Create(InstallContext& root) {
    Engine::Runtime& rt = root.Runtime();

    // Stand-ins of the outside services, unless a test or another subsystem provided its own.
    if (!root.Service<Platform::MainLoopQueue>()) {
        root.AddService(std::make_unique<Platform::MainLoopQueue>(rt));
    }
    // Fetched again instead of kept from the branch above, since the queue may have been
    // registered by someone else. The ads mediation and the social SDK are constructed on this
    // reference, so the queue has to exist before them.
    Platform::MainLoopQueue& loop = *root.Service<Platform::MainLoopQueue>();
    if (!root.Service<Platform::Sdk::SdkCallLog>()) {
        root.AddService(std::make_unique<Platform::Sdk::SdkCallLog>());
    }
    // One log is shared by the four local SDKs made below, so their calls are collected in one
    // place. A test that registers its own log beforehand can read them there.
    Platform::Sdk::SdkCallLog& log = *root.Service<Platform::Sdk::SdkCallLog>();
    if (!root.Service<Platform::Ads::IAdsMediation>()) {
        // AddService takes ownership and returns a reference to the concrete type. That reference
        // is needed for LoadVariables, which is called on LocalAdsMediation before the object is
        // offered to others as an IAdsMediation.
        auto& mediation = root.AddService(
            std::make_unique<Platform::Ads::LocalAdsMediation>(loop, root.Options().adsReadyAfterFrames));
        // An empty profile directory means there is no place on disk to read from. Without the
        // check the file name alone would be used, and the variables would be looked for in the
        // current working directory.
        if (!root.Options().profileDir.empty()) {
            mediation.LoadVariables((root.Options().profileDir / "ads_ab_variables.json").string());
        }
        // AddService has registered the object under its concrete class; this makes the same
        // object available under the interface. Without it Service<IAdsMediation>() would still
        // find nothing, and the components of the boot scene would get no mediation. The SDKs
        // below follow the same two steps.
        root.Provide<Platform::Ads::IAdsMediation>(mediation);
    }
    if (!root.Service<Platform::Sdk::ISocialNetworkSdk>()) {
        auto& sdk = root.AddService(std::make_unique<Platform::Sdk::LocalSocialNetworkSdk>(loop, log));
        root.Provide<Platform::Sdk::ISocialNetworkSdk>(sdk);
    }
    if (!root.Service<Platform::Sdk::IAttributionSdk>()) {
        auto& sdk = root.AddService(std::make_unique<Platform::Sdk::LocalAttributionSdk>(log));
        root.Provide<Platform::Sdk::IAttributionSdk>(sdk);
    }
    if (!root.Service<Platform::Sdk::IGameAnalyticsSdk>()) {
        auto& sdk = root.AddService(std::make_unique<Platform::Sdk::LocalGameAnalyticsSdk>(log));
        root.Provide<Platform::Sdk::IGameAnalyticsSdk>(sdk);
    }
    if (!root.Service<Platform::Sdk::IEventAnalyticsSdk>()) {
        auto& sdk = root.AddService(std::make_unique<Platform::Sdk::LocalEventAnalyticsSdk>(log));
        root.Provide<Platform::Sdk::IEventAnalyticsSdk>(sdk);
    }
    if (!root.Service<Platform::Sdk::IDeviceIdentity>()) {
        // With no profile directory the path is left empty rather than set to a bare device_id,
        // which would point into the working directory. ProfileDeviceIdentity therefore has to
        // accept an empty path.
        std::filesystem::path file =
            root.Options().profileDir.empty() ? std::filesystem::path() : root.Options().profileDir / "device_id";
        auto& device = root.AddService(std::make_unique<Platform::Sdk::ProfileDeviceIdentity>(file));
        root.Provide<Platform::Sdk::IDeviceIdentity>(device);
    }
    // Needs no Provide step, because it is looked up by its concrete class and not through an
    // interface.
    if (!root.Service<QM::Analytics::AnalyticsSystem>()) {
        root.AddService(std::make_unique<QM::Analytics::AnalyticsSystem>());
    }

    // Shared variables of the flow.
    root.Assets().Create<V::DBInt>("GameLevel");
    root.Assets().Create<V::DBInt>("AppPausedTime");
    root.Assets().Create<V::DBInt>("ResumeFlowResumeTime");
    root.Assets().Create<V::DBInt>("GameWins");
    root.Assets().Create<V::DBBool>("HasMinAppVersion");
    root.Assets().Create<V::DBString>("DDNAUserId");
    // Only the object is made here. Its GameTime pointer is set in Wire, so the time should not be
    // asked of it between the two phases.
    root.Assets().Create<QM::Inventory::InAppTime>("InAppTime");
    root.Assets().Create<QM::Inventory::IAPPurchasesRecord>("IAPPurchasesRecord");
    root.Assets().Create<V::Float>("SdkLoadingProgress");
    root.Assets().Create<V::Float>("SceneLoadingProgress");
    // Flags of the plain Bool type, in contrast to HasMinAppVersion, which is a DBBool. Readers
    // must look them up as V::Bool; UserStateFetched goes to the splash state, and four of the
    // others go to the flow controller.
    for (const char* name : {"UserStateFetched", "AppOpenEnabled", "CanResumeApp", "ShouldReviveGameOnResume",
                             "DailyChallengeStartedFromRV", "NoAdsBoosterActive"}) {
        root.Assets().Create<V::Bool>(name);
    }
    root.Assets().Create<V::Int>("DailyChallengeNumber");
    root.Assets().Create<V::Int>("StarsAttained");
    root.Assets().Create<Vector3Shared>("CoinSpawnPosition");

    // Events.
    for (const char* name : PlainEvents) {
        root.Assets().Create<GameEvent>(name);
    }
    // The whole list becomes GameEventWithInt, including the Show names at its end. The list a
    // name is in fixes its type, so a name must not appear in two of the event lists.
    for (const char* name : FlowCloseEvents) {
        root.Assets().Create<GameEventWithInt>(name);
    }
    for (const char* name : BoolEvents) {
        root.Assets().Create<GameEventWithBool>(name);
    }
    root.Assets().Create<QM::UI::GameEventWithGenericFloaterData>("ShowGenericFloater");
    root.Assets().Create<QM::Chest::GameEventWithStarChestSpawnData>("ShowStandaloneStarChest");

    // The machine, its clock and its boot state; the transitions between screens.
    root.Assets().Create<QM::TimeMachine::TimeMachine>("ApplicationTimeMachine");
    root.Assets().Create<Keel::StateMachine::FiniteStateMachine>("ApplicationStateMachine");
    // Made empty, like the machine before it. Wire fills its members and ties the two together, so
    // the machine must not be started before that.
    root.Assets().Create<SplashState>("SplashState");
    root.Assets().Create<AppConfig>("AppConfig");
    for (const char* name : PlainTransitions) {
        root.Assets().Create<Transition>(name);
    }
    for (const char* name : ViewTransitions) {
        root.Assets().Create<UIViewTransition>(name);
    }

    // The path constant belongs to SplashState, which is also given this registry in Wire, so the
    // key it asks for and the key used here cannot drift apart. The lambda makes a fresh object on
    // each call and hands over ownership; the controller is wired before anyone else sees the
    // object.
    root.Templates().Register(SplashState::APPLICATION_FLOW_CONTROLLER_PATH, [&root]() {
        auto object = std::make_unique<Engine::Object>(SplashState::APPLICATION_FLOW_CONTROLLER_PATH);
        WireFlowController(root, *object->AddComponent<ApplicationFlowController>());
        return object;
    });
    // Same pattern as the flow controller. The two are built independently and meet only through
    // shared assets: an event raised by one reaches the other because both hold the same
    // GameEvent.
    root.Templates().Register(SplashState::UI_SPAWNER_PATH, [&root]() {
        auto object = std::make_unique<Engine::Object>(SplashState::UI_SPAWNER_PATH);
        WireSpawner(root, *object->AddComponent<UISpawner>());
        return object;
    });

    // Registers the work under the scene's name. BuildBootScene does its lookups when the step is
    // called, and it stores the pointers without a second pass, so the assets it needs must exist
    // by then.
    root.AddSceneStep(InstallContext::BootSceneName, [&root](Engine::Object& scene) { BuildBootScene(root, scene); });
    // The game scene holds the level's world; the level states fill it.
    root.AddSceneStep(InstallContext::GameSceneName, [](Engine::Object& scene) { scene.CreateChild("World"); });
}

// Second phase, for links that may reach assets of other installers, such as EnergySystem or
// IAPStore, which Create here does not make. The assets that Create does make are dereferenced
// without a check, so calling Wire first would crash on the first transition.
void AppInstaller::Wire(InstallContext& root) {
    for (const char* name : PlainTransitions) {
        ConfigureTransition(root, *root.Find<Transition>(name));
    }
    // The assets are UIViewTransition but are looked up by their base type, so one helper serves
    // both lists. ConfigureTransition finds the derived type again when it has to set the close
    // reason.
    for (const char* name : ViewTransitions) {
        ConfigureTransition(root, *root.Find<Transition>(name));
    }

    auto& clock = *root.Find<QM::TimeMachine::TimeMachine>("ApplicationTimeMachine");
    // The clock holds a pointer to the shared TimeMachineTick event, so listeners can subscribe to
    // the event by name without knowing the clock.
    clock.TickEvent = root.Find<GameEvent>("TimeMachineTick");
    // Points at the runtime's own time object and copies nothing, so InAppTime follows the running
    // clock. The runtime has to outlive the asset.
    root.Find<QM::Inventory::InAppTime>("InAppTime")->GameTime = &root.Runtime().GetTime();

    // A reference to the asset itself, so the assignments below change the one splash state that
    // the machine will later boot into, not a copy.
    auto& splash = *root.Find<SplashState>("SplashState");
    splash.GameLevel = root.Find<V::DBInt>("GameLevel");
    splash.IAPPurchasesRecord = root.Find<QM::Inventory::IAPPurchasesRecord>("IAPPurchasesRecord");
    splash.MetaData = root.Find<QM::Meta::MetaData>("MetaData");
    splash.InterstitialAd = root.Find<Keel::Ads::InterstitialAd>("InterstitialAd");
    splash.RewardedAd = root.Find<Keel::Ads::RewardedAd>("RewardedAd");
    splash.AppOpenAd = root.Find<Keel::Ads::AppOpenAd>("AppOpenAd");
    splash.IAPStore = root.Find<Keel::Store::IAPStore>("IAPStore");
    splash.JigsawProgressData = root.Find<QM::Meta::JigsawProgressData>("JigsawProgressData");
    splash.SceneLoadingProgress = root.Find<V::Float>("SceneLoadingProgress");
    splash.SdkLoadingProgress = root.Find<V::Float>("SdkLoadingProgress");
    splash.HideLoadingView = root.Find<GameEvent>("HideLoadingView");
    splash.EnergySystem = root.Find<QM::Meta::EnergySystem>("EnergySystem");
    splash.ZenDeskModule = root.Find<QM::Support::ZenDeskModule>("ZenDeskModule");
    splash.AppVersionInfo = root.Find<Application::AppVersionInfo>("AppVersionInfo");
    splash.StarChestModuleData = root.Find<QM::Chest::StarChestModuleData>("StarChestModuleData");
    splash.MissionProgressData = root.Find<QM::DailyGoals::MissionProgressData>("MissionProgressData");
    splash.ZenRushConfig = root.Find<QM::ZenRush::ZenRushConfig>("ZenRushConfig");
    splash.SocialRemoteReader = root.Find<QM::Monetization::SocialRemoteReader>("SocialRemoteReader");
    splash.MicroBattlePassConfig = root.Find<QM::LiveOps::MicroBattlePassConfig>("MicroBattlePassConfig");
    splash.TileCollectionHub = root.Find<QM::Tiles::TileCollectionHub>("TileCollectionHub");
    splash.SocialKitWrapper = root.Find<QM::Social::SocialKitWrapper>("SocialKitWrapper");
    // Grants of purchases ask the cloud-save adapter for a backup through this event.
    if (auto* wrapper = splash.SocialKitWrapper) {
        if (auto* backup = root.Find<GameEvent>("TriggerSaveStateRequested")) {
            backup->Subscribe(wrapper, &QM::Social::SocialKitWrapper::TriggerSaveState);
        }
    }
    splash.UserStateFetched = root.Find<V::Bool>("UserStateFetched");
    // The spawner holds this event too, through SpawnerEvents. The splash state can thus ask for
    // the restart view without a pointer to the spawner.
    splash.ShowGameRestartView = root.Find<GameEvent>("ShowGameRestartView");
    splash.Runtime = &root.Runtime();
    splash.Scenes = &root.Scenes();
    splash.BuildScenes = root.BuildScenes();
    // Through this registry the splash state can reach the flow controller and spawner builders
    // registered in Create under its own path constants.
    splash.Templates = &root.Templates();

    auto& machine = *root.Find<Keel::StateMachine::FiniteStateMachine>("ApplicationStateMachine");
    // Comes last, when the splash state has its members, so a machine started after Wire enters a
    // complete state. The machine gets a plain pointer; the object stays with the asset registry.
    machine.BootState = &splash;
}

} // namespace QM::Application
