#include "gameplay/levelend/LevelCompleteState.h"

#include "contracts/LiveOpsSystem.h"

namespace QM::GamePlay {

Engine::Routine LevelCompleteState::Exit() {
    if (LiveOpsSystem) {
        LiveOpsSystem->SaveProgress();
    }
    co_await UIViewState::Exit();
}

} // namespace QM::GamePlay
