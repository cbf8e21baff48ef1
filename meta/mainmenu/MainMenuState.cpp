/*
 * Runs the main menu as a state: Execute creates the panel and shows it, Pause and Resume hide and
 * show that same panel, and Exit hides and destroys it. The panel is kept by handle and looked up
 * for each step, so the step is skipped when the panel is gone. SelectedTab says which tab to open
 * and goes back to Home on exit.
 */
#include "meta/mainmenu/MainMenuState.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/SocialRemoteReader.h"
#include "core/helpers/GyroInput.h"
#include "core/ui/UIViewState.h"
#include "engine/Log.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "meta/mainmenu/MainMenuView.h"
#include "meta/starchest/StarChestSpawnData.h"
#include "shell/config/RemoteConfig.h"

namespace QM::Meta {

void MainMenuState::Configure(const nlohmann::json& fields) {
    State::Configure(fields);
    Keel::Variables::ReadField(fields, "MainMenuViewTemplate", MainMenuViewTemplate, name());
}

MainMenuView* MainMenuState::GetMainMenuView() const {
    return _mainMenuView.Get();
}

void MainMenuState::LogUIAnalytics(AnalyticsViewAction action) {
    if (Analytics) {
        Analytics->LogUIInteraction(MainMenuViewTemplate,
                                    action == AnalyticsViewAction::Open ? "Open" : "ButtonPress_Close",
                                    MainMenuViewTemplate, "Popup");
    }
}

Engine::Routine MainMenuState::Init(Keel::StateMachine::IState* listener) {
    co_await State::Init(listener);
    if (listener) {
        // Awaited, so the listener is done with the paused states before Init ends.
        co_await listener->CleanupAllPausedStates(this);
    }
    if (DailyChallengeHasStarted) {
        DailyChallengeHasStarted->SetValue(false);
    }
}

Engine::Routine MainMenuState::Execute() {
    co_await State::Execute();
    // Emptied first, so that if no panel can be made the later steps find no view and skip it.
    _mainMenuView.Reset();
    if (Engine::Object* panel = UIPanelFactory::CreatePanel(MainMenuViewTemplate, nullptr)) {
        if (auto* view = panel->GetComponent<MainMenuView>()) {
            _mainMenuView = view->HandleAs<MainMenuView>();
        } else {
            Engine::Log::Error("[ERR][UI] Template \"" + MainMenuViewTemplate + "\" has no main-menu view");
            // This state could neither show nor hide a panel without the view, so it is destroyed
            // here instead of being left behind.
            panel->Destroy();
        }
    }
    if (FirebaseRemoteData) {
        FirebaseRemoteData->FetchDataAsync();
    }
    if (HideBanner) {
        HideBanner->Invoke();
    }
    if (SocialRemoteReader) {
        SocialRemoteReader->UpdateEvents();
    }
    // A missing variable counts as a version that is new enough. When the value is false the panel
    // has been created but is not shown, and the update popup is asked for instead.
    if (!HasMinAppVersion || HasMinAppVersion->GetValue()) {
        if (MainMenuView* view = _mainMenuView.Get()) {
            co_await view->Show(SelectedTab);
        }
        LogUIAnalytics(AnalyticsViewAction::Open);
    } else if (ShowUpdatePopup) {
        ShowUpdatePopup->Invoke();
    }
}

Engine::Routine MainMenuState::Tick() {
    if (GyroInput) {
        GyroInput->UpdateGyroInput();
    }
    co_await State::Tick();
}

Engine::Routine MainMenuState::Pause() {
    co_await State::Pause();
    if (MainMenuView* view = _mainMenuView.Get()) {
        co_await view->Hide(false);
    }
    LogUIAnalytics(AnalyticsViewAction::ButtonPress_Close);
}

Engine::Routine MainMenuState::Resume() {
    co_await State::Resume();
    if (MainMenuView* view = _mainMenuView.Get()) {
        co_await view->Show(SelectedTab);
    }
    LogUIAnalytics(AnalyticsViewAction::Open);
}

Engine::Routine MainMenuState::Exit() {
    if (MainMenuView* view = _mainMenuView.Get()) {
        // The hide is awaited before the panel is destroyed, so the view can finish it.
        co_await view->Hide(false);
    }
    co_await State::Exit();
    // Looked up again because the panel may have gone while the calls above were waiting.
    if (MainMenuView* view = _mainMenuView.Get()) {
        view->GetObject()->Destroy();
    }
    _mainMenuView.Reset();
    SelectedTab = MainMenuTabType::Home;
    LogUIAnalytics(AnalyticsViewAction::ButtonPress_Close);
}

void MainMenuState::ShowTilePackUnlockView() {
    using QM::Chest::ChestCategory;
    // Read once, so the close reason and the chest category agree: TilePackUnlockView goes with
    // TilePack, Home with Jigsaw.
    const bool pack = TileCollectionHub && TileCollectionHub->HasUnlockAblePack();
    QM::Chest::StarChestSpawnData data(false, QM::Chest::ChestType::Epic, "zone_chest",
                                       pack ? UICloseReasons::TilePackUnlockView : UICloseReasons::Home,
                                       pack ? ChestCategory::TilePack : ChestCategory::Jigsaw);
    if (ShowTilePackChest) {
        ShowTilePackChest->Raise(data);
    }
}

} // namespace QM::Meta
