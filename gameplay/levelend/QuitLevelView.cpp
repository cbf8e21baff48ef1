/*
 * Turns shared game flags into the look of the popup, and its two buttons into a close reason
 * handed to QuitLevelState. OnEnable works in two passes: it sets hearts and texts from the
 * challenge and infinite-lives flags, then overrides part of that when event or battle-pass
 * progress is at stake. OnEnable and OnDisable pair the click listeners.
 */
#include "gameplay/levelend/QuitLevelView.h"

#include "analytics/AnalyticsSystem.h"
#include "contracts/LiveOpsSystem.h"
#include "contracts/MicroBattlePassConfig.h"
#include "core/ui/UIViewState.h"

#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace QM::GamePlay {

namespace {

void Show(Engine::Object* o, bool on) {
    if (o) {
        o->SetActive(on);
    }
}

} // namespace

void QuitLevelView::OnEnable() {
    const bool challenge = On(DailyChallengeHasStarted);
    const bool infinite = On(IsInfiniteLivesBoostActive);
    if (LevelNumberText) {
        Show(LevelNumberText->GetObject(), !challenge);
        if (!challenge && GameLevel) {
            LevelNumberText->SetText("LEVEL " + std::to_string(GameLevel->GetValue()));
        }
    }
    Show(FailPlantObject, infinite && challenge);
    Show(HeartObject, !infinite);
    // A missing flag reads as false through On, so the hearts are shown and the break animation
    // runs unless the booster is known to be active.
    const bool hearts = !On(NoAdsBoosterActive);
    Show(LeftHeart, hearts);
    Show(RightHeart, hearts);
    if (HeartBreakAnimator) {
        HeartBreakAnimator->SetEnabled(hearts);
    }
    Show(QuitButtonBrokenHeartObject, !infinite);
    Show(QuitButtonInfiniteHeartObject, infinite);
    // Hidden first because only the override below turns it on; otherwise it could stay visible
    // from an earlier opening.
    Show(EventObject, false);
    if (DescriptionText) {
        Show(DescriptionText->GetObject(), true);
        DescriptionText->SetText(infinite ? LoseProgressText : LoseLifeText);
    }

    const bool eventTiles = LiveOpsSystem && LiveOpsSystem->IsAnyEventActive() && LiveOpsSystem->HasInLevelTiles();
    // Requires a running, uncompleted pass and at least one collected tile: a count of 0 leaves
    // this false, 3 makes it true.
    const bool passProgress = MicroBattlePassConfig && MicroBattlePassConfig->IsEventRunning() &&
                              !MicroBattlePassConfig->IsEventCompleted() && TilesCollected &&
                              TilesCollected->GetValue() > 0;
    // Must come after the plain setup, since it undoes parts of it. With no infinite lives and 3
    // pass tiles collected, HeartObject was just shown and is now swapped for EventObject. A daily
    // challenge never takes this branch.
    if (!challenge && (eventTiles || passProgress)) {
        Show(HeartObject, false);
        Show(EventObject, true);
        if (DescriptionText) {
            Show(DescriptionText->GetObject(), false);
        }
        if (QuitButtonText) {
            QuitButtonText->SetText(RestartButton);
        }
        if (TitleText) {
            TitleText->SetText(RestartTitle);
        }
    }

    // An id of 0 means not registered, so a repeated enable cannot add a second handler.
    if (BackButton && !backListener_) {
        backListener_ = BackButton->AddOnClick([this] { BackButtonPressed(); });
    }
    if (QuitButton && !quitListener_) {
        quitListener_ = QuitButton->AddOnClick([this] { QuitButtonPressed(); });
    }
}

void QuitLevelView::OnDisable() {
    if (BackButton && backListener_) {
        BackButton->RemoveOnClick(backListener_);
    }
    if (QuitButton && quitListener_) {
        QuitButton->RemoveOnClick(quitListener_);
    }
    backListener_ = quitListener_ = 0;
}

void QuitLevelView::CloseView(UICloseReasons reason) {
    if (QuitLevelState) {
        QuitLevelState->CloseView(reason);
    }
}

void QuitLevelView::BackButtonPressed() { CloseView(UICloseReasons::ResumeGame); }

void QuitLevelView::QuitButtonPressed() {
    if (On(DailyChallengeHasStarted)) {
        if (AnalyticsSystem) {
            AnalyticsSystem->Log("DailyChallengeAbandoned");
        }
        // The flag is used once: it is cleared before closing, and it selects Game instead of Home
        // as the reason.
        if (On(WasDCStartedFromFSP)) {
            WasDCStartedFromFSP->SetValue(false);
            CloseView(UICloseReasons::Game);
        } else {
            CloseView(UICloseReasons::Home);
        }
        // Leaving here keeps the cascade indices untouched when a daily challenge is abandoned.
        return;
    }
    // The next attempt starts at the first board of a cascade level.
    if (CurrentCascadeIndex) {
        CurrentCascadeIndex->SetValue(0);
    }
    if (CompletedCascadeIndex) {
        CompletedCascadeIndex->SetValue(0);
    }
    CloseView(UICloseReasons::Game);
}

} // namespace QM::GamePlay
