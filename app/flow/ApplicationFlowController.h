/*
 * Declares the controller that links views, levels and the main menu. The public pointers are its
 * wiring: events it listens to, transitions it can request, and the systems and variables its
 * handlers read or change. Handlers run when those events are raised, while the
 * IFullScreenPlacementState overrides are the answers to an earlier Placement call. The wiring has
 * to be in place before Awake, which subscribes and registers once, and OnDestroy undoes both.
 */
#pragma once

#include "core/ui/UICloseReasons.h"
#include "engine/Object.h"
#include "monetization/placement/FullScreenPlacementSource.h"

#include <cstdint>
#include <string_view>

// Forward declarations are enough because the class holds these types only by pointer. The source
// file includes the full definitions it calls into.
class UIViewTransition;
namespace Keel::Ads {
class AppOpenAd;
class InterstitialAd;
class RewardedAd;
} // namespace Keel::Ads
class PowerUpRewardedAd;
namespace Keel::Events {
class GameEvent;
class GameEventWithInt;
} // namespace Keel::Events
namespace Keel::StateMachine {
class FiniteStateMachine;
class Transition;
} // namespace Keel::StateMachine
namespace Keel::Store {
class IAPStore;
}
namespace Keel::Variables {
class Bool;
class DBBool;
class DBInt;
class Int;
} // namespace Keel::Variables
namespace QM::Analytics {
class AnalyticsSystem;
}
namespace QM::GamePlay {
class DynamicDifficultyInt;
class NormalGameState;
} // namespace QM::GamePlay
namespace QM::Meta {
class DailyChallengeDataList;
class DailyLoginSystem;
class EnergySystem;
class TileUnlockDataList;
} // namespace QM::Meta
namespace QM::Monetization {
class SocialRemoteReader;
}
namespace QM::Social {
class SocialKitWrapper;
}
namespace QM::ZenRush {
class ZenRushConfig;
}

namespace QM::Application {

class FirebaseRemoteData;
class FullScreenPlacementState;
class TOSUpdateConfig;
class UISpawner;

// Decides where the player goes next: the start-up routing after the splash, the level-end views, the next step
// after every popup's close (by the popup and its close reason), and pause and resume. It is the only place where
// screens are chained; every move between the main menu and a level first passes the full-screen placement state,
// which answers through IFullScreenPlacementState.
class ApplicationFlowController : public Engine::Component, public IFullScreenPlacementState {
public:
    // Seconds away, used while the app is still running: a return after more than this leaves the
    // level for the main menu. Start-up uses the limit below instead.
    static constexpr int32_t RESUME_FLOW_MM_TIME = 86000;
    // At start-up a saved level is offered through the resume popup up to this many seconds away.
    static constexpr int32_t ResumePopupLimitAtStart = 85999;

