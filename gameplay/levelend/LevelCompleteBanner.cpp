/*
 * Plays the star part of the level-complete screen: a banner that bounces and buzzes, and a row of
 * stars revealed in turn. SetStars raises EventRaiser ahead of each star and NextEaseInEvent after
 * the last, or at once when there are none.
 */
#include "gameplay/levelend/LevelCompleteBanner.h"

#include "engine/tween/Animator.h"
#include "shell/sound/HapticsSystem.h"

namespace QM::GamePlay {

void TopBanner::SetBounceTrigger() {
    if (Animator) {
        Animator->SetTrigger("Bounce");
    }
}

void TopBanner::VibrateOnStarBounce() {
    if (VibrationToggled && VibrationToggled->GetValue()) {
        QM::Sounds::HapticsSystem::PlayLightHaptic();
    }
}

void LevelCompleteStarProgress::OnBannerDisplayStars() {
    // A second run would raise the events again and count the stars twice in _shown.
    if (_count++ > 0) {
        return;
    }
    StartRoutine(SetStars());
}

Engine::Routine LevelCompleteStarProgress::SetStars() {
    const int stars = StarsAttained ? StarsAttained->GetValue() : 0;
    for (int i = 0; i < stars; ++i) {
        if (EventRaiser) {
            EventRaiser->Invoke();
        }
        co_await Engine::WaitSeconds(0.3);
        // A star without an animator still takes its 0.48 seconds and is counted, so three stars
        // always last about 1.44 seconds.
        if (static_cast<size_t>(i) < Stars.size() && Stars[static_cast<size_t>(i)]) {
            Engine::Animator* star = Stars[static_cast<size_t>(i)];
            star->GetObject()->SetActive(true);
            star->Play("Show");
        }
        ++_shown;
        co_await Engine::WaitSeconds(0.18);
    }
    if (NextEaseInEvent) {
        NextEaseInEvent->Invoke();
    }
}

Engine::Routine LevelCompleteStarProgress::StartStarsCollectionSequence() {
    for (Engine::Animator* star : Stars) {
        if (star) {
            star->Play("A-Star-Collection");
        }
        co_await Engine::WaitSeconds(0.16);
    }
}

} // namespace QM::GamePlay
