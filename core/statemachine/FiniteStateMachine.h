#pragma once

#include "core/statemachine/State.h"

#include <vector>

namespace Keel::StateMachine {

// The application's one state machine. Requests are taken at the start of the next pass: the first transition
// request wins, requests made while a transition is performed are dropped, and a pending transition goes before a
// pending resume.
class FiniteStateMachine : public Asset, public IState {
public:
    State* BootState = nullptr;
    State* CurrentState = nullptr;
    State* PreviousState = nullptr;
    StateMachine::Transition* CurrentTransition = nullptr;
    bool ResumePreviousState = false;
    std::vector<State*> PausedStates; // the top of the stack is the back

    void Transition(StateMachine::Transition* transition);
    void TransitionTo(State* from, StateMachine::Transition* transition) override;
    void ShouldResumePreviousState();
    Engine::Routine CleanupAllPausedStates(State* requester) override;

    State* RunningState() const { return CurrentState; }
    bool IsStatePaused(const State* state) const;
    void SetState(State* state);

    // The main loop: started once by the root object, runs for as long as the application.
    Engine::Routine Tick();

    // The loop's passes, for tests and the loop itself: one pass does exactly one branch.
    Engine::Routine Start();
    Engine::Routine Pass();
};

} // namespace Keel::StateMachine
