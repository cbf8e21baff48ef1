#pragma once

#include "contracts/FullScreenAds.h"
#include "core/statemachine/State.h"
#include "core/ui/UICloseReasons.h"
#include "engine/Handle.h"
#include "monetization/placement/FullScreenPlacementSource.h"

#include <array>
#include <cstdint>
#include <string>

class UIViewState;
namespace Engine {
class Camera;
class Runtime;
} // namespace Engine
namespace Keel::StateMachine {
class FiniteStateMachine;
}
namespace Keel::Variables {
class Bool;
class Int;
} // namespace Keel::Variables

namespace QM::Application {

class FullScreenPlacement;
class RemoveAdsFullScreenPlacement;
class PiggyFullScreenPlacement;
class ExtraSlotFullScreenPlacement;
class OfferFullScreenPlacement;
class ExtraSlotDailyChallengeFullScreenPlacement;
class RefillPowerupFullScreenPlacement;
class DailyChallengeFullScreenPlacement;

// Decides what, if anything, is put in front of the player between two screens (one ad, one popup or both),
// shows it, and then tells its listener where the application goes next. Every move between the main menu and a
// level passes through here.
class FullScreenPlacementState : public Keel::StateMachine::State, public Keel::Ads::IFullScreenAd {
public:
    Keel::StateMachine::FiniteStateMachine* StateMachine = nullptr;
    Keel::StateMachine::Transition* Transition = nullptr;
    Keel::Ads::InterstitialAd* Interstitial = nullptr;
    Keel::Ads::AppOpenAd* AppOpenAd = nullptr;
    FullScreenPlacement* AdPlacement = nullptr;
    FullScreenPlacement* DefaultPlacement = nullptr;
    FullScreenPlacement* AppRatingPlacement = nullptr;
    FullScreenPlacement* DiscordPlacement = nullptr;
    RemoveAdsFullScreenPlacement* RemoveAdsPlacement = nullptr;
    PiggyFullScreenPlacement* PiggyBankPlacement = nullptr;
    ExtraSlotFullScreenPlacement* ExtraSlotPlacement = nullptr;
    OfferFullScreenPlacement* OfferPlacement = nullptr;
    ExtraSlotDailyChallengeFullScreenPlacement* ExtraSlotDailyChallengePlacement = nullptr;
    RefillPowerupFullScreenPlacement* RefillPowerupPlacement = nullptr;
    DailyChallengeFullScreenPlacement* DailyChallengeFullscreenPlacement = nullptr;
    FullScreenPlacement* FacebookFullScreenPlacement = nullptr;
    Keel::Variables::Bool* NoAdsBoosterActive = nullptr;
    Keel::Variables::Bool* CanResumeApp = nullptr;
    Keel::Variables::Int* GameWins = nullptr;
    // Ad placement name per source; content.
    std::array<std::string, FullScreenPlacementSourceCount> InterSourcePlacementsDictionary;
    IFullScreenPlacementState* FullScreenPlacementEndListener = nullptr;
    // Where the main camera is looked up; set by the composition root.
    const Engine::Runtime* Runtime = nullptr;

    void Configure(const nlohmann::json& fields) override;

    virtual void Show(int32_t level, FullScreenPlacementSource source, UICloseReasons sourceCloseReason);
    // A popup that a placement opened has closed.
    virtual void ViewClosed();
    virtual void ViewClosedWithReason(UICloseReasons closeReasons);
    // The back key while this state is current: closes the placement's popup with the reason.
    void BackButtonClosePlacement(UICloseReasons closeReason);

    Engine::Routine Execute() override;

    void AdShown(Keel::Ads::FullScreenAd* sender, bool result, const std::string& placement) override;
    void AdHidden(Keel::Ads::FullScreenAd* sender, bool result, const std::string& placement) override;
    void OnAdLoaded(Keel::Ads::FullScreenAd* sender, bool result) override;

    // For tests and the debug options.
    FullScreenPlacement* ChosenPlacement() const { return _fullScreenPlacement; }
    FullScreenPlacement* LastSalesPlacement() const { return _lastFullScreenPlacement; }
    int32_t AdsShownInSession() const { return _adsShownInSession; }
    bool HasPlacement();
    FullScreenPlacement* GetNextPlacement();

private:
    Engine::Routine ShowAd();
    void EndPlacement();
    Engine::Camera* MainCamera();
    void WatchPopup(UIViewState* popup);
    void StopWatchingPopup();

    int32_t _level = 0;
    FullScreenPlacementSource _fullScreenPlacementSource = FullScreenPlacementSource::MainMenu;
    UICloseReasons _sourceCloseReason = UICloseReasons::Home;
    FullScreenPlacement* _fullScreenPlacement = nullptr;
    FullScreenPlacement* _lastFullScreenPlacement = nullptr;
    UIViewState* _runningPopup = nullptr;
    bool _adClosed = false;
    bool _viewClosed = false;
    int32_t _adsShownInSession = 0;
    Engine::Handle<Engine::Camera> _camera;
};

} // namespace QM::Application
