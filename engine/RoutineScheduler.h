#pragma once

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Time.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Object;

enum class WaitKind { None, Frame, Seconds, RealSeconds, Until, While };

// The scheduler's record of one top-level routine and the innermost routine it is currently running.
struct RoutineRoot {
    uint64_t id = 0;
    Routine::Handle top;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    uint64_t waitFrame = 0;
    std::function<bool()> predicate;
    Handle<Object> host;
    bool hasHost = false;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    class RoutineScheduler* scheduler = nullptr;
};

// A started routine; lets its owner stop it or ask whether it still runs.
struct RoutineHandle {
    std::weak_ptr<RoutineRoot> root;

    bool IsRunning() const;
    void Stop();
};

// Runs the top-level routines once a frame. A routine resumes when its wait is over; a routine whose host object
// is gone or inactive is stopped, which destroys its frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait, then once a frame. A null host means the routine has no
    // object to die with (the persistent routine host uses that); an inactive host starts nothing.
    RoutineHandle Start(Routine routine, Object* host);

    void Tick();
    void StopAllOf(const Object* host);
    void StopAll();
    size_t RunningCount() const;
    // True while the scheduler runs routines: a routine's code, a wait condition or a stopped routine's destructors
    // may be on the stack.
    bool IsResuming() const { return tickDepth_ > 0; }

    const Time& GetTime() const { return time_; }

    // Awaiters call this to register their wait on the root that runs them.
    void SetWait(RoutineRoot& root, WaitKind kind, double seconds, std::function<bool()> predicate);

private:
    friend struct RoutineHandle;
    void Resume(RoutineRoot& root);
    void Stop(RoutineRoot& root);
    void Finish(RoutineRoot& root);
    void Compact();
    bool WaitOver(RoutineRoot& root) const;

    const Time& time_;
    std::vector<std::shared_ptr<RoutineRoot>> roots_;
    uint64_t nextId_ = 1;
    int tickDepth_ = 0;
    bool needsCompact_ = false;
};

} // namespace Engine
