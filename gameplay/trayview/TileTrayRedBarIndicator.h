#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "engine/RoutineScheduler.h"

#include <string>

namespace Engine {
class Animator;
}

namespace QM::GamePlay {

// The tray's red alert while exactly one slot is free: a glow and the animator's "RedAlert" pulse.
class TileTrayRedBarIndicator : public Engine::Component {
public:
    static constexpr const char* REDALERT = "RedAlert";
    static constexpr float AnimatorOffDelay = 0.15f;

    Engine::Animator* TileTrayAnimator = nullptr;
    Engine::Object* Glow = nullptr;
    Keel::Events::GameEvent* ApplicationPause = nullptr;
    std::string AHAPFile;
    Keel::Variables::Bool* VibrationToggle = nullptr;

    void StartTrayAlert();
    void StopTrayAlert();
    void StopHaptic() {}

    bool AlertShown() const { return Glow && Glow->ActiveSelf(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine DisableAnimatorAfterDelay();
    Engine::RoutineHandle _disable;
};

} // namespace QM::GamePlay
