/*
 * Answers the kit's start-up and clean-up events from a component on a persistent object.
 * OnAppPreInitialize creates it and Initialize subscribes it; a raised start-up event then reaches
 * InitializeSdk, which reports one completed record without a save on either path. Clean-up,
 * application quit and destruction all go through TearDown, which may therefore run several times.
 */
#include "social/kit/ServerController.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "social/kit/SocialFeaturesConfigs.h"

namespace Brannock::SocialFeature::Internal {

ServerController* ServerController::OnAppPreInitialize(Engine::Runtime& runtime) {
    Engine::Object* object = runtime.PersistentRoot()->CreateChild(ObjectName);
    auto* controller = object->AddComponent<ServerController>();
    controller->Initialize();
    return controller;
}

void ServerController::Initialize() {
    // The flag keeps a second Initialize from adding the same handlers twice, which would answer
    // one event two times.
    if (!subscribed_) {
        subscribed_ = true;
        SocialFeatureEvents::OnInitializeSdk.Add(SignatureMethod4::Bind(this, &ServerController::InitializeSdk));
        SocialFeatureEvents::OnCleanup.Add(SignatureMethod1::Bind(this, &ServerController::Cleanup));
    }
    if (Engine::Runtime* rt = GetRuntime(); rt && quitSubscription_ == 0) {
        quitSubscription_ = rt->App().OnQuit([this] { TearDown(); });
    }
}

void ServerController::InitializeSdk(const LoadGameDataCallback& callback) {
    if (m_Initialized) {
        return;
    }
    // Set before the callback runs, so a start-up requested from inside the callback returns at
    // the check above. Such a repeated request gets no answer.
    m_Initialized = true;
    if (!GeneralSettings::EnableSocialKit()) {
        if (Engine::Object* o = GetObject()) {
            o->SetActive(false);
        }
        if (callback) {
            callback(LoadGameData(1.0f, true, std::nullopt));
        }
        return;
    }
    if (Engine::Object* o = GetObject()) {
        o->SetActive(true);
    }
    // The game-server connection is not part of this build: the start ends as a failed login would, and the game
    // goes on with its local save.
    Engine::Log::Error("[ERR][SOCIAL] No game-server connection in this build; the social kit start failed");
    if (callback) {
        callback(LoadGameData(1.0f, true, std::nullopt));
    }
}

void ServerController::Cleanup(const BoolCallback& callback) {
    m_Initialized = false;
    // Unsubscribes before the object is destroyed, so later events no longer reach this
    // controller.
    TearDown();
    if (Engine::Object* o = GetObject()) {
        o->Destroy();
    }
    if (callback) {
        callback(true);
    }
}

void ServerController::TearDown() {
    m_Initialized = false;
    if (subscribed_) {
        subscribed_ = false;
        // A freshly bound delegate removes the stored one because delegates compare equal by
        // object and operation.
        SocialFeatureEvents::OnInitializeSdk.Remove(SignatureMethod4::Bind(this, &ServerController::InitializeSdk));
        SocialFeatureEvents::OnCleanup.Remove(SignatureMethod1::Bind(this, &ServerController::Cleanup));
    }
}

void ServerController::OnDestroy() {
    TearDown();
    // The quit handler captures this, so it must not outlive the component. Zero stands for no
    // subscription.
    if (quitSubscription_ != 0) {
        if (Engine::Runtime* rt = GetRuntime()) {
            rt->App().Unsubscribe(quitSubscription_);
        }
        quitSubscription_ = 0;
    }
}

} // namespace Brannock::SocialFeature::Internal