    // Several members bear the name of their type and hide it inside the class, which is why the
    // types are written with their namespace. The pointers are not owned: nothing here deletes
    // them. Each may be null, and the code tests them before use.
    QM::Application::UISpawner* UISpawner = nullptr;
    Keel::StateMachine::FiniteStateMachine* StateMachine = nullptr;
    // Must be set before Awake, where the controller registers as its listener. A state assigned
    // later would take requests but have no way to answer here.
    QM::Application::FullScreenPlacementState* FullScreenPlacementState = nullptr;
    QM::Social::SocialKitWrapper* SocialKitWrapper = nullptr;
    Keel::Ads::AppOpenAd* AppOpenAd = nullptr;
    Keel::Variables::Bool* AppOpenEnabled = nullptr;
    Keel::StateMachine::Transition* MainMenuTransition = nullptr;
    Keel::Events::GameEvent* GotoMainMenuEvent = nullptr;
    Keel::StateMachine::Transition* GameStateTransition = nullptr;
    // Used for saving, and for finding or removing a save, even when it is not the current state.
    QM::GamePlay::NormalGameState* NormalGameState = nullptr;
    // The level to play next. It goes up as soon as a level is won, before the level-complete view
    // is shown.
    Keel::Variables::DBInt* GameLevel = nullptr;
    // Seconds a player may be away before the return is treated as a new visit. It is shared by
    // the app-open rule, the start-up routing and the resume popup, so changing it moves all
    // three.
    Keel::Variables::DBInt* ResumeFlowResumeTime = nullptr;
    QM::GamePlay::DynamicDifficultyInt* DynamicDifficulty = nullptr;
    QM::Meta::TileUnlockDataList* TileUnlockDataList = nullptr;
    Keel::Events::GameEvent* GotoGameEvent = nullptr;
    Keel::Events::GameEvent* LevelComplete = nullptr;
    Keel::Events::GameEvent* LevelFail = nullptr;
    // Set just before a failed level is continued, to tell it to revive and not merely carry on.
    Keel::Variables::Bool* ShouldReviveGameOnResume = nullptr;
    Keel::Variables::Int* GameWins = nullptr;
    // The time of the last pause in epoch seconds, with 0 meaning none. This class only reads it.
    Keel::Variables::DBInt* AppPausedTime = nullptr;
    Keel::Variables::Bool* CanResumeApp = nullptr;
    Keel::Events::GameEvent* AppPaused = nullptr;
    Keel::Events::GameEvent* AppResumed = nullptr;
    Keel::Events::GameEventWithInt* ResumeGameViewClose = nullptr;
    Keel::Events::GameEventWithInt* ResumeGameViewOnAppResumeViewClose = nullptr;
    Keel::Store::IAPStore* IAPStore = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    Keel::Ads::InterstitialAd* InterstitialAd = nullptr;
    ::PowerUpRewardedAd* PowerUpRewardedAd = nullptr;
    Keel::StateMachine::Transition* TestGameTransition = nullptr;
    Keel::Events::GameEvent* TestLevelStart = nullptr;
    Keel::Events::GameEvent* TestLevelExit = nullptr;
    Keel::Events::GameEvent* DailyChallengeLevelComplete = nullptr;
    Keel::Events::GameEvent* DailyChallengeLevelFail = nullptr;
    Keel::Events::GameEventWithInt* DailyChallengeStartLevel = nullptr;
    QM::Meta::DailyChallengeDataList* DailyChallengeDataList = nullptr;
    // The challenge day, counted from 1. It also remembers the chosen day while the more-lives
    // view is open.
    Keel::Variables::Int* DailyChallengeNumber = nullptr;
    Keel::StateMachine::Transition* DailyChallengeCollectionTransition = nullptr;
    Keel::StateMachine::Transition* DailyChallengeHiddenTilesTransition = nullptr;
    Keel::StateMachine::Transition* DailyChallengeStacksTransition = nullptr;
    // Lets one daily challenge start without energy; the controller clears it after requesting
    // that start.
    Keel::Variables::Bool* DailyChallengeStartedFromRV = nullptr;
    // Its target should be a DailyLoginState, since Boot hooks the rest of start-up to that
    // state's OnClose.
    Keel::StateMachine::Transition* DailyLogin = nullptr;
    Keel::Events::GameEvent* ShowTilePackUnlockViewEvent = nullptr;

