/*
 * Offers two exits, both closing through ResumeGameViewState but with different reasons. Click
 * listeners live only between OnEnable and OnDisable, with an id of 0 meaning none is registered.
 */
#include "gameplay/levelend/ResumeGameView.h"

#include "core/ui/UIViewState.h"

#include "engine/tween/Animator.h"
#include "engine/ui/Button.h"

namespace QM::GamePlay {

void ResumeGameView::OnEnable() {
    if (PlantAnimator) {
        PlantAnimator->Play(HAPPYANIMATION);
    }
    if (HomeButton && !homeListener_) {
        homeListener_ = HomeButton->AddOnClick([this] { GotoHome(); });
    }
    if (ContinueButton && !continueListener_) {
        continueListener_ = ContinueButton->AddOnClick([this] { ContinueGame(); });
    }
}

void ResumeGameView::OnDisable() {
    if (HomeButton && homeListener_) {
        HomeButton->RemoveOnClick(homeListener_);
    }
    if (ContinueButton && continueListener_) {
        ContinueButton->RemoveOnClick(continueListener_);
    }
    homeListener_ = continueListener_ = 0;
}

// The background event is raised before the close request, so its listeners are told while the
// view has not yet been asked to close.
void ResumeGameView::GotoHome() {
    if (RemoveDailyChallengeBg) {
        RemoveDailyChallengeBg->Invoke();
    }
    if (ResumeGameViewState) {
        ResumeGameViewState->CloseView(UICloseReasons::Home);
    }
}

void ResumeGameView::ContinueGame() {
    if (ResumeGameViewState) {
        // Hands back the reason stored in the state itself instead of choosing one here.
        ResumeGameViewState->CloseView(ResumeGameViewState->ViewSourceReasonClose);
    }
}

} // namespace QM::GamePlay
