/*
 * Runs a two-step scale sequence that repeats until the element is disabled.
 */
#include "shell/widgets/UIElementBounce.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace QM::UI {

void UIElementBounce::OnEnable() {
    Engine::Runtime* rt = GetRuntime();
    _rectTransform = GetObject();
    _sequence.Kill();
    if (!rt) {
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
    // Only x is read and it serves as the whole scale: from 1 the element grows to 1.1 in one
    // second and returns in the next.
    const float s = _rectTransform->LocalScale().x;
    _sequence = Engine::Tweens::Sequence(tweens).SetTarget(_rectTransform);
    _sequence.Append(Engine::Tweens::Scale(tweens, _rectTransform, s + 0.1f, 1.0f).SetEase(Engine::Ease::OutSine));
    _sequence.Append(Engine::Tweens::Scale(tweens, _rectTransform, s, 1.0f).SetEase(Engine::Ease::InSine));
    // A loop count of -1 repeats without end, so OnDisable has to kill the sequence.
    _sequence.SetLoops(-1);
}

void UIElementBounce::OnDisable() {
    _sequence.Kill();
}

} // namespace QM::UI
