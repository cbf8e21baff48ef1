/*
 * Wires three HUD buttons to the game events they raise. The coin bar and settings buttons hand
 * their press to a shared press-animation helper and keep the returned listener id, where 0 means
 * none is registered. The spin wheel has two states, cooling down and ready, and asks its timer
 * anew on each tick and press instead of storing the answer. Whatever is registered while enabled
 * is taken off again on disable, so the fields must keep pointing to the same objects in between.
 */
#include "gameplay/hud/HudButtons.h"

#include "contracts/SpinWheelTimer.h"
#include "shell/floaters/GenericFloaterSpawnData.h"
#include "shell/sound/SoundBanks.h"
#include "shell/widgets/ButtonClick.h"
#include "shell/widgets/ButtonClickAnimationConfig.h"

#include "engine/Runtime.h"
#include "engine/tween/Animator.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace QM::GamePlay {

void CoinBarHudButton::OnEnable() {
    // The callback holds a copy of this pointer and not the component, so changing ShowStorePanel
    // takes effect at the next OnEnable.
    Keel::Events::GameEventWithBool* event = ShowStorePanel;
    _listener = UI::BindPressAction(CoinBarButton, ButtonClickAnimationConfig, [event] {
        if (event) {
            event->Raise(true);
        }
    });
}

void CoinBarHudButton::OnDisable() {
    if (CoinBarButton && _listener) {
        CoinBarButton->RemoveOnClick(_listener);
    }
    _listener = 0;
}

void SettingsButton::OnEnable() {
    Keel::Events::GameEventWithBool* event = SettingsEvent;
    // Read once here: the press raises the value HideAdvancedOptions had when the button was
    // enabled.
    const bool hide = HideAdvancedOptions;
    _listener = UI::BindPressAction(
        Button, ButtonClickAnimationConfig,
        [event, hide] {
            if (event) {
                event->Raise(hide);
            }
        },
        UISounds);
}

void SettingsButton::OnDisable() {
    if (Button && _listener) {
        Button->RemoveOnClick(_listener);
    }
    _listener = 0;
}

// Without a timer there is no cooldown, so the wheel is shown as ready.
bool SpinWheelHUD::CoolDownActive() const {
    return SpinWheelTimer && SpinWheelTimer->CoolDownActive();
}

void SpinWheelHUD::SetIdleAnimation(bool on) {
    if (SpinWheelAnimator) {
        SpinWheelAnimator->SetEnabled(on);
    }
}

// Can run again while enabled: `_ticking` and `_listener` keep the tick and the click from being
// registered twice.
void SpinWheelHUD::Init() {
    if (CoolDownActive()) {
        SetIdleAnimation(false);
        if (TimerTick && !_ticking) {
            TimerTick->Subscribe(this, &SpinWheelHUD::UpdateUI);
            _ticking = true;
        }
        if (SpinWheelText && SpinWheelTimer) {
            SpinWheelText->SetText(SpinWheelTimer->GetTimerLeft());
        }
    } else {
        SetIdleAnimation(true);
        if (SpinWheelText) {
            SpinWheelText->SetText(SpinText);
        }
    }
    if (SpinWheelButton && !_listener) {
        _listener = SpinWheelButton->AddOnClick([this] { OnPressed(); });
    }
}

// Runs on each tick of a cooldown. The first tick after it ends switches to the ready look and
// drops the subscription, so a later cooldown needs Init again to show its countdown.
void SpinWheelHUD::UpdateUI() {
    if (CoolDownActive()) {
        if (SpinWheelText && SpinWheelTimer) {
            SpinWheelText->SetText(SpinWheelTimer->GetTimerLeft());
        }
        return;
    }
    SetIdleAnimation(true);
    if (SpinWheelText) {
        SpinWheelText->SetText(SpinText);
    }
    if (TimerTick && _ticking) {
        TimerTick->Unsubscribe(this, &SpinWheelHUD::UpdateUI);
        _ticking = false;
    }
}

void SpinWheelHUD::OnPressed() {
    if (CoolDownActive()) {
        if (ShowGenericFloater) {
            ShowGenericFloater->Raise(UI::GenericFloaterSpawnData(CooldownFloaterY, CooldownMessage));
        }
        return;
    }
    // The runtime carries the delayed calls, so without it the press ends here, before the button
    // is locked.
    Engine::Runtime* runtime = GetRuntime();
    if (!SpinWheelButton || !runtime) {
        return;
    }
    SpinWheelButton->SetInteractable(false);
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*runtime);
    // The view is asked for after the press animation's scale-back, or 0.4 seconds after the press
    // without a config.
    const float actAfter = ButtonAnimationConfig ? ButtonAnimationConfig->ScaleBackTime : 0.4f;
    const float enableAfter = ButtonAnimationConfig ? ButtonAnimationConfig->ButtonEnableTime : 0.6f;
    // The callbacks run later and hold a handle, so a button that is gone by then resolves to null
    // and is skipped.
    Engine::Handle<Engine::Button> button = SpinWheelButton->HandleAs<Engine::Button>();
    Keel::Events::GameEvent* show = ShowSpinWheelView;
    Engine::Tweens::DelayedCall(tweens, actAfter,
                                [button, show] {
                                    if (show) {
                                        show->Invoke();
                                    }
                                    if (Engine::Button* b = button.Get()) {
                                        b->SetInteractable(true);
                                    }
                                })
        .SetRealTime()
        .SetTarget(SpinWheelButton->GetObject());
    Engine::Tweens::DelayedCall(tweens, enableAfter,
                                [button] {
                                    if (Engine::Button* b = button.Get()) {
                                        b->SetInteractable(true);
                                    }
                                })
        .SetRealTime()
        .SetTarget(SpinWheelButton->GetObject());
}

void SpinWheelHUD::OnDisable() {
    if (TimerTick && _ticking) {
        TimerTick->Unsubscribe(this, &SpinWheelHUD::UpdateUI);
        _ticking = false;
    }
    if (SpinWheelButton && _listener) {
        SpinWheelButton->RemoveOnClick(_listener);
    }
    _listener = 0;
}

} // namespace QM::GamePlay
