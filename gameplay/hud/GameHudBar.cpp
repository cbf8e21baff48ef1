/*
 * Slides the HUD bars between their off-screen height and 0 with a tween, and lifts the footer's
 * inner part above a banner. Show and Hide only choose the two ends; AnimateY does the work for
 * both bars.
 */
#include "gameplay/hud/GameHudBar.h"

#include "gameplay/hud/GameHudConfig.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace QM::GamePlay {

void GameHudBar::AnimateY(float startingY, float destinationY) {
    // Must come before the jump, since killing a running slide moves the bar to that slide's old
    // destination.
    KillTween();
    Engine::Object* bar = Bar();
    bar->Rect().anchoredPosition.y = startingY;
    Engine::Runtime* runtime = GetRuntime();
    const float duration = GameHudConfig ? GameHudConfig->AnimationDuration : 0.3f;
    // Without a runtime or a positive duration there is nothing to animate, so the bar goes
    // straight to its end.
    if (!runtime || duration <= 0.0f) {
        bar->Rect().anchoredPosition.y = destinationY;
        return;
    }
    // The callback holds a handle because the bar may be destroyed before the tween is killed.
    Engine::Handle<Engine::Object> target = bar->GetHandle();
    _tween = Engine::Tweens::AnchorPosY(Engine::TweenSystem::Of(*runtime), bar, destinationY, duration)
                 .OnKill([target, destinationY] {
                     if (Engine::Object* o = target.Get()) {
                         o->Rect().anchoredPosition.y = destinationY;
                     }
                 })
                 .OnComplete([this] { _tween.Reset(); });
}

void GameHudBar::KillTween() {
    _tween.Kill();
}

void GameHudHeader::Show() {
    AnimateY(GameHudConfig ? GameHudConfig->HeaderOffScreenPosition : 0.0f, 0.0f);
}

void GameHudHeader::Hide() {
    AnimateY(0.0f, GameHudConfig ? GameHudConfig->HeaderOffScreenPosition : 0.0f);
}

void GameHudFooter::Show() {
    AnimateY(GameHudConfig ? GameHudConfig->FooterOffScreenPosition : 0.0f, 0.0f);
}

void GameHudFooter::Hide() {
    AnimateY(0.0f, GameHudConfig ? GameHudConfig->FooterOffScreenPosition : 0.0f);
}

void GameHudFooter::OnEnable() {
    // Reads the current values, so changes made while the footer was disabled are caught up here.
    if (CornerButtons) {
        CornerButtons->SetActive(CornerButtonsStatus && CornerButtonsStatus->GetValue());
    }
    UpdateFooterStatus(BannerStatus && BannerStatus->GetValue());
}

void GameHudFooter::UpdateFooterStatus(bool bannerShown) {
    // Moves the inner container and not the bar, so a running slide is not disturbed.
    if (InnerContainer) {
        InnerContainer->Rect().anchoredPosition.y = bannerShown && BannerHeight ? BannerHeight->GetValue() : 0.0f;
    }
}

} // namespace QM::GamePlay