    // The events from here to the end of this block carry a UICloseReasons value as an int, and
    // the handler of each decides the next step from it.
    Keel::Events::GameEventWithInt* LevelCompleteViewClose = nullptr;
    Keel::Events::GameEventWithInt* LevelFailViewClose = nullptr;
    Keel::Events::GameEventWithInt* DailyChallengeLevelCompleteViewClose = nullptr;
    Keel::Events::GameEventWithInt* DailyChallengeLevelFailViewClose = nullptr;
    Keel::Events::GameEventWithInt* DailyChallengeFullscreenViewClose = nullptr;
    Keel::Events::GameEventWithInt* SettingsViewClose = nullptr;
    Keel::Events::GameEventWithInt* GiftBoxViewClose = nullptr;
    Keel::Events::GameEventWithInt* GetMoreLivesViewClose = nullptr;
    Keel::Events::GameEventWithInt* PiggyBankViewClose = nullptr;
    Keel::Events::GameEventWithInt* SpinWheelViewClose = nullptr;
    Keel::Events::GameEventWithInt* JigsawCollectionClose = nullptr;
    Keel::Events::GameEventWithInt* StarChestViewClose = nullptr;
    Keel::Events::GameEventWithInt* AppRatingViewClose = nullptr;
    Keel::Events::GameEventWithInt* DiscordViewClose = nullptr;
    Keel::Events::GameEventWithInt* RemoveAdsViewClose = nullptr;
    Keel::Events::GameEventWithInt* QuitLevelViewClose = nullptr;
    Keel::Events::GameEventWithInt* LimitedOfferViewClose = nullptr;
    Keel::Events::GameEventWithInt* ExtraSlotViewClose = nullptr;
    Keel::Events::GameEventWithInt* JigsawPanelClose = nullptr;
    Keel::Events::GameEventWithInt* RefillAppViewClose = nullptr;
    Keel::Events::GameEventWithInt* StoreViewClose = nullptr;
    Keel::Events::GameEventWithInt* EventInviteViewClose = nullptr;
    Keel::Events::GameEventWithInt* ZenRushViewClose = nullptr;
    Keel::Events::GameEventWithInt* EventEndViewClose = nullptr;
    Keel::Events::GameEventWithInt* EventRewardViewClose = nullptr;
    Keel::Events::GameEventWithInt* EventIAPViewClose = nullptr;
    Keel::Events::GameEventWithInt* CloseDailyLoginView = nullptr;
    Keel::Events::GameEventWithInt* CloseDailyGoalView = nullptr;
    Keel::Events::GameEventWithInt* CloseQuitGameView = nullptr;
    Keel::Events::GameEventWithInt* TilePackUnlockViewClose = nullptr;
    Keel::Events::GameEventWithInt* InfoViewClose = nullptr;
    Keel::Events::GameEventWithInt* CloseMicroBattlePassInviteView = nullptr;

    QM::Meta::EnergySystem* EnergySystem = nullptr;
    // Written here only when a level is skipped, which counts as three stars.
    Keel::Variables::Int* StarsAttained = nullptr;
    QM::Analytics::AnalyticsSystem* Analytics = nullptr;
    // Only a present value of false stops start-up at the update view; a missing variable lets the
    // player through.
    Keel::Variables::DBBool* HasMinAppVersion = nullptr;
    Keel::StateMachine::Transition* UpdateGameTransition = nullptr;
    QM::Application::FirebaseRemoteData* FirebaseRemoteData = nullptr;
    QM::ZenRush::ZenRushConfig* ZenRushConfig = nullptr;
    QM::Monetization::SocialRemoteReader* SocialRemoteReader = nullptr;
    QM::Meta::DailyLoginSystem* DailyLoginSystem = nullptr;
    // Start-up expects a TOSUpdateState as its target and continues the routing from that state's
    // OnClose.
    Keel::StateMachine::Transition* TOSUpdateViewTransition = nullptr;
    QM::Application::TOSUpdateConfig* TOSUpdateConfig = nullptr;

    // Called once by the boot state.
    void Boot();
    // Picks the first screen from the app version, TOS, saved level and energy, in that order. It
    // can run again in one launch, so its steps must tolerate being repeated.
    void StartAppFlowController();
    // Seconds between the last pause and now; 0 when the game was never paused.
    int32_t GetPauseToResumeDeltaTime() const;

    // The OnGoto methods ask for a placement first, while the Start overrides below perform the
    // move. A handler that should skip the placement calls the Start version.
    void OnGotoGame();
    void OnGotoMainMenu();
    void UpdateGamePopup();
    void ShowTOSUpdateView();
    void OnResumePreviousState();

