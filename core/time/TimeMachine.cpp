/*
 * Waits before each tick, so the first comes one second after the start.
 */
#include "core/time/TimeMachine.h"

namespace QM::TimeMachine {

Engine::Routine TimeMachine::Tick() {
    for (;;) {
        co_await Engine::WaitSeconds(1.0);
        if (TickEvent) {
            TickEvent->Invoke();
        }
    }
}

} // namespace QM::TimeMachine
