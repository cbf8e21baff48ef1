/*
 * Turns game events and the closing of views into the player's next screen. Awake registers the
 * controller with the placement state and subscribes the handlers. A handler typically settles
 * energy, difficulty or save data first, then calls Placement, Resume, Closed or Request, or has
 * UISpawner open a further view. Placement hands a level, a source and a close reason to
 * FullScreenPlacementState; the answer comes back through the listener interface, where StartGame
 * and StartMainMenu ask the state machine for the actual transition. The stored pause time and
 * _shouldResumeOnAppResume tie the pause handler to the resume handler, and the same pause time
 * steers start-up.
 */
#include "app/flow/ApplicationFlowController.h"

#include "core/variables/ChangeGroup.h"

#include "analytics/AnalyticsSystem.h"
#include "app/flow/UISpawner.h"
#include "contracts/FullScreenAds.h"
#include "contracts/SocialRemoteReader.h"
#include "contracts/ZenRushConfig.h"
#include "core/events/GameEvent.h"
#include "core/helpers/DateTime.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "gameplay/design/DesignRecords.h"
#include "gameplay/difficulty/DynamicDifficultyInt.h"
#include "gameplay/states/NormalGameState.h"
#include "live/dailylogin/DailyLogin.h"
#include "meta/lives/EnergyHelpers.h"
#include "meta/lives/EnergySystem.h"
#include "monetization/placement/FullScreenPlacementState.h"
#include "monetization/store/IAPStore.h"
#include "shell/config/AppVersion.h"
#include "shell/config/RemoteConfig.h"
#include "social/SocialKitWrapper.h"

#include <cstdlib>
#include <limits>

