/*
 * Runs the level-complete screen from slide-in to close. Enabling parks the main panel off screen,
 * subscribes to events and starts the banner timer; Show slides the panel in, then waits for the
 * ease-in event before playing the battle pass, the tutorial and the live event's steps one after
 * another. A chest reveal cuts that chain short by hiding the plant panel, and a resumed Show goes
 * through it again. Home and Continue report a close reason to the state; Hide slides the panel
 * out and can destroy the object.
 */
#include "gameplay/levelend/LevelCompleteView.h"

#include "contracts/IEventLevelComplete.h"
#include "contracts/JigsawLevelSuccessTutorial.h"
#include "contracts/LiveOpsSystem.h"
#include "contracts/MicroBattlePassProgressBar.h"
#include "core/ui/UIConfig.h"
#include "engine/Runtime.h"
#include "engine/tween/Animator.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/levelend/LevelCompleteButtons.h"
#include "gameplay/levelend/LevelCompleteState.h"
#include "shell/sound/HapticsSystem.h"
#include "shell/sound/SoundBanks.h"

namespace QM::GamePlay {

float LevelCompleteView::Offset() const {
    return UIPanelConfig ? UIPanelConfig->GetOffScreenOffset() : 1080.0f;
}

// Home is returned when the finished level, one below gameLevel, is a multiple of 5: 6 gives 5 % 5
// = 0 and Home, 7 gives 1 and Game.
UICloseReasons LevelCompleteView::ContinueReason(int gameLevel) {
    return (gameLevel - 1) % 5 == 0 ? UICloseReasons::Home : UICloseReasons::Game;
}

void LevelCompleteView::OnEnable() {
    if (MicroBattlePassProgressBar) {
        MicroBattlePassProgressBar->SpawnAnimation = true;
    }
    if (MainPanelTransform) {
        MainPanelTransform->Rect().anchoredPosition.x = Offset();
    }
    if (ShowStarChestPanel) {
        ShowStarChestPanel->Subscribe(this, &LevelCompleteView::StarChestPanelWillShow);
    }
    if (EnableLevelCompleteEaseIn) {
        EnableLevelCompleteEaseIn->Subscribe(this, &LevelCompleteView::LevelPanelEaseInCompleted);
    }
    if (JigsawButton) {
        _jigsawClick = JigsawButton->AddOnClick([this] { JigsawButtonPressed(); });
    }
    if (HomeButton) {
        _homeClick = HomeButton->AddOnClick([this] { HomeButtonPressed(); });
    }
    if (ContinueButton) {
        _continueClick = ContinueButton->AddOnClick([this] { ContinueButtonPressed(); });
    }
    StartRoutine(EnableBanner());
    if (VibrationEnabled && VibrationEnabled->GetValue()) {
        QM::Sounds::HapticsSystem::PlayLightHaptic();
    }
}

// Mirrors OnEnable, so that the subscribed events and clicks don't reach a disabled view; the
// click lambdas capture this.
void LevelCompleteView::OnDisable() {
    _panelEaseInTween.Kill();
    _panelEaseOutTween.Kill();
    if (ShowStarChestPanel) {
        ShowStarChestPanel->Unsubscribe(this, &LevelCompleteView::StarChestPanelWillShow);
    }
    if (EnableLevelCompleteEaseIn) {
        EnableLevelCompleteEaseIn->Unsubscribe(this, &LevelCompleteView::LevelPanelEaseInCompleted);
    }
    if (JigsawButton && _jigsawClick) {
        JigsawButton->RemoveOnClick(_jigsawClick);
    }
    if (HomeButton && _homeClick) {
        HomeButton->RemoveOnClick(_homeClick);
    }
    if (ContinueButton && _continueClick) {
        ContinueButton->RemoveOnClick(_continueClick);
    }
    // Zero means no listener, so a second disable removes nothing.
    _jigsawClick = _homeClick = _continueClick = 0;
}

// The banner starts half a second after enabling; its animator then sends the event that starts
// the stars.
Engine::Routine LevelCompleteView::EnableBanner() {
    co_await Engine::WaitSeconds(0.5);
    if (LevelCompleteBanner) {
        LevelCompleteBanner->SetActive(true);
    }
    if (LevelCompleteBannerAnimator) {
        LevelCompleteBannerAnimator->SetEnabled(true);
    }
}

Engine::Routine LevelCompleteView::ShowAffirmationMessage() {
    // The text waits for the panel's slide to end, then fades to full alpha over one second.
    co_await Engine::WaitSeconds(UIPanelConfig ? UIPanelConfig->EaseInTime : 0.3f);
    Engine::Runtime* rt = GetRuntime();
    if (AffirmationTextContainer && rt) {
        _affirmationFade.Kill();
        _affirmationFade = Engine::Tweens::Fade(Engine::TweenSystem::Of(*rt), AffirmationTextContainer, 1.0f, 1.0f);
    }
}

void LevelCompleteView::SlidePanelIn(Engine::Object* panel) {
    Engine::Runtime* rt = GetRuntime();
    if (!rt || !panel) {
        return;
    }
    // One handle serves every slide-in, so starting a slide stops the one before it, even on
    // another panel.
    _panelEaseInTween.Kill();
    _panelEaseInTween = Engine::Tweens::AnchorPosX(Engine::TweenSystem::Of(*rt), panel, 0.0f,
                                                   UIPanelConfig ? UIPanelConfig->EaseInTime : 0.3f)
                            .SetEase(UIPanelConfig ? UIPanelConfig->EasingIn : Engine::Ease::OutBack);
}

void LevelCompleteView::BgPlantPanelEaseIn() {
    if (BgPlantPanel) {
        BgPlantPanel->Rect().anchoredPosition.x = Offset();
        SlidePanelIn(BgPlantPanel);
    }
}

void LevelCompleteView::StarChestPanelWillShow(const int& /*reason*/) {
    // The flag stays set, so later calls of Show trigger the plant's move; the hidden panel makes
    // a running Show stop before the live event's steps.
    _starChestUIDisplayed = true;
    if (BgPlantPanel) {
        BgPlantPanel->SetActive(false);
    }
}

void LevelCompleteView::LevelPanelEaseInCompleted() {
    _levelPanelEaseInCompleted = true;
}

Engine::Routine LevelCompleteView::Show(bool isResumed) {
    if (isResumed) {
        if (StarChestObject) {
            StarChestObject->SetActive(false);
        }
    } else {
        // Only a fresh show resets the flag. A resumed one keeps it, so if the ease-in event
        // already came, the wait below passes at once.
        _levelPanelEaseInCompleted = false;
        if (LevelCompleteSounds) {
            LevelCompleteSounds->PlaySound();
        }
    }
    StartRoutine(ShowAffirmationMessage());
    if (MainPanelTransform) {
        MainPanelTransform->SetActive(true);
    }
    if (BgPlantPanel) {
        BgPlantPanel->SetActive(true);
    }
    // The footer keeps the jigsaw button hidden where the jigsaw may not show.
    if (JigsawButton && (!FooterButtons || FooterButtons->ShowsJigsaw())) {
        JigsawButton->GetObject()->SetActive(true);
    }
    if (_starChestUIDisplayed && MovePlantOnTrigger) {
        MovePlantOnTrigger->Invoke();
    }
    SlidePanelIn(MainPanelTransform);

    co_await Engine::WaitSeconds((UIPanelConfig ? UIPanelConfig->EaseOutTime : 0.25f) + 0.1f);
    // The event belongs to the banner's star sequence, which has its own timing; without this wait
    // the later steps could start before the stars are done.
    co_await Engine::WaitUntil([this] { return _levelPanelEaseInCompleted; });

    // The progress bar gives way to a due tutorial, and to a chest reveal that hid the plant
    // panel.
    const bool plantPanelShown = BgPlantPanel && BgPlantPanel->ActiveSelf();
    const bool tutorialDue = JigsawLevelSuccessTutorial && JigsawLevelSuccessTutorial->CanShowTutorial();
    if (!tutorialDue && plantPanelShown && MicroBattlePassProgressBar) {
        co_await MicroBattlePassProgressBar->Animate();
    }
    if (JigsawLevelSuccessTutorial) {
        co_await JigsawLevelSuccessTutorial->Execute();
    }
    // Checked again, not taken from plantPanelShown, because a chest reveal may have hidden the
    // panel during the awaits above.
    if (!BgPlantPanel || !BgPlantPanel->ActiveSelf()) {
        co_return;
    }
    if (LiveOpsSystem) {
        co_await LiveOpsSystem->OnLevelCompleteRoutine();
    }
    if (_eventLevelComplete && liveOpsLevelComplete) {
        co_await _eventLevelComplete->OnEventLevelComplete(LevelCompleteContainer);
    }
    if (LiveOpsSystem) {
        co_await LiveOpsSystem->OnPostLevelCompleteRoutine();
    }
}

Engine::Routine LevelCompleteView::Hide(bool shouldDestroy) {
    Engine::Runtime* rt = GetRuntime();
    const float easeOut = UIPanelConfig ? UIPanelConfig->EaseOutTime : 0.25f;
    _panelEaseOutTween.Kill();
    // The panel leaves on the side opposite to where OnEnable parked it: without a config, in from
    // 1080 and out to -1080.
    if (rt && MainPanelTransform) {
        _panelEaseOutTween =
            Engine::Tweens::AnchorPosX(Engine::TweenSystem::Of(*rt), MainPanelTransform, -Offset(), easeOut)
                .SetEase(UIPanelConfig ? UIPanelConfig->EasingOut : Engine::Ease::InBack);
    }
    // Waits out the slide plus a 0.1 second margin, so configs are unloaded and the object
    // destroyed after the panel has gone.
    co_await Engine::WaitSeconds(easeOut + 0.1f);
    if (LiveOpsSystem) {
        LiveOpsSystem->TryUnloadEventConfigs();
    }
    if (shouldDestroy) {
        GetObject()->Destroy();
    }
}

void LevelCompleteView::SpawnUI(Engine::Object* eventBlock) {
    if (!eventBlock) {
        return;
    }
    if (placeholderUI) {
        placeholderUI->SetActive(false);
    }
    liveOpsLevelComplete = eventBlock;
    if (eventTemplateContainer) {
        eventBlock->SetParent(eventTemplateContainer);
    }
    auto& r = eventBlock->Rect();
    // Anchors at the parent's corners with zero size and offset stretch the block over its
    // container.
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.anchoredPosition = {0.0f, 0.0f};
    r.sizeDelta = {0.0f, 0.0f};
    eventUI = eventBlock;
    // Reset first, so a block without the interface leaves null and Show skips its step instead of
    // calling the previous block's component.
    _eventLevelComplete = nullptr;
    for (size_t i = 0; i < eventBlock->ComponentCount(); ++i) {
        if (auto* block = dynamic_cast<QM::LiveOps::IEventLevelComplete*>(eventBlock->ComponentAt(i))) {
            _eventLevelComplete = block;
            break;
        }
    }
    eventBlock->SetActive(true);
}

void LevelCompleteView::CloseView(UICloseReasons reason) {
    if (LevelCompleteState) {
        LevelCompleteState->CloseView(reason);
    }
}

void LevelCompleteView::JigsawButtonPressed() {
    if (JigsawLevelSuccessTutorial) {
        JigsawLevelSuccessTutorial->JigsawButtonPressed = true;
    }
    if (ShowJigsawPanel) {
        ShowJigsawPanel->Raise(static_cast<int>(UICloseReasons::ResumeGame));
    }
}

void LevelCompleteView::HomeButtonPressed() {
    CloseView(UICloseReasons::Home);
}

void LevelCompleteView::ContinueButtonPressed() {
    CloseView(ContinueReason(GameLevel ? GameLevel->GetValue() : 2));
}

} // namespace QM::GamePlay
