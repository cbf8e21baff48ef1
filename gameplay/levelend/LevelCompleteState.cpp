/*
 * Wraps the base state's entry and exit: each override does its own step first, then awaits the
 * base routine, and skips a null reference.
 */
#include "gameplay/levelend/LevelCompleteState.h"

#include "contracts/LiveOpsSystem.h"
#include "core/events/GameEvent.h"

namespace QM::GamePlay {

Engine::Routine LevelCompleteState::Init(Keel::StateMachine::IState* listener) {
    if (ShowLevelCompletePanel) {
        ShowLevelCompletePanel->Invoke();
    }
    co_await UIViewState::Init(listener);
}

Engine::Routine LevelCompleteState::Exit() {
    if (LiveOpsSystem) {
        LiveOpsSystem->SaveProgress();
    }
    co_await UIViewState::Exit();
}

} // namespace QM::GamePlay
