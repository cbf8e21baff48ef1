/*
 * Picks at most one placement for a move between two screens, runs its popup and ad as a
 * coroutine, and ends by calling one method of the listener. Show stores the request, HasPlacement
 * turns it into a choice, and either the state machine is sent to this state, where Execute plays
 * the choice, or EndPlacement runs at once. Popups and ads report back through callbacks that only
 * set flags, and the coroutines wait on those flags. The stored close reason steers the final
 * call, and a popup may replace it on the way.
 */
#include "monetization/placement/FullScreenPlacementState.h"

#include "core/helpers/ListExtensions.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "core/ui/UIViewState.h"
#include "core/variables/Variables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Camera.h"
#include "monetization/placement/FullScreenPlacements.h"

#include <algorithm>
#include <vector>

namespace QM::Application {
namespace {

// Tag of the handler by which the state hears the close of the popup it runs.
constexpr int PopupCloseTag = 1;

// An unwired placement counts as not valid. This is more than a query: IsValid of the offer and
// refill placements also stores which popup their later ViewState returns.
bool Valid(FullScreenPlacement* placement, FullScreenPlacementSource source) {
    return placement && placement->IsValid(source);
}

} // namespace

void FullScreenPlacementState::Configure(const nlohmann::json& fields) {
    State::Configure(fields);
    auto it = fields.find("InterSourcePlacementsDictionary");
    if (it == fields.end()) {
        return;
    }
    // Content errors are logged and passed over, so one bad entry costs only itself. A source
    // without an entry keeps its current name, which is empty by default.
    if (!it->is_object()) {
        Engine::Log::Error("[ERR][CONTENT] " + name() + ": InterSourcePlacementsDictionary is not an object");
        return;
    }
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        auto source = ParseFullScreenPlacementSource(entry.key());
        if (!source || !entry->is_string()) {
            Engine::Log::Error("[ERR][CONTENT] " + name() + ": ad placement entry " + entry.key() + " skipped");
            continue;
        }
        InterSourcePlacementsDictionary[static_cast<size_t>(*source)] = entry->get<std::string>();
    }
}

// The three request fields must be stored before HasPlacement runs, because it takes no arguments
// and reads them. The reason is also what EndPlacement uses if no popup changes it.
void FullScreenPlacementState::Show(int32_t level, FullScreenPlacementSource source, UICloseReasons sourceCloseReason) {
    _level = level;
    _fullScreenPlacementSource = source;
    _sourceCloseReason = sourceCloseReason;
    // This comes before the choice below, since HasPlacement asks the same interstitial whether
    // its time has passed.
    if (source == FullScreenPlacementSource::LevelResume && Interstitial) {
        Interstitial->TemperInterstitialTime(true);
    }
    if (HasPlacement() && StateMachine && Transition) {
        StateMachine->Transition(Transition);
    } else {
        // With nothing to show, or without the wiring to enter this state, the listener is called
        // before Show returns.
        _fullScreenPlacement = DefaultPlacement;
        EndPlacement();
    }
}

// The first matching branch wins, so the order is the priority: fixed level milestones, then the
// daily challenge and extra slot popups, then the timed ad or sales popup. A call is not
// repeatable at will, because it can count a retry, record a day or change the last sales popup.
bool FullScreenPlacementState::HasPlacement() {
    _fullScreenPlacement = DefaultPlacement;
    const int32_t L = _level;
    const FullScreenPlacementSource S = _fullScreenPlacementSource;
    const UICloseReasons R = _sourceCloseReason;
    const int32_t wins = GameWins ? GameWins->GetValue() : 0;

    if (L == 5 && Valid(AppRatingPlacement, S)) {
        _fullScreenPlacement = AppRatingPlacement;
    } else if (L == 20 && Valid(DiscordPlacement, S)) {
        _fullScreenPlacement = DiscordPlacement;
    } else if (L > 50 && wins > 2 && Valid(FacebookFullScreenPlacement, S)) {
        _fullScreenPlacement = FacebookFullScreenPlacement;
    } else if (Valid(ExtraSlotDailyChallengePlacement, S) && R != UICloseReasons::Home) {
        _fullScreenPlacement = ExtraSlotDailyChallengePlacement;
    } else if (Valid(DailyChallengeFullscreenPlacement, S)) {
        // CanShow comes last in the next condition because it counts a retry on a suitable
        // request. An invalid placement, or a level of 5 or lower, must not use up a turn.
        _fullScreenPlacement = DailyChallengeFullscreenPlacement;
    } else if (L > 5 && Valid(ExtraSlotPlacement, S) && ExtraSlotPlacement->CanShow(L, R, S)) {
        // This source ends the chain here even when the refill placement is not valid, so closing
        // the refill popup never leads to the timed ad below.
        _fullScreenPlacement = ExtraSlotPlacement;
    } else if (S == FullScreenPlacementSource::PowerupRefillViewClose) {
        if (Valid(RefillPowerupPlacement, S)) {
            _fullScreenPlacement = RefillPowerupPlacement;
        }
    } else if (Interstitial && Interstitial->HasTimePassed() && Interstitial->HasLevel()) {
        // The count of ads sets the rhythm: at 0, 3 or 6 a sales popup is tried first, while at 1,
        // 2, 4 or 5 the ad placement is taken. When no sales popup is valid, the ad fills in.
        if (_adsShownInSession % 3 != 0) {
            _fullScreenPlacement = AdPlacement;
        } else if (FullScreenPlacement* next = GetNextPlacement()) {
            _fullScreenPlacement = next;
            _lastFullScreenPlacement = next;
        } else {
            _fullScreenPlacement = AdPlacement;
        }
    }
    return _fullScreenPlacement && _fullScreenPlacement != DefaultPlacement;
}

