/*
 * Runs the boot sequence. Init loads the tables and starts the social kit, Execute starts the
 * additive scene load, and Tick follows that load, builds the flow objects, waits for the SDKs and
 * the server, then starts the services and calls Boot. ServerCallback runs beside this and may
 * come before or after the hand-over; it meets Tick through socialKitInitialize, which ends the
 * wait, and bootDone_, which tells whether a restart view is needed.
 */
#include "app/boot/SplashState.h"

#include "app/flow/ApplicationFlowController.h"
#include "app/flow/UISpawner.h"
#include "contracts/FullScreenAds.h"
#include "contracts/MicroBattlePassConfig.h"
#include "contracts/SocialRemoteReader.h"
#include "contracts/StarChestModuleData.h"
#include "contracts/ZenRushConfig.h"
#include "core/inventory/Inventory.h"
#include "core/variables/DBManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/scene/TemplateFactory.h"
#include "gameplay/design/MetaData.h"
#include "gameplay/tiles/TileCollectionHub.h"
#include "live/missions/MissionProgressData.h"
#include "meta/jigsaw/JigsawProgressData.h"
#include "meta/lives/EnergyHelpers.h"
#include "meta/lives/EnergySystem.h"
#include "monetization/store/IAPStore.h"
#include "shell/config/AppVersion.h"
#include "shell/helpdesk/ZenDeskModule.h"
#include "social/SocialKitWrapper.h"
#include "social/kit/SocialFeature.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace QM::Application {

void SplashState::Configure(const nlohmann::json& fields) {
    State::Configure(fields);
    Keel::Variables::ReadField(fields, "SceneIndex", SceneIndex, name());
    Keel::Variables::ReadField(fields, "TimeoutTime", TimeoutTime, name());
}

double SplashState::Now() const {
    // Tick uses only differences of this value, so its starting point does not matter.
    return Runtime ? Runtime->GetTime().time : 0.0;
}

Engine::Routine SplashState::Init(Keel::StateMachine::IState* listener) {
    co_await State::Init(listener);
    if (SceneLoadingProgress) {
        SceneLoadingProgress->SetValue(0.0f);
    }
    if (MetaData) {
        MetaData->Init();
        MetaData->LoadData();
    }
    if (StarChestModuleData) {
        StarChestModuleData->Init();
    }
    if (MissionProgressData) {
        MissionProgressData->LoadMissionData();
    }
    // Cleared before the kit starts: ServerCallback sets it, and a report delivered during the
    // call would otherwise be lost. The callback keeps a pointer to this state, which must outlive
    // it.
    socialKitInitialize = false;
    Brannock::SocialFeature::SocialFeature::InitializeSdk(
        [this](const Brannock::SocialFeature::LoadGameData& data) { ServerCallback(data); });
}

Engine::Routine SplashState::Execute() {
    co_await State::Execute();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    const bool known = SceneIndex >= 0 && static_cast<size_t>(SceneIndex) < BuildScenes.size();
    if (!Scenes || !known) {
        Engine::Log::Error("[ERR][BOOT] No game scene with build index " + std::to_string(SceneIndex));
        co_return;
    }
    _sceneLoadingOperation = Scenes->LoadSceneAdditive(BuildScenes[static_cast<size_t>(SceneIndex)]);
}

