/*
 * Turns show events and direct calls into transitions of one state machine. OnEnable and OnDisable
 * attach and detach the handlers through the single list in Subscribe, which keeps both directions
 * in step. A popup handler first writes what the target state or the shared chest record needs,
 * then passes its transition to Open, which checks it, adds camera and close reason, and requests
 * it. Transitions, targets and the record are reused between requests, so a value written for one
 * popup stays until it is overwritten. The generic floater and the coin animation bypass the state
 * machine.
 */
#include "app/flow/UISpawner.h"

#include "core/events/GameEvent.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "core/ui/UIViewState.h"
#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Camera.h"
#include "gameplay/levelend/TileUnlockState.h"
#include "live/dailychallenge/DailyChallengeFullscreenState.h"
#include "meta/starchest/StarChestSpawnData.h"
#include "monetization/extraslot/ExtraSlotState.h"
#include "shell/floaters/GenericUIFloater.h"
#include "shell/floaters/ViewPlayers.h"
#include "shell/popups/PopupStates.h"

namespace QM::Application {
namespace {

// The event type is a template parameter, so events without a payload and events carrying a bool,
// an int or a struct share this code; the method's signature must fit what the event's Subscribe
// accepts. A null event is skipped, so the spawner can run with only some of its events assigned.
template <typename E, typename C, typename M> void Toggle(bool on, E* event, C* owner, M method) {
    if (!event) {
        return;
    }
    if (on) {
        event->Subscribe(owner, method);
    } else {
        // The owner and method given here have to be the same pair that was used to subscribe,
        // because together they name the handler to remove.
        event->Unsubscribe(owner, method);
    }
}

} // namespace

// The coin position is reset before the handlers are attached, so an animation started before a
// new position is written does not begin at one left over from an earlier enable.
void UISpawner::OnEnable() {
    if (CoinSpawnPosition) {
        CoinSpawnPosition->SetValue(Engine::Vec3{});
    }
    Subscribe(true);
}

// Detaches through the event pointers as they are now. An event field must therefore keep its
// value while the component is enabled, or the handler would stay attached to the event it pointed
// to before.
void UISpawner::OnDisable() {
    Subscribe(false);
}

// Holds the only list of event and handler pairs, run with true to attach and false to detach.
// Adding a pair here covers both directions; subscribing anywhere else would need its own matching
// removal.
void UISpawner::Subscribe(bool on) {
    Toggle(on, ShowGenericFloater, this, &UISpawner::OnShowGenericFloater);
    Toggle(on, StartCoinAnimation, this, &UISpawner::OnStartCoinAnimation);
    Toggle(on, ShowSettings, this, &UISpawner::OnShowSettings);
    Toggle(on, ShowPiggyBank, this, &UISpawner::OnShowPiggyBankPanel);
    Toggle(on, ShowSpinWheel, this, &UISpawner::OnShowSpinWheelPanel);
    Toggle(on, ShowStarChest, this, &UISpawner::OnShowStarChest);
    Toggle(on, ShowStandaloneStarChest, this, &UISpawner::OnShowStandaloneStarChest);
    Toggle(on, ShowJigsawGallery, this, &UISpawner::OnShowJigsawGallery);
    Toggle(on, ShowRemoveAds, this, &UISpawner::OnShowRemoveAds);
    Toggle(on, ShowExtraSlot, this, &UISpawner::OnShowExtraSlot);
    Toggle(on, ShowEventEnd, this, &UISpawner::OnShowEventEnd);
    Toggle(on, ShowEventInvite, this, &UISpawner::OnShowEventInvite);
    Toggle(on, ShowEventRewardView, this, &UISpawner::OnShowEventRewardView);
    Toggle(on, ShowEventIAPView, this, &UISpawner::OnShowEventIAPView);
    Toggle(on, ShowZenRushView, this, &UISpawner::OnShowZenRushView);
    Toggle(on, ShowInfoView, this, &UISpawner::OnShowInfoView);
    Toggle(on, JigsawTileTapped, this, &UISpawner::OnJigsawTileTapped);
    Toggle(on, ShowMoreLives, this, &UISpawner::OnShowMoreLivesPanel);
    Toggle(on, ShowLevelQuit, this, &UISpawner::OnShowLevelQuit);
    Toggle(on, ShowRefillInAppView, this, &UISpawner::OnShowRefillInAppView);
    Toggle(on, ShowStoreView, this, &UISpawner::OnShowStoreView);
    Toggle(on, ShowLimitedTimeOfferView, this, &UISpawner::OnShowLimitedTimeOfferView);
    Toggle(on, ShowGameRestartView, this, &UISpawner::OnShowGameRestartView);
    Toggle(on, ShowDailyGoalView, this, &UISpawner::OnShowDailyGoalView);
    Toggle(on, ShowDailyLoginView, this, &UISpawner::OnShowDailyLoginView);
    Toggle(on, ShowPremiumOfferView, this, &UISpawner::OnShowPremiumOfferView);
    Toggle(on, ShowDeleuxeOfferView, this, &UISpawner::OnShowDeleuxeOfferView);
    Toggle(on, ShowSuperPackOfferView, this, &UISpawner::OnShowSuperPackOfferView);
    Toggle(on, ShowInGameAdView, this, &UISpawner::OnShowInGameAdView);
    Toggle(on, ShowQuitGameView, this, &UISpawner::OnShowQuitGameView);
    Toggle(on, ShowUpdatePopUp, this, &UISpawner::OnShowUpdatePopUp);
    Toggle(on, ShowInAppInProgressView, this, &UISpawner::OnShowInAppInProgressView);
    Toggle(on, ShowFacebookPanel, this, &UISpawner::OnShowFacebookPanel);
    Toggle(on, ShowMicroBattlePassView, this, &UISpawner::OnShowMicroBattlePassView);
    Toggle(on, ShowMicroBattlePassInviteView, this, &UISpawner::OnShowMicroBattlePassInviteView);
    Toggle(on, ShowMicroBattlePassInfoView, this, &UISpawner::OnShowMicroBattlePassInfoView);
    Toggle(on, ShowMicroBattlePassRewardView, this, &UISpawner::OnShowMicroBattlePassRewardView);
    Toggle(on, ShowTilePackUnlockView, this, &UISpawner::OnShowTilePackUnlockView);
}

// Returns null when there is no runtime or no main camera. Nothing is cached in that case, so the
// next call searches again.
Engine::Camera* UISpawner::GetCamera() {
    if (!_camera) {
        if (Engine::Runtime* rt = GetRuntime()) {
            if (Engine::Camera* camera = Engine::FindMainCamera(*rt)) {
                _camera = camera->HandleAs<Engine::Camera>();
            }
        }
    }
    return _camera.Get();
}

// The null checks come first because the lines below write through the transition. Camera and
// close reason are set before Transition is called, so they are in place whatever the machine does
// during that call. The popup name is used only for the log line.
bool UISpawner::Open(UIViewTransition* transition, const char* popup, bool camera,
                     std::optional<UICloseReasons> reason) {
    // One missing piece is enough to stop: a transition whose ToState is null is logged and
    // answered with false, and its camera and close reason stay untouched.
    if (!transition || !transition->ToState || !StateMachine) {
        Engine::Log::Info(std::string("[INFO][UI] ") + popup + " is not available yet; not opened");
        return false;
    }
    // With false the field is left alone rather than cleared, so a camera already set on the
    // transition stays. With true a failed lookup writes null.
    if (camera) {
        transition->Camera = GetCamera();
    }
    // An empty optional means keep the reason the transition already has; it does not reset it.
    if (reason) {
        transition->ViewSourceReasonClose = *reason;
    }
    StateMachine->Transition(transition);
    // True says that the transition was handed to the machine; what the machine did with it is not
    // checked.
    return true;
}

// ---- Called by the flow controller ----

bool UISpawner::ShowResumeGameView() {
    return Open(ResumeGameViewTransition, "ResumeGameView", true, UICloseReasons::Game);
}

// Has its own transition and the ResumeAny reason, where ShowResumeGameView passes Game, so code
// that reads the reason can tell the two apart.
bool UISpawner::ShowResumeGameViewOnAppResume() {
    return Open(ResumeGameViewOnAppResumeTransition, "ResumeGameViewOnAppResume", true, UICloseReasons::ResumeAny);
}

// Reached in three ways: by a direct call, as the fallback when the tile-unlock view cannot be
// shown, and from the close callback that ShowTileUnlockView installs.
bool UISpawner::ShowLevelCompleteView() {
    return Open(LevelCompleteTransition, "LevelCompleteView", true, std::nullopt);
}

// Opens the tile-unlock view and chains the level-complete view to its closing. The transition is
// checked here, ahead of Open, because a missing view needs the fallback and not just a false
// result. On that path the answer is the one for the level-complete view.
bool UISpawner::ShowTileUnlockView() {
    if (!TileUnlockTransition || !TileUnlockTransition->ToState) {
        // Without the tile-unlock view the level-complete view still follows the win.
        Engine::Log::Info("[INFO][UI] TileUnlockView is not available yet; not opened");
        return ShowLevelCompleteView();
    }
    // The callback is assigned, not added, so repeated calls still leave a single follow-up. A
    // target of another type makes the cast null, and the view then opens without the callback.
    if (auto* target = dynamic_cast<QM::GamePlay::TileUnlockState*>(TileUnlockTransition->ToState)) {
        // The lambda captures this, so the spawner has to stay alive for as long as the target
        // state may run the callback.
        target->ActionOnClose = [this] { ShowLevelCompleteView(); };
    }
    return Open(TileUnlockTransition, "TileUnlockView", true, std::nullopt);
}

bool UISpawner::ShowLevelFailView() {
    return Open(LevelFailTransition, "LevelFailView", true, std::nullopt);
}

// The reason must be the numeric value of a UICloseReasons enumerator, since the cast takes the
// number as it stands. The same holds for the other int reasons in this class.
bool UISpawner::ShowGiftBoxView(int reason) {
    return Open(GiftBoxPanelTransition, "GiftBoxView", true, static_cast<UICloseReasons>(reason));
}

bool UISpawner::ShowDailyChallengeLevelCompleteView() {
    return Open(DailyChallengeLevelCompleteTransition, "DailyChallengeLevelCompleteView", true, std::nullopt);
}

bool UISpawner::ShowDailyChallengeLevelFailView() {
    return Open(DailyChallengeLevelFailTransition, "DailyChallengeLevelFailView", true, std::nullopt);
}

// Adapts ShowMoreLivesView to the event, whose handlers return nothing and take a const reference.
// The result can be dropped because Open has already logged a popup that could not be opened.
void UISpawner::OnShowMoreLivesPanel(const int& reason) {
    ShowMoreLivesView(reason);
}

bool UISpawner::ShowMoreLivesView(int reason) {
    return Open(MoreLivesTransition, "MoreLivesView", false, static_cast<UICloseReasons>(reason));
}

// ---- Show events ----

void UISpawner::OnShowGenericFloater(const QM::UI::GenericFloaterSpawnData& data) {
    // Without a template factory the request is dropped with no log line, unlike a popup that
    // cannot open.
    if (Templates) {
        QM::UI::GenericUIFloater::Show(*Templates, GenericFloaterTemplate, data);
    }
}

// The position is read when the event arrives, so it has to be written before StartCoinAnimation
// is raised. With no shared position the animation starts from a default vector.
void UISpawner::OnStartCoinAnimation() {
    CoinVisualizationAnimation::PlayCoinRewardAnimation(
        CoinVisualizationTemplate, CoinSpawnPosition ? CoinSpawnPosition->GetValue() : Engine::Vec3{});
}

// The flag is written before Open so that the state has it on entry, and for false as well as
// true, so the value from an earlier request does not stick.
void UISpawner::OnShowSettings(const bool& hideAdvanceOptions) {
    if (SettingsTransition) {
        // A null target or one of another type gives null here and skips the write; whether the
        // popup opens is still left to Open.
        if (auto* target = dynamic_cast<SettingsState*>(SettingsTransition->ToState)) {
            target->HideAdvanceOptions = hideAdvanceOptions;
        }
    }
    Open(SettingsTransition, "SettingsView", true, std::nullopt);
}

void UISpawner::OnShowPiggyBankPanel(const int& closeReason) {
    Open(PiggyBankTransition, "PiggyBankView", false, static_cast<UICloseReasons>(closeReason));
}

void UISpawner::OnShowSpinWheelPanel() {
    Open(SpinWheelTransition, "SpinWheelView", true, UICloseReasons::ResumeGame);
}

// The event carries only a close reason, so the kind of chest is fixed here: Rare, with IsRVChest
// set. The record is filled before the transition is requested.
void UISpawner::OnShowStarChest(const int& closeReason) {
    if (StarChestSpawnData) {
        StarChestSpawnData->IsRVChest = true;
        StarChestSpawnData->Type = QM::Chest::ChestType::Rare;
    }
    Open(StarChestTransition, "StarChestView", true, static_cast<UICloseReasons>(closeReason));
}

// Copies the event's data field by field into the shared record, so those who hold a pointer to
// that record see the new contents without being given another object.
void UISpawner::OnShowStandaloneStarChest(const QM::Chest::StarChestSpawnData& data) {
    if (StarChestSpawnData) {
        StarChestSpawnData->IsRVChest = data.IsRVChest;
        StarChestSpawnData->Type = data.Type;
        StarChestSpawnData->CoinPlacement = data.CoinPlacement;
        StarChestSpawnData->Category = data.Category;
    }
    // The category picks the reason: DailyChallenge and DailyLogin map to the reasons of the same
    // name, and other categories keep ResumeAny. It is read from the event data, so the choice
    // holds even when the shared record is null.
    UICloseReasons reason = UICloseReasons::ResumeAny;
    if (data.Category == QM::Chest::ChestCategory::DailyChallenge) {
        reason = UICloseReasons::DailyChallenge;
    } else if (data.Category == QM::Chest::ChestCategory::DailyLogin) {
        reason = UICloseReasons::DailyLogin;
    }
    Open(StarChestTransition, "StarChestView", true, reason);
}

// JigsawPanelTransition is a plain state machine transition, not a UIViewTransition, so it cannot
// go through Open. The same three null checks are made here, and no camera or reason is set.
void UISpawner::OnShowJigsawGallery(const int& /*ignored*/) {
    if (!JigsawPanelTransition || !JigsawPanelTransition->ToState || !StateMachine) {
        Engine::Log::Info("[INFO][UI] JigsawGallery is not available yet; not opened");
        return;
    }
    StateMachine->Transition(JigsawPanelTransition);
}

void UISpawner::OnShowRemoveAds() {
    Open(RemoveAdPanelTransition, "RemoveAdsView", true, std::nullopt);
}
void UISpawner::OnShowExtraSlot() {
    Open(ExtraSlotTransition, "ExtraSlotView", false, std::nullopt);
}
void UISpawner::OnShowEventEnd() {
    Open(EventEndTransition, "EventEndView", false, UICloseReasons::Home);
}
void UISpawner::OnShowEventInvite() {
    Open(EventInviteTransition, "EventInviteView", false, UICloseReasons::Home);
}
void UISpawner::OnShowEventRewardView() {
    Open(RewardViewTranisition, "EventRewardView", true, std::nullopt);
}
void UISpawner::OnShowEventIAPView() {
    Open(EventIAPTranisition, "EventIAPView", false, UICloseReasons::Game);
}
void UISpawner::OnShowZenRushView() {
    Open(ZenRushTransition, "ZenRushView", true, std::nullopt);
}

// Here the int is not a close reason but a value for the target's InfoType, so it is passed on
// without a cast and the transition keeps its own reason.
void UISpawner::OnShowInfoView(const int& infoType) {
    if (InfoViewTransition) {
        if (auto* target = dynamic_cast<InfoViewState*>(InfoViewTransition->ToState)) {
            target->InfoType = infoType;
        }
    }
    Open(InfoViewTransition, "InfoView", true, std::nullopt);
}

void UISpawner::OnJigsawTileTapped() {
    Open(JigsawCollectionPanelTransition, "JigsawCollectionView", false, std::nullopt);
}

void UISpawner::OnShowLevelQuit() {
    Open(LevelQuitTransition, "LevelQuitView", true, std::nullopt);
}

void UISpawner::OnShowRefillInAppView() {
    Open(RefillInAppViewTransition, "RefillInAppView", true, UICloseReasons::ResumeGame);
}

// One flag sets two things that must agree. True makes the store pause the state it covers and
// close with ResumeAny; false turns the pausing off and closes with ResumeGame.
void UISpawner::OnShowStoreView(const bool& keepCurrentScreen) {
    // The target is tested here because this write goes through it before Open makes its own
    // check.
    if (StoreViewTransition && StoreViewTransition->ToState) {
        StoreViewTransition->ToState->PausesPreviousState = keepCurrentScreen;
    }
    Open(StoreViewTransition, "StoreView", false,
         keepCurrentScreen ? UICloseReasons::ResumeAny : UICloseReasons::ResumeGame);
}

void UISpawner::OnShowLimitedTimeOfferView() {
    Open(LimitedTimeOfferTransition, "LimitedTimeOfferView", false, std::nullopt);
}
void UISpawner::OnShowGameRestartView() {
    Open(GameRestartViewTransition, "GameRestartView", false, std::nullopt);
}
// From here to the end the handlers follow the plain pattern, with the camera set and the
// transition's own close reason kept; the quit view is the exception and passes ResumeHome.
void UISpawner::OnShowDailyGoalView() {
    Open(DailyGoalTransition, "DailyGoalView", true, std::nullopt);
}
void UISpawner::OnShowDailyLoginView() {
    Open(DailyLoginTransition, "DailyLoginView", true, std::nullopt);
}
void UISpawner::OnShowPremiumOfferView() {
    Open(PremiumOfferTransition, "PremiumOfferView", true, std::nullopt);
}
void UISpawner::OnShowDeleuxeOfferView() {
    Open(DeleuxeOfferTransition, "DeleuxeOfferView", true, std::nullopt);
}
void UISpawner::OnShowSuperPackOfferView() {
    Open(SuperPackOfferTransition, "SuperPackOfferView", true, std::nullopt);
}
void UISpawner::OnShowInGameAdView() {
    Open(InGameAdTransition, "InGameAdView", true, std::nullopt);
}
void UISpawner::OnShowQuitGameView() {
    Open(QuitGameViewTransition, "QuitGameView", true, UICloseReasons::ResumeHome);
}
void UISpawner::OnShowUpdatePopUp() {
    Open(UpdatePopUpTransition, "UpdatePopUp", true, std::nullopt);
}
void UISpawner::OnShowInAppInProgressView() {
    Open(InAppInProgressTransition, "InAppInProgressView", true, std::nullopt);
}
void UISpawner::OnShowFacebookPanel() {
    Open(FacebookPanelTransition, "FacebookPanel", true, std::nullopt);
}
void UISpawner::OnShowMicroBattlePassView() {
    Open(MicroBattlePassViewTransition, "MicroBattlePassView", true, std::nullopt);
}
void UISpawner::OnShowMicroBattlePassInviteView() {
    Open(MicroBattlePassInviteViewTransition, "MicroBattlePassInviteView", true, std::nullopt);
}
void UISpawner::OnShowMicroBattlePassInfoView() {
    Open(MicroBattlePassInfoTransition, "MicroBattlePassInfoView", true, std::nullopt);
}
void UISpawner::OnShowMicroBattlePassRewardView() {
    Open(MicroBattlePassRewardTransition, "MicroBattlePassRewardView", true, std::nullopt);
}
// A popup opened by an event takes a transition field, an event field, a handler such as this and
// a line in Subscribe; without that line the event would not reach the handler.
void UISpawner::OnShowTilePackUnlockView() {
    Open(TilePackUnlockViewTransition, "TilePackUnlockView", true, std::nullopt);
}

} // namespace QM::Application
