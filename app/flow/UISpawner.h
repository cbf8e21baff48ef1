/*
 * Declares the component that links show events to popup transitions, with its collaborators as
 * public pointers that start null and are assigned from outside. Where a popup has both an event
 * field and a transition field, the handler for the event opens the transition; popups without an
 * event are opened through the methods that return bool. The pointers are borrowed, as nothing
 * here deletes them. Classes used only by pointer or reference are forward declared to keep their
 * headers out, while UICloseReasons is included because std::optional needs the complete type.
 */
#pragma once

#include "core/ui/UICloseReasons.h"
#include "engine/Handle.h"
#include "engine/Object.h"

#include <optional>
#include <string>

// Declared at global scope on purpose: the same name inside a namespace would be a different type,
// and the fields below would no longer match the definition.
class UIViewTransition;
namespace Engine {
class Camera;
}
namespace Keel::Events {
class GameEvent;
class GameEventWithBool;
class GameEventWithInt;
} // namespace Keel::Events
namespace Keel::StateMachine {
class FiniteStateMachine;
class Transition;
} // namespace Keel::StateMachine
namespace QM::Chest {
class GameEventWithStarChestSpawnData;
class StarChestSpawnData;
} // namespace QM::Chest

class Vector3Shared;

namespace Engine {
class TemplateFactory;
}
namespace QM::UI {
class GameEventWithGenericFloaterData;
struct GenericFloaterSpawnData;
} // namespace QM::UI

namespace QM::Application {

class ApplicationFlowController;

// Turns every request for a popup into a transition of the application machine: it hands the popup its camera and
// the reason it will close with, fills a field of the target or a shared record where a popup needs one, and asks
// for the transition. A popup that is not built yet (no transition or no target state) is logged and not opened.
class UISpawner : public Engine::Component {
public:
    // The member has the same name as its type, so the type is spelled with its namespace; inside
    // the class the bare name means this pointer. StarChestSpawnData below works the same way.
    QM::Application::ApplicationFlowController* ApplicationFlowController = nullptr;
    // Receives the transitions. While it is null no popup opens: requests are logged and the
    // methods that return bool answer false.
    Keel::StateMachine::FiniteStateMachine* StateMachine = nullptr;
    // Looked up by name in Templates, so it must match a template known to that factory.
    std::string GenericFloaterTemplate = "GenericFloater";
    // May stay null, as may the other event fields: Subscribe skips a null event. An event
    // assigned after OnEnable is not picked up until the next enable.
    QM::UI::GameEventWithGenericFloaterData* ShowGenericFloater = nullptr;
    // Where the floater template is found; set by the composition root.
    const Engine::TemplateFactory* Templates = nullptr;
    Keel::Events::GameEvent* StartCoinAnimation = nullptr;
    // Passed by name to the coin animation, which is not given the Templates factory.
    std::string CoinVisualizationTemplate = "CoinVisualization";
    // Start point of the coin animation. OnEnable resets it and OnStartCoinAnimation reads it, so
    // a position has to be written after enabling and before the event is raised.
    Vector3Shared* CoinSpawnPosition = nullptr;

