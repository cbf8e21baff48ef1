#pragma once

#include "core/Asset.h"
#include "core/events/GameEvent.h"
#include "engine/Routine.h"

namespace QM::TimeMachine {

// The application's heartbeat: `TickEvent` once per second of game time. No ticks while paused, none made up.
class TimeMachine : public Keel::Asset {
public:
    Keel::Events::GameEvent* TickEvent = nullptr;

    Engine::Routine Tick();
};

} // namespace QM::TimeMachine
