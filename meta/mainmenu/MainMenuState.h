#pragma once

#include "contracts/MainMenuTabType.h"
#include "core/events/GameEvent.h"
#include "core/statemachine/State.h"
#include "core/variables/Variables.h"
#include "engine/Handle.h"

#include <string>

namespace CustomUtilities::Gyro {
class GyroInput;
}
namespace QM::Analytics {
class AnalyticsSystem;
}
namespace QM::Application {
class FirebaseRemoteData;
}
namespace QM::Chest {
class GameEventWithStarChestSpawnData;
}
namespace QM::Monetization {
class SocialRemoteReader;
}
namespace QM::Tiles {
class TileCollectionHub;
}

namespace QM::Meta {

class MainMenuView;

// The main menu as a state of the application machine: entering it builds the menu panel from its template and
// runs the popup queue; a popup on top hides the panel and its close shows it again (with the whole queue).
class MainMenuState : public Keel::StateMachine::State {
public:
    Keel::Events::GameEvent* ShowQuitGameView = nullptr;
    Keel::Events::GameEvent* HideBanner = nullptr;
    std::string MainMenuViewTemplate = "MainMenuView";
    Keel::Variables::Bool* DailyChallengeHasStarted = nullptr;
    CustomUtilities::Gyro::GyroInput* GyroInput = nullptr;
    MainMenuTabType SelectedTab = MainMenuTabType::Home;
    QM::Analytics::AnalyticsSystem* Analytics = nullptr;
    Keel::Variables::Bool* HasMinAppVersion = nullptr;
    Keel::Events::GameEvent* ShowUpdatePopup = nullptr;
    QM::Application::FirebaseRemoteData* FirebaseRemoteData = nullptr;
    QM::Monetization::SocialRemoteReader* SocialRemoteReader = nullptr;
    QM::Tiles::TileCollectionHub* TileCollectionHub = nullptr;
    Keel::Events::GameEvent* ShowTilePackUnlockViewEvent = nullptr;
    QM::Chest::GameEventWithStarChestSpawnData* ShowTilePackChest = nullptr;

    void Configure(const nlohmann::json& fields) override;

    Engine::Routine Init(Keel::StateMachine::IState* listener) override;
    Engine::Routine Execute() override;
    Engine::Routine Tick() override;
    Engine::Routine Exit() override;
    Engine::Routine Resume() override;
    Engine::Routine Pause() override;

    // Called by the home zone card when a zone unlock ends: opens the zone chest.
    void ShowTilePackUnlockView();
    MainMenuView* GetMainMenuView() const;

    enum class AnalyticsViewAction { Open, ButtonPress_Close };
    void LogUIAnalytics(AnalyticsViewAction action);

private:
    Engine::Handle<MainMenuView> _mainMenuView;
};

// The move into the main menu; the flow controller's StartMainMenu asks for it.
class MainMenuTransition : public Keel::StateMachine::Transition {
public:
    Engine::Routine Execute() override { co_await Keel::StateMachine::Transition::Execute(); }
};

} // namespace QM::Meta
