/*
 * Runs the panel's entrance and exit, with the canvas fade and the footer slide as tweens and the
 * rest as animator triggers. PlayMoveIn and PlayMoveOut start everything, return at once and give
 * back a duration in seconds. Each tween has its own handle, killed before a new one starts, so
 * opposite moves don't pull at the same value.
 */
#include "meta/mainmenu/MainMenuPanelAnimation.h"

#include "engine/Runtime.h"
#include "engine/tween/Animator.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace QM::Meta {

float MainMenuPanelAnimation::PlayMoveIn(MainMenuTabType /*tab*/) {
    Engine::Runtime* rt = GetRuntime();
    if (PanelCanvasGroup) {
        // The start values have to be in place before the tweens begin: alpha 0 here and the
        // footer at -400 by default.
        PanelCanvasGroup->SetAlpha(0.0f);
    }
    if (FooterRect) {
        FooterRect->Rect().anchoredPosition.y = _footerOutY;
    }
    if (!rt) {
        return _transitionInDuration;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
    _panelFade.Kill();
    if (PanelCanvasGroup) {
        _panelFade = Engine::Tweens::Fade(tweens, PanelCanvasGroup, 1.0f, 0.15f);
    }
    if (Animator) {
        // The delayed call of an earlier move-in may have switched the animator off, so it goes on
        // before the trigger is set.
        Animator->SetEnabled(true);
        Animator->SetTrigger(MOVE_IN_KEY);
    }
    FooterAnimation(AnimationType::MoveIn);
    // A wait left over from an earlier move-in would switch the animator off too early in this
    // one.
    _disableAnimatorWaitTween.Kill();
    Engine::Handle<MainMenuPanelAnimation> self = HandleAs<MainMenuPanelAnimation>();
    _disableAnimatorWaitTween =
        Engine::Tweens::DelayedCall(tweens, 3.0f,
                                    [self] {
                                        if (MainMenuPanelAnimation* p = self.Get(); p && p->Animator) {
                                            p->Animator->SetEnabled(false);
                                        }
                                    })
            .SetRealTime()
            .SetTarget(GetObject());
    return _transitionInDuration;
}

float MainMenuPanelAnimation::PlayMoveOut(MainMenuTabType tab) {
    Engine::Runtime* rt = GetRuntime();
    // Otherwise the wait from the last move-in could switch the animator off during the exit.
    _disableAnimatorWaitTween.Kill();
    const bool home = tab == MainMenuTabType::Home;
    if (rt) {
        Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
        _panelFade.Kill();
        if (PanelCanvasGroup) {
            _panelFade =
                Engine::Tweens::Fade(tweens, PanelCanvasGroup, 0.0f, home ? 0.2f : 0.7f).SetDelay(home ? 1.0f : 0.0f);
        }
    }
    if (Animator) {
        Animator->SetTrigger(MOVE_OUT_KEY);
    }
    FooterAnimation(AnimationType::MoveOut);
    // For tabs other than Home, 0.7 s is also the length of the fade and of the footer's slide.
    return home ? _transitionOutDuration : 0.7f;
}

void MainMenuPanelAnimation::FooterAnimation(AnimationType type) {
    Engine::Runtime* rt = GetRuntime();
    if (!rt || !FooterRect) {
        return;
    }
    _footerTween.Kill();
    _footerTween =
        Engine::Tweens::AnchorPosY(Engine::TweenSystem::Of(*rt), FooterRect,
                                   type == AnimationType::MoveIn ? _footerInY : _footerOutY, ANIMATION_DURATION);
}

void MainMenuPanelAnimation::StopAllAnimations() {
    _disableAnimatorWaitTween.Kill();
    _panelFade.Kill();
    _footerTween.Kill();
    if (FooterRect) {
        FooterRect->Rect().anchoredPosition.y = _footerOutY;
    }
}

} // namespace QM::Meta
