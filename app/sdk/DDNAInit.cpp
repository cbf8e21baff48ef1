/*
 * Starts two outside services as their components awake: event analytics under the device's
 * identifier, and the social network. Each is skipped when its SDK pointer is null. The social SDK
 * answers later through callbacks, which report the activation and stop or resume game time.
 */
#include "app/sdk/DDNAInit.h"

#include "core/variables/DBVariables.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/sdk/DeviceIdentity.h"
#include "platform/sdk/StartupSdks.h"

#include <exception>

namespace QM::Application {

void DDNAInit::Awake() {
    try {
        InitializeDDNA();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("DDNA Init Exception ") + e.what());
    }
}

void DDNAInit::InitializeDDNA() {
    if (!EventAnalytics) {
        return;
    }
    EventAnalytics->SetDebugLogging();
    EventAnalytics->SetClientVersion("1.0.0");
    const std::string userId = Device ? Device->UniqueIdentifier() : std::string();
    // The identifier names the player's device: the line says only that one was found.
    Engine::Log::Info(std::string("=========DDNA USER ID :: ") + (userId.empty() ? "<none>" : "<device id>") +
                      "======");
    Platform::Sdk::IEventAnalyticsSdk::Config config;
    // The SDK's own asset replaces the four settings as a whole; they are not merged. The
    // environment is set afterwards, so it overrides whatever the asset holds.
    if (auto asset = EventAnalytics->ConfigurationAsset()) {
        config = *asset;
    } else {
        config.developmentKey = DevelopmentKey;
        config.liveKey = LiveKey;
        config.collectUrl = CollectUrl;
        config.engageUrl = EngageUrl;
    }
    config.environment = LiveEnvironment;
    EventAnalytics->StartSdk(config, userId);
    // Stored only after StartSdk returns: if that throws, Awake logs it and the saved identifier
    // keeps its old value.
    if (DDNAUserId) {
        DDNAUserId->SetValue(userId);
    }
}

void FacebookController::Awake() {
    if (!SocialNetwork) {
        return;
    }
    // AdsMediationInit can start a social SDK as well, so one that is already up is only told of
    // the activation.
    if (SocialNetwork->IsInitialized()) {
        SocialNetwork->ActivateApp();
        return;
    }
    SocialNetwork->Init([this] { InitCallback(); }, [this](bool shown) { OnHideGame(shown); });
}

void FacebookController::InitCallback() {
    // The callback carries no result, so success is read from the SDK's own state.
    if (SocialNetwork && SocialNetwork->IsInitialized()) {
        SocialNetwork->ActivateApp();
    } else {
        Engine::Log::Error("Failed to Initialize the Facebook SDK");
    }
}

void FacebookController::OnHideGame(bool isGameShown) {
    if (Engine::Runtime* rt = GetRuntime()) {
        rt->SetTimeScale(isGameShown ? 1.0f : 0.0f);
    }
}

} // namespace QM::Application
