/*
 * Runs the states as one long routine: Tick enters the boot state, then makes one Pass per frame.
 * Requests only set CurrentTransition or ResumePreviousState, and Pass acts on them between steps.
 * A transition to a pausing state pushes the old one on PausedStates, and a resume pops it again.
 */
#include "core/statemachine/FiniteStateMachine.h"

#include <algorithm>

namespace Keel::StateMachine {

void FiniteStateMachine::Transition(StateMachine::Transition* transition) {
    // A transition without a target is refused here because Pass would neither perform nor clear
    // it, and it would block all later requests.
    if (CurrentTransition || !transition || !transition->ToState) {
        return;
    }
    CurrentTransition = transition;
}

void FiniteStateMachine::TransitionTo(State* /*from*/, StateMachine::Transition* transition) {
    Transition(transition);
}

void FiniteStateMachine::ShouldResumePreviousState() {
    if (!PausedStates.empty()) {
        ResumePreviousState = true;
    }
}

Engine::Routine FiniteStateMachine::CleanupAllPausedStates(State* requester) {
    // Only the current state may empty the stack. Each state is popped before its Cleanup is
    // awaited, newest first, so it no longer counts as paused while it cleans up.
    if (requester != CurrentState) {
        co_return;
    }
    while (!PausedStates.empty()) {
        State* paused = PausedStates.back();
        PausedStates.pop_back();
        co_await paused->Cleanup();
    }
}

bool FiniteStateMachine::IsStatePaused(const State* state) const {
    return std::find(PausedStates.begin(), PausedStates.end(), state) != PausedStates.end();
}

// Moves the pointers only; no Exit, Init or other step of either state runs.
void FiniteStateMachine::SetState(State* state) {
    PreviousState = CurrentState;
    CurrentState = state;
}

Engine::Routine FiniteStateMachine::Start() {
    if (!CurrentState && BootState) {
        CurrentState = BootState;
        co_await CurrentState->Init(this);
        co_await CurrentState->Execute();
    }
}

Engine::Routine FiniteStateMachine::Pass() {
    if (CurrentTransition && CurrentTransition->ToState) {
        State* next = CurrentTransition->ToState;
        if (CurrentState && next->PausesPreviousState) {
            PausedStates.push_back(CurrentState);
            co_await CurrentState->Pause();
        } else if (CurrentState) {
            co_await CurrentState->Exit();
        }
        co_await CurrentTransition->Execute();
        PreviousState = CurrentState;
        CurrentState = next;
        // Cleared before Init and Execute, so the new state can already request its next
        // transition there; the next pass takes it.
        CurrentTransition = nullptr;
        co_await CurrentState->Init(this);
        co_await CurrentState->Execute();
        co_await CurrentState->Tick();
    } else if (ResumePreviousState && !PausedStates.empty()) {
        co_await CurrentState->Exit();
        State* resumed = PausedStates.back();
        PausedStates.pop_back();
        PreviousState = CurrentState;
        CurrentState = resumed;
        co_await CurrentState->Resume();
        // Cleared after Resume, so a request made during Exit or Resume merges into this one
        // instead of popping a second state.
        ResumePreviousState = false;
        co_await CurrentState->Tick();
    } else if (CurrentState) {
        co_await CurrentState->Tick();
    }
}

Engine::Routine FiniteStateMachine::Tick() {
    co_await Start();
    for (;;) {
        co_await Pass();
        // Without this wait, passes whose steps finish at once would spin forever within one
        // frame.
        co_await Engine::NextFrame();
    }
}

} // namespace Keel::StateMachine
