#pragma once

#include "core/events/GameEvent.h"
#include "core/variables/Variables.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"

#include <vector>

namespace Engine {
class Animator;
}

namespace QM::GamePlay {

// The ribbon at the top of the level-complete screen: it bounces (and buzzes) with each star.
class TopBanner : public Engine::Component {
public:
    Engine::Animator* Animator = nullptr;
    float BounceClipTime = 0.3f;
    Keel::Events::GameEvent* EventRaiser = nullptr;
    Keel::Variables::Bool* VibrationToggled = nullptr;

    void SetBounceTrigger();
    void VibrateOnStarBounce();
};

// Reveals the stars earned, one by one, once the banner asks; then raises the next step of the screen.
class LevelCompleteStarProgress : public Engine::Component {
public:
    Keel::Variables::Int* StarsAttained = nullptr;
    std::vector<Engine::Animator*> Stars;
    Keel::Events::GameEvent* EventRaiser = nullptr;
    Keel::Events::GameEvent* NextEaseInEvent = nullptr;

    // Only the first call counts.
    void OnBannerDisplayStars();
    Engine::Routine SetStars();
    Engine::Routine StartStarsCollectionSequence();
    int StarsShown() const { return _shown; }

private:
    int _count = 0;
    int _shown = 0;
};

} // namespace QM::GamePlay