// Returns a random valid sales placement, or null when there is none. The caller records the
// result as the last one.
FullScreenPlacement* FullScreenPlacementState::GetNextPlacement() {
    const FullScreenPlacementSource S = _fullScreenPlacementSource;
    std::vector<FullScreenPlacement*> candidates;
    if (Valid(RemoveAdsPlacement, S) && !(NoAdsBoosterActive && NoAdsBoosterActive->GetValue())) {
        candidates.push_back(RemoveAdsPlacement);
    }
    if (Valid(PiggyBankPlacement, S)) {
        candidates.push_back(PiggyBankPlacement);
    }
    if (Valid(OfferPlacement, S)) {
        candidates.push_back(OfferPlacement);
    }
    // The last sales popup is dropped only when another can take its place. With the piggy bank
    // and the offer valid and the offer shown last, the piggy bank is certain; with the offer
    // alone, it repeats.
    if (candidates.size() > 1) {
        std::erase(candidates, _lastFullScreenPlacement);
    }
    Keel::LanguageExtensions::ListExtensions::Shuffle(candidates);
    return candidates.empty() ? nullptr : candidates.front();
}

Engine::Routine FullScreenPlacementState::Execute() {
    co_await State::Execute();
    // The local copy keeps this run on one placement across all the waits below, even if the
    // member is chosen anew meanwhile.
    FullScreenPlacement* placement = _fullScreenPlacement;
    if (!placement || placement == DefaultPlacement) {
        EndPlacement();
        co_return;
    }
    // Show comes before ViewState and Init, because the extra slot placements set a flag on their
    // popup in it.
    placement->Show();
    if (placement->Ad == ShowAd::Before) {
        co_await ShowAd();
    }
    // Asked once: a placement may answer a different popup on a second ask.
    if (UIViewState* popup = placement->ViewState()) {
        _runningPopup = popup;
        popup->ViewSourceReasonClose = UICloseReasons::FullScreenPlacement;
        popup->RenderCamera = MainCamera();
        // Cleared before the popup is watched and started, so that a close during Init or Execute
        // still counts and the wait below ends at once.
        _viewClosed = false;
        WatchPopup(popup);
        co_await popup->Init(_Listener);
        co_await popup->Execute();
        co_await Engine::WaitUntil([this] { return _viewClosed; });
        // Must run while _runningPopup is still set, as that is where it finds the event. After
        // it, a close of the same popup opened elsewhere no longer touches this state.
        StopWatchingPopup();
        co_await popup->Exit();
        _runningPopup = nullptr;
        _viewClosed = false;
    }
    if (placement->Ad == ShowAd::After) {
        co_await ShowAd();
    }
    // Reset before the listener is called: the listener may ask for another placement, and a later
    // reset would wipe out that new choice.
    _fullScreenPlacement = DefaultPlacement;
    EndPlacement();
}

