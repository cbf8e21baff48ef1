/*
 * Enabling starts a routine that waits, then unlocks the button and fades its text in; HideButton
 * cancels that wait and reverses both.
 */
#include "gameplay/levelend/ShowLoseItButton.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace QM::GamePlay {

void ShowLoseItButton::OnEnable() {
    _showRoutine = StartRoutine(ShowAfterWait());
}

Engine::Routine ShowLoseItButton::ShowAfterWait() {
    // With the defaults the button becomes pressable at 3 seconds, while its text reaches full
    // opacity at about 5.
    co_await Engine::WaitSeconds(LoseItButtonShowWaitTime);
    if (_buttonRef) {
        _buttonRef->SetInteractable(true);
    }
    if (Engine::Runtime* rt = GetRuntime(); rt && _buttonText) {
        _textTween.Kill();
        _textTween = Engine::Tweens::Fade(Engine::TweenSystem::Of(*rt), _buttonText, 1.0f, ButtonTextAppearDuration);
    }
}

void ShowLoseItButton::HideButton() {
    // Without this stop, hiding at second 1 would be undone when the wait ends at second 3.
    _showRoutine.Stop();
    if (_buttonRef) {
        _buttonRef->SetInteractable(false);
    }
    if (Engine::Runtime* rt = GetRuntime(); rt && _buttonText) {
        _textTween.Kill();
        _textTween = Engine::Tweens::Fade(Engine::TweenSystem::Of(*rt), _buttonText, 0.0f, 0.8f);
    }
}

} // namespace QM::GamePlay
