/*
 * Plays a scale animation on a pressed button and, separately, wires click actions that run after
 * a delay. Pointer events go through Press, which drops repeats by means of hasPlayed and then
 * calls FeedbackTween to build the scale sequence around the stored rest scale. That rest scale
 * has to be read before the first sequence runs, or the animation would settle on the wrong size.
 * BindPressAction shares no state with the component; it keeps its own timers and uses the
 * button's interactable flag as its lock.
 */
#include "shell/widgets/ButtonClick.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"

namespace QM::UI {

void ButtonClick::Start() {
    // The configuration is copied once and overrides values set on the component; later changes to
    // it do not reach this button.
    if (ButtonClickAnimationConfig) {
        Scale = ButtonClickAnimationConfig->Scale;
        ScaleInTime = ButtonClickAnimationConfig->ScaleInTime;
        ScaleOutTime = ButtonClickAnimationConfig->ScaleOutTime;
        ScaleBackTime = ButtonClickAnimationConfig->ScaleBackTime;
    }
    _originalScale = Target()->LocalScale();
    _started = true;
}

void ButtonClick::OnDisable() {
    _sequence.Kill();
    _clearPlayed.Kill();
    // The timer that would clear this flag was just killed, so without this line the button could
    // come back still ignoring presses.
    hasPlayed = false;
}

// Call this while no press animation is running, since the scale is taken exactly as it stands.
void ButtonClick::ResetOriginalScale() {
    _originalScale = Target()->LocalScale();
    _started = true;
}

void ButtonClick::FeedbackTween() {
    Engine::Runtime* rt = GetRuntime();
    if (!rt) {
        return;
    }
    // A press can come before Start; the rest scale would then still be the default of 1.
    if (!_started) {
        Start();
    }
    // The old sequence goes first, so a press during an animation begins again from the rest scale
    // and not from a half-scaled size.
    _sequence.Kill();
    Engine::Object* target = Target();
    target->SetLocalScale(_originalScale);
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
    const Engine::Vec3 rest = _originalScale;
    Engine::Handle<Engine::Object> handle = target->GetHandle();
    _sequence = Engine::Tweens::Sequence(tweens).SetTarget(target);
    // With a rest scale of 1 and the default values, the target goes to 0.9 in 0.1 s, to 1.1 in
    // 0.3 s and back to 1 in 0.4 s.
    _sequence.Append(Engine::Tweens::Scale(tweens, target, rest - Scale, ScaleInTime).SetEase(Engine::Ease::InBack));
    _sequence.Append(
        Engine::Tweens::Scale(tweens, target, rest + Scale, ScaleOutTime).SetEase(Engine::Ease::InOutBack));
    _sequence.Append(Engine::Tweens::Scale(tweens, target, rest, ScaleBackTime).SetEase(Engine::Ease::OutBack));
    // The callback holds a handle and a copied scale instead of this, so it does not depend on the
    // component or the target still existing.
    _sequence.OnKill([handle, rest] {
        if (Engine::Object* o = handle.Get()) {
            o->SetLocalScale(rest);
        }
    });
}

void ButtonClick::Press() {
    if (hasPlayed) {
        return;
    }
    hasPlayed = true;
    FeedbackTween();
    if (Engine::Runtime* rt = GetRuntime()) {
        // A timer left from an earlier press would unlock this one too early: press at 0 s, lift,
        // press again at 0.4 s, and the old timer would clear the flag at 0.5 s.
        _clearPlayed.Kill();
        Engine::Handle<ButtonClick> self = HandleAs<ButtonClick>();
        _clearPlayed = Engine::Tweens::DelayedCall(Engine::TweenSystem::Of(*rt), 0.5f, [self] {
                           if (ButtonClick* b = self.Get()) {
                               b->hasPlayed = false;
                           }
                       }).SetTarget(GetObject());
    }
}

void ButtonClick::OnPointerDown(const Engine::PointerEvent& /*event*/) {
    Press();
}

void ButtonClick::OnPointerUp(const Engine::PointerEvent& /*event*/) {
    hasPlayed = false;
    Target()->SetLocalScale(_originalScale);
}

// These zeros mean no visible movement unless a configuration is assigned, whose values Start
// copies over them.
ScrollerButtonClick::ScrollerButtonClick() {
    Scale = {};
    ScaleInTime = 0.0f;
    ScaleOutTime = 0.0f;
    ScaleBackTime = 0.0f;
}

void ScrollerButtonClick::OnPointerClick(const Engine::PointerEvent& /*event*/) {
    Press();
}

ButtonClick* AddPressAnimation(Engine::Button* button, QM::UI::ButtonClickAnimationConfig* config) {
    if (!button) {
        return nullptr;
    }
    Engine::Object* o = button->GetObject();
    // An animation already present keeps its own configuration; the one passed in is ignored.
    if (auto* existing = o->GetComponent<ButtonClick>()) {
        return existing;
    }
    auto* click = o->AddComponent<ButtonClick>();
    click->ButtonClickAnimationConfig = config;
    return click;
}

int BindPressAction(Engine::Button* button, const QM::UI::ButtonClickAnimationConfig* config,
                    std::function<void()> action, QM::Sounds::UISounds* sounds) {
    if (!button) {
        return 0;
    }
    Engine::Handle<Engine::Button> handle = button->HandleAs<Engine::Button>();
    // The button is held by handle, but config and sounds are plain pointers read at each click,
    // so both must outlive the listener.
    return button->AddOnClick([handle, config, action = std::move(action), sounds] {
        Engine::Button* b = handle.Get();
        Engine::Runtime* rt = b ? b->GetRuntime() : nullptr;
        if (!b || !rt) {
            return;
        }
        b->SetInteractable(false);
        if (sounds) {
            sounds->PlaySound();
        }
        Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
        // Both delays count from the click. Keep ButtonEnableTime no shorter than ScaleBackTime,
        // or the button can be pressed again before its first action has run.
        const float actAfter = config ? config->ScaleBackTime : 0.4f;
        const float enableAfter = config ? config->ButtonEnableTime : 0.6f;
        // The action is copied into the timer because the listener needs its own for the next
        // click. Real time keeps both timers running when game time is paused.
        Engine::Tweens::DelayedCall(tweens, actAfter,
                                    [handle, action] {
                                        if (handle.Get() && action) {
                                            action();
                                        }
                                    })
            .SetRealTime()
            .SetTarget(b->GetObject());
        Engine::Tweens::DelayedCall(tweens, enableAfter,
                                    [handle] {
                                        // The action may have destroyed the button by now, so the
                                        // handle is asked again.
                                        if (Engine::Button* again = handle.Get()) {
                                            again->SetInteractable(true);
                                        }
                                    })
            .SetRealTime()
            .SetTarget(b->GetObject());
    });
}

} // namespace QM::UI