// Shows an app-open ad when CanResumeApp is set, otherwise an interstitial, and returns once it is
// over. If the ad is missing or refuses to show, it returns without waiting, since no callback may
// come.
Engine::Routine FullScreenPlacementState::ShowAd() {
    ++_adsShownInSession;
    const std::string& placementName = InterSourcePlacementsDictionary[static_cast<size_t>(_fullScreenPlacementSource)];
    // Cleared before Show, so a callback that arrives during that call is not lost.
    _adClosed = false;
    if (CanResumeApp && CanResumeApp->GetValue()) {
        if (!AppOpenAd || !AppOpenAd->Show(placementName, this)) {
            co_return;
        }
        co_await Engine::WaitUntil([this] { return _adClosed; });
        _adClosed = false;
        // Used up only after an app-open ad has run its course; when the ad could not be shown,
        // the flag stays set for the next attempt.
        CanResumeApp->SetValue(false);
    } else {
        if (!Interstitial || !Interstitial->Show(placementName, this)) {
            co_return;
        }
        co_await Engine::WaitUntil([this] { return _adClosed; });
        _adClosed = false;
    }
}

void FullScreenPlacementState::EndPlacement() {
    IFullScreenPlacementState* listener = FullScreenPlacementEndListener;
    if (!listener) {
        Engine::Log::Error("[ERR][FSP] No listener: the placement ends without a next screen");
        return;
    }
    // The reason names the destination and the source tells a fresh start from a return. Reason
    // Game from LevelStart gives StartGame, while Game from LevelFailClose gives GotoGame.
    switch (_sourceCloseReason) {
    case UICloseReasons::Home:
        if (_fullScreenPlacementSource == FullScreenPlacementSource::MainMenu) {
            listener->StartMainMenu();
        } else {
            listener->GotoMainMenu();
        }
        break;
    case UICloseReasons::Game:
        if (_fullScreenPlacementSource == FullScreenPlacementSource::LevelStart) {
            listener->StartGame();
        } else {
            listener->GotoGame();
        }
        break;
    case UICloseReasons::ResumeGame:
        listener->ResumeGame();
        break;
    case UICloseReasons::ResumeHome:
        listener->ResumeMainMenu();
        break;
    case UICloseReasons::StartDailyChallenge:
        listener->StartDailyChallenge();
        break;
    default:
        listener->ResumeAny();
        break;
    }
}

void FullScreenPlacementState::ViewClosed() {
    _viewClosed = true;
}

// The popup's reason replaces the one given to Show, so the player's choice in the popup decides
// the next screen. ViewClosed leaves the original reason in force.
void FullScreenPlacementState::ViewClosedWithReason(UICloseReasons closeReasons) {
    _sourceCloseReason = closeReasons;
    _viewClosed = true;
}

// Does nothing while only an ad is running, because _runningPopup is set just for the life of the
// popup.
void FullScreenPlacementState::BackButtonClosePlacement(UICloseReasons closeReason) {
    if (_fullScreenPlacement && _fullScreenPlacement != DefaultPlacement && _runningPopup) {
        _runningPopup->CloseView(closeReason);
    }
}

void FullScreenPlacementState::WatchPopup(UIViewState* popup) {
    // Every close of the popup ends the wait, also one whose close event the flow does not hand back.
    if (popup->EventWithCloseReason) {
        popup->EventWithCloseReason->Subscribe(Keel::Events::GameEventHandlerWithParam<int>::From(
            this, PopupCloseTag, [this](const int&) { _viewClosed = true; }));
    }
}

// The handler built here has an empty callback; it shares only the owner and tag with the
// subscribed one, so both must stay the same in the two methods.
void FullScreenPlacementState::StopWatchingPopup() {
    if (_runningPopup && _runningPopup->EventWithCloseReason) {
        _runningPopup->EventWithCloseReason->Unsubscribe(
            Keel::Events::GameEventHandlerWithParam<int>::From(this, PopupCloseTag, {}));
    }
}

// The camera is looked up only while the handle is empty, and the result is null when there is no
// Runtime or no main camera.
Engine::Camera* FullScreenPlacementState::MainCamera() {
    if (!_camera && Runtime) {
        if (Engine::Camera* camera = Engine::FindMainCamera(*Runtime)) {
            _camera = camera->HandleAs<Engine::Camera>();
        }
    }
    return _camera.Get();
}

// A failed show ends the wait here. A successful one must not, because the ad is still on screen
// until AdHidden.
void FullScreenPlacementState::AdShown(Keel::Ads::FullScreenAd* /*sender*/, bool result,
                                       const std::string& /*placement*/) {
    if (!result) {
        _adClosed = true;
    }
}

void FullScreenPlacementState::AdHidden(Keel::Ads::FullScreenAd* /*sender*/, bool /*result*/,
                                        const std::string& /*placement*/) {
    _adClosed = true;
}

void FullScreenPlacementState::OnAdLoaded(Keel::Ads::FullScreenAd* /*sender*/, bool /*result*/) {}

} // namespace QM::Application
