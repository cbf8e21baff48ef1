/*
 * Starts and stops routines on the runtime's persistent host. SetRuntime must come first; until
 * then a start is logged and refused with an empty handle.
 */
#include "core/time/RoutineHandler.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace CustomUtilities {

Engine::Runtime*& RoutineHandler::RuntimeRef() {
    static Engine::Runtime* runtime = nullptr;
    return runtime;
}

void RoutineHandler::SetRuntime(Engine::Runtime* runtime) {
    RuntimeRef() = runtime;
}

Engine::RoutineHandle RoutineHandler::StartStaticRoutine(Engine::Routine routine) {
    Engine::Runtime* rt = RuntimeRef();
    if (!rt) {
        Engine::Log::Error("[ERR][ROUTINE] No routine host: the runtime is not set");
        return {};
    }
    return rt->Routines().Start(std::move(routine), rt->PersistentHost());
}

void RoutineHandler::StopStaticRoutine(Engine::RoutineHandle handle) {
    handle.Stop();
}

// Reaches everything on the persistent host, including routines started there directly, such as
// the delayed destruction of a closed popup panel.
void RoutineHandler::StopAllStaticRoutines() {
    if (Engine::Runtime* rt = RuntimeRef()) {
        rt->Routines().StopAllOf(rt->PersistentHost());
    }
}

} // namespace CustomUtilities