    // The target should be a SettingsState; with another type the view still opens, but the flag
    // from ShowSettings is not passed on.
    UIViewTransition* SettingsTransition = nullptr;
    Keel::Events::GameEventWithBool* ShowSettings = nullptr;
    // Has no event of its own: it is opened by ShowLevelCompleteView, which the tile-unlock view
    // also leads to.
    UIViewTransition* LevelCompleteTransition = nullptr;
    UIViewTransition* LevelFailTransition = nullptr;
    UIViewTransition* ResumeGameViewTransition = nullptr;
    UIViewTransition* ResumeGameViewOnAppResumeTransition = nullptr;
    // If this or its target is null, the level-complete view opens instead. The target should be a
    // TileUnlockState, because the follow-up is hung on its ActionOnClose.
    UIViewTransition* TileUnlockTransition = nullptr;
    UIViewTransition* GiftBoxPanelTransition = nullptr;
    UIViewTransition* PiggyBankTransition = nullptr;
    // The payload is the close reason as an int, as it is for ShowStarChest and ShowMoreLives.
    Keel::Events::GameEventWithInt* ShowPiggyBank = nullptr;
    UIViewTransition* SpinWheelTransition = nullptr;
    Keel::Events::GameEvent* ShowSpinWheel = nullptr;
    // A base machine transition without the camera and close reason of a UIViewTransition, so its
    // handler does not use Open.
    Keel::StateMachine::Transition* JigsawPanelTransition = nullptr;
    // The handler ignores the payload.
    Keel::Events::GameEventWithInt* ShowJigsawGallery = nullptr;
    UIViewTransition* JigsawCollectionPanelTransition = nullptr;
    Keel::Events::GameEvent* JigsawTileTapped = nullptr;
    // Shared by both chest events. What differs between them is the content of StarChestSpawnData
    // and the close reason, both set before the transition is requested.
    UIViewTransition* StarChestTransition = nullptr;
    Keel::Events::GameEventWithInt* ShowStarChest = nullptr;
    // Carries the full description of a chest, from which the handler also derives the close
    // reason.
    QM::Chest::GameEventWithStarChestSpawnData* ShowStandaloneStarChest = nullptr;
    // One record reused for successive chests, so it describes the latest request only. When it is
    // null the chest view still opens, but the request's details are not stored.
    QM::Chest::StarChestSpawnData* StarChestSpawnData = nullptr;
    UIViewTransition* RefillInAppViewTransition = nullptr;
    Keel::Events::GameEvent* ShowRefillInAppView = nullptr;
    UIViewTransition* RemoveAdPanelTransition = nullptr;
    Keel::Events::GameEvent* ShowRemoveAds = nullptr;
    UIViewTransition* ExtraSlotTransition = nullptr;
    Keel::Events::GameEvent* ShowExtraSlot = nullptr;
    UIViewTransition* DailyChallengeLevelCompleteTransition = nullptr;
    UIViewTransition* DailyChallengeLevelFailTransition = nullptr;
    UIViewTransition* MoreLivesTransition = nullptr;
    Keel::Events::GameEventWithInt* ShowMoreLives = nullptr;
    UIViewTransition* LevelQuitTransition = nullptr;
    Keel::Events::GameEvent* ShowLevelQuit = nullptr;
    // PausesPreviousState on its target is rewritten on each store request, so a value set up
    // elsewhere does not last.
    UIViewTransition* StoreViewTransition = nullptr;
    // True means the current screen is kept beneath the store.
    Keel::Events::GameEventWithBool* ShowStoreView = nullptr;
    UIViewTransition* LimitedTimeOfferTransition = nullptr;
    Keel::Events::GameEvent* ShowLimitedTimeOfferView = nullptr;
    UIViewTransition* EventInviteTransition = nullptr;
    Keel::Events::GameEvent* ShowEventInvite = nullptr;
    UIViewTransition* EventEndTransition = nullptr;
    Keel::Events::GameEvent* ShowEventEnd = nullptr;
    UIViewTransition* RewardViewTranisition = nullptr;
    Keel::Events::GameEvent* ShowEventRewardView = nullptr;
    UIViewTransition* EventIAPTranisition = nullptr;
    Keel::Events::GameEvent* ShowEventIAPView = nullptr;
    UIViewTransition* GameRestartViewTransition = nullptr;
    Keel::Events::GameEvent* ShowGameRestartView = nullptr;
    UIViewTransition* DailyLoginTransition = nullptr;
    Keel::Events::GameEvent* ShowDailyLoginView = nullptr;
    UIViewTransition* DailyGoalTransition = nullptr;
    Keel::Events::GameEvent* ShowDailyGoalView = nullptr;
    UIViewTransition* PremiumOfferTransition = nullptr;
    Keel::Events::GameEvent* ShowPremiumOfferView = nullptr;
    UIViewTransition* DeleuxeOfferTransition = nullptr;
    Keel::Events::GameEvent* ShowDeleuxeOfferView = nullptr;
    UIViewTransition* SuperPackOfferTransition = nullptr;
    Keel::Events::GameEvent* ShowSuperPackOfferView = nullptr;
    UIViewTransition* InGameAdTransition = nullptr;
    Keel::Events::GameEvent* ShowInGameAdView = nullptr;
    UIViewTransition* QuitGameViewTransition = nullptr;
    Keel::Events::GameEvent* ShowQuitGameView = nullptr;
    UIViewTransition* UpdatePopUpTransition = nullptr;
    Keel::Events::GameEvent* ShowUpdatePopUp = nullptr;
    UIViewTransition* InAppInProgressTransition = nullptr;
    Keel::Events::GameEvent* ShowInAppInProgressView = nullptr;
    UIViewTransition* InfoViewTransition = nullptr;
    // The payload selects the kind of information and is stored in the target's InfoType; it is
    // not a close reason.
    Keel::Events::GameEventWithInt* ShowInfoView = nullptr;
    UIViewTransition* ZenRushTransition = nullptr;
    Keel::Events::GameEvent* ShowZenRushView = nullptr;
    UIViewTransition* MicroBattlePassViewTransition = nullptr;
    Keel::Events::GameEvent* ShowMicroBattlePassView = nullptr;
    UIViewTransition* MicroBattlePassInviteViewTransition = nullptr;
    Keel::Events::GameEvent* ShowMicroBattlePassInviteView = nullptr;
    UIViewTransition* MicroBattlePassInfoTransition = nullptr;
    Keel::Events::GameEvent* ShowMicroBattlePassInfoView = nullptr;
    UIViewTransition* MicroBattlePassRewardTransition = nullptr;
    Keel::Events::GameEvent* ShowMicroBattlePassRewardView = nullptr;
    UIViewTransition* FacebookPanelTransition = nullptr;
    Keel::Events::GameEvent* ShowFacebookPanel = nullptr;
    UIViewTransition* TilePackUnlockViewTransition = nullptr;
    Keel::Events::GameEvent* ShowTilePackUnlockView = nullptr;

