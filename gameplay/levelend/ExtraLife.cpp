/*
 * Offers a revive through a rewarded ad and withdraws the offer when its time runs out. Init
 * stores and zeroes the cascade indices, then SetButtonStatus decides whether the button shows. If
 * it does, ButtonDefillTween drains the fill, and the end of that drain starts
 * ButtonDestructionSequence. ButtonClicked passes this object to the ad as its listener: AdShown
 * pauses the drain, and AdHidden either restores the stored indices or lets the drain go on.
 */
#include "gameplay/levelend/ExtraLife.h"

#include "core/variables/ChangeGroup.h"

#include "core/ui/UIConfig.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "gameplay/states/LevelCascadeInfo.h"

namespace QM::GamePlay {

void ExtraLife::Init() {
    Keel::Variables::ChangeGroup change;
    // Both values must be read before the zeroing below, since AdHidden writes these copies back
    // on a revive. Calling Init again before the indices are set anew would store zeros.
    _currentCascadeValue = CurrentCascadeIndex ? CurrentCascadeIndex->GetValue() : 0;
    _currentCompletedCascadeValue = CompletedCascadeIndex ? CompletedCascadeIndex->GetValue() : 0;
    if (CurrentCascadeIndex) {
        CurrentCascadeIndex->SetValue(0);
    }
    if (CompletedCascadeIndex) {
        CompletedCascadeIndex->SetValue(0);
    }
    SetButtonStatus();
}

bool ExtraLife::CanShowRevive() const {
    const int level = GameLevel ? GameLevel->GetValue() : 0;
    const int unlock = ReviveRVUnlockLevel ? ReviveRVUnlockLevel->GetValue() : 0;
    // Reaching the unlock level exactly is enough. An unset variable counts as 0 on either side.
    if (level < unlock) {
        return false;
    }
    const float total = LevelCascadeInfo ? static_cast<float>(LevelCascadeInfo->TotalTilesCount) : 0.0f;
    const float collected = TilesCollected ? static_cast<float>(TilesCollected->GetValue()) : 0.0f;
    // A level with no tiles counted offers no revive rather than dividing by zero.
    if (total <= 0.0f) {
        return false;
    }
    const float threshold = ShowExtraLifeAtPercentage ? ShowExtraLifeAtPercentage->GetValue() : 0.0f;
    // The bound is inclusive: 45 of 60 tiles gives 75, which meets a threshold of 75. An unset
    // threshold counts as 0, so even no tiles collected passes.
    return threshold <= collected / total * 100.0f;
}

void ExtraLife::SetButtonStatus() {
    if (CanShowRevive()) {
        GetObject()->SetActive(true);
        if (GetObject()->ActiveInHierarchy()) {
            StartRoutine(ButtonDefillTween());
        } else {
            // Switching the button on does not make it active while a parent is still off, so the
            // start of the drain is left to OnEnable.
            _drainPending = true;
        }
        if (FooterObject) {
            FooterObject->SetActive(false);
        }
        if (NoAdsObject) {
            NoAdsObject->SetActive(false);
        }
    } else {
        GetObject()->SetActive(false);
    }
}

Engine::Routine ExtraLife::ButtonDefillTween() {
    // Waits out the panel's ease-in first, so that time is not taken from the drain.
    co_await Engine::WaitSeconds(UIPanelConfig ? UIPanelConfig->EaseInTime : 0.3f);
    Engine::Runtime* rt = GetRuntime();
    if (!rt) {
        co_return;
    }
    Engine::TweenSystem& tweens = Engine::TweenSystem::Of(*rt);
    // The completion callback goes through a handle, so it does nothing if the component is gone
    // by then.
    Engine::Handle<ExtraLife> self = HandleAs<ExtraLife>();
    _imageFillTween.Kill();
    if (FillImage) {
        Engine::Image* fill = FillImage;
        _imageFillTween = Engine::Tweens::To<float>(
                              tweens, [fill] { return fill->FillAmount(); },
                              [fill](float v) { fill->SetFillAmount(v); }, 0.0f, DrainSeconds)
                              .SetEase(Engine::Ease::Linear)
                              .SetTarget(fill->GetObject())
                              .OnComplete([self] {
                                  if (ExtraLife* e = self.Get()) {
                                      e->StartRoutine(e->ButtonDestructionSequence());
                                  }
                              });
    }
    _buttonPulseSequence.Kill();
    Engine::Object* button = GetObject();
    _buttonPulseSequence = Engine::Tweens::Sequence(tweens).SetTarget(button);
    // One pulse takes a second, half up to 1.05 and half back to 1, and repeats until killed.
    _buttonPulseSequence.Append(Engine::Tweens::Scale(tweens, button, 1.05f, 0.5f).SetEase(Engine::Ease::InSine));
    _buttonPulseSequence.Append(Engine::Tweens::Scale(tweens, button, 1.0f, 0.5f).SetEase(Engine::Ease::OutSine));
    _buttonPulseSequence.SetLoops(-1);
}

Engine::Routine ExtraLife::ButtonDestructionSequence() {
    // The pulse drives the same scale as the shrink below, so it has to stop first.
    _buttonPulseSequence.Kill();
    _buttonScaleDownTween.Kill();
    Engine::Runtime* rt = GetRuntime();
    if (rt) {
        _buttonScaleDownTween = Engine::Tweens::Scale(Engine::TweenSystem::Of(*rt), GetObject(), 0.0f, 0.3f);
    }
    // Matches the length of the shrink, so the other buttons appear once this one has reached zero
    // size.
    co_await Engine::WaitSeconds(0.3);
    if (NoAdsObject) {
        NoAdsObject->SetActive(true);
    }
    if (FooterObject) {
        FooterObject->SetActive(true);
    }
    if (ExtraLifeButtonClosed) {
        ExtraLifeButtonClosed->Invoke();
    }
    // Last: switching the button off ends this routine.
    GetObject()->SetActive(false);
}

void ExtraLife::ButtonClicked() {
    if (!RewardedAd) {
        return;
    }
    Keel::Ads::AdReward reward;
    reward.AdPlacement = PlacementKey ? PlacementKey->GetValue() : std::string();
    reward.RewardName = "level_revive";
    reward.RewardType = "collection";
    reward.RewardAmount = 1;
    RewardedAd->Show(reward, this);
}

void ExtraLife::AdShown(Keel::Ads::FullScreenAd*, bool, const std::string&) {
    // Holds the fill where it is, so the offer cannot run out behind the ad. Closing the ad
    // unrewarded resumes from the same point.
    _imageFillTween.Pause();
}

void ExtraLife::AdHidden(Keel::Ads::FullScreenAd*, bool earned, const std::string&) {
    if (earned) {
        // The revive is one change: the cascade comes back together with what its listeners revert.
        Keel::Variables::ChangeGroup change;
        // The indices go back before ExtraLifeOnRV is raised, so its listeners find the stored
        // cascade in place.
        if (CompletedCascadeIndex) {
            CompletedCascadeIndex->SetValue(_currentCompletedCascadeValue);
        }
        if (CurrentCascadeIndex) {
            CurrentCascadeIndex->SetValue(_currentCascadeValue);
        }
        if (ExtraLifeOnRV) {
            ExtraLifeOnRV->Invoke();
        }
    } else {
        _imageFillTween.Play();
    }
}

void ExtraLife::OnAdLoaded(Keel::Ads::FullScreenAd*, bool) {}

void ExtraLife::OnEnable() {
    if (_drainPending) {
        // Cleared at once, so a later enable does not start a second drain.
        _drainPending = false;
        StartRoutine(ButtonDefillTween());
    }
}

void ExtraLife::OnDisable() {
    // The pulse has no end of its own, and a fill left running could still start the closing
    // sequence on a disabled button.
    _buttonPulseSequence.Kill();
    _buttonScaleDownTween.Kill();
    _imageFillTween.Kill();
}

} // namespace QM::GamePlay
