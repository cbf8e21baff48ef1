/*
 * Slides a panel between three positions: waiting at +Offset, shown at 0 and gone at -Offset. Show
 * and Hide start a tween and then wait for a set time, not for the tween itself. Show also sets
 * _exitTime, which is both Hide's wait and the delay before the object is destroyed, so Show must
 * run before Hide.
 */
#include "core/ui/UIView.h"

#include "core/ui/UIConfig.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

// Holds a handle rather than a pointer, because the object may already be gone when the wait ends.
Engine::Routine DestroyAfter(Engine::Handle<Engine::Object> object, double seconds) {
    co_await Engine::WaitSeconds(seconds);
    if (Engine::Object* o = object.Get()) {
        o->Destroy();
    }
}

} // namespace

float UiPanelInAndOut::Offset() const {
    return UIPanelConfig ? UIPanelConfig->GetOffScreenOffset() : 1080.0f;
}

void UiPanelInAndOut::Awake() {
    if (UIPanel) {
        UIPanel->Rect().anchoredPosition.x = Offset();
    }
}

Engine::Routine UiPanelInAndOut::Show(bool isResumed) {
    // Hide left a paused panel at -Offset on the left, so it is moved back to the right to slide
    // in again. For a first show, Awake has placed it.
    if (isResumed && UIPanel) {
        UIPanel->Rect().anchoredPosition.x = Offset();
    }
    UIPanelEaseIn();
    float easeIn = UIPanelConfig ? UIPanelConfig->EaseInTime : 0.3f;
    // The extra 0.1 seconds let the slide finish before the object goes: an ease-out of 0.25 gives
    // 0.35.
    _exitTime = (UIPanelConfig ? UIPanelConfig->EaseOutTime : 0.25f) + 0.1f;
    co_await Engine::WaitSeconds(easeIn);
}

Engine::Routine UiPanelInAndOut::Hide(bool shouldDestroy) {
    if (UISounds) {
        UISounds->PlayCloseViewSound();
    }
    UIPanelEaseOut(shouldDestroy);
    co_await Engine::WaitSeconds(_exitTime);
}

void UiPanelInAndOut::UIPanelEaseIn() {
    Engine::Runtime* rt = GetRuntime();
    if (!rt || !UIPanel) {
        return;
    }
    // Stops a slide still under way, so that two tweens do not drive the same position.
    _panelTranslationTween.Kill(false);
    float duration = UIPanelConfig ? UIPanelConfig->EaseInTime : 0.3f;
    Engine::Ease ease = UIPanelConfig ? UIPanelConfig->EasingIn : Engine::Ease::OutBack;
    _panelTranslationTween =
        Engine::Tweens::AnchorPosX(Engine::TweenSystem::Of(*rt), UIPanel, 0.0f, duration).SetEase(ease);
}

// An override takes over the destruction too, since Hide itself only waits.
void UiPanelInAndOut::UIPanelEaseOut(bool shouldDestroy) {
    Engine::Runtime* rt = GetRuntime();
    if (!rt) {
        return;
    }
    _panelTranslationTween.Kill(false);
    if (UIPanel) {
        float duration = UIPanelConfig ? UIPanelConfig->EaseOutTime : 0.25f;
        Engine::Ease ease = UIPanelConfig ? UIPanelConfig->EasingOut : Engine::Ease::InBack;
        _panelTranslationTween =
            Engine::Tweens::AnchorPosX(Engine::TweenSystem::Of(*rt), UIPanel, -Offset(), duration).SetEase(ease);
    }
    // Kept outside the panel check, so a view without a panel is removed as well.
    if (shouldDestroy) {
        // The view's own routines die with it, so the destruction waits on the persistent host.
        rt->Routines().Start(DestroyAfter(GetObject()->GetHandle(), _exitTime), rt->PersistentHost());
    }
}