namespace QM::Application {
namespace {

// One template covers both event kinds: GameEvent handlers without arguments and GameEventWithInt
// handlers that take a const int&. A null event is skipped, so one unassigned event does not keep
// the rest from being bound.
template <typename E, typename C, typename M> void Toggle(bool on, E* event, C* owner, M method) {
    if (!event) {
        return;
    }
    if (on) {
        event->Subscribe(owner, method);
    } else {
        event->Unsubscribe(owner, method);
    }
}

// Close events carry their reason as a plain int. The cast checks nothing, so a number outside the
// enum passes through and falls to whatever the calling handler does by default.
UICloseReasons Reason(int value) {
    return static_cast<UICloseReasons>(value);
}

} // namespace

// The switch has no default, so a compiler can warn when a new enumerator is left out. The return
// after it catches numbers that were cast from an int and match no enumerator. The results view
// string literals and stay valid for the whole run.
std::string_view CloseReasonName(UICloseReasons reason) {
    switch (reason) {
    case UICloseReasons::Home:
        return "Home";
    case UICloseReasons::Game:
        return "Game";
    case UICloseReasons::SkipLevel:
        return "SkipLevel";
    case UICloseReasons::Revive:
        return "Revive";
    case UICloseReasons::ResumeGame:
        return "ResumeGame";
    case UICloseReasons::ResumeHome:
        return "ResumeHome";
    case UICloseReasons::FullScreenPlacement:
        return "FullScreenPlacement";
    case UICloseReasons::ResumeAny:
        return "ResumeAny";
    case UICloseReasons::DailyChallenge:
        return "DailyChallenge";
    case UICloseReasons::StartDailyChallenge:
        return "StartDailyChallenge";
    case UICloseReasons::DailyLogin:
        return "DailyLogin";
    case UICloseReasons::ShowFullScreenPlacement:
        return "ShowFullScreenPlacement";
    case UICloseReasons::TilePackUnlockView:
        return "TilePackUnlockView";
    case UICloseReasons::TOSView:
        return "TOSView";
    case UICloseReasons::UpdateGameView:
        return "UpdateGameView";
    }
    return "Unknown";
}

// ---- Lifetime ----

void ApplicationFlowController::Awake() {
    // The placement state holds one listener in this slot, so a controller that wakes later
    // replaces an earlier one.
    if (FullScreenPlacementState) {
        FullScreenPlacementState->FullScreenPlacementEndListener = this;
    }
    Subscribe(true);
}

void ApplicationFlowController::OnDestroy() {
    Subscribe(false);
    // Cleared only while the slot still points here; otherwise destroying an old controller would
    // cut off a newer one that has already registered.
    if (FullScreenPlacementState && FullScreenPlacementState->FullScreenPlacementEndListener == this) {
        FullScreenPlacementState->FullScreenPlacementEndListener = nullptr;
    }
}

void ApplicationFlowController::Subscribe(bool on) {
    // Makes repeated calls harmless: a second Subscribe(true) would otherwise bind the handlers
    // again, and one level win could then be counted twice.
    if (subscribed_ == on) {
        return;
    }
    subscribed_ = on;
    using F = ApplicationFlowController;
    // Binding and unbinding walk this same list, so a line added here takes effect in both
    // directions. The event pointers must stay the same between the two calls, or a handler
    // remains bound to the old event after this object is gone.
    Toggle(on, DailyChallengeLevelComplete, this, &F::OnDailyChallengeLevelComplete);
    Toggle(on, DailyChallengeLevelFail, this, &F::OnDailyChallengeLevelFail);
    Toggle(on, DailyChallengeStartLevel, this, &F::OnDailyChallengeStartLevel);
    Toggle(on, LevelComplete, this, &F::OnLevelComplete);
    Toggle(on, LevelFail, this, &F::OnLevelFail);
    Toggle(on, LevelCompleteViewClose, this, &F::OnLevelCompleteViewClose);
    Toggle(on, LevelFailViewClose, this, &F::OnLevelFailViewClose);
    Toggle(on, TestLevelStart, this, &F::OnTestLevelStart);
    Toggle(on, TestLevelExit, this, &F::OnTestLevelExit);
    Toggle(on, GotoGameEvent, this, &F::OnGotoGame);
    Toggle(on, GotoMainMenuEvent, this, &F::OnGotoMainMenu);
    Toggle(on, DailyChallengeLevelCompleteViewClose, this, &F::OnDailyChallengeLevelCompleteViewClose);
    Toggle(on, DailyChallengeLevelFailViewClose, this, &F::OnDailyChallengeLevelFailViewClose);
    Toggle(on, DailyChallengeFullscreenViewClose, this, &F::OnDailyChallengeFullscreenViewClose);
    Toggle(on, SettingsViewClose, this, &F::OnSettingsViewClose);
    Toggle(on, GiftBoxViewClose, this, &F::OnGiftBoxViewClose);
    Toggle(on, PiggyBankViewClose, this, &F::OnPiggyBankViewClose);
    Toggle(on, SpinWheelViewClose, this, &F::OnSpinWheelViewClose);
    Toggle(on, JigsawCollectionClose, this, &F::OnJigsawCollectionClose);
    Toggle(on, QuitLevelViewClose, this, &F::OnQuitLevelViewClose);
    Toggle(on, GetMoreLivesViewClose, this, &F::OnGetMoreLivesViewClose);
    Toggle(on, StarChestViewClose, this, &F::OnStarChestViewClose);
    Toggle(on, AppRatingViewClose, this, &F::OnPlacementPopupClose);
    Toggle(on, DiscordViewClose, this, &F::OnPlacementPopupClose);
    Toggle(on, RemoveAdsViewClose, this, &F::OnPlacementPopupClose);
    Toggle(on, LimitedOfferViewClose, this, &F::OnPlacementPopupClose);
    Toggle(on, ExtraSlotViewClose, this, &F::OnPlacementPopupClose);
    Toggle(on, JigsawPanelClose, this, &F::OnJigsawPanelClose);
    Toggle(on, RefillAppViewClose, this, &F::OnRefillAppVIewClose);
    Toggle(on, StoreViewClose, this, &F::OnPlacementPopupClose);
    Toggle(on, AppPaused, this, &F::OnAppPaused);
    Toggle(on, AppResumed, this, &F::OnAppResumed);
    // The start-up popup and the one shown on return to the app have separate close events but
    // lead on in the same way, so they share a handler.
    Toggle(on, ResumeGameViewClose, this, &F::OnResumeGameViewClose);
    Toggle(on, ResumeGameViewOnAppResumeViewClose, this, &F::OnResumeGameViewClose);
    Toggle(on, EventInviteViewClose, this, &F::OnEventInviteViewClose);
    Toggle(on, ZenRushViewClose, this, &F::OnZenRushViewClose);
    Toggle(on, EventRewardViewClose, this, &F::OnEventRewardViewClose);
    Toggle(on, EventEndViewClose, this, &F::OnEventEndViewClose);
    Toggle(on, EventIAPViewClose, this, &F::OnEventIAPViewClose);
    Toggle(on, CloseDailyLoginView, this, &F::OnDailyLoginViewClose);
    Toggle(on, CloseDailyGoalView, this, &F::OnDailyGoalViewClose);
    Toggle(on, CloseQuitGameView, this, &F::OnQuitGameViewClose);
    Toggle(on, CloseMicroBattlePassInviteView, this, &F::OnMicroBattlePassInfoViewClose);
    Toggle(on, TilePackUnlockViewClose, this, &F::OnTilePackUnlockViewClose);
    Toggle(on, InfoViewClose, this, &F::OnInfoViewClose);
}

// ---- Building blocks ----

int32_t ApplicationFlowController::Level() const {
    // Falls back to level 1 when no level variable is assigned, so callers can calculate with the
    // result without a check of their own.
    return GameLevel ? GameLevel->GetValue() : 1;
}

int64_t ApplicationFlowController::NowSeconds() const {
    const Engine::Runtime* rt = GetRuntime();
    return rt ? rt->Clock().Now() : 0;
}

// Uses the current level. After a win GameLevel has already moved on, so the level-complete
// handlers use the other overload and pass the level just won.
void ApplicationFlowController::Placement(FullScreenPlacementSource source, UICloseReasons reason) {
    Placement(Level(), source, reason);
}

void ApplicationFlowController::Placement(int32_t level, FullScreenPlacementSource source, UICloseReasons reason) {
    // Logged as an error because the next screen depends on this state's answer: without it the
    // player would stay where they are.
    if (!FullScreenPlacementState) {
        Engine::Log::Error("[ERR][FLOW] No full-screen placement state: the flow cannot go on");
        return;
    }
    FullScreenPlacementState->Show(level, source, reason);
}

// Goes back to the state that was interrupted. This path spends no energy and does not pass
// through the placement state.
void ApplicationFlowController::Resume() {
    if (StateMachine) {
        StateMachine->ShouldResumePreviousState();
    }
}

void ApplicationFlowController::Closed() {
    if (FullScreenPlacementState) {
        FullScreenPlacementState->ViewClosed();
    }
}

// Checks the state machine, the transition and its target before asking. A true result means the
// transition was requested. Start-up relies on the false result to carry on with its next step
// when a screen cannot be opened.
bool ApplicationFlowController::Request(Keel::StateMachine::Transition* transition, std::string_view what) {
    if (!StateMachine || !transition || !transition->ToState) {
        Engine::Log::Info("[INFO][FLOW] " + std::string(what) + " is not available yet");
        return false;
    }
    StateMachine->Transition(transition);
    return true;
}

// The cast accepts GameState and everything derived from it. With no current state it yields null,
// so the answer is false.
bool ApplicationFlowController::IsLevelStateCurrent() const {
    return StateMachine && dynamic_cast<QM::GamePlay::GameState*>(StateMachine->CurrentState) != nullptr;
}

// Asking and spending are one step, so call it once per level start and only when the level is
// ready to begin. Without an energy system the answer is false, which sends the player to the main
// menu or the more-lives view.
bool ApplicationFlowController::UseEnergy() {
    return EnergySystem && EnergySystem->UseEnergy();
}

void ApplicationFlowController::TryRefundEnergy() {
    if (EnergySystem && EnergySystem->LimitedEnergyHelper) {
        EnergySystem->LimitedEnergyHelper->TryRefundEnergy();
    }
}

// Touches the helper's flag and requests no refund. The fail and quit handlers use this, while the
// level-complete and settings handlers call TryRefundEnergy when the player goes home.
void ApplicationFlowController::ResetEnergyDeductionFlag() {
    if (EnergySystem && EnergySystem->LimitedEnergyHelper) {
        EnergySystem->LimitedEnergyHelper->ResetEnergyDeductionFlag();
    }
}

void ApplicationFlowController::TriggerSaveState() {
    if (SocialKitWrapper) {
        SocialKitWrapper->TriggerSaveState();
    }
}

// Called on a win, a fail and a restart from settings. A save left behind would make
// StartAppFlowController offer a level that is already over.
void ApplicationFlowController::RemoveSavedGame() {
    if (NormalGameState) {
        NormalGameState->RemoveExistingSavedGame();
    }
}

int32_t ApplicationFlowController::GetPauseToResumeDeltaTime() const {
    const int32_t paused = AppPausedTime ? AppPausedTime->GetValue() : 0;
    if (paused == 0) {
        return 0;
    }
    const int64_t now =
        ExtensionMethods::DateTimeExtensions::ToEpoch(ExtensionMethods::DateTime::FromUnixSeconds(NowSeconds()));
    // The subtraction runs in 64 bits, so it cannot overflow. The absolute value keeps the gap
    // positive if the device clock was set back: paused at 1000 with the clock now at 940 gives
    // 60.
    const int64_t away = std::llabs(now - static_cast<int64_t>(paused));
    // Caps a huge gap at the largest int32 instead of letting the cast change its value.
    return away > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(away);
}

void ApplicationFlowController::AppOpenRule(int32_t away) {
    const int32_t resumeTime = ResumeFlowResumeTime ? ResumeFlowResumeTime->GetValue() : 0;
    // The comparison is strict: with a resume time of 30, being away 30 seconds changes nothing
    // and 31 seconds sets both values. A missing resume time counts as 0, so a gap of one second
    // is enough.
    if (AppOpenEnabled && AppOpenEnabled->GetValue() && away > resumeTime) {
        if (CanResumeApp) {
            CanResumeApp->SetValue(true);
        }
        if (InterstitialAd) {
            InterstitialAd->TemperInterstitialTime(true);
        }
    }
}

// ---- Start-up ----

void ApplicationFlowController::Boot() {
    // A negative result from CheckForDate means there is no login view to show, and start-up goes
    // straight to the routing.
    if (!DailyLoginSystem || DailyLoginSystem->CheckForDate() < 0) {
        StartAppFlowController();
        return;
    }
    if (DailyLogin) {
        if (auto* state = dynamic_cast<QM::Meta::DailyLoginState*>(DailyLogin->ToState)) {
            // Set before the request so the state already knows the way onward when it is entered.
            // The lambda captures this, so the controller must still exist when the view closes.
            state->OnClose = [this] { StartAppFlowController(); };
        }
    }
    // If the login state cannot be requested, its OnClose will not run, so the routing has to be
    // started here.
    if (!Request(DailyLogin, "DailyLoginView")) {
        StartAppFlowController();
    }
}

void ApplicationFlowController::StartAppFlowController() {
    // Read once, so the ad rule and the saved-level check below judge the same gap. This method
    // can run several times in one launch, because the login and TOS states call it again when
    // they close.
    const int32_t away = GetPauseToResumeDeltaTime();
    AppOpenRule(away);
    if (HasMinAppVersion && !HasMinAppVersion->GetValue()) {
        UpdateGamePopup();
        // Start-up stops here only when the update view has a target state. Otherwise the player
        // goes on to the checks below instead of being held in front of a view that does not
        // exist.
        if (UpdateGameTransition && UpdateGameTransition->ToState) {
            return;
        }
    }
    if (TOSUpdateConfig && TOSUpdateConfig->CanShowTOSView()) {
        // Recorded before the view opens, because closing it runs this whole method again and
        // CanShowTOSView is then asked a second time.
        TOSUpdateConfig->ViewShown();
        if (TOSUpdateViewTransition) {
            if (auto* state = dynamic_cast<TOSUpdateState*>(TOSUpdateViewTransition->ToState)) {
                state->OnClose = [this] { StartAppFlowController(); };
            }
        }
        if (Request(TOSUpdateViewTransition, "TOSUpdateView")) {
            return;
        }
    }
    const int32_t resumeTime = ResumeFlowResumeTime ? ResumeFlowResumeTime->GetValue() : 0;
    // With a resume time of 30, a player away 20 seconds goes straight into the level, one away
    // 600 seconds gets the popup, and one away 90000 seconds goes to the main menu. No recorded
    // pause counts as 0 seconds. This branch does not call UseEnergy, so picking up a saved level
    // costs nothing here.
    if (NormalGameState && NormalGameState->HasGameSaved()) {
        if (away <= resumeTime) {
            OnGotoGame();
        } else if (away <= ResumePopupLimitAtStart) {
            if (!UISpawner || !UISpawner->ShowResumeGameView()) {
                // Without the resume popup the saved level resumes as the popup's play button would.
                Placement(FullScreenPlacementSource::LevelResume, UICloseReasons::Game);
            }
        } else {
            OnGotoMainMenu();
        }
        return;
    }
    // With no saved level a fresh one begins, which has to be paid for. When no energy can be
    // used, the main menu is the fallback.
    if (UseEnergy()) {
        OnGotoGame();
    } else {
        OnGotoMainMenu();
    }
}

// Does not enter the level itself. The placement state gets the request first, and the level
// begins when that state calls StartGame.
void ApplicationFlowController::OnGotoGame() {
    Placement(FullScreenPlacementSource::LevelStart, UICloseReasons::Game);
}

void ApplicationFlowController::OnGotoMainMenu() {
    Placement(FullScreenPlacementSource::MainMenu, UICloseReasons::Home);
}

// Second half of OnGotoGame, and the point where the level state is really requested. Calling
// Placement here would send the player back into the placement state instead of into the level.
void ApplicationFlowController::StartGame() {
    Request(GameStateTransition, "GameState");
}

void ApplicationFlowController::StartMainMenu() {
    Request(MainMenuTransition, "MainMenu");
}

void ApplicationFlowController::UpdateGamePopup() {
    Request(UpdateGameTransition, "UpdateGameView");
}

void ApplicationFlowController::ShowTOSUpdateView() {
    Request(TOSUpdateViewTransition, "TOSUpdateView");
}

void ApplicationFlowController::OnResumePreviousState() {
    Resume();
}

void ApplicationFlowController::StartDailyChallenge() {
    // The day of the month doubles as the challenge number, counted from 1. On the 14th this
    // passes 14, which OnDailyChallengeStartLevel looks up as list index 13.
    const int day = ExtensionMethods::DateTime::FromUnixSeconds(NowSeconds()).Day();
    if (DailyChallengeNumber) {
        DailyChallengeNumber->SetValue(day);
    }
    // Raising the event reaches OnDailyChallengeStartLevel through the subscription made in Awake,
    // so the direct call is only for a missing event. Doing both would run the start twice and ask
    // for energy twice.
    if (DailyChallengeStartLevel) {
        DailyChallengeStartLevel->Raise(day);
    } else {
        OnDailyChallengeStartLevel(day);
    }
}

// ---- Pause and resume ----

void ApplicationFlowController::OnAppPaused() {
    const bool purchaseOrAd = (IAPStore && IAPStore->IAPInProgress()) || (RewardedAd && RewardedAd->AdShowing()) ||
                              (InterstitialAd && InterstitialAd->AdShowing()) ||
                              (PowerUpRewardedAd && PowerUpRewardedAd->AdShowing()) ||
                              (AppOpenAd && AppOpenAd->AdShowing());
    // A store dialog or a showing ad can pause the app although the player has not left. Clearing
    // the flag makes OnAppResumed stop early, so nobody coming back from an ad is met by the
    // resume popup.
    if (purchaseOrAd) {
        _shouldResumeOnAppResume = false;
        TriggerSaveState();
        return;
    }
    // False when the app is paused outside a level, for example in the main menu, and the resume
    // handler then does nothing beyond analytics. Note the two tests: any GameState sets the flag,
    // but only a NormalGameState is saved below.
    _shouldResumeOnAppResume = IsLevelStateCurrent();
    if (auto* level =
            StateMachine ? dynamic_cast<QM::GamePlay::NormalGameState*>(StateMachine->CurrentState) : nullptr) {
        level->SaveState();
    }
}

void ApplicationFlowController::OnAppResumed() {
    if (Analytics) {
        Analytics->LogABBucket();
    }
    const int32_t away = GetPauseToResumeDeltaTime();
    // Holds what the last pause decided. It starts as true, so a resume with no pause event before
    // it is not filtered out.
    if (!_shouldResumeOnAppResume) {
        return;
    }
    // Read before the refresh calls, so nothing they set off can change which way this resume
    // goes.
    const bool inLevel = IsLevelStateCurrent();
    if (FirebaseRemoteData) {
        FirebaseRemoteData->FetchDataAsync();
    }
    if (SocialRemoteReader) {
        SocialRemoteReader->UpdateEvents();
    }
    if (ZenRushConfig) {
        ZenRushConfig->Init();
    }
    if (AppOpenAd) {
        AppOpenAd->Load();
    }
    if (RewardedAd) {
        RewardedAd->Load();
    }
    if (PowerUpRewardedAd) {
        PowerUpRewardedAd->Load();
    }
    if (InterstitialAd) {
        InterstitialAd->Load();
    }
    AppOpenRule(away);
    if (!inLevel) {
        return;
    }
    const int32_t resumeTime = ResumeFlowResumeTime ? ResumeFlowResumeTime->GetValue() : 0;
    // With a resume time of 30, returning after 20 seconds simply continues the level, 600 seconds
    // brings the popup, and so does exactly 86000. From 86001 seconds the player goes to the main
    // menu.
    if (away > RESUME_FLOW_MM_TIME) {
        OnGotoMainMenu();
    } else if (away > resumeTime && UISpawner) {
        UISpawner->ShowResumeGameViewOnAppResume();
    }
}

// ---- Level events ----

void ApplicationFlowController::OnLevelComplete() {
    // Has to be a named local: it lives until the function returns and so spans the counters, the
    // view and the save request. An unnamed temporary would end on this line.
    Keel::Variables::ChangeGroup change;
    if (GameWins) {
        GameWins->ApplyChange(1);
    }
    if (GameLevel) {
        // The level advances before a view opens. From here on Level() is the next level to play,
        // and the close handlers subtract 1 to get the one just won.
        GameLevel->ApplyChange(1);
    }
    if (DynamicDifficulty) {
        DynamicDifficulty->LevelComplete();
    }
    RemoveSavedGame();
    // Asks for one less than the level won: winning level 10 makes Level() 11, so the lookup uses
    // 9. Winning level 1 looks up 0.
    const QM::Meta::TileUnlockData* row =
        TileUnlockDataList ? TileUnlockDataList->GetTileUnlockDataForLevel(Level() - 2) : nullptr;
    if (UISpawner) {
        // Only a row at exactly 100 brings the unlock view, which then takes the place of the
        // level-complete view; 99.5 still shows the normal one.
        if (row && row->UnlockInfo.Progress == 100.0f) {
            UISpawner->ShowTileUnlockView();
        } else {
            UISpawner->ShowLevelCompleteView();
        }
    }
    // Comes last, after the counters have moved and the saved level is gone, so the save is
    // requested with the win already applied.
    TriggerSaveState();
}

// GameLevel is left alone, so the next attempt is at the same level. The save is dropped because
// the attempt it describes has ended.
void ApplicationFlowController::OnLevelFail() {
    Keel::Variables::ChangeGroup change;
    if (DynamicDifficulty) {
        DynamicDifficulty->LevelFail();
    }
    RemoveSavedGame();
    if (UISpawner) {
        UISpawner->ShowLevelFailView();
    }
}

// Leaves GameWins, GameLevel and the saved normal level untouched, so a daily challenge does not
// disturb main progress.
void ApplicationFlowController::OnDailyChallengeLevelComplete() {
    if (UISpawner) {
        UISpawner->ShowDailyChallengeLevelCompleteView();
    }
    TriggerSaveState();
}

void ApplicationFlowController::OnDailyChallengeLevelFail() {
    if (UISpawner) {
        UISpawner->ShowDailyChallengeLevelFailView();
    }
}

void ApplicationFlowController::OnDailyChallengeStartLevel(const int& day) {
    const size_t days = DailyChallengeDataList ? DailyChallengeDataList->Count() : 0;
    // Day 1 is index 0. Testing for less than 1 first keeps a negative number from turning into a
    // huge size_t. With 30 entries day 31 is refused, and with no list every day is.
    if (day < 1 || static_cast<size_t>(day - 1) >= days) {
        Engine::Log::Info("[INFO][FLOW] No daily challenge on day " + std::to_string(day));
        return;
    }
    const QM::Meta::DailyChallengeData& entry = (*DailyChallengeDataList)[static_cast<size_t>(day - 1)];
    Keel::StateMachine::Transition* transition = nullptr;
    switch (entry.GameMode) {
    case QM::Meta::DailyChallengeGameType::CollectTiles:
        transition = DailyChallengeCollectionTransition;
        break;
    case QM::Meta::DailyChallengeGameType::FlipTiles:
        transition = DailyChallengeHiddenTilesTransition;
        break;
    case QM::Meta::DailyChallengeGameType::Stack:
        transition = DailyChallengeStacksTransition;
        break;
    default:
        break;
    }
    // A challenge that cannot start must not cost a life.
    if (!transition || !transition->ToState) {
        Engine::Log::Info("[INFO][FLOW] The daily challenge of day " + std::to_string(day) + " has no level state");
        return;
    }
    // Stored before the energy check on purpose: when the more-lives view closes with
    // DailyChallenge, OnGetMoreLivesViewClose reads this number to try the same day again.
    if (DailyChallengeNumber) {
        DailyChallengeNumber->SetValue(day);
    }
    const bool fromVideo = DailyChallengeStartedFromRV && DailyChallengeStartedFromRV->GetValue();
    // A start from a video goes ahead even when UseEnergy returns false. Other starts get the
    // more-lives view, which carries DailyChallenge as the reason to come back with.
    if (!UseEnergy() && !fromVideo) {
        if (UISpawner) {
            UISpawner->ShowMoreLivesView(static_cast<int>(UICloseReasons::DailyChallenge));
        }
        return;
    }
    Request(transition, "DailyChallenge");
    // Cleared once the start has been requested, so the video pays for one start and not for later
    // ones.
    if (DailyChallengeStartedFromRV) {
        DailyChallengeStartedFromRV->SetValue(false);
    }
}

// Test levels go straight to the state machine, both in and out, with no placement and no energy
// use.
void ApplicationFlowController::OnTestLevelStart() {
    Request(TestGameTransition, "TestLevel");
}

void ApplicationFlowController::OnTestLevelExit() {
    Request(GameStateTransition, "GameState");
}

// ---- Close routing ----

void ApplicationFlowController::OnLevelCompleteViewClose(const int& reason) {
    const UICloseReasons r = Reason(reason);
    Engine::Log::Info("LevelCompleteViewCloseReason: " + std::string(CloseReasonName(r)));
    if (r == UICloseReasons::Home) {
        TryRefundEnergy();
    }
    // After winning level 10, Level() is 11, won is 10 and 10 % 5 is 0, so the gift box comes
    // first. After level 11 the remainder is 1 and the flow goes directly to the placement.
    const int32_t won = Level() - 1;
    if (won % 5 != 0) {
        Placement(won, FullScreenPlacementSource::LevelCompleteClose, r);
    } else if (!UISpawner || !UISpawner->ShowGiftBoxView(reason)) {
        // Without the gift box its close is what follows.
        Placement(won, FullScreenPlacementSource::LevelCompleteClose, r);
    }
}

// Ends the gift box detour with the same Placement call as the direct path, again using the level
// just won and not the next one.
void ApplicationFlowController::OnGiftBoxViewClose(const int& reason) {
    Placement(Level() - 1, FullScreenPlacementSource::LevelCompleteClose, Reason(reason));
}

void ApplicationFlowController::OnLevelFailViewClose(const int& reason) {
    switch (Reason(reason)) {
    case UICloseReasons::Home:
        ResetEnergyDeductionFlag();
        Placement(FullScreenPlacementSource::LevelFailClose, UICloseReasons::Home);
        break;
    case UICloseReasons::Game:
        // A retry must be paid for. If it cannot be, the more-lives view receives Game as its
        // reason, and closing with that reason leads on to OnGotoGame.
        if (UseEnergy()) {
            Placement(FullScreenPlacementSource::LevelFailClose, UICloseReasons::Game);
        } else if (UISpawner) {
            UISpawner->ShowMoreLivesView(static_cast<int>(UICloseReasons::Game));
        }
        break;
    case UICloseReasons::SkipLevel:
        // A skipped level counts as a full win with three stars. The stars must be set before
        // OnLevelComplete, because that call opens the view that follows the win.
        if (StarsAttained) {
            StarsAttained->SetValue(3);
        }
        OnLevelComplete();
        break;
    case UICloseReasons::Revive:
        // The flag has to be set before Resume, so that the level can find it when it becomes
        // current again. A revive goes straight back, with no placement and no energy use.
        if (ShouldReviveGameOnResume) {
            ShouldReviveGameOnResume->SetValue(true);
        }
        if (DynamicDifficulty) {
            DynamicDifficulty->LevelRevive();
        }
        Resume();
        break;
    default:
        break;
    }
}

void ApplicationFlowController::OnDailyChallengeLevelCompleteViewClose(const int& reason) {
    // Requested for every close reason here, whereas the normal level-complete close asks for a
    // refund only on Home.
    TryRefundEnergy();
    Placement(FullScreenPlacementSource::DailyChallengeLevelCompleteClose, Reason(reason));
}

void ApplicationFlowController::OnDailyChallengeLevelFailViewClose(const int& reason) {
    switch (Reason(reason)) {
    case UICloseReasons::Revive:
        if (ShouldReviveGameOnResume) {
            ShouldReviveGameOnResume->SetValue(true);
        }
        // Unlike a revive in a normal level, this one passes through the placement state first and
        // returns to the level when that state answers with ResumeAny.
        Placement(FullScreenPlacementSource::DailyChallengeLevelFailClose, UICloseReasons::ResumeAny);
        break;
    case UICloseReasons::Home:
        ResetEnergyDeductionFlag();
        Placement(FullScreenPlacementSource::DailyChallengeLevelFailClose, UICloseReasons::Home);
        break;
    default:
        break;
    }
}

void ApplicationFlowController::OnDailyChallengeFullscreenViewClose(const int& reason) {
    switch (Reason(reason)) {
    case UICloseReasons::StartDailyChallenge:
        // The reason is handed to the placement state instead of starting the challenge here;
        // StartDailyChallenge is one of the calls that state can make on its listener.
        if (FullScreenPlacementState) {
            FullScreenPlacementState->ViewClosedWithReason(UICloseReasons::StartDailyChallenge);
        }
        break;
    case UICloseReasons::FullScreenPlacement:
        Closed();
        break;
    default:
        Resume();
        break;
    }
}

void ApplicationFlowController::OnSettingsViewClose(const int& reason) {
    switch (Reason(reason)) {
    case UICloseReasons::Home:
        TryRefundEnergy();
        // Saved before leaving, so that the next start-up finds the level through HasGameSaved and
        // can offer it again.
        if (NormalGameState) {
            NormalGameState->SaveState();
        }
        Placement(FullScreenPlacementSource::InGameSettingsClose, UICloseReasons::Home);
        break;
    case UICloseReasons::Game:
        // A restart abandons the current attempt, so its save goes first. The removal happens
        // before energy is checked and therefore also applies when the player ends up at the
        // more-lives view. The restart is reported to analytics only if it goes ahead.
        RemoveSavedGame();
        if (DynamicDifficulty) {
            DynamicDifficulty->LevelRetry();
        }
        if (UseEnergy()) {
            Placement(FullScreenPlacementSource::InGameSettingsClose, UICloseReasons::Game);
            if (Analytics) {
                Analytics->LevelRestarted();
            }
        } else if (UISpawner) {
            UISpawner->ShowMoreLivesView(static_cast<int>(UICloseReasons::Game));
        }
        break;
    case UICloseReasons::SkipLevel:
        if (StarsAttained) {
            StarsAttained->SetValue(3);
        }
        OnLevelComplete();
        break;
    // Closing settings over a level passes through the placement state, while ResumeHome below
    // returns directly.
    case UICloseReasons::ResumeGame:
        Placement(FullScreenPlacementSource::InGameSettingsClose, UICloseReasons::ResumeGame);
        break;
    case UICloseReasons::ResumeHome:
        Resume();
        break;
    default:
        break;
    }
}

void ApplicationFlowController::OnGetMoreLivesViewClose(const int& reason) {
    switch (Reason(reason)) {
    case UICloseReasons::Home:
        OnGotoMainMenu();
        break;
    case UICloseReasons::Game:
        OnGotoGame();
        break;
    case UICloseReasons::ResumeAny:
        Resume();
        break;
    case UICloseReasons::DailyChallenge:
        // Runs the full start again, including the range check and UseEnergy. A missing number
        // becomes 0, which the range check refuses.
        OnDailyChallengeStartLevel(DailyChallengeNumber ? DailyChallengeNumber->GetValue() : 0);
        break;
    default:
        break;
    }
}

void ApplicationFlowController::OnPiggyBankViewClose(const int& reason) {
    switch (Reason(reason)) {
    case UICloseReasons::ResumeGame:
    case UICloseReasons::ResumeHome:
        Resume();
        break;
    case UICloseReasons::FullScreenPlacement:
        Closed();
        break;
    default:
        break;
    }
}

// Reacts to ResumeGame alone; other reasons leave the state machine as it is.
void ApplicationFlowController::OnSpinWheelViewClose(const int& reason) {
    if (Reason(reason) == UICloseReasons::ResumeGame) {
        Resume();
    }
}

void ApplicationFlowController::OnJigsawCollectionClose(const int& /*reason*/) {
    Resume();
}

void ApplicationFlowController::OnStarChestViewClose(const int& reason) {
    switch (Reason(reason)) {
    case UICloseReasons::DailyLogin:
        OnGotoMainMenu();
        break;
    case UICloseReasons::TilePackUnlockView:
        // Does not move to another state itself. The raised event stands for the unlock view, and
        // once that closes OnTilePackUnlockViewClose goes to the main menu.
        if (ShowTilePackUnlockViewEvent) {
            ShowTilePackUnlockViewEvent->Invoke();
        }
        break;
    default:
        Resume();
        break;
    }
}

void ApplicationFlowController::OnPlacementPopupClose(const int& reason) {
    // The FullScreenPlacement reason is reported to the placement state so that it can carry on.
    // Every other reason means returning to the previous state.
    if (Reason(reason) == UICloseReasons::FullScreenPlacement) {
        Closed();
    } else {
        Resume();
    }
}

void ApplicationFlowController::OnQuitLevelViewClose(const int& reason) {
    // Stands before the switch, so it applies to every reason, including a return to the level.
    ResetEnergyDeductionFlag();
    switch (Reason(reason)) {
    case UICloseReasons::Home:
        OnGotoMainMenu();
        break;
    case UICloseReasons::Game:
        OnGotoGame();
        break;
    case UICloseReasons::ResumeGame:
        Resume();
        break;
    default:
        break;
    }
}

void ApplicationFlowController::OnJigsawPanelClose(const int& reason) {
    switch (Reason(reason)) {
    case UICloseReasons::Home:
        OnGotoMainMenu();
        break;
    case UICloseReasons::Game:
        OnGotoGame();
        break;
    case UICloseReasons::FullScreenPlacement:
        Closed();
        break;
    default:
        Resume();
        break;
    }
}

void ApplicationFlowController::OnRefillAppVIewClose(const int& reason) {
    switch (Reason(reason)) {
    case UICloseReasons::ShowFullScreenPlacement:
        // The reason handed over is ResumeGame, not the one received: after the placement the
        // player should be back in the level they were refilling for.
        Placement(FullScreenPlacementSource::PowerupRefillViewClose, UICloseReasons::ResumeGame);
        break;
    case UICloseReasons::ResumeGame:
        Resume();
        break;
    default:
        break;
    }
}

// The reason is ignored: however the invite is closed, the player goes to the main menu by way of
// the placement state.
void ApplicationFlowController::OnEventInviteViewClose(const int& /*reason*/) {
    OnGotoMainMenu();
}
// The weekday event's invite opens from the main menu and goes back to it.
void ApplicationFlowController::OnZenRushViewClose(const int& /*reason*/) {
    OnGotoMainMenu();
}
void ApplicationFlowController::OnEventEndViewClose(const int& /*reason*/) {
    OnGotoMainMenu();
}
void ApplicationFlowController::OnEventRewardViewClose(const int& /*reason*/) {
    Resume();
}
void ApplicationFlowController::OnEventIAPViewClose(const int& /*reason*/) {
    Resume();
}
void ApplicationFlowController::OnDailyLoginViewClose(const int& /*reason*/) {
    OnGotoMainMenu();
}

void ApplicationFlowController::OnDailyGoalViewClose(const int& reason) {
    if (Reason(reason) == UICloseReasons::Game) {
        OnGotoGame();
    } else {
        Resume();
    }
}

// Only ResumeHome keeps the player where they were; any other number, even an unknown one, leads
// to the main menu.
void ApplicationFlowController::OnQuitGameViewClose(const int& reason) {
    if (Reason(reason) == UICloseReasons::ResumeHome) {
        Resume();
    } else {
        OnGotoMainMenu();
    }
}

void ApplicationFlowController::OnMicroBattlePassInfoViewClose(const int& reason) {
    switch (Reason(reason)) {
    case UICloseReasons::Game:
        OnGotoGame();
        break;
    case UICloseReasons::ResumeAny:
        Resume();
        break;
    default:
        OnGotoMainMenu();
        break;
    }
}

void ApplicationFlowController::OnTilePackUnlockViewClose(const int& /*reason*/) {
    // Requests the menu state directly. OnGotoMainMenu would put a full-screen placement in
    // between.
    StartMainMenu();
}

void ApplicationFlowController::OnInfoViewClose(const int& reason) {
    switch (Reason(reason)) {
    case UICloseReasons::Home:
        OnGotoMainMenu();
        break;
    case UICloseReasons::Game:
        OnGotoGame();
        break;
    default:
        Resume();
        break;
    }
}

void ApplicationFlowController::OnResumeGameViewClose(const int& reason) {
    if (SocialRemoteReader) {
        SocialRemoteReader->UpdateEvents();
    }
    // The popup's reason is passed on unchanged, so the placement state decides between the level
    // and the menu by the player's own choice.
    Placement(FullScreenPlacementSource::LevelResume, Reason(reason));
}

} // namespace QM::Application
