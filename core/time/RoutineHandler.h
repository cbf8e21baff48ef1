#pragma once

#include "engine/RoutineScheduler.h"

namespace Engine {
class Runtime;
}

namespace CustomUtilities {

// The persistent routine host for code that owns no object (a level's fail sequence, the board's fall): routines
// started here keep running when the object that asked for them is disabled, and survive scene loads.
class RoutineHandler {
public:
    static void SetRuntime(Engine::Runtime* runtime);
    static Engine::RoutineHandle StartStaticRoutine(Engine::Routine routine);
    static void StopStaticRoutine(Engine::RoutineHandle handle);
    static void StopAllStaticRoutines();

private:
    static Engine::Runtime*& RuntimeRef();
};

} // namespace CustomUtilities
