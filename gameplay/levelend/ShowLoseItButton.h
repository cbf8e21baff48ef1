#pragma once

#include "engine/Object.h"
#include "engine/RoutineScheduler.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace QM::GamePlay {

// The decline button of a popup that offers a video first: it can be pressed, and its text fades in, only after a
// few seconds.
class ShowLoseItButton : public Engine::Component {
public:
    Engine::Button* _buttonRef = nullptr;
    Engine::Text* _buttonText = nullptr;
    float LoseItButtonShowWaitTime = 3.0f;
    float ButtonTextAppearDuration = 2.0f;

    void HideButton();

protected:
    void OnEnable() override;
    void OnDestroy() override { _textTween.Kill(); }

private:
    Engine::Routine ShowAfterWait();
    Engine::RoutineHandle _showRoutine;
    Engine::TweenHandle _textTween;
};

} // namespace QM::GamePlay
