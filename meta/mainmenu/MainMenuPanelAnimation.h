#pragma once

#include "contracts/MainMenuTabType.h"
#include "engine/Object.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class Animator;
class CanvasGroup;
} // namespace Engine

namespace QM::Meta {

// The menu panel's slide in and out: the panel fades, the tab bar rises from below, and the panel's animation
// controller plays "MoveIn" / "MoveOut". The controller is switched off 3 s (real time) after each move-in.
class MainMenuPanelAnimation : public Engine::Component {
public:
    enum class AnimationType : int32_t { MoveIn = 0, MoveOut = 1 };

    static constexpr const char* MOVE_IN_KEY = "MoveIn";
    static constexpr const char* MOVE_OUT_KEY = "MoveOut";
    static constexpr float ANIMATION_DURATION = 0.7f;

    Engine::Animator* Animator = nullptr;
    Engine::CanvasGroup* PanelCanvasGroup = nullptr;
    Engine::Object* FooterRect = nullptr;
    float _transitionInDuration = 1.0f;
    float _transitionOutDuration = 0.6f;
    float _footerOutY = -400.0f;
    float _footerInY = 0.0f;

    float PlayMoveIn(MainMenuTabType tab);
    float PlayMoveOut(MainMenuTabType tab);
    void FooterAnimation(AnimationType type);
    void StopAllAnimations();

protected:
    void OnDisable() override { StopAllAnimations(); }

private:
    Engine::TweenHandle _disableAnimatorWaitTween;
    Engine::TweenHandle _panelFade;
    Engine::TweenHandle _footerTween;
};

} // namespace QM::Meta
