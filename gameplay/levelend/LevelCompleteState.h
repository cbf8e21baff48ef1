#pragma once

#include "core/ui/UIViewState.h"

namespace QM::LiveOps {
class LiveOpsSystem;
}

namespace QM::GamePlay {

// The level-complete popup state; leaving it first saves the live events' progress.
class LevelCompleteState : public UIViewState {
public:
    QM::LiveOps::LiveOpsSystem* LiveOpsSystem = nullptr;

    Engine::Routine Exit() override;
};

class LevelCompleteTransition : public UIViewTransition {};

} // namespace QM::GamePlay
