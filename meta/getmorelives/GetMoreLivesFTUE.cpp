/*
 * Switches the popup between its usual buttons and the lone free-refill button, and dims the
 * screen while the tutorial flag is set. The number of lives is not checked here; the view does
 * that before it calls ShowRefillFTUE.
 */
#include "meta/getmorelives/GetMoreLivesFTUE.h"

#include "core/ui/UIConfig.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "meta/getmorelives/GetMoreLivesRefs.h"

namespace QM::Meta {

bool GetMoreLivesFTUE::TutorialDue() const {
    return Refs && Refs->CanShowFreeEnergyTutorial && Refs->CanShowFreeEnergyTutorial->GetValue();
}

void GetMoreLivesFTUE::ShowRefillFTUE() {
    if (!Refs) {
        return;
    }
    const bool due = TutorialDue();
    if (Refs->RVButtonObject) {
        Refs->RVButtonObject->SetActive(!due);
    }
    if (Refs->CoinButton) {
        Refs->CoinButton->GetObject()->SetActive(!due);
    }
    if (Refs->CloseButton) {
        Refs->CloseButton->GetObject()->SetActive(!due);
    }
    if (Refs->FreeRefillButton) {
        Refs->FreeRefillButton->GetObject()->SetActive(due);
    }
    AnimateOverlayFadeIn();
}

void GetMoreLivesFTUE::AnimateOverlayFadeIn() {
    _ftueOverlayOpacityTween.Kill();
    Engine::Runtime* rt = GetRuntime();
    // TutorialDue is false without Refs, so it has to stand first: the overlay test after it
    // relies on Refs.
    if (!TutorialDue() || !Refs->FTUEOverlayImage || !rt) {
        return;
    }
    const float delay = UIPanelConfig ? UIPanelConfig->EaseInTime : 0.3f;
    _ftueOverlayOpacityTween =
        Engine::Tweens::Fade(Engine::TweenSystem::Of(*rt), Refs->FTUEOverlayImage, 0.5f, 0.5f).SetDelay(delay);
}

void GetMoreLivesFTUE::AnimateOverlayFadeOut() {
    // A fade still running would raise the alpha again after it is set to zero.
    _ftueOverlayOpacityTween.Kill();
    if (Refs && Refs->FTUEOverlayImage) {
        Refs->FTUEOverlayImage->SetAlpha(0.0f);
    }
}

} // namespace QM::Meta
