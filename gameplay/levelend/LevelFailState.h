/*
 * Gives the loss popup its own state and transition types; Exit and CloseView forward to
 * UIViewState, and the using-declaration keeps base overloads that the override would hide.
 */
#pragma once

#include "core/ui/UIViewState.h"

namespace QM::LiveOps {
class LiveOpsSystem;
}

namespace QM::GamePlay {

// The level-fail popup state.
class LevelFailState : public UIViewState {
public:
    QM::LiveOps::LiveOpsSystem* LiveOpsSystem = nullptr;

    Engine::Routine Exit() override { co_await UIViewState::Exit(); }
    void CloseView(UICloseReasons reason) override { UIViewState::CloseView(reason); }
    using UIViewState::CloseView;
};

class LevelFailTransition : public UIViewTransition {};

} // namespace QM::GamePlay
