#pragma once

#include "core/ui/UIViewState.h"

namespace QM::LiveOps {
class LiveOpsSystem;
}
namespace Keel::Events {
class GameEvent;
}

namespace QM::GamePlay {

// The level-complete popup state: entering it tells the screen is about to show; leaving it first saves the live
// events' progress.
class LevelCompleteState : public UIViewState {
public:
    QM::LiveOps::LiveOpsSystem* LiveOpsSystem = nullptr;
    Keel::Events::GameEvent* ShowLevelCompletePanel = nullptr;

    Engine::Routine Init(Keel::StateMachine::IState* listener) override;
    Engine::Routine Exit() override;
};

class LevelCompleteTransition : public UIViewTransition {};

} // namespace QM::GamePlay
