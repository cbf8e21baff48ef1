/*
 * Runs the loss screen's buttons: enabling hooks up the clicks and the extra-life event, disabling
 * unhooks them, and each choice becomes a close reason passed to LevelFailState. The outcome also
 * goes to analytics, as a step while a revive can be offered and as a fail otherwise. If the offer
 * is then closed, the event handler logs the fail.
 */
#include "gameplay/levelend/LevelFailView.h"

#include "analytics/AnalyticsSystem.h"
#include "engine/ui/Button.h"
#include "gameplay/levelend/ExtraLife.h"
#include "gameplay/levelend/LevelFailState.h"

namespace QM::GamePlay {

void LevelFailView::OnEnable() {
    if (ExtraLifeButtonClosed) {
        ExtraLifeButtonClosed->Subscribe(this, &LevelFailView::OnExtraLifeButtonClosed);
    }
    if (HomeButton) {
        _homeClick = HomeButton->AddOnClick([this] { Home(); });
    }
    if (RetryButton) {
        _retryClick = RetryButton->AddOnClick([this] { Retry(); });
    }
    // A missing booster variable counts as no booster, so the hearts show.
    const bool noAds = NoAdsBoosterActive && NoAdsBoosterActive->GetValue();
    if (HeartLeft) {
        HeartLeft->SetActive(!noAds);
    }
    if (HeartRight) {
        HeartRight->SetActive(!noAds);
    }
    // Init runs before CanShowRevive is asked below.
    if (ExtraLifeButton) {
        ExtraLifeButton->Init();
    }
    if (AnalyticsSystem) {
        if (ExtraLifeButton && ExtraLifeButton->CanShowRevive()) {
            AnalyticsSystem->LogOALevelStep();
        } else {
            AnalyticsSystem->LogOALevelFail();
        }
    }
}

void LevelFailView::OnDisable() {
    if (ExtraLifeButtonClosed) {
        ExtraLifeButtonClosed->Unsubscribe(this, &LevelFailView::OnExtraLifeButtonClosed);
    }
    if (HomeButton && _homeClick) {
        HomeButton->RemoveOnClick(_homeClick);
    }
    if (RetryButton && _retryClick) {
        RetryButton->RemoveOnClick(_retryClick);
    }
    // Zero means no click is registered, which is what OnDisable tests.
    _homeClick = _retryClick = 0;
}

void LevelFailView::OnExtraLifeButtonClosed() {
    if (AnalyticsSystem) {
        AnalyticsSystem->LogOALevelFail();
    }
}

void LevelFailView::CloseView(UICloseReasons reason) {
    if (LevelFailState) {
        LevelFailState->CloseView(reason);
    }
}

void LevelFailView::Home() {
    CloseView(UICloseReasons::Home);
}
void LevelFailView::Retry() {
    CloseView(UICloseReasons::Game);
}

void LevelFailView::Revive() {
    if (AnalyticsSystem) {
        AnalyticsSystem->LevelRevived();
    }
    CloseView(UICloseReasons::Revive);
}

} // namespace QM::GamePlay
