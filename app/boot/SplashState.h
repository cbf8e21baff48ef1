#pragma once

#include "core/statemachine/State.h"
#include "engine/scene/SceneLoader.h"
#include "social/kit/SocialFeatureRecords.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
class TemplateFactory;
} // namespace Engine
namespace Keel::Ads {
class AppOpenAd;
class InterstitialAd;
class RewardedAd;
} // namespace Keel::Ads
namespace Keel::Events {
class GameEvent;
}
namespace Keel::Store {
class IAPStore;
}
namespace Keel::Variables {
class Bool;
class DBInt;
class Float;
} // namespace Keel::Variables
namespace QM::Chest {
class StarChestModuleData;
}
namespace QM::DailyGoals {
class MissionProgressData;
}
namespace QM::Inventory {
class IAPPurchasesRecord;
}
namespace QM::LiveOps {
class MicroBattlePassConfig;
}
namespace QM::Meta {
class EnergySystem;
class JigsawProgressData;
class MetaData;
} // namespace QM::Meta
namespace QM::Monetization {
class SocialRemoteReader;
}
namespace QM::Social {
class SocialKitWrapper;
}
namespace QM::Support {
class ZenDeskModule;
}
namespace QM::Tiles {
class TileCollectionHub;
}
namespace QM::ZenRush {
class ZenRushConfig;
}

namespace QM::Application {

class AppVersionInfo;
class ApplicationFlowController;
class UISpawner;

// The first state of the application machine: loads the tables, starts the login to the game server, loads the
// game scene beside the boot scene, makes the flow controller and the view spawner, waits for the SDK start-up and
// the server's first answer (or a time-out), starts the remaining services in order and hands over to the flow.
class SplashState : public Keel::StateMachine::State {
public:
    static constexpr const char* APPLICATION_FLOW_CONTROLLER_PATH = "ApplicationFlowController";
    static constexpr const char* UI_SPAWNER_PATH = "UISpawner";
    static constexpr const char* USER_STATE_FORCE_SYNC_KEY = "force_sync";

    Keel::Variables::DBInt* GameLevel = nullptr;
    QM::Inventory::IAPPurchasesRecord* IAPPurchasesRecord = nullptr;
    QM::Meta::MetaData* MetaData = nullptr;
    Keel::Ads::InterstitialAd* InterstitialAd = nullptr;
    Keel::Ads::RewardedAd* RewardedAd = nullptr;
    Keel::Ads::AppOpenAd* AppOpenAd = nullptr;
    Keel::Store::IAPStore* IAPStore = nullptr;
    QM::Meta::JigsawProgressData* JigsawProgressData = nullptr;
    int32_t SceneIndex = 2;
    Keel::Variables::Float* SceneLoadingProgress = nullptr;
    Keel::Variables::Float* SdkLoadingProgress = nullptr;
    Keel::Events::GameEvent* HideLoadingView = nullptr;
    QM::Meta::EnergySystem* EnergySystem = nullptr;
    QM::Support::ZenDeskModule* ZenDeskModule = nullptr;
    QM::Application::AppVersionInfo* AppVersionInfo = nullptr;
    QM::Chest::StarChestModuleData* StarChestModuleData = nullptr;
    QM::DailyGoals::MissionProgressData* MissionProgressData = nullptr;
    QM::ZenRush::ZenRushConfig* ZenRushConfig = nullptr;
    QM::Monetization::SocialRemoteReader* SocialRemoteReader = nullptr;
    QM::LiveOps::MicroBattlePassConfig* MicroBattlePassConfig = nullptr;
    QM::Tiles::TileCollectionHub* TileCollectionHub = nullptr;
    QM::Social::SocialKitWrapper* SocialKitWrapper = nullptr;
    Keel::Variables::Bool* UserStateFetched = nullptr;
    // Seconds to wait for the SDKs and the server once the game scene has loaded.
    float TimeoutTime = 3.0f;
    // Raised when a server copy replaces the local save after the flow has already begun.
    Keel::Events::GameEvent* ShowGameRestartView = nullptr;

    // Set by the composition root: the clocks, the scenes by build index and the templates.
    const Engine::Runtime* Runtime = nullptr;
    Engine::SceneLoader* Scenes = nullptr;
    std::vector<std::string> BuildScenes;
    const Engine::TemplateFactory* Templates = nullptr;

    void Configure(const nlohmann::json& fields) override;

    Engine::Routine Init(Keel::StateMachine::IState* listener) override;
    Engine::Routine Execute() override;
    Engine::Routine Tick() override;

    // The social kit's start-up reports. Only the first completed one is applied, also when it comes after the
    // time-out and after the flow has begun.
    void ServerCallback(const Brannock::SocialFeature::LoadGameData& data);
    // Uploads the server copy without its force mark, so the server stops forcing it.
    void ClearFlagForForceSync(nlohmann::ordered_json json);

    ApplicationFlowController* FlowController() const { return flowController_; }
    UISpawner* Spawner() const { return spawner_; }
    bool SocialKitInitialized() const { return socialKitInitialize; }
    bool BootDone() const { return bootDone_; }

    // The level a server copy holds: an integer as it is, anything else read as the text of an integer, 0 when
    // that fails.
    static int32_t ReadServerLevel(const nlohmann::ordered_json& value);

private:
    double Now() const;

    Engine::SceneLoadOperation _sceneLoadingOperation;
    bool socialKitInitialize = false;
    bool ticked_ = false;
    bool bootDone_ = false;
    ApplicationFlowController* flowController_ = nullptr;
    UISpawner* spawner_ = nullptr;
};

} // namespace QM::Application