    // The main camera, looked up again once the cached one is gone.
    Engine::Camera* GetCamera();

    // Called by the flow controller; each answers whether the popup opens.
    bool ShowResumeGameView();
    bool ShowResumeGameViewOnAppResume();
    bool ShowLevelCompleteView();
    // Answers for the level-complete view when that one is opened in its place.
    bool ShowTileUnlockView();
    bool ShowLevelFailView();
    // The reason is the numeric value of a UICloseReasons enumerator.
    bool ShowGiftBoxView(int reason);
    bool ShowDailyChallengeLevelCompleteView();
    bool ShowDailyChallengeLevelFailView();
    // The event's way in; callers that need to know whether the popup opens use ShowMoreLivesView.
    void OnShowMoreLivesPanel(const int& reason);
    bool ShowMoreLivesView(int reason);

    // Show-event handlers.
    void OnShowGenericFloater(const QM::UI::GenericFloaterSpawnData& data);
    void OnStartCoinAnimation();
    void OnShowSettings(const bool& hideAdvanceOptions);
    void OnShowPiggyBankPanel(const int& closeReason);
    void OnShowSpinWheelPanel();
    void OnShowStarChest(const int& closeReason);
    void OnShowStandaloneStarChest(const QM::Chest::StarChestSpawnData& data);
    // The parameter exists only to fit the signature of an int event.
    void OnShowJigsawGallery(const int& ignored);
    void OnShowRemoveAds();
    void OnShowExtraSlot();
    void OnShowEventEnd();
    void OnShowEventInvite();
    void OnShowEventRewardView();
    void OnShowEventIAPView();
    void OnShowZenRushView();
    void OnShowInfoView(const int& infoType);
    void OnJigsawTileTapped();
    void OnShowLevelQuit();
    void OnShowRefillInAppView();
    void OnShowStoreView(const bool& keepCurrentScreen);
    void OnShowLimitedTimeOfferView();
    void OnShowGameRestartView();
    void OnShowDailyGoalView();
    void OnShowDailyLoginView();
    void OnShowPremiumOfferView();
    void OnShowDeleuxeOfferView();
    void OnShowSuperPackOfferView();
    void OnShowInGameAdView();
    void OnShowQuitGameView();
    void OnShowUpdatePopUp();
    void OnShowInAppInProgressView();
    void OnShowFacebookPanel();
    void OnShowMicroBattlePassView();
    void OnShowMicroBattlePassInviteView();
    void OnShowMicroBattlePassInfoView();
    void OnShowMicroBattlePassRewardView();
    void OnShowTilePackUnlockView();

protected:
    // Handlers are attached from this call until OnDisable; an event raised outside that span does
    // not reach this object.
    void OnEnable() override;
    void OnDisable() override;

private:
    // Asks for the transition with the camera (when `camera`) and the close reason (when given); false (logged)
    // when the popup does not exist yet.
    bool Open(UIViewTransition* transition, const char* popup, bool camera, std::optional<UICloseReasons> reason);
    // Attaches with true and detaches with false, over the same list of events.
    void Subscribe(bool on);

    // Empty until GetCamera first finds a camera. As a handle it reads as empty once the camera is
    // gone, where a raw pointer would dangle.
    Engine::Handle<Engine::Camera> _camera;
};

} // namespace QM::Application
