#pragma once

#include "core/Asset.h"
#include "engine/Routine.h"

namespace Keel::StateMachine {

class State;
class Transition;

// How a state talks to the machine that entered it.
class IState {
public:
    virtual ~IState() = default;
    virtual void TransitionTo(State* from, Transition* transition) = 0;
    virtual Engine::Routine CleanupAllPausedStates(State* requester) = 0;
};

// A screen, level mode or popup. Every step is a routine that the machine runs to its end before going on;
// subclasses run the base step first, then add their own.
class State : public Asset {
public:
    bool PausesPreviousState = false;
    bool Paused = false;
    IState* _Listener = nullptr;

    void Configure(const nlohmann::json& fields) override;

    virtual Engine::Routine Init(IState* listener);
    virtual Engine::Routine Execute();
    virtual Engine::Routine Tick();
    virtual Engine::Routine Exit();
    virtual Engine::Routine Resume();
    virtual Engine::Routine Pause();
    virtual Engine::Routine Cleanup();
};

// A move to `ToState`; its Execute runs between the old state's exit or pause and the new state's Init, and is
// where subclasses hand data to the target.
class Transition : public Asset {
public:
    State* ToState = nullptr;

    virtual Engine::Routine Execute();
};

} // namespace Keel::StateMachine