Engine::Routine SplashState::Tick() {
    co_await State::Tick();
    // The boot runs once; the splash only stays current until the flow's first transition replaces it.
    if (ticked_) {
        co_return;
    }
    // Set before the first wait below, so a Tick begun while this one is suspended returns at
    // once.
    ticked_ = true;

    while (!_sceneLoadingOperation.IsDone()) {
        if (SceneLoadingProgress) {
            SceneLoadingProgress->SetValue(_sceneLoadingOperation.Progress());
        }
        co_await Engine::NextFrame();
    }
    if (SceneLoadingProgress) {
        // The loop ends without publishing a last value, and publishes none when the load is
        // already done.
        SceneLoadingProgress->SetValue(1.0f);
    }

    if (Templates) {
        if (Engine::Object* o = Templates->Instantiate(APPLICATION_FLOW_CONTROLLER_PATH)) {
            flowController_ = o->GetComponent<ApplicationFlowController>();
        }
        if (Engine::Object* o = Templates->Instantiate(UI_SPAWNER_PATH)) {
            spawner_ = o->GetComponent<UISpawner>();
        }
    }
    if (!flowController_ || !spawner_) {
        Engine::Log::Error("[ERR][BOOT] The flow controller or the view spawner could not be made");
    }
    if (flowController_) {
        // Each side needs the other, so they are linked only after both were made, and before Boot
        // uses them.
        flowController_->UISpawner = spawner_;
    }
    if (spawner_) {
        spawner_->ApplicationFlowController = flowController_;
    }
    if (Engine::Object* scene = _sceneLoadingOperation.Scene(); scene && Runtime) {
        // Runtime is held as a pointer to const, while changing the active scene needs a mutable
        // one.
        const_cast<Engine::Runtime*>(Runtime)->SetActiveScene(scene);
    }

    const double t0 = Now();
    for (;;) {
        // Counted from the end of the scene load, so a slow scene does not use up the allowance.
        // With the default of 3 seconds, the first check past 3 gives up. Forcing the progress to
        // 1 also lets the next loop pass.
        if (Now() - t0 > TimeoutTime) {
            // The server's answer may still come; it is applied when it does.
            if (SdkLoadingProgress) {
                SdkLoadingProgress->SetValue(1.0f);
            }
            break;
        }
        // Both are required: finished SDKs alone still wait for the server's answer, and an answer
        // alone still waits for the SDKs.
        if (SdkLoadingProgress && SdkLoadingProgress->GetValue() >= 1.0f && socialKitInitialize) {
            break;
        }
        co_await Engine::WaitSeconds(0.1);
    }
    while (SdkLoadingProgress && SdkLoadingProgress->GetValue() < 1.0f) {
        co_await Engine::NextFrame();
    }
    co_await Engine::WaitSeconds(0.1);

    if (AppOpenAd) {
        AppOpenAd->Load();
    }
    if (InterstitialAd) {
        InterstitialAd->Load();
    }
    if (RewardedAd) {
        RewardedAd->Load();
    }
    if (IAPStore) {
        IAPStore->Initialize();
    }
    if (JigsawProgressData) {
        JigsawProgressData->Load();
    }
    if (IAPPurchasesRecord) {
        IAPPurchasesRecord->Init();
    }
    if (ZenDeskModule) {
        ZenDeskModule->Initialize();
    }
    if (MissionProgressData) {
        // Loaded again because Init read the missions before ServerCallback could replace the
        // saved values with a server copy.
        MissionProgressData->LoadMissionData();
    }
    if (HideLoadingView) {
        // LoadingBar removes its view half a second after hearing this; the steps below do not
        // wait for it.
        HideLoadingView->Invoke();
    }
    if (SocialRemoteReader) {
        SocialRemoteReader->UpdateEvents();
    }
    if (ZenRushConfig) {
        ZenRushConfig->Init();
    }
    if (MicroBattlePassConfig) {
        MicroBattlePassConfig->Init();
    }
    if (TileCollectionHub) {
        TileCollectionHub->Initialize();
    }
    // Set before Boot builds on the save. A server copy applied earlier needs no restart; one
    // applied from here on raises ShowGameRestartView.
    bootDone_ = true;
    if (flowController_) {
        flowController_->Boot();
    }
}

// Examples: 12, 12.0 and the text " +12 " give 12; 12.5, "12a", an empty text, null and 3000000000
// give 0. Since 0 is also the failure value, an unreadable level does not beat a local level of 0
// or more.
int32_t SplashState::ReadServerLevel(const nlohmann::ordered_json& value) {
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(v);
        }
        return 0;
    }
    std::string text;
    if (value.is_string()) {
        text = value.get<std::string>();
    } else if (value.is_number_float()) {
        // A whole number written with a fraction part reads back as that number.
        const double d = value.get<double>();
        // The range is tested before the cast, because converting a double that does not fit an
        // int32_t is undefined.
        if (std::trunc(d) == d && d >= std::numeric_limits<int32_t>::min() &&
            d <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(d);
        }
        return 0;
    } else {
        return 0;
    }
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return 0;
    }
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // std::from_chars accepts a minus sign but no plus sign, so the plus is stepped over by hand.
    if (*begin == '+') {
        ++begin;
    }
    int32_t level = 0;
    auto [stop, ec] = std::from_chars(begin, end, level);
    // The whole text must be consumed: "12a" parses as 12 but stops before the end, so it gives 0.
    // An overflow sets ec and gives 0 as well.
    return (ec == std::errc() && stop == end) ? level : 0;
}

