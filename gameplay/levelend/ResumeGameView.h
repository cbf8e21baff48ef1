#pragma once

#include "core/events/GameEvent.h"
#include "engine/Object.h"

class UIViewState;

namespace Engine {
class Animator;
class Button;
} // namespace Engine

namespace QM::GamePlay {

// Greets a player who comes back to an unfinished level: continue it, or go home.
class ResumeGameView : public Engine::Component {
public:
    static constexpr const char* HAPPYANIMATION = "A-PlantHappy";

    ::UIViewState* ResumeGameViewState = nullptr;
    Engine::Animator* PlantAnimator = nullptr;
    Keel::Events::GameEvent* RemoveDailyChallengeBg = nullptr;
    Engine::Button* HomeButton = nullptr;
    Engine::Button* ContinueButton = nullptr;

    void GotoHome();
    void ContinueGame();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int homeListener_ = 0;
    int continueListener_ = 0;
};

} // namespace QM::GamePlay
