#pragma once

#include "engine/Object.h"
#include "engine/RoutineScheduler.h"

#include <cstdint>

namespace Keel::Events {
class GameEvent;
}
namespace Keel::StateMachine {
class FiniteStateMachine;
}
namespace Keel::Variables {
class DBInt;
class Float;
} // namespace Keel::Variables
namespace QM::Analytics {
class AnalyticsSystem;
}
namespace QM::Inventory {
class InAppTime;
}
namespace QM::LiveOps {
class LiveOpsSystem;
}
namespace QM::Meta {
class EnergySystem;
}
namespace QM::TimeMachine {
class TimeMachine;
}

namespace QM::Application {

class NotificationCenter;
class SROptionsProxy;

enum class RuntimePlatform { Desktop, Android, IPhone };

// The root behaviour of the boot scene. It starts the two routines that live as long as the application (the
// one-second clock and the main loop), and turns the platform's focus, pause, quit and low-memory notices into the
// game's own pause and resume: every later handler hears them through AppPaused, AppResumed and AppPausedTime.
// A handled pause also flushes the preference store, so nothing written before it is lost if the process dies.
class ApplicationBase : public Engine::Component {
public:
    int32_t IOSTargetFrameRate = 60;
    int32_t AndroidTargetFrameRate = 60;
    RuntimePlatform Platform = RuntimePlatform::Desktop;
    Keel::StateMachine::FiniteStateMachine* ApplicationStateMachine = nullptr;
    Keel::Variables::Float* SdkLoadingProgress = nullptr;
    QM::TimeMachine::TimeMachine* ApplicationTimeMachine = nullptr;
    Keel::Events::GameEvent* AppPaused = nullptr;
    Keel::Events::GameEvent* AppResumed = nullptr;
    Keel::Variables::DBInt* AppPausedTime = nullptr;
    QM::Meta::EnergySystem* EnergySystem = nullptr;
    QM::LiveOps::LiveOpsSystem* LiveOpsSystem = nullptr;
    QM::Application::NotificationCenter* NotificationCenter = nullptr;
    QM::Application::SROptionsProxy* SrOptionsProxy = nullptr;
    QM::Analytics::AnalyticsSystem* AnalyticsSystem = nullptr;
    Keel::Events::GameEvent* FirebaseRemoteValuesUpdated = nullptr;
    QM::Inventory::InAppTime* InAppTime = nullptr;

    void ApplicationPaused();
    void ApplicationResumed();
    void SdkLoadingCompleted();
    void LogLowMemoryEvent();
    void OnFirebaseRemoteValuesUpdated();

    bool AppStarted() const { return _appStarted; }
    bool AppIsPaused() const { return _appPaused; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void FlushStore();

    Engine::RoutineHandle _stateMachineRoutine;
    Engine::RoutineHandle _timeMachineRoutine;
    bool _appStarted = false;
    bool _appPaused = false;
    int focusSubscription_ = 0;
    int pauseSubscription_ = 0;
    int quitSubscription_ = 0;
    int lowMemorySubscription_ = 0;
};

// An empty marker of the boot scene.
class DDNATracker : public Engine::Component {};

} // namespace QM::Application
