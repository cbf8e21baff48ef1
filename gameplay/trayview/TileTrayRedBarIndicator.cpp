/*
 * Drives the tray alert through a glow object and an animator flag, and keeps the animator
 * disabled between alerts. Starting enables it at once, while stopping clears the flag and leaves
 * the disabling to a delayed routine.
 */
#include "gameplay/trayview/TileTrayRedBarIndicator.h"

#include "engine/tween/Animator.h"

namespace QM::GamePlay {

void TileTrayRedBarIndicator::OnEnable() {
    if (TileTrayAnimator) {
        TileTrayAnimator->SetEnabled(false);
    }
    if (ApplicationPause) {
        ApplicationPause->Subscribe(this, &TileTrayRedBarIndicator::StopHaptic);
    }
}

void TileTrayRedBarIndicator::OnDisable() {
    if (ApplicationPause) {
        ApplicationPause->Unsubscribe(this, &TileTrayRedBarIndicator::StopHaptic);
    }
}

void TileTrayRedBarIndicator::StartTrayAlert() {
    // A shutdown still waiting from the last stop would switch the animator off during the new
    // alert.
    _disable.Stop();
    if (TileTrayAnimator) {
        TileTrayAnimator->SetEnabled(true);
        TileTrayAnimator->SetBool(REDALERT, true);
    }
    if (Glow) {
        Glow->SetActive(true);
    }
}

void TileTrayRedBarIndicator::StopTrayAlert() {
    if (Glow) {
        Glow->SetActive(false);
    }
    if (TileTrayAnimator) {
        TileTrayAnimator->SetBool(REDALERT, false);
    }
    // The animator runs on for 0.15 seconds so it can react to the cleared flag before it is
    // disabled.
    if (TileTrayAnimator && TileTrayAnimator->Enabled() && IsActiveAndEnabled()) {
        _disable.Stop();
        _disable = StartRoutine(DisableAnimatorAfterDelay());
    }
}

Engine::Routine TileTrayRedBarIndicator::DisableAnimatorAfterDelay() {
    co_await Engine::WaitSeconds(AnimatorOffDelay);
    if (TileTrayAnimator) {
        TileTrayAnimator->SetEnabled(false);
    }
}

} // namespace QM::GamePlay
