/*
 * Keeps the star bar and its stars in step with the level's progress. Update compares progress
 * with the last value it recorded: a rise starts Fill, which animates the bar, lights newly earned
 * stars and then waits out the animation. Once that wait is over, Update copies progress straight
 * to the bar, so a drain shows without a tween. A reset stops both the routine and the tween
 * before it clears the bar.
 */
#include "gameplay/hud/UIStarsImplementation.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace QM::GamePlay {

void UIStarsImplementation::OnEnable() {
    if (ResetLevelStateEvent) {
        ResetLevelStateEvent->Subscribe(this, &UIStarsImplementation::ResetLevelState);
    }
}

void UIStarsImplementation::OnDisable() {
    if (ResetLevelStateEvent) {
        ResetLevelStateEvent->Unsubscribe(this, &UIStarsImplementation::ResetLevelState);
    }
    _progressFillTween.Kill();
    _fill.Stop();
}

void UIStarsImplementation::Update(float /*deltaTime*/) {
    const float progress = Progress();
    if (progress > _previousLevelProgress) {
        _isDefillEnabled = false;
        // A newer rise takes over the settling wait of the one before.
        _fill.Stop();
        _fill = StartRoutine(Fill());
        return;
    }
    if (_isDefillEnabled && StarsProgressBar && StarsProgressBar->FillAmount() > 0.0f) {
        // The recorded value follows the drain down, so after a fall from 0.5 to 0.4 a return to
        // 0.45 counts as a rise and animates.
        _previousLevelProgress = progress;
        StarsProgressBar->SetFillAmount(progress);
    }
}

Engine::Routine UIStarsImplementation::Fill() {
    // Recorded first, so that the same progress is not taken for another rise and does not restart
    // the routine.
    _previousLevelProgress = Progress();
    _progressFillTween.Kill();
    if (StarsProgressBar) {
        if (Engine::Runtime* runtime = GetRuntime()) {
            Engine::Image* bar = StarsProgressBar;
            // The bar stops at full: progress of 1.2 fills it to 1.0, while the recorded value
            // stays 1.2.
            _progressFillTween =
                Engine::Tweens::To<float>(
                    Engine::TweenSystem::Of(*runtime), [bar] { return bar->FillAmount(); },
                    [bar](float v) { bar->SetFillAmount(v); }, std::min(_previousLevelProgress, 1.0f), FillSeconds)
                    .SetTarget(bar->GetObject());
        } else {
            StarsProgressBar->SetFillAmount(_previousLevelProgress);
        }
    }
    if (StarsAttained && StarsAttained->GetValue() != _previousStarsCount) {
        _previousStarsCount = StarsAttained->GetValue();
        UpdateStarsAttained();
    }
    // Until the tween has had its time, Update must not write the bar directly, or it would jump
    // to the end.
    co_await Engine::WaitSeconds(FillSeconds);
    _isDefillEnabled = true;
}

void UIStarsImplementation::UpdateStarsAttained() {
    // The count is held to the stars at hand: 5 earned with 3 objects lights 3, and a negative
    // count lights none.
    const size_t lit = static_cast<size_t>(std::clamp(_previousStarsCount, 0, static_cast<int>(Stars.size())));
    for (size_t i = 0; i < lit; ++i) {
        if (Stars[i] && !Stars[i]->ActiveSelf()) {
            Stars[i]->SetActive(true);
        }
    }
}

void UIStarsImplementation::ResetLevelState() {
    _isDefillEnabled = false;
    _fill.Stop();
    _previousLevelProgress = 0.0f;
    // The count is read, not zeroed, so stars already held when the reset comes are lit again
    // below.
    _previousStarsCount = StarsAttained ? StarsAttained->GetValue() : 0;
    for (Engine::Object* star : Stars) {
        if (star) {
            star->SetActive(false);
        }
    }
    _progressFillTween.Kill();
    if (StarsProgressBar) {
        StarsProgressBar->SetFillAmount(0.0f);
    }
    UpdateStarsAttained();
}

void HudStar::OnEnable() {
    Engine::Object* target = RectTransform ? RectTransform : GetObject();
    _sequence.Kill();
    // A sequence cut short may have left any scale, so each run starts from full size. It then
    // dips to 0.9, overshoots to 1.1 and settles at 1.0, in 0.8 seconds altogether.
    target->SetLocalScale({1.0f, 1.0f, 1.0f});
    Engine::Runtime* runtime = GetRuntime();
    if (!runtime) {
        return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*runtime);
    _sequence = Engine::Tweens::Sequence(tweens)
                    .Append(Engine::Tweens::Scale(tweens, target, 0.9f, 0.1f).SetEase(Engine::Ease::InBack))
                    .Append(Engine::Tweens::Scale(tweens, target, 1.1f, 0.3f).SetEase(Engine::Ease::InOutBack))
                    .Append(Engine::Tweens::Scale(tweens, target, 1.0f, 0.4f).SetEase(Engine::Ease::OutBack));
}

} // namespace QM::GamePlay
