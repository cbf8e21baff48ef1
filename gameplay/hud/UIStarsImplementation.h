#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "engine/RoutineScheduler.h"
#include "engine/tween/TweenHandle.h"

#include <vector>

namespace Engine {
class Image;
}

namespace QM::GamePlay {

// The HUD's star bar: it fills with an animation when the star meter rises and follows its drain at once, and
// lights a star for every star earned. It never animates downwards and never puts a star out before a reset.
class UIStarsImplementation : public Engine::Component {
public:
    static constexpr float FillSeconds = 0.4f;

    std::vector<Engine::Object*> Stars;
    Engine::Image* StarsProgressBar = nullptr;
    Keel::Variables::Float* LevelProgress = nullptr;
    Keel::Variables::Int* StarsAttained = nullptr;
    // The event that starts a level's stars afresh (bound by content).
    Keel::Events::GameEvent* ResetLevelStateEvent = nullptr;

    void ResetLevelState();
    void UpdateStarsAttained();

    float PreviousLevelProgress() const { return _previousLevelProgress; }
    bool IsDefillEnabled() const { return _isDefillEnabled; }

protected:
    void OnEnable() override;
    void Update(float deltaTime) override;
    void OnDisable() override;

private:
    Engine::Routine Fill();
    float Progress() const { return LevelProgress ? LevelProgress->GetValue() : 0.0f; }

    float _previousLevelProgress = 0.0f;
    int _previousStarsCount = 0;
    bool _isDefillEnabled = false;
    Engine::TweenHandle _progressFillTween;
    Engine::RoutineHandle _fill;
};

// A star of the bar grows in when it is switched on.
class HudStar : public Engine::Component {
public:
    Engine::Object* RectTransform = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override { _sequence.Kill(); }

private:
    Engine::TweenHandle _sequence;
};

} // namespace QM::GamePlay