    // IFullScreenPlacementState
    void GotoGame() override { OnGotoGame(); }
    // Reached from the placement state once it is done. GotoGame above differs in that it begins
    // another placement.
    void StartGame() override;
    void ResumeGame() override { Resume(); }
    void GotoMainMenu() override { OnGotoMainMenu(); }
    void StartMainMenu() override;
    void ResumeMainMenu() override { Resume(); }
    void ResumeAny() override { Resume(); }
    void StartDailyChallenge() override;

    // Event handlers.
    void OnAppPaused();
    // Relies on the flag left by OnAppPaused, so the two must be called in that order.
    void OnAppResumed();
    void OnLevelComplete();
    void OnLevelFail();
    void OnDailyChallengeLevelComplete();
    void OnDailyChallengeLevelFail();
    // The day counts from 1. A day outside the list, or one whose level state is missing, is
    // logged and costs no energy.
    void OnDailyChallengeStartLevel(const int& day);
    void OnTestLevelStart();
    void OnTestLevelExit();
    void OnLevelCompleteViewClose(const int& reason);
    void OnGiftBoxViewClose(const int& reason);
    void OnLevelFailViewClose(const int& reason);
    void OnDailyChallengeLevelCompleteViewClose(const int& reason);
    void OnDailyChallengeLevelFailViewClose(const int& reason);
    void OnDailyChallengeFullscreenViewClose(const int& reason);
    void OnSettingsViewClose(const int& reason);
    void OnGetMoreLivesViewClose(const int& reason);
    void OnPiggyBankViewClose(const int& reason);
    void OnSpinWheelViewClose(const int& reason);
    void OnJigsawCollectionClose(const int& reason);
    void OnStarChestViewClose(const int& reason);
    // App rating, community, remove ads, limited offer, extra slot and store.
    void OnPlacementPopupClose(const int& reason);
    void OnQuitLevelViewClose(const int& reason);
    void OnJigsawPanelClose(const int& reason);
    void OnRefillAppVIewClose(const int& reason);
    void OnEventInviteViewClose(const int& reason);
    void OnZenRushViewClose(const int& reason);
    void OnEventEndViewClose(const int& reason);
    void OnEventRewardViewClose(const int& reason);
    void OnEventIAPViewClose(const int& reason);
    void OnDailyLoginViewClose(const int& reason);
    void OnDailyGoalViewClose(const int& reason);
    void OnQuitGameViewClose(const int& reason);
    void OnMicroBattlePassInfoViewClose(const int& reason);
    void OnTilePackUnlockViewClose(const int& reason);
    void OnInfoViewClose(const int& reason);
    void OnResumeGameViewClose(const int& reason);

    bool ShouldResumeOnAppResume() const { return _shouldResumeOnAppResume; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe(bool on);
    void Placement(FullScreenPlacementSource source, UICloseReasons reason);
    // Takes the level explicitly, for use after a win, when the current level is already the next
    // one.
    void Placement(int32_t level, FullScreenPlacementSource source, UICloseReasons reason);
    void Resume();
    void Closed();
    // Asks for the transition; false (logged) when its target state does not exist yet.
    bool Request(Keel::StateMachine::Transition* transition, std::string_view what);
    void AppOpenRule(int32_t away);
    bool IsLevelStateCurrent() const;
    // Not a mere query: a true result means the energy has been used.
    bool UseEnergy();
    void TryRefundEnergy();
    void ResetEnergyDeductionFlag();
    void TriggerSaveState();
    void RemoveSavedGame();
    int32_t Level() const;
    int64_t NowSeconds() const;

    // Rewritten at every pause: true only if a level was current and no purchase or ad was in
    // progress.
    bool _shouldResumeOnAppResume = true;
    // Remembers whether the handlers are bound, so that neither binding nor unbinding is done
    // twice.
    bool subscribed_ = false;
};

// The name of a close reason as the logs write it.
std::string_view CloseReasonName(UICloseReasons reason);

} // namespace QM::Application
