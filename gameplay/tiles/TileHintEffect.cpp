/*
 * Runs the idle-hint highlight as a chain of tweens on the glow and the picture. Growth leads to a
 * shake, the shake overlaps a delayed return, and the end of the return calls the same cleanup
 * that an early stop uses. The glow object's active flag doubles as the playing state.
 */
#include "gameplay/tiles/TileHintEffect.h"

#include "gameplay/hint/AutoHintSystem.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"

namespace QM::Tiles {

namespace Tw = Engine::Tweens;

void TileHintEffect::ResetTimer() {
    if (AutoHintSystem) {
        AutoHintSystem->ResetAutoHintTimer(false);
    }
}

Engine::TweenHandle TileHintEffect::FadeHint(float alpha, float duration) {
    // The tween captures a handle, not the raw pointer, so if the renderer is gone the getter
    // yields 0 and the setter does nothing. Callers check autoHintImg and the runtime first.
    Engine::Handle<Engine::SpriteRenderer> h = autoHintImg->HandleAs<Engine::SpriteRenderer>();
    return Tw::To<float>(
               Engine::TweenSystem::Of(*GetRuntime()), [h] { return h ? h->Alpha() : 0.0f; },
               [h](float a) {
                   if (h) {
                       h->SetAlpha(a);
                   }
               },
               alpha, duration)
        .SetTarget(autoHintImg->GetObject());
}

void TileHintEffect::PlayAutoHintAnimation() {
    if (!autoHintImg || !imageContainer || !GetRuntime()) {
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*GetRuntime());
    autoHintImg->GetObject()->SetActive(true);
    // Timeline: 0.4 s of fade and growth, 1 s of shake, then 0.4 s of fading and shrinking, about
    // 1.8 s in all.
    FadeHint(1.0f, 0.4f).SetEase(Engine::Ease::InQuad);
    Engine::Handle<TileHintEffect> self = HandleAs<TileHintEffect>();
    Tw::Scale(tweens, imageContainer, 1.1f, 0.4f).SetEase(Engine::Ease::OutSine).OnComplete([self] {
        if (!self) {
            return;
        }
        Engine::TweenSystem& t = Engine::TweenSystem::Of(*self->GetRuntime());
        Tw::PunchRotation(t, self->imageContainer, self->shakeAngle, 1.0f, self->shakeVibration, 1.0f)
            .SetEase(Engine::Ease::OutSine);
        // The delay of 1 equals the shake's duration, so the settling starts as the shake ends.
        self->FadeHint(0.0f, 0.4f).SetDelay(1.0f);
        Tw::Scale(t, self->imageContainer, 1.0f, 0.4f).SetDelay(1.0f).OnComplete([self] {
            if (self) {
                self->ResetTimer();
                self->KillAutoHintTween();
            }
        });
    });
}

void TileHintEffect::KillAutoHintTween() {
    // The timer is reset before the runtime check, so it happens even when there are no tweens to
    // stop.
    ResetTimer();
    if (!GetRuntime()) {
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*GetRuntime());
    if (autoHintImg) {
        // Tweens are stopped before the resting values are written below; a live one could
        // overwrite them.
        tweens.KillAll(autoHintImg->GetObject());
    }
    if (imageContainer) {
        tweens.KillAll(imageContainer);
        imageContainer->SetLocalRotation(0.0f);
        // A highlight cut while the picture was grown must not leave it grown.
        imageContainer->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (autoHintImg) {
        autoHintImg->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        autoHintImg->GetObject()->SetActive(false);
    }
}

bool TileHintEffect::IsPlaying() const {
    return autoHintImg && autoHintImg->GetObject()->ActiveSelf();
}

} // namespace QM::Tiles