// Decides between the local save and the server copy. A report that is not completed leaves
// socialKitInitialize false, so a later one can still be applied; after the first completed one,
// further reports are dropped.
void SplashState::ServerCallback(const Brannock::SocialFeature::LoadGameData& data) {
    if (!data.Completed || socialKitInitialize) {
        return;
    }
    const std::optional<std::string>& userState = data.UserState;
    const bool nonEmpty = userState && !userState->empty();
    const bool emptyObject = userState && *userState == "{}";
    nlohmann::ordered_json object;
    bool haveCopy = false;
    // A missing state, an empty text and exactly "{}" all count as no copy, and the local save
    // stays.
    if (!nonEmpty || emptyObject) {
        Engine::Log::Error(std::string("[DEBUG][ERR] Failed to retrieve user state from server. || Null ") +
                           (nonEmpty ? "False" : "True") + " || Empty " + (emptyObject ? "True" : "False"));
    } else {
        // With exceptions turned off, a syntax error yields a discarded value, tested next,
        // instead of a throw.
        object = nlohmann::ordered_json::parse(*userState, nullptr, false);
        if (object.is_discarded() || !object.is_object()) {
            // A copy that cannot be read is no copy: the local save stays.
            Engine::Log::Error("[DEBUG][ERR] Failed to retrieve user state from server. || The server copy is not a "
                               "JSON object");
        } else {
            haveCopy = true;
        }
    }

    if (haveCopy) {
        // Only the key's presence counts; its value is not read.
        const bool force = object.contains(USER_STATE_FORCE_SYNC_KEY);
        bool higher = false;
        // Without the force mark the level decides. If the copy has no level, neither flag is set
        // and nothing is replaced.
        if (!force && GameLevel && object.contains(GameLevel->Key)) {
            const int32_t serverLevel = ReadServerLevel(object[GameLevel->Key]);
            // A tie keeps the local save: local 12 against server 10 or 12 stays, while server 13
            // sets higher and loads the copy.
            if (GameLevel->GetValue() >= serverLevel) {
                if (UserStateFetched) {
                    UserStateFetched->SetValue(true);
                }
                if (SocialKitWrapper) {
                    SocialKitWrapper->ClaimRemoteRewards();
                }
                Engine::Log::Error("[NAKAMA: User State Fetched]");
            } else {
                higher = true;
            }
        }
        if (force || higher) {
            Engine::Log::Error("[DEBUG][ERR] Sync required");
            // The mark is taken out of a second object so that it is not loaded as a saved
            // variable.
            nlohmann::ordered_json members = object;
            members.erase(USER_STATE_FORCE_SYNC_KEY);
            Keel::Variables::DBManager::LoadJsonData(members);
            if (EnergySystem) {
                // Energy is set up again because the values it works from may just have been
                // replaced.
                EnergySystem->Initialize();
            }
            if (force) {
                ClearFlagForForceSync(object);
            }
            if (bootDone_ && ShowGameRestartView) {
                // The screens already shown were built from the old save.
                ShowGameRestartView->Invoke();
            }
        }
    }

    // Reached whether or not a usable copy came, so a failed fetch also ends Tick's wait. It comes
    // after the load, so the boot goes on with the final values.
    socialKitInitialize = true;
    if (StarChestModuleData) {
        // Init ran this before the answer came; it is repeated for values the copy may have
        // changed.
        StarChestModuleData->Init();
    }
    if (AppVersionInfo) {
        AppVersionInfo->UpdateCurrentVersion();
    }
    if (TileCollectionHub) {
        // Tick calls this too, so the hub must accept being initialized more than once, in either
        // order.
        TileCollectionHub->Initialize();
        TileCollectionHub->ValidateHub();
    }
}

void SplashState::ClearFlagForForceSync(nlohmann::ordered_json json) {
    // The parameter is a copy, so the caller's object keeps its mark. The upload's result is only
    // logged; a failed one is not retried here.
    json.erase(USER_STATE_FORCE_SYNC_KEY);
    Brannock::SocialFeature::SocialFeature::UpdateUserData(json.dump(), [](bool success) {
        Engine::Log::Info(std::string("Clear flag pushed ") + (success ? "True" : "False"));
    });
}

} // namespace QM::Application
