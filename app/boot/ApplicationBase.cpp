/*
 * Funnels the platform's focus, pause, quit and low-memory notices into ApplicationPaused,
 * ApplicationResumed and LogLowMemoryEvent, which OnEnable subscribes and OnDisable takes back.
 * The flags _appStarted and _appPaused decide what a notice does: before Start has run, a pause
 * only saves the in-app time and flushes the store. Once started, overlapping notices raise
 * AppPaused and AppResumed once per pause. Start also launches the clock and state machine
 * routines.
 */
#include "app/boot/ApplicationBase.h"

#include "analytics/AnalyticsSystem.h"
#include "app/debug/SROptionsProxy.h"
#include "contracts/LiveOpsSystem.h"
#include "core/helpers/DateTimeExtensions.h"
#include "core/inventory/Inventory.h"
#include "core/statemachine/FiniteStateMachine.h"
#include "core/time/TimeMachine.h"
#include "core/variables/DBManager.h"
#include "core/variables/Database.h"
#include "engine/Runtime.h"
#include "meta/lives/EnergyHelpers.h"
#include "meta/lives/EnergySystem.h"
#include "shell/notifications/NotificationCenter.h"

namespace QM::Application {

void ApplicationBase::OnEnable() {
    if (EnergySystem) {
        EnergySystem->RegisterListeners();
    }
    Engine::Application& app = GetRuntime()->App();
    focusSubscription_ = app.OnFocus([this](bool hasFocus) {
        if (hasFocus) {
            ApplicationResumed();
        } else {
            ApplicationPaused();
        }
    });
    // The sense is the reverse of the focus notice: true means pause here and resume there.
    pauseSubscription_ = app.OnPause([this](bool paused) {
        if (paused) {
            ApplicationPaused();
        } else {
            ApplicationResumed();
        }
    });
    // A quit that follows a pause raises no second AppPaused, but it still saves the in-app time
    // and flushes the store.
    quitSubscription_ = app.OnQuit([this] { ApplicationPaused(); });
    lowMemorySubscription_ = app.OnLowMemory([this] { LogLowMemoryEvent(); });
    if (FirebaseRemoteValuesUpdated) {
        FirebaseRemoteValuesUpdated->Subscribe(this, &ApplicationBase::OnFirebaseRemoteValuesUpdated);
    }
}

void ApplicationBase::OnDisable() {
    if (EnergySystem) {
        EnergySystem->UnRegisterListeners();
    }
    // During teardown the runtime may be absent; the ids are then simply cleared.
    if (Engine::Runtime* rt = GetRuntime()) {
        for (int id : {focusSubscription_, pauseSubscription_, quitSubscription_, lowMemorySubscription_}) {
            rt->App().Unsubscribe(id);
        }
    }
    focusSubscription_ = pauseSubscription_ = quitSubscription_ = lowMemorySubscription_ = 0;
    if (FirebaseRemoteValuesUpdated) {
        FirebaseRemoteValuesUpdated->Unsubscribe(this, &ApplicationBase::OnFirebaseRemoteValuesUpdated);
    }
}

void ApplicationBase::Start() {
    Engine::Application& app = GetRuntime()->App();
    if (Platform == RuntimePlatform::Android) {
        app.SetTargetFrameRate(AndroidTargetFrameRate);
    } else if (Platform == RuntimePlatform::IPhone) {
        app.SetTargetFrameRate(IOSTargetFrameRate);
    }
    // Set before the routines and services start, so a pause notice from here on is handled in
    // full.
    _appStarted = true;
    if (ApplicationTimeMachine) {
        _timeMachineRoutine = StartRoutine(ApplicationTimeMachine->Tick());
    }
    if (ApplicationStateMachine) {
        _stateMachineRoutine = StartRoutine(ApplicationStateMachine->Tick());
    }
    if (EnergySystem) {
        EnergySystem->Initialize();
    }
    if (LiveOpsSystem) {
        LiveOpsSystem->Initialize();
    }
    if (SrOptionsProxy) {
        SrOptionsProxy->Initialize();
    }
    if (InAppTime) {
        InAppTime->SaveInAppTime();
    }
}

void ApplicationBase::ApplicationPaused() {
    if (InAppTime) {
        InAppTime->SaveInAppTime();
    }
    // Losing focus and then being paused gives two calls: the first sets _appPaused and does the
    // work, the second skips this block.
    if (_appStarted && !_appPaused) {
        _appPaused = true;
        if (AppPausedTime) {
            // Stamped before AppPaused is raised, so its listeners already find the new time, and
            // before the flush below.
            AppPausedTime->SetValue(ExtensionMethods::DateTimeExtensions::ToEpoch(
                ExtensionMethods::DateTime::FromUnixSeconds(GetRuntime()->Clock().Now())));
        }
        if (NotificationCenter) {
            NotificationCenter->UpdateNotifications();
        }
        if (AppPaused) {
            AppPaused->Invoke();
        }
    }
    // Outside the guard, so repeated pauses and those before Start reach the store too.
    FlushStore();
}

void ApplicationBase::ApplicationResumed() {
    if (InAppTime) {
        InAppTime->SaveInAppTime();
    }
    if (!_appStarted) {
        return;
    }
    if (EnergySystem) {
        // Runs on each resume after Start, even when no pause was recorded, and before the
        // AppResumed listeners are called.
        EnergySystem->Initialize();
    }
    if (_appPaused) {
        _appPaused = false;
        if (AppResumed) {
            AppResumed->Invoke();
        }
    }
}

void ApplicationBase::SdkLoadingCompleted() {
    if (SdkLoadingProgress) {
        // 1 is the value SplashState::Tick waits for before it lets the boot go on.
        SdkLoadingProgress->SetValue(1.0f);
    }
}

void ApplicationBase::LogLowMemoryEvent() {
    if (AnalyticsSystem) {
        AnalyticsSystem->LogLowMemoryWarningEvent();
    }
}

void ApplicationBase::OnFirebaseRemoteValuesUpdated() {
    if (AnalyticsSystem) {
        AnalyticsSystem->LogABBucket();
    }
}

void ApplicationBase::FlushStore() {
    // A checkpoint, not only a commit: a journal damaged while the game is away can then cost nothing saved so far.
    Keel::Variables::DBManager::GetDatabase().Checkpoint();
}

} // namespace QM::Application
