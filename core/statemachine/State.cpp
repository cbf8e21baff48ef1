/*
 * Gives states and transitions default steps that finish at once and keep only the listener and
 * the Paused flag, so subclasses override just what they need.
 */
#include "core/statemachine/State.h"

#include "core/variables/Variables.h"

namespace Keel::StateMachine {

void State::Configure(const nlohmann::json& fields) {
    Variables::ReadField(fields, "PausesPreviousState", PausesPreviousState, name());
}

Engine::Routine State::Init(IState* listener) {
    _Listener = listener;
    co_return;
}

Engine::Routine State::Execute() {
    co_return;
}
Engine::Routine State::Tick() {
    co_return;
}
Engine::Routine State::Exit() {
    co_return;
}

Engine::Routine State::Resume() {
    Paused = false;
    co_return;
}

Engine::Routine State::Pause() {
    Paused = true;
    co_return;
}

Engine::Routine State::Cleanup() {
    // A state dropped from the paused stack gets no Resume, so its flag is cleared here.
    Paused = false;
    co_return;
}

Engine::Routine Transition::Execute() {
    co_return;
}

} // namespace Keel::StateMachine
